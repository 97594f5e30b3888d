// The report's charts: the cached picture and when it is drawn again, the 3-D bar chart's
// setters, and its walls, bars and two-colour greys probed in the picture.
#include <gtest/gtest.h>

#include <memory>

#include "WidgetsSupport.h"
#include "wexgrid/BarChart3D.h"
#include "wexgrid/ComplexCurveChart.h"
#include "wexgrid/CurveChart.h"
#include "wexgrid/ZebraReport.h"

namespace {

// Counts every DrawCacheBmp call made by any Probe. SetUp resets it to zero, so each test counts
// only its own redraws. Tests read it before and after a step to tell whether the cached picture
// was rebuilt.
int g_drawings = 0;

// A chart that counts its renderings and shows its picture.
template <class Chart>
class Probe : public Chart {
public:
    // A copy made through Clone stays a Probe, so it keeps the counting DrawCacheBmp and the
    // Picture accessor. The tests work on the report's copy, not on the chart they pushed.
    CSubForm* Clone() const override { return new Probe(*this); }
    // Hands out the chart's own cached bitmap handle, which the chart keeps. The tests expect it
    // to be null until that object has been drawn, as with the caller's chart and a fresh clone.
    HBITMAP Picture() const { return this->m_hCacheBmp; }

protected:
    // Counts first and then defers to the real chart, so the picture is exactly what the unprobed
    // chart would draw.
    void DrawCacheBmp(HDC dc) override {
        ++g_drawings;
        Chart::DrawCacheBmp(dc);
    }
};

class ProbeBarChart : public Probe<CBarChart3D> {
public:
    // Overridden again because the inherited Probe::Clone would build a plain Probe<CBarChart3D>,
    // which would lose SetRangeUnchecked and make Push's cast wrong.
    CSubForm* Clone() const override { return new ProbeBarChart(*this); }
    // Writes the range fields directly, skipping the checks that SetMaxMinValue and SetGridSection
    // apply (see the BarChartSetters tests). This lets equal, reversed or zero-section ranges
    // reach the drawing code. It then calls ReLayout so the new values are acted on.
    void SetRangeUnchecked(double maximum, double minimum, int sections) {
        m_lfMaxValue = maximum;
        m_lfMinValue = minimum;
        m_nGridSection = sections;
        ReLayout();
    }
};

class ChartTest : public ::testing::Test {
protected:
    // Each test gets a fresh 800 by 700 report with one column, created as control 88 under the
    // recording parent. Messages are pumped so creation and the first layout finish before any
    // chart is pushed.
    void SetUp() override {
        g_drawings = 0;
        report.reset(new CZebraReport);
        RECT rect = {0, 0, 800, 700};
        ASSERT_TRUE(report->CreateControl(88, &parent, &rect, TRUE));
        GRID_COLUMN column;
        column.strText = "Col";
        report->InitColumns(&column, 1);
        PumpMessages();
    }
    template <class Chart>
    Chart* Push(const Chart& chart) {
        report->PushSubForm(chart);
        PumpMessages();
        return static_cast<Chart*>(report->GetSubForm(report->GetSubFormCount() - 1));
    }
    // The chart's picture copied into a canvas to be probed.
    template <class Chart>
    std::unique_ptr<DibCanvas> Picture(Chart* chart) {
        // Pumps first so pending layout and redraws finish and the cached bitmap is current. The
        // canvas takes the chart's reported width and height, not the bitmap's own size.
        PumpMessages();
        std::unique_ptr<DibCanvas> canvas(new DibCanvas(chart->GetChartWidth(), chart->GetChartHeight()));
        HDC memory = ::CreateCompatibleDC(nullptr);
        // The bitmap is selected into a temporary memory DC only for the copy. The previously
        // selected object is restored before the DC is deleted, so the chart's picture is not left
        // selected anywhere.
        HGDIOBJ old = ::SelectObject(memory, chart->Picture());
        ::BitBlt(canvas->dc()->m_hDC, 0, 0, chart->GetChartWidth(), chart->GetChartHeight(), memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        return canvas;
    }
    // Changes the mode flag and both colours in one SetGlobalInfo call, then pumps. Any redraw
    // this causes is therefore already counted in g_drawings when the caller checks.
    void SetTwoColours(BOOL on, COLORREF front, COLORREF bg) {
        REPORT_GLOBALINFO info = report->GetGlobalInfo();
        info.b2ColorMode = on;
        info.clr2ColorModeFront = front;
        info.clr2COlorModeBg = bg;
        report->SetGlobalInfo(&info);
        PumpMessages();
    }
    RecordingParent parent;
    std::unique_ptr<CZebraReport> report;
};

// Pixel co-ordinates of a curve chart's value, for a chart without captions whose widest value
// label is the given one.
struct CurvePlace {
    int left, right, bottom;
    double hMin, hMax, vMin, vMax;
    // Linear map from hMin..hMax onto left..right, truncated toward zero.
    int X(double x) const { return static_cast<int>((x - hMin) * (right - left) / (hMax - hMin) + left); }
    // Maps vMin to bottom-1 and vMax to row 29. Example: bottom 250 with range -10..10 puts y 0 at
    // 249 - 10*220/20 = 139.
    int Y(double y) const { return static_cast<int>((bottom - 1) - (y - vMin) * (bottom - 30) / (vMax - vMin)); }
};
CurvePlace PlaceOf(const char* widestLabel, double hMin, double hMax, double vMin, double vMax);

// Where the default chart's plot lies: the labels "0.00" to "100.00" take the room at the sides.
struct Plot {
    int left, right, bottom;
};
// Measures one line ("Hello") and the widest label ("100.00") in DEFAULT_GUI_FONT with
// DT_CALCRECT, which only measures and draws nothing.
Plot DefaultPlot(int width, int height) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    RECT line = {0, 0, 100, 0}, label = {0, 0, width, 0};
    UINT format = DT_WORDBREAK | DT_EXTERNALLEADING | DT_NOPREFIX | DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_CALCRECT;
    ::DrawTextA(dc, "Hello", -1, &line, format);
    ::DrawTextA(dc, "100.00", -1, &label, format);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    int wl = label.right - label.left;
    // The test's model of the margins: label width plus 25 on the left, label width plus 15 on the
    // right, and 35 plus one line height at the bottom. Example: a 30-pixel label and a 13-pixel
    // line on 550 by 300 give left 55, right 505, bottom 252.
    return Plot{wl + 25, width - wl - 15, height - 35 - (line.bottom - line.top)};
}

CurvePlace PlaceOf(const char* widestLabel, double hMin, double hMax, double vMin, double vMax) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    RECT line = {0, 0, 100, 0}, label = {0, 0, 550, 0};
    UINT format = DT_WORDBREAK | DT_EXTERNALLEADING | DT_NOPREFIX | DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_CALCRECT;
    ::DrawTextA(dc, "Hello", -1, &line, format);
    ::DrawTextA(dc, widestLabel, -1, &label, format);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    int wl = label.right - label.left;
    // The same arithmetic as DefaultPlot, fixed at 550 by 300. The widest label is passed in
    // because a curve chart's labels follow its range, such as "-10.00".
    return CurvePlace{wl + 25, 550 - 15 - wl, 300 - 35 - (line.bottom - line.top), hMin, hMax, vMin, vMax};
}

