// The quote grid: typed updates and their results, up/down/flat colouring through the quote
// configuration, reading back for subtraction, the column copy and selection by the mouse.
#include <gtest/gtest.h>

#include <memory>

#include "ControlsSupport.h"
#include "wexgrid/QVGridCtrl.h"

namespace {

// The up, down and flat colours are handed to the faked quote configuration. Each is distinct, so
// every trend case can be told apart by the cell's foreground colour.
const COLORREF kUp = RGB(250, 0, 0);
const COLORREF kDown = RGB(0, 250, 0);
const COLORREF kFlat = RGB(100, 100, 100);

// Packs an update flag into the low 16 bits and a format word into the high 16 bits of the one int
// argument. For example, Flags(UCT_SUBTRACT, 0x200) is UCT_SUBTRACT | 0x2000000.
int Flags(int uct, WORD format) { return uct | (static_cast<int>(format) << 16); }

class QuoteGridFixture : public ::testing::Test {
protected:
    // Each test starts with the configuration available and the three colours set. Rows are a
    // uniform 22 pixels and columns 80, so cell rectangles are predictable. The up/down bit is set
    // only on the data cells of column 2.
    void SetUp() override {
        FakeConfigurationAvailable(TRUE);
        FakeColours(kUp, kDown, kFlat);
        grid.reset(new CQVGridCtrl(6, 6, 1, 1));
        grid->Create(CRect(0, 0, 600, 300), &parent, 100);
        for (int r = 0; r < 6; ++r) grid->SetRowHeight(r, 22);
        for (int c = 0; c < 6; ++c) grid->SetColumnWidth(c, 80);
        for (int r = 1; r < 6; ++r) grid->SetItemState(r, 2, grid->GetItemState(r, 2) | GVIS_UPDOWNCOLOR);
    }
    // Turns the configuration back on, so a test that switched it off does not leave it off for
    // the next test.
    void TearDown() override { FakeConfigurationAvailable(TRUE); }

