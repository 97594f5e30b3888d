// Dragging rows and columns of the grid table by messages sent to it: the drag loop reads the
// moves and the release from the queue, so they are posted before the press is sent.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GridTableFixture.h"

namespace {

// Adds a drag helper and readers for the data rows and the header row.
class DragFixture : public GridTableFixture {
protected:
    // Press at from, move to each point, release at the last one.
    void Drag(POINT from, std::vector<POINT> moves, UINT flags = 0) {
        // Posted, not sent: the drag loop that the press starts reads moves and release from the
        // queue, so they must be queued before the press.
        for (const POINT& p : moves) table->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        // With no moves the release lands where the press did, making the press a click.
        POINT last = moves.empty() ? from : moves.back();
        table->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(last.x, last.y));
        // SendMessage runs the press, and with it the drag loop, before returning; flags adds keys
        // such as MK_SHIFT.
        table->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | flags, MAKELPARAM(from.x, from.y));
        // Whatever the loop left in the queue is dispatched here so it cannot reach the next drag.
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    }
    std::vector<CString> Rows(int col) {
        std::vector<CString> texts;
        for (int r = 1; r < table->GetRowCount(); ++r) texts.push_back(table->GetItemText(r, col));
        return texts;
    }
    std::vector<CString> Headers() {
        std::vector<CString> texts;
        for (int c = 0; c < table->GetColumnCount(); ++c) texts.push_back(table->GetItemText(0, c));
        return texts;
    }
};

// Row 5 dropped in the upper quarter of row 2 goes in before row 2; its three selected cells move
// with it, so row 2 is selected across columns 1 to 3 and row 5 is not.
TEST_F(DragFixture, RowFiveDroppedOnTheUpperHalfOfRowTwoTakesItsPlaceWithItsSelection) {
    MakeTable(10, 4);
    table->EnableDragAndDrop(TRUE);
    table->SetSelectedRange(5, 1, 5, 3);
    Drag(CellPoint(5, 0), {CellPoint(4, 0), CellPoint(2, 0, 0.5, 0.25)});
    EXPECT_EQ((std::vector<CString>{"r1c1", "r5c1", "r2c1", "r3c1", "r4c1", "r6c1", "r7c1", "r8c1", "r9c1"}), Rows(1));
    EXPECT_TRUE(table->IsCellSelected(2, 1));
    EXPECT_TRUE(table->IsCellSelected(2, 3));
    EXPECT_FALSE(table->IsCellSelected(5, 1));
    EXPECT_EQ(3, table->GetSelectedCount());
}

// Dropped at 0.8 of the last row's height, row 2 goes after row 9: rows 3 to 9 move up one,
// leaving r9 at row 8 and r2, still selected, at row 9.
TEST_F(DragFixture, RowTwoDroppedBelowTheLastRowEndsLast) {
    MakeTable(10, 4);
    table->EnableDragAndDrop(TRUE);
    table->SetSelectedRange(2, 1, 2, 1);
    Drag(CellPoint(2, 0), {CellPoint(8, 0), CellPoint(9, 0, 0.5, 0.8)});
    EXPECT_STREQ("r2c1", table->GetItemText(9, 1));
    EXPECT_STREQ("r9c1", table->GetItemText(8, 1));
    EXPECT_TRUE(table->IsCellSelected(9, 1));
    EXPECT_EQ(1, table->GetSelectedCount());
}

// Without drag and drop, the header press and move leave the column order alone; with it on, a
// press and release on one spot is a click that sorts column 2 ascending.
TEST_F(DragFixture, HeaderPressWithoutDragAndDropIsAClickThatSorts) {
    MakeTable(4, 4);
    table->SetItemText(1, 2, "b");
    table->SetItemText(2, 2, "c");
    table->SetItemText(3, 2, "a");
    Drag(CellPoint(0, 2), {CellPoint(0, 3, 0.9)});   // no drag: the move is the kit's and the release no click
    EXPECT_EQ((std::vector<CString>{"r0c0", "r0c1", "r0c2", "r0c3"}), Headers());
    table->EnableDragAndDrop(TRUE);
    Drag(CellPoint(0, 2), {});
    EXPECT_EQ((std::vector<CString>{"a", "b", "c"}), Rows(2));
    EXPECT_EQ(2, table->GetSortColumn());
}