TEST_F(ChartTest, AChartWithDefaultsDrawsA550By300BodyBelowItsTitle) {
    ProbeBarChart chart;
    chart.SetTitle("Bars");
    ProbeBarChart* shown = Push(chart);
    BITMAP picture = {};
    ASSERT_TRUE(::GetObjectA(shown->Picture(), sizeof picture, &picture));
    EXPECT_EQ(550, picture.bmWidth);
    EXPECT_EQ(300, picture.bmHeight);
    const RECT& rect = shown->GetFormRect();
    EXPECT_EQ(550, rect.right - rect.left);
    // The form rect is the 550 by 300 body plus the title band above it.
    EXPECT_EQ(shown->GetTitleHeight() + 300, rect.bottom - rect.top);
    EXPECT_GT(shown->GetTitleHeight(), 0);
    // This is the caller's chart, which never went through the report's drawing.
    EXPECT_EQ(nullptr, chart.Picture());   // the caller's chart is not drawn; the report's copy is

    shown->EnableTitleVisible(FALSE);
    PumpMessages();
    // Hiding the title removes its band from the form height.
    EXPECT_EQ(0, shown->GetTitleHeight());
    EXPECT_EQ(300, shown->GetFormRect().bottom - shown->GetFormRect().top);
}

TEST_F(ChartTest, ThePictureIsDrawnAgainOnlyWhenSomethingShowsDifferently) {
    ProbeBarChart* chart = Push(ProbeBarChart());
    int drawn = g_drawings;
    EXPECT_GE(drawn, 1);
    report->Invalidate();
    report->UpdateWindow();
    ::SendMessageA(report->m_hWnd, WM_SIZE, 0, MAKELPARAM(780, 690));   // a layout pass with nothing new
    PumpMessages();
    // Repainting and a WM_SIZE layout pass change nothing visible, so the cached picture must not
    // be rebuilt.
    EXPECT_EQ(drawn, g_drawings);

    chart->PushBar("A", 10);
    PumpMessages();
    // A new bar changes the picture and causes exactly one redraw.
    EXPECT_EQ(drawn + 1, g_drawings);

    REPORT_GLOBALINFO info = report->GetGlobalInfo();
    info.clrReportBg = RGB(250, 250, 200);   // a new background shows in the picture
    report->SetGlobalInfo(&info);
    PumpMessages();
    EXPECT_EQ(drawn + 2, g_drawings);
    // Pixel (2, 2) is taken to lie outside every drawn element, so it shows the background.
    EXPECT_EQ(RGB(250, 250, 200), Picture(chart)->Pixel(2, 2));

    SetTwoColours(TRUE, RGB(0, 0, 0), RGB(255, 255, 255));
    // Switching the mode on, changing the scheme while it is on, and switching it off each cost
    // exactly one redraw.
    EXPECT_EQ(drawn + 3, g_drawings);
    SetTwoColours(TRUE, RGB(0, 0, 128), RGB(255, 255, 255));   // another scheme, mode still on
    EXPECT_EQ(drawn + 4, g_drawings);
    SetTwoColours(FALSE, RGB(0, 0, 128), RGB(255, 255, 255));
    EXPECT_EQ(drawn + 5, g_drawings);

    // A zero width and a negative height are both refused: the size stays 550 wide and nothing is
    // redrawn.
    chart->SetChartSize(0, 200);
    chart->SetChartSize(200, -1);
    PumpMessages();
    EXPECT_EQ(drawn + 5, g_drawings);
    EXPECT_EQ(550, chart->GetChartWidth());
}

