// A report a person can look at: a data grid of quotes followed by the 3-D bar chart, the curve
// chart and the complex curve chart, in a window of its own. scripts/chart-sample runs it on a
// virtual screen and saves a picture of it.
//   ChartSample.exe [seconds]    ends after that many seconds (0: when the window is closed)
#include <windows.h>

#include <cmath>
#include <cstdlib>

#include "wexgrid/BarChart3D.h"
#include "wexgrid/ComplexCurveChart.h"
#include "wexgrid/CurveChart.h"
#include "wexgrid/ZebraReport.h"

namespace {

// Posting quit on destroy lets the user closing the window end the GetMessageA loop in main.
class SampleFrame : public CWnd {
public:
    void OnDestroy() override {
        CWnd::OnDestroy();
        ::PostQuitMessage(0);
    }
};

void AddQuotes(CZebraReport& report) {
    GRID_COLUMN columns[4];
    const char* captions[4] = {"代码", "名称", "最新", "涨幅%"};
    for (int i = 0; i < 4; ++i) {
        columns[i].strText = captions[i];
        // The second column is wider; the first two are left aligned and the numeric ones right
        // aligned.
        columns[i].nWidth = i == 1 ? 160 : 110;
        columns[i].nCellAlign = i < 2 ? ALIGN_LEFT : ALIGN_RIGHT;
    }
    report.InitColumns(columns, 4);
    const char* rows[][4] = {{"600000", "浦发银行", "10.52", "1.25"},  {"600036", "招商银行", "35.18", "-0.42"},
                             {"000001", "平安银行", "12.07", "0.83"},  {"601318", "中国平安", "48.66", "-1.10"},
                             {"000858", "五粮液", "152.30", "2.04"}};
    // Each row becomes a CDataGridRow filled cell by column index and pushed whole.
    for (auto& row : rows) {
        CDataGridRow line;
        for (int c = 0; c < 4; ++c) line.InsertCell(c, row[c]);
        report.PushRow(line);
    }
}

CBarChart3D BarChart() {
    CBarChart3D chart;
    chart.SetTitle("板块涨跌幅（3-D 柱状图）");
    chart.SetChartSize(900, 200);
    chart.SetAxisName("板块", "涨跌幅");
    chart.SetAxisUnit("", "%");
    // The range 6 to -4 covers the highest bar, 4.9, and the lowest, -2.6.
    chart.SetMaxMinValue(6, -4);
    chart.SetGridSection(5);
    const char* names[] = {"银行", "保险", "券商", "地产", "医药", "白酒"};
    double values[] = {1.8, -2.6, 4.9, -1.2, 3.1, 0.6};
    for (int i = 0; i < 6; ++i) chart.PushBar(names[i], values[i]);
    return chart;
}

CCurveChart CurveChart() {
    CCurveChart chart;
    chart.SetTitle("账户收益（曲线图）");
    chart.SetChartSize(900, 200);
    chart.SetAxisName("交易日", "收益");
    chart.SetAxisUnit("", "万元");
    chart.SetMaxMinValue(60, 0, 8, -6);
    chart.SetGridSection(6, 7);
    chart.SetCurveMode(CM_SIGNED_AREA);
    chart.EnableAverageLine(TRUE);
    // 61 points for days 0 to 60; e.g. day 60 gives 5 * sin(7.5) + 2, about 6.69, inside the range
    // of 8 to -6.
    for (int day = 0; day <= 60; ++day) chart.InsertPoint(day, 5.0 * std::sin(day / 8.0) + day / 30.0);
    chart.InsertComment(0, "一月");
    chart.InsertComment(20, "二月");
    chart.InsertComment(40, "三月");
    chart.InsertComment(60, "四月");
    return chart;
}

CComplexCurveChart ComplexChart() {
    CComplexCurveChart chart;
    chart.SetTitle("成交量与价格（复合曲线图）");
    chart.SetChartSize(900, 230);
    chart.Enable2CoorMode(TRUE);
    chart.SetAxisName("价格", "成交量", "时间");
    chart.SetAxisUnit("元", "万手", "");
    chart.SetVerticalAxisMinMaxValue(12, 9);
    chart.SetExVerticalAxisMinMaxValue(600, 0);
    chart.SetHorizontalAxisMinMaxValue(24, 0);
    chart.SetGridSection(6, 6);
    SINGLE_CURVE price, average, volume;
    price.m_strName = "最新价";
    average.m_strName = "均价";
    volume.m_strName = "成交量";
    volume.m_curvType = 1;
    // Price stays between 9.6 and 11.4, and the average between 10.4 and 10.88, inside the
    // vertical range of 9 to 12; volume stays between 120 and 200.
    for (int t = 0; t <= 24; ++t) {
        price.m_vecItems.push_back(CURVEITEM{static_cast<double>(t), 10.5 + std::sin(t / 3.0) * 0.9});
        average.m_vecItems.push_back(CURVEITEM{static_cast<double>(t), 10.4 + t * 0.02});
        volume.m_vecItems.push_back(CURVEITEM{static_cast<double>(t), 120 + 80 * std::fabs(std::cos(t / 4.0))});
    }
    chart.AddCurve(price, FALSE, FALSE, 0);
    chart.AddCurve(average, FALSE, FALSE, 0);
    chart.AddCurve(volume, TRUE, FALSE, 0);
    return chart;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for a missing or non-numeric argument, which means running until the window is
    // closed.
    int seconds = argc > 1 ? std::atoi(argv[1]) : 0;
    SampleFrame frame;
    const char* cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (!frame.CreateEx(0, cls, "报表与图表", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 1020, nullptr, nullptr))
        return 1;
    RECT client;
    frame.GetClientRect(&client);
    CZebraReport report;
    if (!report.CreateControl(1, &frame, &client, TRUE)) return 1;
    AddQuotes(report);
    report.PushSubForm(BarChart());
    report.PushSubForm(CurveChart());
    report.PushSubForm(ComplexChart());
    // A timer with no window posts WM_TIMER with a null hwnd to this thread, which is what the
    // loop checks for.
    if (seconds > 0) ::SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, nullptr);

    MSG msg;
    // GetMessageA returns 0 on WM_QUIT and -1 on failure, and > 0 stops on both.
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.hwnd == nullptr) break;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // Checked so that a window already destroyed by closing is not destroyed a second time.
    if (frame.m_hWnd) frame.DestroyWindow();
    return 0;
}
