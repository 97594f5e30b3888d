// The report's charts: the cached picture and when it is drawn again, the 3-D bar chart's
// setters, and its walls, bars and two-colour greys probed in the picture.
#include <gtest/gtest.h>

#include <memory>

#include "WidgetsSupport.h"
#include "wexgrid/BarChart3D.h"
#include "wexgrid/ZebraReport.h"

namespace {

int g_drawings = 0;

// Counts its renderings and shows its picture.
class ProbeBarChart : public CBarChart3D {
public:
    CSubForm* Clone() const override { return new ProbeBarChart(*this); }
    HBITMAP Picture() const { return m_hCacheBmp; }
    void SetRangeUnchecked(double maximum, double minimum, int sections) {
        m_lfMaxValue = maximum;
        m_lfMinValue = minimum;
        m_nGridSection = sections;
        ReLayout();
    }

protected:
    void DrawCacheBmp(HDC dc) override {
        ++g_drawings;
        CBarChart3D::DrawCacheBmp(dc);
    }
};

class ChartTest : public ::testing::Test {
protected:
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
    ProbeBarChart* Push(const ProbeBarChart& chart) {
        report->PushSubForm(chart);
        PumpMessages();
        return static_cast<ProbeBarChart*>(report->GetSubForm(report->GetSubFormCount() - 1));
    }
    // The chart's picture copied into a canvas to be probed.
    std::unique_ptr<DibCanvas> Picture(ProbeBarChart* chart) {
        PumpMessages();
        std::unique_ptr<DibCanvas> canvas(new DibCanvas(chart->GetChartWidth(), chart->GetChartHeight()));
        HDC memory = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(memory, chart->Picture());
        ::BitBlt(canvas->dc()->m_hDC, 0, 0, chart->GetChartWidth(), chart->GetChartHeight(), memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        return canvas;
    }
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

// Where the default chart's plot lies: the labels "0.00" to "100.00" take the room at the sides.
struct Plot {
    int left, right, bottom;
};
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
    return Plot{wl + 25, width - wl - 15, height - 35 - (line.bottom - line.top)};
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
    EXPECT_EQ(shown->GetTitleHeight() + 300, rect.bottom - rect.top);
    EXPECT_GT(shown->GetTitleHeight(), 0);
    EXPECT_EQ(nullptr, chart.Picture());   // the caller's chart is not drawn; the report's copy is

    shown->EnableTitleVisible(FALSE);
    PumpMessages();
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
    EXPECT_EQ(drawn, g_drawings);

    chart->PushBar("A", 10);
    PumpMessages();
    EXPECT_EQ(drawn + 1, g_drawings);

    REPORT_GLOBALINFO info = report->GetGlobalInfo();
    info.clrReportBg = RGB(250, 250, 200);   // a new background shows in the picture
    report->SetGlobalInfo(&info);
    PumpMessages();
    EXPECT_EQ(drawn + 2, g_drawings);
    EXPECT_EQ(RGB(250, 250, 200), Picture(chart)->Pixel(2, 2));

    SetTwoColours(TRUE, RGB(0, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(drawn + 3, g_drawings);
    SetTwoColours(TRUE, RGB(0, 0, 128), RGB(255, 255, 255));   // another scheme, mode still on
    EXPECT_EQ(drawn + 4, g_drawings);
    SetTwoColours(FALSE, RGB(0, 0, 128), RGB(255, 255, 255));
    EXPECT_EQ(drawn + 5, g_drawings);

    chart->SetChartSize(0, 200);
    chart->SetChartSize(200, -1);
    PumpMessages();
    EXPECT_EQ(drawn + 5, g_drawings);
    EXPECT_EQ(550, chart->GetChartWidth());
}

TEST_F(ChartTest, AClonedChartDrawsItsOwnPicture) {
    ProbeBarChart* first = Push(ProbeBarChart());
    std::unique_ptr<CSubForm> copy(first->Clone());
    EXPECT_EQ(nullptr, static_cast<ProbeBarChart*>(copy.get())->Picture());
    ProbeBarChart* second = Push(*static_cast<ProbeBarChart*>(copy.get()));
    EXPECT_NE(nullptr, second->Picture());
    EXPECT_NE(first->Picture(), second->Picture());
}

TEST_F(ChartTest, WallsFloorAndBarsShowInTheirColours) {
    ProbeBarChart chart;
    chart.EnableTitleVisible(FALSE);
    ProbeBarChart* shown = Push(chart);
    Plot plot = DefaultPlot(550, 300);
    auto empty = Picture(shown);
    EXPECT_EQ(RGB(223, 223, 223), empty->Pixel((plot.left + plot.right) / 2, 50));          // back wall
    EXPECT_EQ(RGB(195, 195, 195), empty->Pixel((plot.left + plot.right) / 2, plot.bottom - 20));   // floor
    EXPECT_EQ(RGB(234, 234, 234), empty->Pixel(plot.left + 20, 150));                         // left wall
    CRect all(0, 0, 550, 300);
    EXPECT_EQ(0, empty->Count(all, RGB(106, 206, 53)));

    shown->SetMaxMinValue(50, -50);
    shown->PushBar("up", 30);
    shown->PushBar("down", -20);
    shown->PushBar("beyond", 120);
    auto bars = Picture(shown);
    int green = bars->Count(all, RGB(106, 206, 53)), red = bars->Count(all, RGB(238, 30, 19));
    EXPECT_GT(green, 100);
    EXPECT_GT(red, 100);
    EXPECT_GT(bars->Count(all, RGB(166, 240, 111)), 20);   // top face
    EXPECT_GT(bars->Count(all, RGB(27, 139, 61)), 20);     // side face

    // A bar beyond the range is left out; its name stays.
    shown->ClearBars();
    shown->PushBar("beyond", 120);
    auto beyond = Picture(shown);
    EXPECT_EQ(0, beyond->Count(all, RGB(106, 206, 53)));
    EXPECT_GT(beyond->Count(CRect(0, plot.bottom, 550, 300), RGB(0, 0, 0)), 10);

    BARITEM_3D own;
    own.strName = "own";
    own.lfValue = 10;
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
    EXPECT_EQ(0, canvas->Count(all, RGB(223, 223, 223)));
    EXPECT_EQ(0, canvas->Count(all, RGB(106, 206, 53)));
    EXPECT_GT(canvas->Count(all, BlendColors(RGB(0, 0, 0), 2, RGB(255, 255, 255), 8)), 100);   // front face
    EXPECT_GT(canvas->Count(all, BlendColors(RGB(0, 0, 0), 1, RGB(255, 255, 255), 9)), 20);    // top face
    SetTwoColours(FALSE, RGB(0, 0, 0), RGB(255, 255, 255));
    EXPECT_GT(Picture(shown)->Count(all, RGB(106, 206, 53)), 100);
    EXPECT_EQ(RGB(106, 206, 53), shown->m_clrGreenNormal);
}

TEST_F(ChartTest, NegativeRangesHangBarsFromTheTop) {
    ProbeBarChart chart;
    chart.EnableTitleVisible(FALSE);
    chart.SetMaxMinValue(-10, -100);
    chart.PushBar("a", -55);
    ProbeBarChart* shown = Push(chart);
    Plot plot = DefaultPlot(550, 300);
    auto canvas = Picture(shown);
    // The front face runs from the plot's top edge (30) down to about the middle.
    int column = -1;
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
    shown->SetRangeUnchecked(5, 5, 4);     // no height
    shown->SetRangeUnchecked(100, 0, 0);   // no sections
    shown->SetRangeUnchecked(100, 0, -3);
    shown->SetRangeUnchecked(0, 100, 4);   // upside down
    EXPECT_NE(nullptr, Picture(shown).get());

    shown->SetRangeUnchecked(100, 0, 4);
    shown->SetChartSize(60, 40);
    auto tiny = Picture(shown);
    EXPECT_EQ(0, tiny->CountNot(CRect(0, 0, 60, 40), report->GetGlobalInfo().clrReportBg));
}

TEST(BarChartSetters, RefuseValuesOutsideTheirRanges) {
    CBarChart3D chart;
    chart.SetMaxMinValue(5, 5);
    chart.SetMaxMinValue(1, 2);
    EXPECT_DOUBLE_EQ(100.0, chart.m_lfMaxValue);
    EXPECT_DOUBLE_EQ(0.0, chart.m_lfMinValue);
    chart.SetGridSection(0);
    EXPECT_EQ(4, chart.m_nGridSection);
    chart.SetPrecision(-1);
    EXPECT_EQ(2, chart.m_nPrecision);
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
    EXPECT_EQ(0, chart.PopBar());
    for (const char* name : {"b", "c", "d"}) chart.PushBar(name, 1);
    chart.InsertBar("a", 1, -3);
    chart.InsertBar("e", 1, 99);
    ASSERT_EQ(5, chart.GetBarCount());
    EXPECT_STREQ("a", chart.GetBar(0)->strName.GetString());
    EXPECT_STREQ("e", chart.GetBar(4)->strName.GetString());
    EXPECT_FALSE(chart.GetBar(0)->bCustomColor);
    EXPECT_EQ(0, chart.RemoveBar(5));
    EXPECT_EQ(1, chart.RemoveBar(0));
    EXPECT_EQ(1, chart.PopBar());
    EXPECT_EQ(3, chart.ClearBars());
    EXPECT_EQ(0, chart.GetBarCount());
    EXPECT_EQ(SUBFORM_BARCHART3D, chart.GetSubType());
}

}  // namespace