TEST_F(ChartTest, AClonedChartDrawsItsOwnPicture) {
    ProbeBarChart* first = Push(ProbeBarChart());
    std::unique_ptr<CSubForm> copy(first->Clone());
    // A fresh clone has no picture of its own until it is pushed and drawn.
    EXPECT_EQ(nullptr, static_cast<ProbeBarChart*>(copy.get())->Picture());
    ProbeBarChart* second = Push(*static_cast<ProbeBarChart*>(copy.get()));
    EXPECT_NE(nullptr, second->Picture());
    // Once shown, the second copy owns a separate bitmap, so the copies do not share a cached
    // picture.
    EXPECT_NE(first->Picture(), second->Picture());
}

TEST_F(ChartTest, WallsFloorAndBarsShowInTheirColours) {
    ProbeBarChart chart;
    chart.EnableTitleVisible(FALSE);
    ProbeBarChart* shown = Push(chart);
    Plot plot = DefaultPlot(550, 300);
    auto empty = Picture(shown);
    // The probes sit in the middle column at row 50 for the back wall, 20 rows above the plot
    // bottom for the floor, and 20 pixels inside the left edge for the left wall.
    EXPECT_EQ(RGB(223, 223, 223), empty->Pixel((plot.left + plot.right) / 2, 50));          // back wall
    EXPECT_EQ(RGB(195, 195, 195), empty->Pixel((plot.left + plot.right) / 2, plot.bottom - 20));   // floor
    EXPECT_EQ(RGB(234, 234, 234), empty->Pixel(plot.left + 20, 150));                         // left wall
    CRect all(0, 0, 550, 300);
    // Before any bar is pushed, not one pixel has the front-face green.
    EXPECT_EQ(0, empty->Count(all, RGB(106, 206, 53)));

    // The range is -50..50. The test expects the positive bar in green, the negative one in red,
    // and the bar at 120 out of range.
    shown->SetMaxMinValue(50, -50);
    shown->PushBar("up", 30);
    shown->PushBar("down", -20);
    shown->PushBar("beyond", 120);
    auto bars = Picture(shown);
    int green = bars->Count(all, RGB(106, 206, 53)), red = bars->Count(all, RGB(238, 30, 19));
    EXPECT_GT(green, 100);
    EXPECT_GT(red, 100);
    // The top and side faces are drawn in their own lighter and darker shades.
    EXPECT_GT(bars->Count(all, RGB(166, 240, 111)), 20);   // top face
    EXPECT_GT(bars->Count(all, RGB(27, 139, 61)), 20);     // side face

    // A bar beyond the range is left out; its name stays.
    shown->ClearBars();
    shown->PushBar("beyond", 120);
    auto beyond = Picture(shown);
    EXPECT_EQ(0, beyond->Count(all, RGB(106, 206, 53)));
    // The black pixels below the plot bottom are the bar's name, which is still drawn.
    EXPECT_GT(beyond->Count(CRect(0, plot.bottom, 550, 300), RGB(0, 0, 0)), 10);

    BARITEM_3D own;
    own.strName = "own";
    own.lfValue = 10;
    // With bCustomColor set, the bar's own colours replace the green. The test counts the front
    // face in clrNormal.
    own.bCustomColor = TRUE;
    own.clrLight = RGB(1, 2, 3);
    own.clrNormal = RGB(10, 20, 30);
    own.clrDark = RGB(4, 5, 6);
    own.clrLine = RGB(7, 8, 9);
    shown->PushBar(own);
    EXPECT_GT(Picture(shown)->Count(all, RGB(10, 20, 30)), 50);
}

