// The grid table: total row, hiding and showing, column colours and states, the header menu,
// code marks, numeric header sorting and guarded row moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridTableFixture.h"
#include "fw/Menu.h"

namespace {

std::vector<CString> TotalTexts(CQVGridTable& table) {
    std::vector<CString> texts;
    for (int c = 0; c < table.GetColumnCount(); ++c) {
        CGridCellBase* cell = table.GetTotalCell(c);
        texts.push_back(cell ? CString(cell->GetText()) : CString("<none>"));
    }
    return texts;
}

TEST_F(GridTableFixture, NewTableShowsTheTotalRowAtTheBottom) {
    MakeTable(4, 3);
    // The first total cell holds a label and each later one the text #Total.
    EXPECT_EQ((std::vector<CString>{"统计:", "#Total", "#Total"}), TotalTexts(*table));
    CRect whole, shortened;
    ::GetClientRect(table->m_hWnd, &whole);
    table->GetClientRect(shortened);
    int height = whole.bottom - shortened.bottom;
    EXPECT_EQ(table->GetDefaultCell(FALSE, FALSE)->GetHeight(), height);

    table->SetFixedRowBkColor(RGB(20, 30, 40));
    table->SetGridLineColor(RGB(200, 0, 200));
    DibCanvas canvas(whole.Width(), whole.Height());
    table->OnDraw(canvas.dc());
    // The strip is filled with the header colour; its top edge is a grid line.
    EXPECT_EQ(RGB(200, 0, 200), canvas.Pixel(300, shortened.bottom));
    // A pixel three in from the right and three below the strip's top edge must be the header
    // colour.
    EXPECT_EQ(RGB(20, 30, 40), canvas.Pixel(whole.right - 3, shortened.bottom + 3));
    // The total cells carry ink under their columns.
    CRect under(0, shortened.bottom + 1, 69, whole.bottom);
    EXPECT_GT(canvas.CountNot(under, RGB(20, 30, 40)), 0);

    // With total mode off the strip is given back, so the table's client rect reaches the window's
    // bottom again.
    table->SetTotalMode(FALSE);
    CRect full;
    table->GetClientRect(full);
    EXPECT_EQ(whole.bottom, full.bottom);
}

// Total cells are added and dropped with SetColumnCount, and DeleteColumn moves the remaining cell
// objects left.
TEST_F(GridTableFixture, TotalCellsFollowTheColumns) {
    MakeTable(4, 3);
    table->SetColumnCount(5);
    EXPECT_EQ(5u, TotalTexts(*table).size());
    EXPECT_NE(nullptr, table->GetTotalCell(4));
    table->SetColumnCount(2);
    EXPECT_EQ(nullptr, table->GetTotalCell(2));

    table->SetColumnCount(4);
    CGridCellBase* third = table->GetTotalCell(2);
    EXPECT_TRUE(table->DeleteColumn(1));
    // The very cell object from column 2 is now at column 1, compared by pointer.
    EXPECT_EQ(third, table->GetTotalCell(1));
    EXPECT_EQ(3, table->GetColumnCount());
}

// Columns inserted while totals are off still get total cells, seen once totals are back on: one
// at index 1 and one appended at index 4.
TEST_F(GridTableFixture, ColumnsAddedWhileTheTotalRowIsOffGetTheirTotalCells) {
    MakeTable(4, 3);
    table->SetTotalMode(FALSE);
    // InsertColumn returns the index the new column took.
    EXPECT_EQ(1, table->InsertColumn("new", DT_LEFT, 1));
    EXPECT_EQ(4, table->InsertColumn("last"));
    table->SetTotalMode(TRUE);
    EXPECT_EQ((std::vector<CString>{"统计:", "#Total", "#Total", "#Total", "#Total"}), TotalTexts(*table));
    table->ResetTotalData(99);   // a column without a total cell changes nothing
    table->ResetTotalData(3);
    EXPECT_STREQ("#Total", table->GetTotalCell(3)->GetText());
}

// Hiding sets the width to 0; showing with TRUE auto-sizes, so the width passes 70 and a later
// AutoSizeColumn keeps it.
TEST_F(GridTableFixture, HiddenColumnComesBackAutoSized) {
    MakeTable(4, 4);
    table->SetItemText(2, 2, "a rather long text in the column");
    EXPECT_EQ(1, table->HideCol(2, TRUE));
    EXPECT_EQ(0, table->GetColumnWidth(2));
    EXPECT_EQ(1, table->ShowCol(2, TRUE));
    int shown = table->GetColumnWidth(2);
    EXPECT_GT(shown, 70);
    table->AutoSizeColumn(2);
    EXPECT_EQ(shown, table->GetColumnWidth(2));

    EXPECT_EQ(1, table->HideRow(3, FALSE));
    EXPECT_EQ(0, table->GetRowHeight(3));
    EXPECT_EQ(1, table->ShowRow(3, FALSE));
    EXPECT_GT(table->GetRowHeight(3), 1);
    // A row that does not exist, 99 here, makes HideRow return 0.
    EXPECT_EQ(0, table->HideRow(99, FALSE));
}

TEST_F(GridTableFixture, ColumnColoursAndStatesReachEveryCell) {
    MakeTable(4, 3);
    // SetColumnFgColor is expected to set the background of data rows 1 to 3, leave their
    // foreground at CLR_DEFAULT and leave header row 0 untouched.
    EXPECT_EQ(1, table->SetColumnFgColor(1, RGB(255, 0, 0)));
    for (int r = 1; r < 4; ++r) {
        EXPECT_EQ(RGB(255, 0, 0), table->GetItemBkColour(r, 1));
        EXPECT_EQ(static_cast<COLORREF>(CLR_DEFAULT), table->GetItemFgColour(r, 1));
    }
    EXPECT_EQ(static_cast<COLORREF>(CLR_DEFAULT), table->GetItemBkColour(0, 1));

    // All four rows, header included, receive the bits; deleting one bit leaves the other in
    // place.
    EXPECT_EQ(1, table->AddColumnState(2, GVIS_UPDOWNCOLOR | GVIS_NUMERICSORT));
    for (int r = 0; r < 4; ++r) EXPECT_EQ(GVIS_UPDOWNCOLOR | GVIS_NUMERICSORT, table->GetCellState(r, 2) & 0x1800);
    EXPECT_EQ(1, table->DelColumnState(2, GVIS_UPDOWNCOLOR));
    for (int r = 0; r < 4; ++r) EXPECT_EQ(static_cast<DWORD>(GVIS_NUMERICSORT), table->GetCellState(r, 2) & 0x1800);

    // Only data rows become check cells; the header keeps its type and the data cell keeps its
    // text.
    table->SetColCheckBox(2);
    EXPECT_FALSE(table->GetCell(0, 2)->IsKindOf(RUNTIME_CLASS(CGridCellCheck)));
    EXPECT_TRUE(table->GetCell(3, 2)->IsKindOf(RUNTIME_CLASS(CGridCellCheck)));
    EXPECT_STREQ("r3c2", table->GetItemText(3, 2));
}

// What the menu hook saw: how many menus were shown, and "id text" for each item.
struct MenuRecord {
    int shown = 0;
    std::vector<std::string> items;
};
MenuRecord g_menu;

TEST_F(GridTableFixture, HeaderRightClickOffersTheFilterMenuInFilterMode) {
    MakeTable(4, 3);
    // The lambda captures nothing, so it can convert to a plain function pointer and writes to the
    // global record; it returns 0 after reading the items.
    FwTrackMenuHook previous = FwSetTrackMenuHook([](HMENU menu, UINT, int, int, HWND) -> UINT {
        ++g_menu.shown;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            g_menu.items.push_back(std::to_string(::GetMenuItemID(menu, i)) + " " + text);
        }
        return 0;
    });
    // Reset after installing the hook so that counts start at zero for this test.
    g_menu = MenuRecord();
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, CellPoint(0, 2));
    EXPECT_EQ(1, g_menu.shown);
    EXPECT_EQ((std::vector<std::string>{"4007 设置过滤信息", "4008 取消过滤"}), g_menu.items);

    // With filter mode off a header right-click shows no menu, so the count stays at 1.
    table->SetFilterMode(FALSE);
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, CellPoint(0, 2));
    EXPECT_EQ(1, g_menu.shown);
    // Restores the earlier hook so later tests track menus as before.
    FwSetTrackMenuHook(previous);
}

