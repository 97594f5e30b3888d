// Cells as this library changes them: the second image, the selection colour, the check cell's
// item-state mirror, copies, and links that open only web addresses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsSupport.h"
#include "wexgrid/QVGridCtrl.h"

namespace {

// A grid of four rows and four columns in a shown parent, with rows 24 high and columns 90 wide,
// so cell rectangles are known in advance.
class CellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        grid.reset(new CQVGridCtrl(4, 4, 1, 1));
        grid->Create(CRect(0, 0, 400, 200), &parent, 100);
        for (int r = 0; r < 4; ++r) grid->SetRowHeight(r, 24);
        for (int c = 0; c < 4; ++c) grid->SetColumnWidth(c, 90);
        // Twenty-one pictures, indexes 0 to 20, each a solid ImageColour, so a drawn picture can
        // be found by counting its colour.
        images.reset(MakeImageList(21));
        grid->SetImageList(images.get());
    }

    TestParent parent;
    std::unique_ptr<CQVGridCtrl> grid;
    std::unique_ptr<CImageList> images;
};

TEST(GridCell, NewCellHasNoSecondImageNoSelectionColourAndEmptyText) {
    CGridCell cell;
    EXPECT_EQ(-1, cell.GetImageEx());
    EXPECT_EQ(0xFF000000u, static_cast<DWORD>(cell.GetSelectClr()));
    ASSERT_NE(nullptr, cell.GetText());
    EXPECT_STREQ("", cell.GetText());
}

// Sets every property, the second image and selection colour included, then copies by assignment
// and reads each one back from the copy.
TEST(GridCell, CopyCarriesTheAdditionsAndEverythingElse) {
    CGridCell source;
    source.SetText("600000");
    source.SetImage(3);
    source.SetImageEx(7);
    source.SetData(42);
    source.SetState(0x1000 | 0x800);
    source.SetFormat(DT_RIGHT);
    source.SetTextClr(RGB(1, 2, 3));
    source.SetBackClr(RGB(4, 5, 6));
    source.SetSelectColor(RGB(0, 0, 128));
    // A zeroed LOGFONTA with only its height set; the copy must report a font that is not the
    // default, with the same height.
    LOGFONTA font = {};
    font.lfHeight = -20;
    source.SetFont(&font);
    source.SetMargin(5);
    CGridCell copy;
    copy = source;
    EXPECT_STREQ("600000", copy.GetText());
    EXPECT_EQ(3, copy.GetImage());
    EXPECT_EQ(7, copy.GetImageEx());
    EXPECT_EQ(42, copy.GetData());
    EXPECT_EQ(0x1800u, copy.GetState());
    EXPECT_EQ(static_cast<DWORD>(DT_RIGHT), copy.GetFormat());
    EXPECT_EQ(RGB(1, 2, 3), copy.GetTextClr());
    EXPECT_EQ(RGB(4, 5, 6), copy.GetBackClr());
    EXPECT_EQ(RGB(0, 0, 128), copy.GetSelectClr());
    ASSERT_FALSE(copy.IsDefaultFont());
    EXPECT_EQ(-20, copy.GetFont()->lfHeight);
    EXPECT_EQ(5u, copy.GetMargin());
    // A cell created by runtime class is a fresh CGridCell.
    CObject* made = CGridCell::GetThisClass()->CreateObject();
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CGridCellBase)));
    delete made;
}

// The same format is expected from the default cell and from an ordinary cell that was never given
// one.
TEST_F(CellFixture, DefaultCellsUseTheDrawTextFormatAndReadOnlyState) {
    CGridDefaultCell* def = grid->GetDefaultCell(FALSE, FALSE);
    EXPECT_EQ(0x8824u, def->GetFormat());
    EXPECT_TRUE(def->GetState() & GVIS_READONLY);
    EXPECT_EQ(0x8824u, grid->GetCell(2, 2)->GetFormat());
}

// The default cell's yellow text colour must survive selection while the fill takes the cell's own
// selection colour; with CLR_DEFAULT the system highlight colours are used instead.
TEST_F(CellFixture, SelectedCellFillsWithItsSelectionColourAndKeepsTheDefaultTextColour) {
    grid->GetDefaultCell(FALSE, FALSE)->SetTextClr(RGB(255, 255, 0));
    CGridCellBase* cell = grid->GetCell(2, 2);
    cell->SetText("WWWW");
    cell->SetSelectColor(RGB(0, 0, 128));
    cell->SetState(cell->GetState() | GVIS_SELECTED);
    DibCanvas canvas(200, 60);
    CRect rect(10, 10, 110, 34);
    cell->Draw(canvas.dc(), 2, 2, rect, TRUE);
    EXPECT_EQ(RGB(0, 0, 128), canvas.Pixel(11, 11));
    // The fill covers the grid-line pixels right and below too.
    EXPECT_EQ(RGB(0, 0, 128), canvas.Pixel(110, 34));
    // One pixel past the bottom-right corner must stay white, so the fill reaches x 110 and y 34
    // and no further.
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(111, 35));
    EXPECT_GT(canvas.Count(rect, RGB(255, 255, 0)), 0);

    cell->SetSelectColor(CLR_DEFAULT);
    // Refilled white so that pixels left by the first draw cannot satisfy the second set of
    // checks.
    canvas.Fill(RGB(255, 255, 255));
    cell->Draw(canvas.dc(), 2, 2, rect, TRUE);
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), canvas.Pixel(11, 11));
    EXPECT_GT(canvas.Count(rect, ::GetSysColor(COLOR_HIGHLIGHTTEXT)), 0);
}