TEST_F(ChartTest, TwoColourModeDrawsWallsInTheBackgroundAndBarsInBlends) {
    ProbeBarChart chart;
    chart.EnableTitleVisible(FALSE);
    chart.PushBar("a", 60);
    ProbeBarChart* shown = Push(chart);
    SetTwoColours(TRUE, RGB(0, 0, 0), RGB(255, 255, 255));
    auto canvas = Picture(shown);
    CRect all(0, 0, 550, 300);
    // In two-colour mode neither the wall grey nor the bar green appears.
    EXPECT_EQ(0, canvas->Count(all, RGB(223, 223, 223)));
    EXPECT_EQ(0, canvas->Count(all, RGB(106, 206, 53)));
    // Faces take blends of the front and background colours, weighted 2 to 8 for the front face
    // and 1 to 9 for the top.
    EXPECT_GT(canvas->Count(all, BlendColors(RGB(0, 0, 0), 2, RGB(255, 255, 255), 8)), 100);   // front face
    EXPECT_GT(canvas->Count(all, BlendColors(RGB(0, 0, 0), 1, RGB(255, 255, 255), 9)), 20);    // top face
    SetTwoColours(FALSE, RGB(0, 0, 0), RGB(255, 255, 255));
    EXPECT_GT(Picture(shown)->Count(all, RGB(106, 206, 53)), 100);
    // Leaving the mode restores the green in the picture, and the stored normal colour was never
    // overwritten.
    EXPECT_EQ(RGB(106, 206, 53), shown->m_clrGreenNormal);
}

TEST_F(ChartTest, NegativeRangesHangBarsFromTheTop) {
    ProbeBarChart chart;
    chart.EnableTitleVisible(FALSE);
    // A range that lies wholly below zero (-10 down to -100).
    chart.SetMaxMinValue(-10, -100);
    chart.PushBar("a", -55);
    ProbeBarChart* shown = Push(chart);
    Plot plot = DefaultPlot(550, 300);
    auto canvas = Picture(shown);
    // The front face runs from the plot's top edge (30) down to about the middle.
    int column = -1;
    // Scans row 40 from left to right for the first red column, then checks that same column at
    // the plot top and near the bottom.
    for (int x = plot.left; x < plot.right && column < 0; ++x)
        if (canvas->Pixel(x, 40) == RGB(238, 30, 19)) column = x;
    ASSERT_GE(column, 0);
    EXPECT_EQ(RGB(238, 30, 19), canvas->Pixel(column, 31));
    EXPECT_NE(RGB(238, 30, 19), canvas->Pixel(column, plot.bottom - 5));
}

TEST_F(ChartTest, DegenerateRangesAndTinyChartsDrawWithoutFailing) {
    ProbeBarChart chart;
    chart.EnableTitleVisible(FALSE);
    chart.PushBar("a", 5);
    ProbeBarChart* shown = Push(chart);
    // Each call lays the chart out again with a degenerate range. The test only requires that a
    // picture still exists afterwards.
    shown->SetRangeUnchecked(5, 5, 4);     // no height
    shown->SetRangeUnchecked(100, 0, 0);   // no sections
    shown->SetRangeUnchecked(100, 0, -3);
    shown->SetRangeUnchecked(0, 100, 4);   // upside down
    EXPECT_NE(nullptr, Picture(shown).get());

    // The range is restored first, so the tiny size is the only unusual input.
    shown->SetRangeUnchecked(100, 0, 4);
    shown->SetChartSize(60, 40);
    auto tiny = Picture(shown);
    // At 60 by 40 the test expects only background: nothing of the chart is drawn.
    EXPECT_EQ(0, tiny->CountNot(CRect(0, 0, 60, 40), report->GetGlobalInfo().clrReportBg));
}

