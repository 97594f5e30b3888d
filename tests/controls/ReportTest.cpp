// The report control and its data grids: rows bound to their grids, sort orders, layout passes,
// proportional columns, scrolling, selection notices, copying and the stale-selection guards.
#include <gtest/gtest.h>

#include <string>

#include "ReportFixture.h"
#include "fw/Menu.h"

namespace {

// Collects the text of column col from each row, in row order, from the main grid when subIndex is
// -1 or from the sub-form at subIndex. Every row must hold a cell at col, because the result of
// GetCell is used without a check.
std::vector<CString> ColumnTexts(CZebraReport& report, int col, int subIndex = -1) {
    std::vector<CString> texts;
    for (int r = 0; r < report.GetRowCount(subIndex); ++r) texts.push_back(report.GetRow(r, subIndex)->GetCell(col)->GetText());
    return texts;
}

TEST_F(ReportFixture, NumbersAndTextsSortInTheirOwnOrdersAndKeepEqualRowsInPlace) {
    MakeReport(400, 300);
    GRID_COLUMN columns[2];
    // Only column 0 gets the number comparator; column 1 keeps whatever comparator a default
    // GRID_COLUMN carries.
    columns[0].pfnLessThan = &_NumberLessThan;
    report->InitColumns(columns, 2);
    // The texts are laid out row by row, two cells per row, giving the rows ("9","a"), ("10","b"),
    // ("8.5","c") and ("9","d").
    const char* texts[] = {"9", "a", "10", "b", "8.5", "c", "9", "d"};
    report->PushRows(texts, 4, 2);
    // Sorting right after adding rows: the rows know their grid already.
    report->Sort(0, SORT_ASCENDING);
    // In number order 8.5 comes before 9 and 9 before 10, so "10" is last even though it would
    // sort first as text.
    EXPECT_EQ((std::vector<CString>{"8.5", "9", "9", "10"}), ColumnTexts(*report, 0));
    // The two "9" rows compare equal, and their letters stay in input order (a before d), which
    // shows the sort keeps equal rows in place.
    EXPECT_EQ((std::vector<CString>{"c", "a", "d", "b"}), ColumnTexts(*report, 1));
    report->Sort(0, SORT_DESCENDING);
    EXPECT_EQ((std::vector<CString>{"10", "9", "9", "8.5"}), ColumnTexts(*report, 0));
    // Descending order still keeps a before d: equal rows are not reversed along with the rest.
    EXPECT_EQ((std::vector<CString>{"b", "a", "d", "c"}), ColumnTexts(*report, 1));
    // Clearing the columns before setting new defaults means column 0 loses the number comparator.
    report->InitColumns(nullptr, 0);
    GRID_COLUMN text[2];
    report->InitColumns(text, 2);
    report->Sort(0, SORT_ASCENDING);
    // With text order, "10" < "8.5" < "9" byte by byte, and the two "9" rows again keep their
    // places.
    EXPECT_EQ((std::vector<CString>{"10", "8.5", "9", "9"}), ColumnTexts(*report, 0));
    // The sort state is recorded only on the column that was sorted; the other column stays
    // SORT_NONE.
    EXPECT_EQ(SORT_ASCENDING, report->GetColumn(0)->nSortState);
    EXPECT_EQ(SORT_NONE, report->GetColumn(1)->nSortState);
    // Cells answer their report right after a sort, and rows stand in their new places.
    EXPECT_EQ(report.get(), report->GetRow(0)->GetCell(0)->GetHostReport());
    // The layout must run before row rectangles mean anything, so the last row's bottom is read
    // only after pumping.
    Pump();
    int bottom = report->GetRow(3)->GetRowRect().bottom;
    report->Sort(0, SORT_DESCENDING);
    // After a re-sort the rows must stack from 0 with no gaps, and the last row must end where the
    // last row ended before, so the rectangles follow the rows' new places.
    EXPECT_EQ(0, report->GetRow(0)->GetRowRect().top);
    EXPECT_EQ(bottom, report->GetRow(3)->GetRowRect().bottom);
    EXPECT_EQ(report->GetRow(0)->GetRowRect().bottom, report->GetRow(1)->GetRowRect().top);
}

// Its address differs from _NumberLessThan, so the sort cannot recognise the comparator and must
// call it pair by pair; both passes must still produce the same order.
bool WrappedNumberLessThan(CDataGridRow& a, CDataGridRow& b) { return _NumberLessThan(a, b); }

TEST_F(ReportFixture, NumberOrderIsTheComparatorsWhateverTheTexts) {
    // The third argument gives the number of columns, here none, so InitColumns alone sets the
    // column below.
    MakeReport(400, 300, 0);
    // The texts mix signed numbers, negative zero, non-numbers, a leading space, trailing letters,
    // an exponent and a number too large for an int.
    const char* texts[] = {"-5", "0", "-0", "abc", "12abc", "1e2", "3.5", " 7", "-0.25", "99999999999999999999"};
    std::vector<CString> orders[2];
    for (int pass = 0; pass < 2; ++pass) {
        GRID_COLUMN column;
        column.pfnLessThan = pass == 0 ? &_NumberLessThan : &WrappedNumberLessThan;   // keyed and plain paths
        report->InitColumns(&column, 1);
        // Each pass starts from the same rows in the same input order, so the two results can be
        // compared directly.
        report->ClearRows();
        report->PushRows(texts, 10, 1);
        report->Sort(0, SORT_ASCENDING);
        orders[pass] = ColumnTexts(*report, 0);
    }
    // The expected order treats "abc" as equal to 0 and "-0" (all three kept in input order),
    // reads "12abc" as 12 so it falls between 7 and "1e2", and places "1e2" before the
    // twenty-digit number.
    EXPECT_EQ((std::vector<CString>{"-5", "-0.25", "0", "-0", "abc", "3.5", " 7", "12abc", "1e2", "99999999999999999999"}),
              orders[0]);
    EXPECT_EQ(orders[0], orders[1]);
    Pump();
}

bool WrappedStringLessThan(CDataGridRow& a, CDataGridRow& b) { return _StringLessThan(a, b); }

// Texts that share their first eight bytes, end at or around them, or hold GBK characters (bytes
// from 0x80 up): the keyed path orders them as the comparator does, equal texts in place.
TEST_F(ReportFixture, TextOrderIsTheComparatorsWhateverTheTexts) {
    MakeReport(400, 300, 0);
    const char* texts[] = {"abcdefgh", "abcdefg", "abcdefghij", "abcdefghi", "", "abcdefgh", "\xd6\xd0\xce\xc4",
                           "\xd6\xd0", "abcdefgha", "Z", "abcdefgz", "\xd6\xd0\xce\xc4\xb9\xfa\xbc\xca\xd2\xbb", "abcdefghij"};
    // The count is taken from the array, 13 texts, so adding a text needs no other change.
    const int count = static_cast<int>(sizeof texts / sizeof texts[0]);
    for (eSortState state : {SORT_ASCENDING, SORT_DESCENDING}) {
        std::vector<CString> orders[2];
        std::vector<CString> places[2];
        for (int pass = 0; pass < 2; ++pass) {
            GRID_COLUMN columns[2];
            columns[0].pfnLessThan = pass == 0 ? &_StringLessThan : &WrappedStringLessThan;   // keyed and plain paths
            report->InitColumns(columns, 2);
            report->ClearRows();
            std::vector<const char*> cells;
            // The index strings are all built before any pointer is taken, because growing numbers
            // while pushing c_str() pointers could move the strings those pointers refer to.
            std::vector<std::string> numbers;
            for (int i = 0; i < count; ++i) numbers.push_back(std::to_string(i));
            for (int i = 0; i < count; ++i) {
                // Each row gets its text and its input index, so the second column records where
                // every sorted row came from.
                cells.push_back(texts[i]);
                cells.push_back(numbers[i].c_str());
            }
            report->PushRows(cells.data(), count, 2);
            report->Sort(0, state);
            orders[pass] = ColumnTexts(*report, 0);
            places[pass] = ColumnTexts(*report, 1);
        }
        EXPECT_EQ(orders[0], orders[1]) << state;
        // Equal texts, such as the repeated ones, must end in the same places on both paths, which
        // the index column makes visible.
        EXPECT_EQ(places[0], places[1]) << state;
        for (int i = 1; i < count; ++i) {
            // strcmp compares bytes as unsigned char, so texts with bytes from 0x80 up must sort
            // after the ASCII ones, and the empty text first when ascending.
            int order = strcmp(orders[0][i - 1].GetString(), orders[0][i].GetString());
            EXPECT_TRUE(state == SORT_ASCENDING ? order <= 0 : order >= 0) << i;
        }
    }
    Pump();
}

TEST_F(ReportFixture, RowsKnowTheirGridAsSoonAsTheyAreAdded) {
    MakeReport(400, 300);
    CDataGrid grid;
    CDataGridRow row;
    // InsertCell stores the tab as a space, while SetText on the next lines keeps it as given.
    row.InsertCell(0, "x\ty");
    EXPECT_STREQ("x y", row.GetCell(0)->GetText());
    row.GetCell(0)->SetText("x\ty");
    EXPECT_STREQ("x\ty", row.GetCell(0)->GetText());
    // The grid stores its own row; the local row stays unbound and can be pushed again below.
    grid.PushRow(row);
    EXPECT_EQ(&grid, grid.GetRow(0)->GetDataGrid());
    EXPECT_EQ(grid.GetRow(0), grid.GetRow(0)->GetCell(0)->GetHostRow());
    // 41 rows in all; each stored row must keep pointing at its own cells after the storage moves.
    for (int i = 0; i < 40; ++i) grid.PushRow(row);   // the storage grows: every row is bound again
    for (int i = 0; i < grid.GetRowCount(); ++i) EXPECT_EQ(grid.GetRow(i), grid.GetRow(i)->GetCell(0)->GetHostRow());
    // An index below zero and one past the end are both accepted: the count rises from 41 to 43.
    grid.InsertRow(-5, row);
    grid.InsertRow(1000, row);
    EXPECT_EQ(43, grid.GetRowCount());
    // A clone's rows are its own.
    std::unique_ptr<CSubForm> clone(grid.Clone());
    CDataGrid* copy = static_cast<CDataGrid*>(clone.get());
    EXPECT_EQ(copy, copy->GetRow(5)->GetDataGrid());
    EXPECT_EQ(copy->GetRow(5), copy->GetRow(5)->GetCell(0)->GetHostRow());
    CDataGridRow out;
    // RemoveRow hands the row out through out; it then belongs to no grid, but its cell points at
    // out rather than at the grid's old row.
    EXPECT_TRUE(grid.RemoveRow(3, &out));
    EXPECT_EQ(nullptr, out.GetDataGrid());
    EXPECT_EQ(&out, out.GetCell(0)->GetHostRow());
    CDataGrid empty;
    // Popping from an empty grid fails, and reading any index of it gives null.
    EXPECT_FALSE(empty.PopRow(&out));
    EXPECT_EQ(nullptr, empty.GetRow(0));
}

TEST_F(ReportFixture, TenChangesCostOneLayoutPass) {
    MakeReport(400, 300);
    int before = report->GetLayoutPassCount();
    for (int i = 0; i < 10; ++i) {
        CDataGridRow row;
        row.InsertCell(0, "x");
        report->PushRow(row);
    }
    Pump();
    // Ten pushes made before pumping must cost a single layout pass, so the layout waits for the
    // message loop rather than running on each change.
    EXPECT_EQ(before + 1, report->GetLayoutPassCount());
    EXPECT_EQ(10, report->GetRowCount());
}

TEST_F(ReportFixture, ProportionalColumnsShareWhatTheFixedOnesLeave) {
    for (int width : {500, 380}) {
        MakeReport(width, 300);
        GRID_COLUMN columns[4];
        // Only column 3 is proportional; the other three keep the default width of 100 each, 300
        // in all.
        columns[3].nLayoutType = 1;
        columns[3].nScale = 50;
        columns[3].nMinWidth = 50;
        report->InitColumns(columns, 4);
        Pump();
        EXPECT_EQ(width, report->GetViewWidth());
        // At 500 wide, 200 is left and half of it gives 100; at 380 wide, 80 is left, and half of
        // that, 40, is below the minimum, so the column gets 50.
        EXPECT_EQ(width == 500 ? 100 : 50, report->GetColumn(3)->nWidth);
    }
    // Without columns there is no header.
    MakeReport(300, 200, 0);
    EXPECT_EQ(0, report->GetHeaderHeight());
}

TEST_F(ReportFixture, ScrollBarsAppearWhenNeededAndScrollInSteps) {
    MakeReport(400, 200);
    // Three rows fit in 200 pixels, so no vertical bar is shown.
    AddRows(3);
    Pump();
    EXPECT_FALSE(report->IsVScrollVisible());
    AddRows(40);
    Pump();
    ASSERT_TRUE(report->IsVScrollVisible());
    // Once the bar shows, the view loses the bar's width.
    EXPECT_EQ(400 - ::GetSystemMetrics(SM_CXVSCROLL), report->GetViewWidth());
    // The largest offset is the content's height less the visible height.
    int end = report->GetContentHeight() - report->GetViewHeight();

    ::SendMessageA(report->GetViewWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    // One wheel notch down (a delta of -120) moves the view 60 pixels.
    EXPECT_EQ(60, report->GetVScrollPos());
    ::SendMessageA(report->m_hWnd, WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(report->GetVScrollBar()));
    // A page down moves by the visible height but never past the largest offset.
    EXPECT_EQ(std::min(60 + report->GetViewHeight(), end), report->GetVScrollPos());
    ::SendMessageA(report->m_hWnd, WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(report->GetVScrollBar()));
    // A line up moves back 16 pixels.
    EXPECT_EQ(std::min(60 + report->GetViewHeight(), end) - 16, report->GetVScrollPos());
    for (int i = 0; i < 20; ++i) ::SendMessageA(report->GetViewWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    // Twenty more notches would scroll 1200 pixels; the offset stops at the largest one.
    EXPECT_EQ(end, report->GetVScrollPos());
    ::SetScrollPos(report->GetVScrollBar(), SB_CTL, 5, FALSE);
    ::SendMessageA(report->m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5), reinterpret_cast<LPARAM>(report->GetVScrollBar()));
    // Both the bar and the message carry 5, and the expected 80 is five of the 16-pixel lines that
    // SB_LINEUP moves.
    EXPECT_EQ(80, report->GetVScrollPos());

    // Back to fitting: the bar goes and the offset returns to 0.
    while (report->GetRowCount() > 2) report->RemoveRow(0, -1, nullptr);
    Pump();
    EXPECT_FALSE(report->IsVScrollVisible());
    // When the content fits again, the offset must drop to 0 along with the bar, or the rows would
    // stay drawn shifted up.
    EXPECT_EQ(0, report->GetVScrollPos());
    EXPECT_EQ(400, report->GetViewWidth());
}

TEST_F(ReportFixture, ClicksSelectRowsAndTellTheParentDialog) {
    MakeReport(400, 300);
    AddRows(4);
    Pump();
    // Clicking row 2, column 1 selects the row and sends one notice to the parent.
    ClickView(WM_LBUTTONDOWN, ViewPoint(2, 1));
    ASSERT_EQ(1u, notices.size());
    EXPECT_EQ(static_cast<UINT>(WM_ZEBRAREPORT_SELCHANGE), notices[0].message);
    // The notice carries the report's control id, 77 here.
    EXPECT_EQ(77u, notices[0].id);
    ASSERT_TRUE(notices[0].hasInfo);
    EXPECT_EQ(-1, notices[0].info.nSubForm);
    EXPECT_EQ(2, notices[0].info.nRow);
    // The selection notice reports the main grid as sub-form -1 with no grid pointer; the
    // double-click notice below does carry the grid.
    EXPECT_EQ(nullptr, notices[0].info.pGrid);
    EXPECT_EQ(report->GetRow(2), notices[0].info.pRow);

    ClickView(WM_LBUTTONDOWN, ViewPoint(2, 1));   // the same row and cell: nothing
    ClickView(WM_LBUTTONDOWN, ViewPoint(2, 2));   // another cell of it: nothing sent
    // Neither click changed the selected row, so the count is still one.
    EXPECT_EQ(1u, notices.size());

    ::SendMessageA(report->GetViewWindow(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_EQ(2u, notices.size());
    EXPECT_EQ(static_cast<UINT>(WM_ZEBRAREPORT_DBLCLK), notices[1].message);
    EXPECT_EQ(&report->GetMainGrid(), notices[1].info.pGrid);
    // The point (5,5) does not change the selection: the double-click notice reports row 2, the
    // row already selected, and no selection notice comes first.
    EXPECT_EQ(2, notices[1].info.nRow);

    // Below the last row: the selection goes and the parent hears of it with no record.
    ClickView(WM_LBUTTONDOWN, POINT{50, report->GetViewHeight() - 3});
    ASSERT_EQ(3u, notices.size());
    EXPECT_FALSE(notices[2].hasInfo);
    EXPECT_EQ(-1, report->GetSelectedInfo().nRow);
}

TEST_F(ReportFixture, CopyRowJoinsTheCellsWithSeparators) {
    MakeReport(400, 300);
    CDataGridRow row;
    row.InsertCell(0, "A");
    // Column 1 gets no cell, so the copied text has an empty field between two separators.
    row.InsertCell(2, "C");
    report->PushRow(row);
    Pump();
    FwTrackMenuHook previous = FwSetTrackMenuHook([](HMENU menu, UINT, int, int, HWND owner) -> UINT {
        // Item 2 is disabled when the click hit no cell; choose item 1 and post it as the system does.
        (void)owner;
        // The state is read by command id 2; the hook returns the command the menu would have
        // posted.
        UINT state = ::GetMenuState(menu, 2, MF_BYCOMMAND);
        return (state & MF_DISABLED) ? 1u : 2u;
    });
    // Default columns are 100 wide, so x = 150 falls in column 1, which holds no cell.
    POINT middleColumn = {150, ViewPoint(0, 0).y};
    ClickView(WM_RBUTTONDOWN, middleColumn);
    // The earlier hook is restored before any assertion can end the test.
    FwSetTrackMenuHook(previous);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE data = ::GetClipboardData(CF_TEXT);
    // An empty clipboard gives an empty string rather than a null pointer being read.
    std::string text = data ? static_cast<const char*>(::GlobalLock(data)) : "";
    if (data) ::GlobalUnlock(data);
    ::CloseClipboard();
    EXPECT_EQ("A |  | C", text);
}

TEST_F(ReportFixture, AStaleSelectionIsNeverReadAsAGrid) {
    MakeReport(400, 300);
    REPORT_GLOBALINFO info;
    // With automatic clearing off, only the guard under test can drop the selection when its
    // sub-form goes.
    info.bAutoClearSelected = FALSE;
    report->SetGlobalInfo(&info);
    CDataGrid sub;
    sub.SetTitle("sub");
    report->PushSubForm(sub);
    AddRows(3, 0);
    Pump();
    // Row 2 of sub-form 0 is selected, so the selection points into the sub-form about to be
    // removed.
    EXPECT_TRUE(report->SelectRow(2, 0));
    EXPECT_EQ(2, report->GetSelectedInfo().nRow);
    EXPECT_TRUE(report->RemoveSubForm(0, nullptr));
    SELECTED_INFO after = report->GetSelectedInfo();
    // Removing the sub-form must drop the selection, or the selection would keep a row of a grid
    // that no longer exists.
    EXPECT_EQ(-1, after.nRow);
    EXPECT_EQ(nullptr, after.pRow);
    report->ClearSelected();
    Pump();
    // Selecting in a sub-form that doesn't exist fails rather than reading past the list.
    EXPECT_FALSE(report->SelectRow(0, 5));
    EXPECT_EQ(nullptr, report->GetSubForm(0));
    EXPECT_EQ(nullptr, report->GetSubForm("sub"));
}

TEST_F(ReportFixture, SubFormsAreCopiedAndPlacedBelowTheMainGrid) {
    MakeReport(400, 300);
    AddRows(2);
    CDataGrid sub;
    sub.SetTitle("second");
    // Index -3 is accepted: two inserts give two sub-forms.
    report->InsertSubForm(-3, sub);
    report->InsertSubForm(0, sub);
    EXPECT_EQ(2, report->GetSubFormCount());
    // The report keeps copies: the local grid stays unbound while the stored one answers the
    // report.
    EXPECT_EQ(nullptr, sub.GetHostReport());
    EXPECT_EQ(report.get(), static_cast<CDataGrid*>(report->GetSubForm(0))->GetHostReport());
    AddRows(2, 1);
    Pump();
    const RECT& main = report->GetMainGrid().GetFormRect();
    const RECT& second = report->GetSubForm(1)->GetFormRect();
    // Sub-forms stack with no gap: the second starts where the main grid ends, plus the first
    // sub-form's height.
    EXPECT_EQ(main.bottom + report->GetSubForm(0)->GetFormRect().bottom - report->GetSubForm(0)->GetFormRect().top,
              second.top);
    EXPECT_GT(report->GetSubForm(1)->GetTitleHeight(), 0);
    CDataGrid out;
    // The removed sub-form is handed out through out with its title.
    EXPECT_TRUE(report->RemoveSubForm(1, &out));
    EXPECT_STREQ("second", out.GetTitle());
    EXPECT_EQ(0, out.GetRowCount());
    // An index past the end fails.
    EXPECT_FALSE(report->RemoveSubForm(5, nullptr));
}

}  // namespace