TEST_F(CellFixture, RightAlignedTextEndsLeftOfTheSecondImage) {
    CGridCellBase* cell = grid->GetCell(1, 1);
    cell->SetText("888888");
    cell->SetFormat(DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    cell->SetImageEx(4);
    cell->SetMargin(2);
    cell->SetTextClr(RGB(0, 0, 0));
    cell->SetBackClr(RGB(255, 255, 255));
    DibCanvas canvas(200, 60);
    CRect rect(0, 0, 120, 24);
    cell->Draw(canvas.dc(), 1, 1, rect, TRUE);
    // The image sits at the right edge inside the margin.
    CRect image(120 - 2 - 16, 2, 120 - 2, 2 + 16);
    // 120 - 2 - 16 = 102, so the picture is expected across x 102 to 118 and y 2 to 18, with all
    // 256 of its pixels in ImageColour(4).
    EXPECT_EQ(16 * 16, canvas.Count(image, ImageColour(4)));
    // No ink of the text reaches the image.
    EXPECT_EQ(0, canvas.Count(image, RGB(0, 0, 0)));
    EXPECT_GT(canvas.Count(CRect(0, 0, image.left, 24), RGB(0, 0, 0)), 0);

    // Too high for the cell: not drawn at all.
    canvas.Fill(RGB(255, 255, 255));
    // Fourteen pixels is less than the picture's 16, and no pixel of its colour may appear
    // anywhere on the canvas.
    CRect low(0, 0, 120, 14);
    cell->Draw(canvas.dc(), 1, 1, low, TRUE);
    EXPECT_EQ(0, canvas.Count(CRect(0, 0, 200, 60), ImageColour(4)));
}

TEST_F(CellFixture, CheckCellClickMirrorsTheCheckIntoItsItemState) {
    // With editing off, only the press may change the check; the release is shown to change
    // nothing.
    grid->SetEditable(FALSE);
    grid->SetCellType(2, 2, RUNTIME_CLASS(CGridCellCheck));
    CGridCellCheck* check = dynamic_cast<CGridCellCheck*>(grid->GetCell(2, 2));
    ASSERT_NE(nullptr, check);
    // Other state bits are set first, so the checks show that a press adds exactly GVIS_CHECKED
    // and a second press removes only it.
    check->SetState(check->GetState() | 0x800 | 0x1000);
    DWORD before = check->GetState();
    CRect rect;
    ASSERT_TRUE(grid->GetCellRect(2, 2, rect));
    DibCanvas canvas(400, 200);
    check->Draw(canvas.dc(), 2, 2, rect, TRUE);   // the box exists from the first paint on

    // The box width is taken from SM_CXHSCROLL; inBox lies half of it past the cell margin,
    // vertically centred, relative to the cell's top-left corner.
    int box = ::GetSystemMetrics(SM_CXHSCROLL);
    CPoint inBox(static_cast<int>(check->GetMargin()) + box / 2, rect.Height() / 2);
    check->OnClickDown(inBox);
    EXPECT_TRUE(check->GetCheck());
    EXPECT_EQ(before | GVIS_CHECKED, check->GetState());
    check->OnClick(inBox);   // not editable: the release changes nothing
    EXPECT_TRUE(check->GetCheck());
    check->OnClickDown(inBox);
    EXPECT_FALSE(check->GetCheck());
    EXPECT_EQ(before, check->GetState());
    // A press three pixels from the right edge is outside the box and leaves both the check and
    // the state alone.
    check->OnClickDown(CPoint(rect.Width() - 3, rect.Height() / 2));
    EXPECT_FALSE(check->GetCheck());
    EXPECT_EQ(before, check->GetState());

    // Through the window: a press in the box checks it.
    POINT point = {rect.left + inBox.x, rect.top + inBox.y};
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    EXPECT_TRUE(check->GetCheck());
    EXPECT_TRUE(grid->GetItemState(2, 2) & GVIS_CHECKED);
}

// Addresses are recorded here instead of opened, so each case can count the calls made for it.
std::vector<std::string> g_opened;
BOOL __cdecl RecordOpen(const char* url) {
    g_opened.push_back(url);
    return TRUE;
}

// Only text with an http or https scheme in any case, something after it and no space expects a
// call; other schemes, bare paths and empty text expect none.
TEST(GridUrlCell, OpensOnlyWebAddresses) {
    struct Case {
        const char* text;
        bool opens;
    } cases[] = {
        {"http://www.example.com/a", true},   {"HTTPS://example.com", true},  {"https://", false},
        {"file:///c:/windows/notepad.exe", false}, {"c:\\windows\\system32\\cmd.exe", false},
        {"javascript:alert(1)", false},       {"http://a b", false},          {"", false},
    };
    // The previous opener is kept and put back after the loop, so later tests see it again.
    CGridURLCell::UrlOpener previous = CGridURLCell::SetUrlOpener(&RecordOpen);
    for (const Case& c : cases) {
        g_opened.clear();
        CGridURLCell cell;
        cell.SetText(c.text);
        cell.OnClick(CPoint(1, 1));
        EXPECT_EQ(c.opens ? 1u : 0u, g_opened.size()) << c.text;
    }
    CGridURLCell::SetUrlOpener(previous);
}

}  // namespace