TEST(BarChartSetters, RefuseValuesOutsideTheirRanges) {
    // The chart is never created, so these setters work without a window.
    CBarChart3D chart;
    // An equal pair and a reversed pair are both refused, leaving the defaults 100 and 0.
    chart.SetMaxMinValue(5, 5);
    chart.SetMaxMinValue(1, 2);
    EXPECT_DOUBLE_EQ(100.0, chart.m_lfMaxValue);
    EXPECT_DOUBLE_EQ(0.0, chart.m_lfMinValue);
    chart.SetGridSection(0);
    EXPECT_EQ(4, chart.m_nGridSection);
    chart.SetPrecision(-1);
    EXPECT_EQ(2, chart.m_nPrecision);
    // -1 is refused and 0 accepted, so the depth ends at 0.
    chart.SetViewDeep(-1);
    chart.SetViewDeep(0);
    EXPECT_EQ(0, chart.m_nViewDeep);
    chart.SetAxisName("items", "values");
    CString h, v;
    chart.GetAxisName(h, v);
    EXPECT_STREQ("items", h.GetString());
    EXPECT_STREQ("values", v.GetString());
}

TEST(BarChartSetters, BarsAreInsertedRemovedAndCounted) {
    CBarChart3D chart;
    // Popping an empty chart removes nothing and returns 0.
    EXPECT_EQ(0, chart.PopBar());
    for (const char* name : {"b", "c", "d"}) chart.PushBar(name, 1);
    // Index -3 puts the bar at the front and index 99 at the end, giving a to e in order.
    chart.InsertBar("a", 1, -3);
    chart.InsertBar("e", 1, 99);
    ASSERT_EQ(5, chart.GetBarCount());
    EXPECT_STREQ("a", chart.GetBar(0)->strName.GetString());
    EXPECT_STREQ("e", chart.GetBar(4)->strName.GetString());
    EXPECT_FALSE(chart.GetBar(0)->bCustomColor);
    // An index past the end removes nothing. The return values are counts of bars removed, and
    // ClearBars returns the 3 left.
    EXPECT_EQ(0, chart.RemoveBar(5));
    EXPECT_EQ(1, chart.RemoveBar(0));
    EXPECT_EQ(1, chart.PopBar());
    EXPECT_EQ(3, chart.ClearBars());
    EXPECT_EQ(0, chart.GetBarCount());
    EXPECT_EQ(SUBFORM_BARCHART3D, chart.GetSubType());
}

typedef Probe<CCurveChart> ProbeCurveChart;

TEST_F(ChartTest, SignedAreaSplitsAtTheZeroCrossing) {
    ProbeCurveChart chart;
    chart.EnableTitleVisible(FALSE);
    // The x range is 0..10 and the y range -10..10. The points (0, 5) and (10, -5) cross zero at x
    // 5.
    chart.SetMaxMinValue(10, 0, 10, -10);
    chart.SetCurveMode(CM_SIGNED_AREA);
    chart.InsertPoint(10, -5);   // out of x order: drawn from left to right all the same
    chart.InsertPoint(0, 5);
    ProbeCurveChart* shown = Push(chart);
    CurvePlace at = PlaceOf("-10.00", 0, 10, -10, 10);
    auto canvas = Picture(shown);
    // Probed off the grid lines (at x 0, 2.5, 5, 7.5 and 10).
    EXPECT_EQ(RGB(202, 170, 123), canvas->Pixel(at.X(2), at.Y(1)));    // above zero, left of x 5
    // At x 8 the curve is at -3, so y -1 lies in the below-zero fill, and y 1 above it is bare
    // background.
    EXPECT_EQ(RGB(234, 157, 190), canvas->Pixel(at.X(8), at.Y(-1)));   // below zero, right of it
    EXPECT_EQ(RGB(234, 234, 234), canvas->Pixel(at.X(8), at.Y(1)));    // nothing above the curve there
    EXPECT_DOUBLE_EQ(0, shown->m_vecItems[0].lfXVal);                    // the points stay sorted
}

TEST_F(ChartTest, HistoryMaximumFillsUpToTheRunningMaximum) {
    ProbeCurveChart chart;
    chart.EnableTitleVisible(FALSE);
    chart.SetMaxMinValue(3, 0, 5, 0);
    chart.SetCurveMode(CM_HISTORY_MAX);
    // Each x is the count of points so far, giving (0,1), (1,3), (2,2), (3,4).
    for (double y : {1.0, 3.0, 2.0, 4.0}) chart.InsertPoint(chart.m_vecItems.size(), y);
    ProbeCurveChart* shown = Push(chart);
    CurvePlace at = PlaceOf("0.00", 0, 3, 0, 5);
    auto canvas = Picture(shown);
    // At x 2 the running maximum is 3 and the curve 2, so y 2.6 lies in the band between them.
    EXPECT_EQ(RGB(138, 231, 24), canvas->Pixel(at.X(2), at.Y(2.6)));   // under the maximum 3, over the curve
    EXPECT_EQ(RGB(202, 170, 123), canvas->Pixel(at.X(2), at.Y(1)));    // under the curve
}