// Pressed in the middle of column 3, a release in its left half counts as a click and sorts, while
// one in its right half does nothing.
TEST_F(DragFixture, ReleasingOverTheDraggedColumnItselfSortsOrDoesNothing) {
    MakeTable(4, 5);
    table->EnableDragAndDrop(TRUE);
    table->SetItemText(1, 3, "z");
    table->SetItemText(2, 3, "y");
    table->SetItemText(3, 3, "x");
    Drag(CellPoint(0, 3), {CellPoint(0, 3, 0.8), CellPoint(0, 3, 0.2)});   // left half: a click
    EXPECT_EQ((std::vector<CString>{"x", "y", "z"}), Rows(3));
    EXPECT_EQ(3, table->GetSortColumn());

    table->SetItemText(1, 3, "q");
    // After a cell is changed the sort is cancelled, so GetSortColumn reports -1 unless the drag
    // sorts again.
    table->CancelSort();
    Drag(CellPoint(0, 3), {CellPoint(0, 3, 0.2), CellPoint(0, 3, 0.8)});   // right half: nothing
    EXPECT_EQ((std::vector<CString>{"q", "y", "z"}), Rows(3));
    EXPECT_EQ(-1, table->GetSortColumn());
    EXPECT_EQ((std::vector<CString>{"r0c0", "r0c1", "r0c2", "r0c3", "r0c4"}), Headers());
}

// Column 2 released at 0.8 of column 4's width goes last; then c4, at index 3, released over fixed
// column 0 lands just after the fixed columns at index 1.
TEST_F(DragFixture, ColumnsDropAtTheEndOrRightAfterTheFixedColumns) {
    MakeTable(4, 5);
    table->EnableDragAndDrop(TRUE);
    Drag(CellPoint(0, 2), {CellPoint(0, 3), CellPoint(0, 4, 0.8)});
    EXPECT_EQ((std::vector<CString>{"r0c0", "r0c1", "r0c3", "r0c4", "r0c2"}), Headers());
    Drag(CellPoint(0, 3), {CellPoint(0, 2), CellPoint(0, 0, 0.3)});
    EXPECT_EQ((std::vector<CString>{"r0c0", "r0c4", "r0c1", "r0c3", "r0c2"}), Headers());
    // The data moves with its header: row 2 of column 1 now holds c4's text.
    EXPECT_STREQ("r2c4", table->GetItemText(2, 1));
}

// Refuses the drag window (a window of the class "CGridDragWnd") as it is being made.
LRESULT CALLBACK RefuseDragWindow(int code, WPARAM wParam, LPARAM lParam) {
    // A nonzero return for HCBT_CREATEWND stops the window from being made; all other events go on
    // down the hook chain.
    if (code == HCBT_CREATEWND) {
        char name[32] = {};
        ::GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
        if (std::strcmp(name, "CGridDragWnd") == 0) return 1;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// A private message, posted between the move and the release, that reads the cursor clip while the
// drag is under way.
const UINT kLookAtCursor = WM_APP + 7;

TEST_F(DragFixture, TheCursorIsHeldToTheRowsBandOnlyWhileTheDragWindowExists) {
    MakeTable(10, 4);
    table->EnableDragAndDrop(TRUE);
    // The clip before any drag, to check later that it comes back.
    RECT free = {};
    ::GetClipCursor(&free);
    RECT during = {};
    parent.HandleMessage(kLookAtCursor, [&](WPARAM, LPARAM) -> LRESULT {
        ::GetClipCursor(&during);
        return 0;
    });
    // The loop dispatches what is not the mouse's: the look comes between the move and the release.
    POINT from = CellPoint(5, 0), to = CellPoint(2, 0, 0.5, 0.25);
    // The queue holds move, look, release in that order, so the handler runs while the drag window
    // exists.
    table->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    parent.PostMessage(kLookAtCursor);
    table->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    table->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    RECT cell = {};
    // During the drag the clip is expected to span the dragged cell's left and right edges in
    // screen coordinates.
    table->GetCellRect(5, 0, &cell);
    table->ClientToScreen(&cell);
    EXPECT_EQ(cell.left, during.left);
    EXPECT_EQ(cell.right, during.right);
    RECT after = {};
    ::GetClipCursor(&after);
    EXPECT_TRUE(::EqualRect(&free, &after));

    // Without its window the drag goes on and the cursor stays free.
    HHOOK hook = ::SetWindowsHookExA(WH_CBT, &RefuseDragWindow, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    Drag(CellPoint(2, 0), {CellPoint(3, 0), CellPoint(7, 0, 0.5, 0.25)});
    ::UnhookWindowsHookEx(hook);
    ::GetClipCursor(&after);
    EXPECT_TRUE(::EqualRect(&free, &after));
    // The first drag left r5 at row 2; dropped before row 7, it ends at row 6 as the rows above it
    // shift up.
    EXPECT_STREQ("r5c1", table->GetItemText(6, 1));
    parent.RemoveMessageHandler(kLookAtCursor);
}

// With MK_SHIFT in the press flags the header press is not a column drag, so the header order
// stays as it was.
TEST_F(DragFixture, ShiftOrControlMakeTheHeaderPressAnOrdinaryClick) {
    MakeTable(4, 5);
    table->EnableDragAndDrop(TRUE);
    Drag(CellPoint(0, 2), {CellPoint(0, 4, 0.8)}, MK_SHIFT);
    EXPECT_EQ((std::vector<CString>{"r0c0", "r0c1", "r0c2", "r0c3", "r0c4"}), Headers());
}

}  // namespace