    TestParent parent;
    std::unique_ptr<CQVGridCtrl> grid;
};

// A row of 6 or a column of -1 lies outside the grid and gives -1. The first write of 5 gives 0,
// and rewriting the same 5 gives -2. A change with UCT_REDRAW gives 1; it gives 2 only when
// UCT_USEPROP comes with a non-null record, and without the record it falls back to 1.
TEST_F(QuoteGridFixture, UpdateResultsTellWhatWasDone) {
    RefreshDispTextProp prop = {CLR_DEFAULT, RGB(0, 0, 255), nullptr};
    EXPECT_EQ(-1, grid->UpdateCellText(6, 1, 5L, 0L, 1L, 0, 0, nullptr));
    EXPECT_EQ(-1, grid->UpdateCellText(1, -1, 5L, 0L, 1L, 0, 0, nullptr));
    EXPECT_EQ(0, grid->UpdateCellText(1, 1, 5L, 0L, 1L, 0, 0, nullptr));
    EXPECT_EQ(-2, grid->UpdateCellText(1, 1, 5L, 0L, 1L, 0, 0, nullptr));
    EXPECT_EQ(1, grid->UpdateCellText(1, 1, 6L, 0L, 1L, 0, UCT_REDRAW, nullptr));
    EXPECT_EQ(1, grid->UpdateCellText(1, 1, 7L, 0L, 1L, 0, UCT_REDRAW | UCT_USEPROP, nullptr));
    EXPECT_EQ(2, grid->UpdateCellText(1, 1, 8L, 0L, 1L, 0, UCT_REDRAW | UCT_USEPROP, &prop));
    // The string overload follows the same codes: a new text with no flags gives 0, and the same
    // text with UCT_REDRAW gives -2.
    EXPECT_EQ(0, grid->UpdateCellText(1, 1, CString("abc"), 0, nullptr));
    EXPECT_EQ(-2, grid->UpdateCellText(1, 1, CString("abc"), UCT_REDRAW, nullptr));
    EXPECT_STREQ("abc", grid->GetItemText(1, 1));
}

// Each case first sets the text to "x", so the update is always a change. A value above its
// reference gives kUp, an equal one kFlat and a lower one kDown, both around 1000 and around 0.
TEST_F(QuoteGridFixture, IntegerUpdatesTakeTheTrendColourAgainstTheReference) {
    struct Case {
        long value, reference;
        COLORREF colour;
    } cases[] = {{1001, 1000, kUp}, {1000, 1000, kFlat}, {999, 1000, kDown}, {5, 0, kUp}, {0, 0, kFlat}, {-5, 0, kDown}};
    for (const Case& c : cases) {
        grid->SetItemText(1, 2, "x");
        EXPECT_EQ(0, grid->UpdateCellText(1, 2, c.value, c.reference, 1L, 0, 0, nullptr));
        EXPECT_EQ(c.colour, grid->GetItemFgColour(1, 2)) << c.value << " against " << c.reference;
    }
    // Cells without the up/down bit keep their colour.
    grid->UpdateCellText(1, 3, 1001L, 1000L, 1L, 0, 0, nullptr);
    EXPECT_EQ(static_cast<COLORREF>(CLR_DEFAULT), grid->GetItemFgColour(1, 3));
}

// With 6 decimals against a reference of 0, a value of 0.0000005 still counts as flat, while
// 0.000002 counts as up or down. The tolerance therefore lies between those two sizes.
TEST_F(QuoteGridFixture, RealUpdatesColourWithinTheirTolerance) {
    struct Case {
        float value;
        COLORREF colour;
    } cases[] = {{0.0000005f, kFlat}, {0.000002f, kUp}, {-0.000002f, kDown}};
    for (const Case& c : cases) {
        grid->SetItemText(2, 2, "x");
        grid->UpdateCellText(2, 2, c.value, 0L, 1L, 6, 0, nullptr);
        EXPECT_EQ(c.colour, grid->GetItemFgColour(2, 2)) << c.value;
    }
}

// With no decimals the value is rounded to the nearest whole number, not cut off: 10.6 gives 11,
// 10.4 gives 10, and -10.6 gives -11 rather than -10. A non-negative value is shown with a leading
// space.
TEST_F(QuoteGridFixture, RealUpdatesWithoutDecimalsRoundTheWholeValue) {
    const struct {
        float value;
        const char* shown;
    } cases[] = {{10.6f, " 11"}, {10.4f, " 10"}, {-10.6f, " -11"}};
    for (const auto& c : cases) {
        grid->UpdateCellText(2, 3, c.value, 0L, 1L, 0, 0, nullptr);
        EXPECT_STREQ(c.shown, grid->GetItemText(2, 3)) << c.value;
    }
}

// With the configuration unavailable, the update still succeeds and writes " 1001", but the
// up-flagged cell keeps CLR_DEFAULT.
TEST_F(QuoteGridFixture, WithoutTheConfigurationUpdatesGoOnUncoloured) {
    FakeConfigurationAvailable(FALSE);
    EXPECT_EQ(0, grid->UpdateCellText(3, 2, 1001L, 1000L, 1L, 0, 0, nullptr));
    EXPECT_STREQ(" 1001", grid->GetItemText(3, 2));
    EXPECT_EQ(static_cast<COLORREF>(CLR_DEFAULT), grid->GetItemFgColour(3, 2));
}

TEST_F(QuoteGridFixture, UnsignedValuesPassThroughSinglePrecision) {
    // 16777217 is 2^24 + 1, which a float cannot hold. Seeing 16777216 shows that the unsigned
    // value is passed through single precision.
    grid->UpdateCellText(1, 4, static_cast<DWORD>(16777217), 0L, 1L, 0, 0, nullptr);
    EXPECT_STREQ(" 16777216", grid->GetItemText(1, 4));
}

TEST_F(QuoteGridFixture, SubtractionReadsTheShownValueBackInItsOwnUnits) {
    // 12350 thousandths shown with two decimals; taking 50 away leaves 12.30.
    grid->UpdateCellText(1, 1, 12350L, 0L, 1000L, 2, 0, nullptr);
    ASSERT_STREQ(" 12.35", grid->GetItemText(1, 1));
    // " 12.35" is read back as 12350 in units of 1/1000. Subtracting 50 gives 12300, which is
    // shown as " 12.30".
    grid->UpdateCellText(1, 1, 50L, 0L, 1000L, 2, UCT_SUBTRACT, nullptr);
    EXPECT_STREQ(" 12.30", grid->GetItemText(1, 1));

    // A '-' marker (below the reference) is not the number's sign.
    WORD minusMarker = 0x200;
    // The 0x200 format word puts a '-' in front of a positive value that lies below its 20000
    // reference. Subtracting 50 must give "-12.30"; reading the text as -12.35 would have given
    // -12.40.
    grid->UpdateCellText(2, 1, 12350L, 20000L, 1000L, 2, Flags(0, minusMarker), nullptr);
    ASSERT_STREQ("-12.35", grid->GetItemText(2, 1));
    grid->UpdateCellText(2, 1, 50L, 20000L, 1000L, 2, Flags(UCT_SUBTRACT, minusMarker), nullptr);
    EXPECT_STREQ("-12.30", grid->GetItemText(2, 1));

    // Below the reference without a marker: the value stays positive.
    grid->UpdateCellText(3, 1, 1500L, 2000L, 100L, 2, 0, nullptr);
    ASSERT_STREQ(" 15.00", grid->GetItemText(3, 1));
    grid->UpdateCellText(3, 1, 100L, 2000L, 100L, 2, UCT_SUBTRACT, nullptr);
    EXPECT_STREQ(" 14.00", grid->GetItemText(3, 1));

    // Real variant under subtraction formats the difference as an integer value.
    grid->UpdateCellText(4, 1, 2500L, 0L, 100L, 2, 0, nullptr);
    // The float 100.0 is taken as 100 units of 1/100, so 2500 - 100 = 2400, shown as " 24.00".
    grid->UpdateCellText(4, 1, 100.0f, 0L, 100L, 2, UCT_SUBTRACT, nullptr);
    EXPECT_STREQ(" 24.00", grid->GetItemText(4, 1));
}

// RedrawUpdateCell paints straight onto the given DC. The background takes the record's first
// colour and the grid lines take the set colour along the cell's right and bottom edges. Some
// pixels take the record's second colour as text, and the call returns 1.
TEST_F(QuoteGridFixture, RedrawUpdateCellPaintsTheGivenColoursDirectly) {
    grid->SetItemText(2, 3, "1234");
    grid->SetGridLineColor(RGB(1, 2, 3));
    DibCanvas canvas(600, 300);
    RefreshDispTextProp prop = {RGB(0, 0, 90), RGB(255, 255, 0), nullptr};
    EXPECT_EQ(1, grid->RedrawUpdateCell(2, 3, &prop, canvas.dc()));
    CRect rect;
    grid->GetCellRect(2, 3, rect);
    EXPECT_EQ(RGB(0, 0, 90), canvas.Pixel(rect.left + 1, rect.top + 1));
    EXPECT_EQ(RGB(1, 2, 3), canvas.Pixel(rect.right, rect.top + 3));      // vertical grid line
    EXPECT_EQ(RGB(1, 2, 3), canvas.Pixel(rect.left + 3, rect.bottom));    // horizontal grid line
    EXPECT_GT(canvas.Count(rect, RGB(255, 255, 0)), 0);
    // Fixed cells and switched-off drawing are not painted.
    EXPECT_EQ(0, grid->RedrawUpdateCell(0, 3, &prop, canvas.dc()));
    grid->BeginUpdateData();
    EXPECT_EQ(0, grid->RedrawUpdateCell(2, 3, &prop, canvas.dc()));
    grid->UpdateCellText(2, 3, 99L, 0L, 1L, 0, UCT_REDRAW, nullptr);   // stored, painted by the batch's end
    grid->EndUpdateData();
    EXPECT_STREQ(" 99", grid->GetItemText(2, 3));
}

// Fonts a plug-in may hand in: none, one whose memory is gone, one that holds no font.
TEST_F(QuoteGridFixture, AFontThatCannotBeReadGivesWayToTheCellsFont) {
    grid->SetItemText(2, 3, "8888");
    CRect rect;
    grid->GetCellRect(2, 3, rect);
    // Paints the cell once, through either the record overload or the overload with separate
    // arguments, and counts the text-coloured pixels. Fonts are then compared by how much text
    // they produce.
    auto textPixels = [&](CFont* font, bool viaRecord) {
        DibCanvas canvas(600, 300);
        RefreshDispTextProp prop = {RGB(0, 0, 90), RGB(255, 255, 0), font};
        int drawn = viaRecord ? grid->RedrawUpdateCell(2, 3, &prop, canvas.dc())
                              : grid->RedrawUpdateCell(2, 3, RGB(0, 0, 90), RGB(255, 255, 0), font, canvas.dc());
        EXPECT_EQ(1, drawn);
        return canvas.Count(rect, RGB(255, 255, 0));
    };
    // Address space that is held but has no memory behind it (kept so nothing else lands there),
    // and a page that may not be read.
    void* gone = ::VirtualAlloc(nullptr, 65536, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(nullptr, gone);
    void* locked = ::VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
    ASSERT_NE(nullptr, locked);
    // A zero-filled block the size of a CFont stands for an object that holds no font.
    std::unique_ptr<char[]> zeros(new char[sizeof(CFont)]());
    CFont large;
    ASSERT_TRUE(large.CreatePointFont(200, "Arial"));

    // For both overloads, the reserved, unreadable and zeroed pointers must give the same count as
    // nullptr, which means the cell's own font is used. A readable 20-point font must change the
    // count.
    for (bool viaRecord : {true, false}) {
        int own = textPixels(nullptr, viaRecord);
        EXPECT_GT(own, 0);
        EXPECT_EQ(own, textPixels(static_cast<CFont*>(gone), viaRecord)) << viaRecord;
        EXPECT_EQ(own, textPixels(static_cast<CFont*>(locked), viaRecord)) << viaRecord;
        EXPECT_EQ(own, textPixels(reinterpret_cast<CFont*>(zeros.get()), viaRecord)) << viaRecord;
        EXPECT_NE(own, textPixels(&large, viaRecord)) << "a readable font is used";
    }
    ::VirtualFree(locked, 0, MEM_RELEASE);
    ::VirtualFree(gone, 0, MEM_RELEASE);
}

// Copying column 2 to position 5 returns 5. The copy carries width 77, every row's text, the
// background colour, the image and the check-cell class, but in separate cell objects. The sort
// column moves from 2 to the copy at 5.
TEST_F(QuoteGridFixture, ColumnCopyCarriesEverythingOfTheSource) {
    grid->SetColumnWidth(2, 77);
    for (int r = 0; r < 6; ++r) {
        CString text;
        text.Format("r%dc2", r);
        grid->SetItemText(r, 2, text);
    }
    grid->SetItemBkColour(3, 2, RGB(9, 8, 7));
    grid->SetItemImage(3, 2, 5);
    grid->SetCellType(4, 2, RUNTIME_CLASS(CGridCellCheck));
    grid->SetSortColumn(2);
    EXPECT_EQ(5, grid->InsertColumn(2u, 5, TRUE));
    EXPECT_EQ(7, grid->GetColumnCount());
    EXPECT_EQ(77, grid->GetColumnWidth(5));
    for (int r = 0; r < 6; ++r) EXPECT_EQ(grid->GetItemText(r, 2), grid->GetItemText(r, 5));
    EXPECT_EQ(RGB(9, 8, 7), grid->GetItemBkColour(3, 5));
    EXPECT_EQ(5, grid->GetItemImage(3, 5));
    EXPECT_TRUE(grid->GetCell(4, 5)->IsKindOf(RUNTIME_CLASS(CGridCellCheck)));
    EXPECT_NE(grid->GetCell(4, 2), grid->GetCell(4, 5));
    EXPECT_EQ(5, grid->GetSortColumn());
    // A sort column right of the insertion point moves with it.
    grid->SetSortColumn(4);
    EXPECT_EQ(1, grid->InsertColumn(3u, 1, TRUE));
    EXPECT_EQ(5, grid->GetSortColumn());
    EXPECT_EQ(grid->GetItemText(1, 4), grid->GetItemText(1, 1));
}

// A source of 99 or UINT max is out of range, target 0 lies inside the fixed columns, and target
// before+1 is past the end. Each returns -1, and the count and every cell of the last column stay
// in place.
TEST_F(QuoteGridFixture, ColumnCopyRefusesBadSourcesAndTargetsWithoutChange) {
    int before = grid->GetColumnCount();
    EXPECT_EQ(-1, grid->InsertColumn(99u, 2, TRUE));
    EXPECT_EQ(-1, grid->InsertColumn(static_cast<UINT>(-1), 2, TRUE));
    EXPECT_EQ(-1, grid->InsertColumn(2u, 0, TRUE));   // inside the fixed columns
    EXPECT_EQ(-1, grid->InsertColumn(2u, before + 1, TRUE));
    EXPECT_EQ(before, grid->GetColumnCount());
    for (int r = 0; r < grid->GetRowCount(); ++r) EXPECT_NE(nullptr, grid->GetCell(r, before - 1));
}

// With the sort column at 3, deleting column 1 shifts it to 2. Deleting column 2 then removes the
// sort column itself, which leaves -1.
TEST_F(QuoteGridFixture, DeletingColumnsKeepsTheSortColumnInStep) {
    grid->SetSortColumn(3);
    EXPECT_TRUE(grid->DeleteColumn(1));
    EXPECT_EQ(2, grid->GetSortColumn());
    EXPECT_TRUE(grid->DeleteColumn(2));
    EXPECT_EQ(-1, grid->GetSortColumn());
}

// CreateCell picks the class from the state bits. With both the check and URL bits set, the check
// class wins. Each cell returns this grid from GetGrid.
TEST_F(QuoteGridFixture, CellFactoryPicksTheClassByStateBits) {
    struct Case {
        DWORD state;
        const CRuntimeClass* type;
    } cases[] = {
        {0, RUNTIME_CLASS(CGridCell)},
        {GVIS_CELLCHECK | GVIS_CELLURL, RUNTIME_CLASS(CGridCellCheck)},
        {GVIS_CELLCOMBO, RUNTIME_CLASS(CGridCellCombo)},
        {GVIS_CELLDATETIME, RUNTIME_CLASS(CGridCellDateTime)},
        {GVIS_CELLNUMERIC, RUNTIME_CLASS(CGridCellNumeric)},
        {GVIS_CELLURL, RUNTIME_CLASS(CGridURLCell)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CGridCellBase> cell(grid->CreateCell(2, 2, c.state));
        ASSERT_NE(nullptr, cell);
        EXPECT_EQ(c.type, cell->GetRuntimeClass()) << std::hex << c.state;
        EXPECT_EQ(static_cast<CGridCtrl*>(grid.get()), cell->GetGrid());
    }
    EXPECT_STREQ("选项", grid->GetMenuName(3, 3));
    // A row far outside the grid reports a state of 0.
    EXPECT_EQ(0u, grid->GetCellState(99, 1));
}

// Under GVS_HEADER, a long heading widens a 10-pixel column. A shorter heading set later keeps the
// wider width, and a long data text leaves its column at 10.
TEST_F(QuoteGridFixture, WideHeaderTextWidensItsColumnButNeverNarrowsIt) {
    grid->SetAutoSizeStyle(GVS_HEADER);
    grid->SetColumnWidth(3, 10);
    grid->SetItemText(0, 3, "A much longer heading text");
    int widened = grid->GetColumnWidth(3);
    EXPECT_GT(widened, 10);
    grid->SetItemText(0, 3, "A");
    EXPECT_EQ(widened, grid->GetColumnWidth(3));
    // Data texts do not size columns under the header-only style.
    grid->SetColumnWidth(4, 10);
    grid->SetItemText(2, 4, "A much longer data text");
    EXPECT_EQ(10, grid->GetColumnWidth(4));
}

// Pressing in cell (2,2), dragging to (4,4) and releasing selects only the starting cell, not the
// range between them.
TEST_F(QuoteGridFixture, DraggingFromADataCellSelectsOnlyThatCell) {
    CRect from, to;
    grid->GetCellRect(2, 2, from);
    grid->GetCellRect(4, 4, to);
    POINT a = PointIn(from), b = PointIn(to);
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
    grid->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.x, b.y));
    grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
    EXPECT_EQ(1, grid->GetSelectedCount());
    EXPECT_TRUE(grid->IsCellSelected(2, 2));
}

// Each fixed-colour setter writes into one default cell, picked by GetDefaultCell's two flags, and
// the non-fixed font goes to (FALSE, FALSE). CancelSort returns 1 and clears the sort column to
// -1.
TEST_F(QuoteGridFixture, FixedCellLooksGoToTheDefaultCells) {
    grid->SetFixedRowBkColor(RGB(1, 1, 1));
    grid->SetFixedColTextColor(RGB(2, 2, 2));
    grid->SetFixedRowColBkColor(RGB(3, 3, 3));
    EXPECT_EQ(RGB(1, 1, 1), grid->GetDefaultCell(TRUE, FALSE)->GetBackClr());
    EXPECT_EQ(RGB(2, 2, 2), grid->GetDefaultCell(FALSE, TRUE)->GetTextClr());
    EXPECT_EQ(RGB(3, 3, 3), grid->GetDefaultCell(TRUE, TRUE)->GetBackClr());
    LOGFONTA font = {};
    font.lfHeight = -30;
    grid->SetNonFixedFont(&font);
    EXPECT_EQ(-30, grid->GetDefaultCell(FALSE, FALSE)->GetFont()->lfHeight);
    EXPECT_EQ(1, grid->CancelSort());
    EXPECT_EQ(-1, grid->GetSortColumn());
}

}  // namespace