TEST_F(ChartTest, SignedPointsAverageAndColoursThatWaitForTheirMode) {
    ProbeCurveChart chart;
    chart.EnableTitleVisible(FALSE);
    chart.SetMaxMinValue(10, 0, 10, -10);
    chart.SetCurveMode(CM_SIGNED_POINT);
    chart.InsertPoint(2, 5);
    chart.InsertPoint(8, -5);
    ProbeCurveChart* shown = Push(chart);
    CRect all(0, 0, 550, 300);
    auto points = Picture(shown);
    EXPECT_GT(points->Count(all, RGB(166, 240, 111)), 5);
    EXPECT_GT(points->Count(all, RGB(253, 91, 91)), 5);
    // The average-line colour is absent until the line is enabled.
    EXPECT_EQ(0, points->Count(all, RGB(90, 141, 209)));

    int drawn = g_drawings;
    // The area colour is not drawn in point mode, so storing a new one causes no redraw.
    shown->SetAreaColor(RGB(1, 1, 1));   // not shown in this mode: no redraw
    PumpMessages();
    EXPECT_EQ(drawn, g_drawings);
    shown->EnableAverageLine(TRUE);
    auto average = Picture(shown);
    EXPECT_EQ(drawn + 1, g_drawings);
    // Enabling the average line costs one redraw and draws the line with a box showing its value.
    EXPECT_GT(average->Count(all, RGB(90, 141, 209)), 50);   // the line and the box of its value
    shown->SetCurveMode(CM_SIGNED_AREA);
    // In area mode the colour stored earlier is used.
    EXPECT_GT(Picture(shown)->Count(all, RGB(1, 1, 1)), 20);   // the stored colour shows now
}

