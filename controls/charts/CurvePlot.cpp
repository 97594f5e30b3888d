/*
 * Helpers shared by curve charts for drawing inside a PlotFrame. PlotCanvas draws onto an
 * off-screen copy of the chart, first filling the framed plot with background and border, and
 * Finish copies only that area back. The free functions map values to pixels and draw dotted grids
 * into the plot context. The horizontal grid reports its rows, while the vertical grid also writes
 * labels or comments onto the chart context below the plot.
 */
#include "CurvePlot.h"

#include "ChartDrawing.h"
#include "GdiObjCache.h"

#include <algorithm>

PlotCanvas::PlotCanvas(HDC chart, int width, int height, const PlotFrame& frame, COLORREF background, COLORREF border)
    : m_chart(chart), m_dc(::CreateCompatibleDC(chart)), m_bitmap(::CreateCompatibleBitmap(chart, width, height)),
      m_frame(frame), m_finished(false) {
    // The replaced bitmap, pen and brush are kept so the destructor can select them back before
    // deleting its own objects; the cached pen and brush themselves are not deleted here.
    m_oldBitmap = ::SelectObject(m_dc, m_bitmap);
    ::SetBkMode(m_dc, TRANSPARENT);
    m_oldPen = ::SelectObject(m_dc, g_GdiObjCache.GetPen(border, PS_SOLID, 1));
    m_oldBrush = ::SelectObject(m_dc, g_GdiObjCache.GetBrush(background));
    ::Rectangle(m_dc, frame.left, 29, frame.right + 1, frame.bottom);
}

PlotCanvas::~PlotCanvas() {
    ::SelectObject(m_dc, m_oldPen);
    ::SelectObject(m_dc, m_oldBrush);
    ::SelectObject(m_dc, m_oldBitmap);
    ::DeleteObject(m_bitmap);
    ::DeleteDC(m_dc);
}

void PlotCanvas::Finish() {
    // The destructor does not call Finish, so a canvas left unfinished never reaches the chart; a
    // second call copies nothing.
    if (m_finished) return;
    m_finished = true;
    ::BitBlt(m_chart, m_frame.left, 29, m_frame.right - m_frame.left, m_frame.bottom - 1 - 29, m_dc, m_frame.left, 29,
             SRCCOPY);
}

void SortByX(std::vector<CURVEITEM>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const CURVEITEM& a, const CURVEITEM& b) { return a.lfXVal < b.lfXVal; });
}

int PixelX(double x, double minimum, double maximum, const PlotFrame& frame) {
    // Linear map from the range onto left..right: with left 50, right 450 and range 0..100, x 25
    // gives 25 * 400 / 100 + 50 = 150.
    return ChartPixel((x - minimum) * frame.plotW() / (maximum - minimum) + frame.left);
}

int PixelY(double y, double minimum, double maximum, const PlotFrame& frame) {
    // y grows upwards: minimum maps to bottom - 1 and maximum to bottom - 1 - plotH, which is row
    // 29.
    return ChartPixel((frame.bottom - 1) - (y - minimum) * frame.plotH() / (maximum - minimum));
}

int LineY(double value, double minimum, double maximum, const PlotFrame& frame) {
    return ChartPixel(frame.bottom - ((value - minimum) / (maximum - minimum)) * frame.plotH() - 1);
}

std::vector<CString> TickLabels(double minimum, double maximum, int sections, int precision) {
    std::vector<CString> labels;
    if (sections < 1 || !(maximum > minimum)) return labels;
    double step = (maximum - minimum) / sections;
    for (int i = 0; i < sections; ++i) labels.push_back(TickLabel(minimum + i * step, precision));
    // The last label comes from maximum itself, not from minimum + sections * step; 4 sections
    // over 0..100 give labels at 0, 25, 50, 75 and 100.
    labels.push_back(TickLabel(maximum, precision));
    return labels;
}

void HorizontalGrid(HDC plot, HPEN dotted, double minimum, double maximum, int sections, const PlotFrame& frame,
                    std::vector<int>* ys) {
    ys->clear();
    if (sections < 1 || !(maximum > minimum)) return;
    double step = (maximum - minimum) / sections;
    for (int i = 0; i <= sections; ++i) {
        // The top line is fixed at row 29; the others use LineY's share-of-height formula with the
        // value minimum + i * step.
        int y = i < sections ? ChartPixel(frame.bottom - i * (step / (maximum - minimum)) * frame.plotH() - 1) : 29;
        DrawLines(plot, dotted, {{frame.left, y}, {frame.right, y}});
        ys->push_back(y);
    }
}

namespace {
void CentredUnder(HDC chart, const CString& text, int x, int chartWidth, int chartHeight, int captionHeight,
                  int lineHeight) {
    SIZE size = ChartTextSize(chart, text, chartWidth);
    int top = chartHeight - captionHeight - lineHeight - 30;
    RECT rect = {x - size.cx / 2, top, x - size.cx / 2 + size.cx, top + size.cy};
    ::DrawTextA(chart, text, text.GetLength(), &rect, kChartLabelFormat | DT_CENTER);
}
}  // namespace

void VerticalGridAndComments(HDC chart, HDC plot, HPEN dotted, HPEN solid, double hMin, double hMax, int sections,
                             int precision, const std::vector<CURVE_COMMENT>& comments, const PlotFrame& frame,
                             int chartWidth, int chartHeight, int captionHeight, int lineHeight) {
    if (!(hMax > hMin)) return;
    std::vector<CString> labels = TickLabels(hMin, hMax, sections, precision);
    if (sections >= 1) {
        double step = (hMax - hMin) / sections;
        for (int i = 0; i <= sections; ++i) {
            int x = i < sections ? ChartPixel(i * (step / (hMax - hMin)) * frame.plotW() + frame.left) : frame.right;
            DrawLines(plot, dotted, {{x, 29}, {x, frame.bottom}});
            // Comments replace the tick labels entirely and are placed at their own x values
            // rather than at grid lines.
            if (comments.empty())
                CentredUnder(chart, labels[static_cast<size_t>(i)], x, chartWidth, chartHeight, captionHeight, lineHeight);
        }
    }
    for (const CURVE_COMMENT& comment : comments)
        CentredUnder(chart, comment.strComment, PixelX(comment.lfXVal, hMin, hMax, frame), chartWidth, chartHeight,
                     captionHeight, lineHeight);
    // True only when the range strictly spans zero, so a range that merely ends at 0 draws no zero
    // line.
    if (hMin * hMax < 0) {
        int x = ChartPixel(((0 - hMin) / (hMax - hMin)) * frame.plotW() + frame.left);
        DrawLines(plot, solid, {{x, 29}, {x, frame.bottom}});
    }
}