TEST_F(GridTableFixture, MarkCommandsSetTheSecondImageOfTheCodeColumn) {
    MakeTable(5, 3);
    table->SetItemText(0, 0, "标记");
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, CellPoint(2, 1));   // makes row 2 the current row
    // Command 4013 is expected to set the second image of column 0 in the current row to 2 and
    // leave column 1 alone.
    table->SendMessage(WM_COMMAND, 4013, 0);
    EXPECT_EQ(2, table->GetCell(2, 0)->GetImageEx());
    EXPECT_EQ(-1, table->GetCell(2, 1)->GetImageEx());
    table->SendMessage(WM_COMMAND, ID_GRID_MARK_TEXT, 0);
    EXPECT_EQ(20, table->GetCell(2, 0)->GetImageEx());
    table->SendMessage(WM_COMMAND, ID_GRID_CANCEL_MARK, 0);
    EXPECT_EQ(-1, table->GetCell(2, 0)->GetImageEx());
    table->SendMessage(WM_COMMAND, 4021, 0);
    EXPECT_EQ(10, table->GetCell(2, 0)->GetImageEx());
}

// The texts of one column below the fixed rows, in row order.
std::vector<CString> Column(CQVGridTable& table, int col) {
    std::vector<CString> texts;
    for (int r = table.GetFixedRowCount(); r < table.GetRowCount(); ++r) texts.push_back(table.GetItemText(r, col));
    return texts;
}

