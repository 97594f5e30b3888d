// The report's header band: sorting by caption clicks with the sort marks, dragging a column
// border, and painting in two colours without losing the report's own colours.
#include <gtest/gtest.h>

#include "ReportFixture.h"

namespace {

// Sends to the report's own window, where the header band is hit-tested. MK_LBUTTON is set only on
// button-down.
void Mouse(CZebraReport& report, UINT message, int x, int y) {
    ::SendMessageA(report.m_hWnd, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
}

// Hovering and then clicking the first caption sorts column 0 descending, so row r2c0 comes first.
// The sort mark is read from the erased background near the header's bottom edge.
TEST_F(ReportFixture, CaptionClicksSortDescendingThenAscendingWithTheirMarks) {
    MakeReport(400, 300);
    AddRows(3);
    Pump();
    int h = report->GetHeaderHeight();
    ASSERT_GT(h, 0);
    Mouse(*report, WM_MOUSEMOVE, 50, h / 2);
    Mouse(*report, WM_LBUTTONDOWN, 50, h / 2);
    EXPECT_EQ(SORT_DESCENDING, report->GetColumn(0)->nSortState);
    EXPECT_STREQ("r2c0", report->GetRow(0)->GetCell(0)->GetText());
    Pump();

    DibCanvas canvas(400, 300);
    ::SendMessageA(report->m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()->m_hDC), 0);
    COLORREF dark = 0x7F7F7F;
    // Descending is dark at h-4 and h-3 but not at h-2.
    EXPECT_EQ(dark, canvas.Pixel(30, h - 4));
    EXPECT_EQ(dark, canvas.Pixel(30, h - 3));
    EXPECT_NE(dark, canvas.Pixel(30, h - 2));
    EXPECT_NE(dark, canvas.Pixel(130, h - 4));   // no mark on the other columns

    Mouse(*report, WM_LBUTTONDOWN, 50, h / 2);
    EXPECT_EQ(SORT_ASCENDING, report->GetColumn(0)->nSortState);
    Pump();
    // The canvas is refilled white, so pixels from the descending mark cannot pass the checks for
    // the ascending one.
    canvas.Fill(RGB(255, 255, 255));
    ::SendMessageA(report->m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()->m_hDC), 0);
    // Ascending is dark at h-4 and h-2 but not at h-3.
    EXPECT_EQ(dark, canvas.Pixel(30, h - 4));
    EXPECT_NE(dark, canvas.Pixel(30, h - 3));
    EXPECT_EQ(dark, canvas.Pixel(30, h - 2));
}

// Column 0 is proportional (layout type 1, scale 50). Pressing on its right border and dragging to
// x = 10 clamps the width at 50 and turns the column fixed (layout 0). The width stays 50 after
// release and the pumped layout.
TEST_F(ReportFixture, ADraggedBorderStopsAtTheMinimumWidthAndFixesAProportionalColumn) {
    MakeReport(500, 300, 0);
    GRID_COLUMN columns[2];
    columns[0].nLayoutType = 1;
    columns[0].nScale = 50;
    report->InitColumns(columns, 2);
    Pump();
    int h = report->GetHeaderHeight();
    int border = report->GetColumn(0)->nWidth;
    Mouse(*report, WM_MOUSEMOVE, border, h / 2);
    Mouse(*report, WM_LBUTTONDOWN, border, h / 2);
    Mouse(*report, WM_MOUSEMOVE, 10, h / 2);
    EXPECT_EQ(50, report->GetColumn(0)->nWidth);
    EXPECT_EQ(0, report->GetColumn(0)->nLayoutType);
    Mouse(*report, WM_LBUTTONUP, 10, h / 2);
    Pump();
    EXPECT_EQ(50, report->GetColumn(0)->nWidth);
}

// After three rounds of painting in two-colour mode, the cell and header colours read back as they
// were set.
TEST_F(ReportFixture, TwoColourPaintsLeaveTheReportsColoursAsTheyWereSet) {
    MakeReport(400, 300);
    AddRows(5);
    REPORT_GLOBALINFO info;
    info.b2ColorMode = TRUE;
    info.clrCellBgEx = RGB(1, 2, 3);
    info.clrHeaderBgNormal = RGB(4, 5, 6);
    report->SetGlobalInfo(&info);
    Pump();
    DibCanvas canvas(400, 300);
    for (int i = 0; i < 3; ++i) {
        ::SendMessageA(report->m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()->m_hDC), 0);
        ::SendMessageA(report->GetViewWindow(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()->m_hDC), 0);
    }
    REPORT_GLOBALINFO after = report->GetGlobalInfo();
    EXPECT_EQ(RGB(1, 2, 3), after.clrCellBgEx);
    EXPECT_EQ(RGB(4, 5, 6), after.clrHeaderBgNormal);
    // Painted in two colours: the odd row is the background colour, not its own.
    const RECT& odd = report->GetRow(1)->GetRowRect();
    // clr2COlorModeBg is left at its default in info, and the odd row is painted in it.
    EXPECT_EQ(info.clr2COlorModeBg, canvas.Pixel(odd.left + 50, odd.top + 3 - report->GetVScrollPos()));
}

}  // namespace