TEST_F(ChartTest, CurveChartInTwoColoursAndWithDegenerateRanges) {
    ProbeCurveChart chart;
    chart.EnableTitleVisible(FALSE);
    chart.SetCurveMode(CM_SIGNED_AREA);
    chart.InsertPoint(0, 50);
    chart.InsertPoint(100, 80);
    ProbeCurveChart* shown = Push(chart);
    SetTwoColours(TRUE, RGB(0, 0, 0), RGB(255, 255, 255));
    CRect all(0, 0, 550, 300);
    auto canvas = Picture(shown);
    EXPECT_EQ(0, canvas->Count(all, RGB(234, 234, 234)));
    // In two-colour mode the background grey disappears and the area is drawn as a 2 to 4 blend.
    EXPECT_GT(canvas->Count(all, BlendColors(RGB(0, 0, 0), 2, RGB(255, 255, 255), 4)), 100);
    SetTwoColours(FALSE, RGB(0, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(RGB(202, 170, 123), shown->m_clrCurvArea);

    // The fields are written directly to give zero vertical height and no horizontal sections. The
    // test only requires that drawing still succeeds.
    shown->m_lfVMaxValue = shown->m_lfVMinValue = 3;
    shown->m_nHGridSection = 0;
    shown->EnableAverageLine(TRUE);
    shown->SetCurveMode(CM_HISTORY_MAX);
    EXPECT_NE(nullptr, Picture(shown).get());
    shown->SetMaxMinValue(1, 2, 3, 4);   // refused
    // The refused call leaves the directly written 3 in place.
    EXPECT_DOUBLE_EQ(3, shown->m_lfVMaxValue);
}

TEST_F(ChartTest, CurvesStayInsideThePlotAndCommentsTakeTheLabelsPlace) {
    ProbeCurveChart chart;
    chart.EnableTitleVisible(FALSE);
    chart.InsertPoint(0, 50);
    chart.InsertPoint(50, 1000);   // far above the range
    chart.InsertPoint(100, 50);
    ProbeCurveChart* shown = Push(chart);
    CurvePlace at = PlaceOf("100.00", 0, 100, 0, 100);
    auto canvas = Picture(shown);
    // The point at 1000 is far above the range. Line pixels are counted inside the plot, and none
    // may lie above row 29.
    EXPECT_GT(canvas->Count(CRect(at.left, 29, at.right, at.bottom), RGB(157, 109, 70)), 50);
    EXPECT_EQ(0, canvas->Count(CRect(0, 0, 550, 29), RGB(157, 109, 70)));   // clipped at the plot's top

    CRect under(0, at.bottom + 2, 550, 300);
    // Counts non-background pixels below the plot, which show the axis labels.
    int labels = canvas->CountNot(under, report->GetGlobalInfo().clrReportBg);
    EXPECT_GT(labels, 20);
    shown->InsertComment(50, "I");
    int comment = Picture(shown)->CountNot(under, report->GetGlobalInfo().clrReportBg);
    EXPECT_GT(comment, 0);
    // A single comment takes the place of the labels, so far fewer pixels are drawn.
    EXPECT_LT(comment, labels / 3);   // one short comment in place of five labels
}

TEST_F(ChartTest, OnePointDrawsNoLineButOneCircle) {
    ProbeCurveChart chart;
    chart.EnableTitleVisible(FALSE);
    chart.InsertPoint(50, 50);
    ProbeCurveChart* shown = Push(chart);
    CRect all(0, 0, 550, 300);
    // A single point draws no line.
    EXPECT_EQ(0, Picture(shown)->Count(all, RGB(157, 109, 70)));
    shown->SetCurveMode(CM_SIGNED_POINT);
    int circle = Picture(shown)->Count(all, RGB(166, 240, 111));
    EXPECT_GT(circle, 10);
    // In point mode it draws one circle of 10 to 60 pixels.
    EXPECT_LT(circle, 60);   // one small circle
}

typedef Probe<CComplexCurveChart> ProbeComplexChart;

SINGLE_CURVE CurveOf(int type, const char* name, std::initializer_list<CURVEITEM> items) {
    // The curve builder the tests use, taking a curve type, name and item list.
    SINGLE_CURVE curve;
    curve.m_curvType = type;
    curve.m_strName = name;
    curve.m_vecItems = items;
    return curve;
}

TEST_F(ChartTest, ComplexChartDefaultsDrawTheMainZeroLine) {
    ProbeComplexChart chart;
    chart.EnableTitleVisible(FALSE);
    ProbeComplexChart* shown = Push(chart);
    CurvePlace at = PlaceOf("-50.00", 0, 100, -50, 100);
    // The right margin mirrors the left one, ending 550 - (label width) - 25.
    at.right = 550 - (at.left - 25) - 25;
    // Zero is 50/150 of the way up a -50..100 range. Example: bottom 252 gives 252 - 74 - 1 = 177.
    int zy = static_cast<int>(at.bottom - (50.0 / 150.0) * (at.bottom - 30) - 1);
    auto canvas = Picture(shown);
    for (int x = at.left + 10; x < at.left + 20; ++x) EXPECT_EQ(RGB(127, 127, 127), canvas->Pixel(x, zy)) << x;
    // Five rows above the line the pixel is bare background, so the line is thin.
    EXPECT_EQ(RGB(234, 234, 234), canvas->Pixel(at.left + 15, zy - 5));
}

TEST_F(ChartTest, CurvesTakeTheDefaultColoursInTurn) {
    CComplexCurveChart chart;
    for (int i = 0; i < 7; ++i) chart.AddCurve(CurveOf(0, "c", {}), FALSE, FALSE, 0);
    EXPECT_EQ(RGB(185, 122, 87), chart.GetCurveColor(0, FALSE));
    EXPECT_EQ(RGB(237, 41, 207), chart.GetCurveColor(5, FALSE));
    // The seventh curve wraps back to the first colour, so the default palette has six colours.
    EXPECT_EQ(RGB(185, 122, 87), chart.GetCurveColor(6, FALSE));
    EXPECT_EQ(7, chart.ClearCurves());
    chart.AddCurve(CurveOf(0, "c", {}), TRUE, FALSE, 0);
    // After ClearCurves, a curve on the second axis takes the next colour in turn rather than the
    // first.
    EXPECT_EQ(RGB(181, 230, 29), chart.GetCurveColor(0, TRUE));   // the turn goes on
    chart.AddCurve(CurveOf(1, "own", {{1, 2}}), FALSE, TRUE, RGB(1, 2, 3));
    SINGLE_CURVE copy;
    EXPECT_EQ(1, chart.GetCurveCopy(copy, 0, FALSE));
    EXPECT_STREQ("own", copy.m_strName.GetString());
    EXPECT_EQ(1, copy.m_curvType);
    EXPECT_EQ(1, chart.UpdateCurve(CurveOf(0, "renamed", {}), 0, FALSE));
    // UpdateCurve replaces the name and type but keeps the colour given when the curve was added.
    EXPECT_EQ(RGB(1, 2, 3), chart.GetCurveColor(0, FALSE));   // the colour stays
    // Index 3, index -1 and index 1 on an axis holding a single curve are all out of range and
    // return 0.
    EXPECT_EQ(0, chart.UpdateCurve(copy, 3, FALSE));
    EXPECT_EQ(0, chart.GetCurveCopy(copy, -1, TRUE));
    EXPECT_EQ(0, chart.RemoveCurve(1, TRUE));
    EXPECT_EQ(1, chart.RemoveCurve(0, TRUE));
}

TEST_F(ChartTest, ComplexChartDrawsBarsLinesAndTheSecondAxis) {
    ProbeComplexChart chart;
    chart.EnableTitleVisible(FALSE);
    chart.AddCurve(CurveOf(1, "bars", {{50, 60}}), FALSE, TRUE, RGB(200, 0, 100));
    chart.AddCurve(CurveOf(0, "line", {{0, 10}, {100, 90}}), FALSE, TRUE, RGB(0, 90, 200));
    chart.AddCurve(CurveOf(0, "one point", {{10, 10}}), FALSE, TRUE, RGB(90, 0, 200));
    // Curve types 1 and 0 draw bars and lines. Type 7 is neither, so only its legend box is
    // expected.
    chart.AddCurve(CurveOf(7, "other type", {{10, 10}, {20, 20}}), FALSE, TRUE, RGB(90, 90, 0));
    ProbeComplexChart* shown = Push(chart);
    CRect all(0, 0, 550, 300);
    auto canvas = Picture(shown);
    EXPECT_GT(canvas->Count(all, RGB(200, 0, 100)), 200);   // one bar, and its legend box
    EXPECT_GT(canvas->Count(all, RGB(0, 90, 200)), 200);
    // A line curve with one point draws nothing in the plot, only its legend box.
    EXPECT_LT(canvas->Count(all, RGB(90, 0, 200)), 150);    // only its legend box
    EXPECT_GT(canvas->Count(all, RGB(90, 0, 200)), 50);
    EXPECT_LT(canvas->Count(all, RGB(90, 90, 0)), 150);

    int drawn = g_drawings;
    shown->AddCurve(CurveOf(0, "second", {{0, -900}, {100, 400}}), TRUE, TRUE, RGB(250, 120, 0));
    PumpMessages();
    // A curve on the second axis is not shown outside two-axis mode, so adding it causes no
    // redraw.
    EXPECT_EQ(drawn, g_drawings);   // not shown outside 2-coordinate mode
    shown->Enable2CoorMode(TRUE);
    auto two = Picture(shown);
    EXPECT_GT(two->Count(all, RGB(250, 120, 0)), 200);
    EXPECT_GT(two->Count(all, RGB(0, 162, 232)), 100);   // main axis
    EXPECT_GT(two->Count(all, RGB(255, 83, 87)), 100);   // second axis
}

TEST_F(ChartTest, ManyBarsOnANarrowPlotAreOnePixelWide) {
    ProbeComplexChart chart;
    chart.EnableTitleVisible(FALSE);
    chart.SetChartSize(300, 200);
    SINGLE_CURVE curve = CurveOf(1, "", {});
    // 200 bars at x 0 to 99.5 on a 300-wide chart. The test expects bars and also gaps showing the
    // background.
    for (int i = 0; i < 200; ++i) curve.m_vecItems.push_back(CURVEITEM{i * 0.5, 50});
    chart.AddCurve(curve, FALSE, TRUE, RGB(200, 0, 100));
    ProbeComplexChart* shown = Push(chart);
    auto canvas = Picture(shown);
    EXPECT_GT(canvas->Count(CRect(0, 0, 300, 200), RGB(200, 0, 100)), 100);
    EXPECT_GT(canvas->Count(CRect(0, 0, 300, 200), RGB(234, 234, 234)), 100);
}

TEST_F(ChartTest, LeavingTwoColoursRestoresEveryCurveColour) {
    ProbeComplexChart chart;
    chart.EnableTitleVisible(FALSE);
    chart.AddCurve(CurveOf(0, "a", {{0, 0}, {100, 50}}), FALSE, TRUE, RGB(0, 0, 0));
    chart.AddCurve(CurveOf(0, "b", {{0, 10}, {100, 60}}), TRUE, TRUE, RGB(10, 200, 30));
    ProbeComplexChart* shown = Push(chart);
    SetTwoColours(TRUE, RGB(0, 0, 0), RGB(255, 255, 255));
    SetTwoColours(FALSE, RGB(0, 0, 0), RGB(255, 255, 255));
    // Switching two-colour mode on and off restores each axis's custom curve colour and the
    // background grey.
    EXPECT_EQ(RGB(0, 0, 0), shown->GetCurveColor(0, FALSE));
    EXPECT_EQ(RGB(10, 200, 30), shown->GetCurveColor(0, TRUE));
    EXPECT_EQ(RGB(234, 234, 234), shown->m_clrBg);

    // These settings are taken as given, not refused. The test only requires that drawing still
    // succeeds.
    shown->SetVerticalAxisMinMaxValue(5, 5);   // taken as given, drawn without failing
    shown->SetGridSection(0, -2);
    shown->SetPrecision(-1, -1, -1);
    EXPECT_NE(nullptr, Picture(shown).get());
}

}  // namespace