// The first click sorts as text, giving "10", "100", "9", "9"; once the header has
// GVIS_NUMERICSORT, clicks sort by value, ascending first and then descending.
TEST_F(GridTableFixture, HeaderClickSortsNumericallyWhereTheHeaderAsks) {
    MakeTable(5, 3);
    const char* numbers[] = {"10", "9", "100", "9"};
    const char* tags[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        table->SetItemText(i + 1, 1, numbers[i]);
        table->SetItemText(i + 1, 2, tags[i]);
    }
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, CellPoint(0, 1));
    EXPECT_EQ((std::vector<CString>{"10", "100", "9", "9"}), Column(*table, 1));

    table->SetItemState(0, 1, table->GetItemState(0, 1) | GVIS_NUMERICSORT);
    // With the sort column reset to -1, the next click is expected to sort ascending rather than
    // flip the previous direction.
    table->SetSortColumn(-1);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, CellPoint(0, 1));
    EXPECT_EQ((std::vector<CString>{"9", "9", "10", "100"}), Column(*table, 1));
    // Equal values keep the order they had.
    EXPECT_EQ((std::vector<CString>{"b", "d", "a", "c"}), Column(*table, 2));
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, CellPoint(0, 1));
    EXPECT_EQ((std::vector<CString>{"100", "10", "9", "9"}), Column(*table, 1));
    // Descending also keeps ties in their prior order: b stays before d.
    EXPECT_EQ((std::vector<CString>{"c", "a", "b", "d"}), Column(*table, 2));
}

// MoveRowTo returns 0 and changes nothing for a destination in the fixed rows, past the row count
// or negative, or for a source that is no row; it returns 1 on success.
TEST_F(GridTableFixture, RowMovesCheckBothEnds) {
    MakeTable(6, 3);
    std::vector<CString> before = Column(*table, 1);
    EXPECT_EQ(0, table->MoveRowTo(3, 0));    // into the fixed rows
    EXPECT_EQ(0, table->MoveRowTo(3, 7));    // past the end
    EXPECT_EQ(0, table->MoveRowTo(3, -2));
    EXPECT_EQ(0, table->MoveRowTo(6, 2));    // no such row
    EXPECT_EQ(0, table->MoveRowTo(-1, 2));
    EXPECT_EQ(before, Column(*table, 1));
    // Moving row 1 to 6, the row count, puts it last and shifts rows 2 to 5 up one.
    EXPECT_EQ(1, table->MoveRowTo(1, 6));    // the row count is the end
    EXPECT_EQ((std::vector<CString>{"r2c1", "r3c1", "r4c1", "r5c1", "r1c1"}), Column(*table, 1));
}

TEST_F(GridTableFixture, ColumnMovesRefuseWhatCannotMove) {
    MakeTable(4, 5);
    EXPECT_EQ(0, table->MoveColTo(0, 3));   // a fixed column
    EXPECT_EQ(0, table->MoveColTo(2, 0));   // into the fixed columns
    // Moving a column to its own index or to the next one is refused.
    EXPECT_EQ(0, table->MoveColTo(2, 2));
    EXPECT_EQ(0, table->MoveColTo(2, 3));
    EXPECT_EQ(0, table->MoveColTo(5, 1));
    // Column 3 goes before column 1, so c3, c1, c2 follow one another.
    EXPECT_EQ(1, table->MoveColTo(3, 1));
    EXPECT_STREQ("r1c3", table->GetItemText(1, 1));
    EXPECT_STREQ("r1c1", table->GetItemText(1, 2));
    EXPECT_STREQ("r1c2", table->GetItemText(1, 3));
    EXPECT_EQ(5, table->GetColumnCount());
    // A destination of -1 is expected to move column 1, now c3, to the end at index 4.
    EXPECT_EQ(1, table->MoveColTo(1, -1));
    EXPECT_STREQ("r1c3", table->GetItemText(1, 4));
    // Total cells stay one per column through the moves.
    EXPECT_EQ(5u, TotalTexts(*table).size());
}

}  // namespace
