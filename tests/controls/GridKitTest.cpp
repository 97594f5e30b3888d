// The grid kit's own roads that the library relies on: editing a cell in place, virtual mode,
// the selection map and the cell under a point.
#include <gtest/gtest.h>

#include <memory>

#include "ControlsSupport.h"
#include "wexgrid/QVGridCtrl.h"

namespace {

// A grid of five rows and four columns, rows 22 high and columns 80 wide, so column c spans x 80c
// to 80c + 79 while nothing is hidden or scrolled.
class KitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        grid.reset(new CQVGridCtrl(5, 4, 1, 1));
        grid->Create(CRect(0, 0, 400, 200), &parent, 100);
        for (int r = 0; r < 5; ++r) grid->SetRowHeight(r, 22);
        for (int c = 0; c < 4; ++c) grid->SetColumnWidth(c, 80);
    }
    // The in-place editor is an EDIT child of the grid; null means no editor is open.
    HWND Editor() { return ::FindWindowExA(grid->m_hWnd, nullptr, "EDIT", nullptr); }

    TestParent parent;
    std::unique_ptr<CQVGridCtrl> grid;
};

TEST_F(KitFixture, DoubleClickEditsACellInPlaceAndEnterKeepsTheText) {
    grid->SetItemText(2, 2, "old");
    CRect rect;
    grid->GetCellRect(2, 2, rect);
    POINT p = PointIn(rect);
    grid->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    HWND editor = Editor();
    ASSERT_NE(nullptr, editor);
    EXPECT_TRUE(grid->IsItemEditing(2, 2));
    ::SetWindowTextA(editor, "new text");
    ::SendMessageA(editor, WM_KEYDOWN, VK_RETURN, 0);
    // Enter both closes the editor and writes its text into the cell.
    EXPECT_EQ(nullptr, Editor());
    EXPECT_STREQ("new text", grid->GetItemText(2, 2));
    EXPECT_FALSE(grid->IsItemEditing(2, 2));

    // Escape leaves the text as it was.
    grid->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    ASSERT_NE(nullptr, Editor());
    ::SetWindowTextA(Editor(), "dropped");
    ::SendMessageA(Editor(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_STREQ("new text", grid->GetItemText(2, 2));

    // A read-only grid opens no editor.
    grid->SetEditable(FALSE);
    grid->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(nullptr, Editor());
}

// Writes the data value as a character, then row and column; for 'v', row 999 and column 2 the
// text is v999,2.
BOOL CALLBACK VirtualText(GV_ITEM* item, LPARAM data) {
    item->strText.Format("%c%d,%d", static_cast<char>(data), item->row, item->col);
    return TRUE;
}

TEST_F(KitFixture, VirtualModeAsksTheOwnerForTextsAndRefusesToStoreThem) {
    grid->SetVirtualMode(TRUE);
    grid->SetRowCount(1000);
    grid->SetColumnCount(3);
    grid->SetCallbackFunc(&VirtualText, 'v');
    EXPECT_STREQ("v999,2", grid->GetItemText(999, 2));
    // In virtual mode stored text is refused: SetItemText returns FALSE and UpdateCellText returns
    // -1.
    EXPECT_FALSE(grid->SetItemText(3, 1, "x"));
    EXPECT_EQ(-1, grid->UpdateCellText(3, 1, CString("x"), 0, nullptr));
    DibCanvas canvas(400, 200);
    // The canvas must show drawn pixels, so cell texts come from the callback.
    grid->OnDraw(canvas.dc());   // draws from the owner's texts without cells of its own
    EXPECT_GT(canvas.CountNot(CRect(0, 0, 400, 200), RGB(255, 255, 255)), 0);
}

TEST_F(KitFixture, CellsUnderPointsFollowWidthsAndHiddenLines) {
    EXPECT_EQ(CCellID(1, 1), grid->GetCellFromPt(CPoint(85, 25)));
    EXPECT_EQ(CCellID(0, 3), grid->GetCellFromPt(CPoint(250, 5)));
    // Four columns of 80 end at x 320, so x 390 finds no cell.
    EXPECT_FALSE(grid->GetCellFromPt(CPoint(390, 5)).IsValid());   // past the last column
    grid->SetColumnWidth(1, 0);
    // With column 1 at width 0, column 2 starts at x 80, so x 85 now falls in it.
    EXPECT_EQ(CCellID(1, 2), grid->GetCellFromPt(CPoint(85, 25)));
    EXPECT_FALSE(grid->GetCellFromPt(CPoint(85, 25), FALSE).row < 1);
    // Rows 1 to 2 by columns 1 to 2 make four selected cells; resetting clears both the count and
    // each cell's state bit.
    grid->SetSelectedRange(1, 1, 2, 2);
    EXPECT_EQ(4, grid->GetSelectedCount());
    EXPECT_TRUE(grid->GetItemState(2, 2) & GVIS_SELECTED);
    CCellRange range = grid->GetSelectedCellRange();
    EXPECT_EQ(1, range.GetMinRow());
    EXPECT_EQ(2, range.GetMaxCol());
    grid->ResetSelectedRange();
    EXPECT_EQ(0, grid->GetSelectedCount());
    EXPECT_FALSE(grid->GetItemState(2, 2) & GVIS_SELECTED);
}

}  // namespace
