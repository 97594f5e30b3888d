/*
 * Draws a single curve of (x, y) points in one of four modes: a plain line, a signed area, a
 * running-maximum area, or points coloured by sign, with an optional average line. Setters
 * validate ranges, grid counts and precisions before storing, and relayout only when the value
 * affects what the current mode draws. Two-colour mode saves the twelve colours through a fixed
 * pointer list and writes them back in the same order. DrawCacheBmp lays out the captions and
 * labels, fills any areas first, draws the grid and labels over them, and finally draws the
 * average, the curve and the points.
 */
#include "wexgrid/CurveChart.h"

#include "ChartDrawing.h"
#include "CurvePlot.h"
#include "GdiObjCache.h"

CCurveChart::CCurveChart()
    : m_lfVMaxValue(100.0), m_lfVMinValue(0.0), m_nVGridSection(4), m_nVPrecision(2), m_lfHMaxValue(100.0),
      m_lfHMinValue(0.0), m_nHGridSection(4), m_nHPrecision(2), m_clrCurv(RGB(157, 109, 70)),
      m_clrBg(RGB(234, 234, 234)), m_clrBgLine(RGB(127, 127, 127)), m_nCurvMode(CM_LINE),
      m_clrCurvArea(RGB(202, 170, 123)), m_clrCurvSignedArea(RGB(234, 157, 190)), m_clrMaxCurvArea(RGB(138, 231, 24)),
      m_clrPt(RGB(166, 240, 111)), m_clrPtBorder(RGB(22, 116, 50)), m_clrSignedPt(RGB(253, 91, 91)),
      m_clrSignedPtBorder(RGB(116, 22, 50)), m_bEnableAverage(FALSE), m_clrAverageLine(RGB(90, 141, 209)),
      m_clrAverageText(RGB(255, 255, 255)), m_clrSaved() {}

CCurveChart::~CCurveChart() {}

CSubForm* CCurveChart::Clone() const { return new CCurveChart(*this); }

void CCurveChart::SetAxisName(const char* h, const char* v) {
    SetTextPair(m_strHAxisName, m_strVAxisName, h, v);
    ReLayout();
}

void CCurveChart::GetAxisName(CString& h, CString& v) const { GetTextPair(m_strHAxisName, m_strVAxisName, h, v); }

void CCurveChart::SetAxisUnit(const char* h, const char* v) {
    SetTextPair(m_strHAxisUnit, m_strVAxisUnit, h, v);
    ReLayout();
}

void CCurveChart::GetAxisUnit(CString& h, CString& v) const { GetTextPair(m_strHAxisUnit, m_strVAxisUnit, h, v); }

void CCurveChart::SetMaxMinValue(double hMax, double hMin, double vMax, double vMin) {
    // Ranges without positive width or height, or with NaN limits, are ignored and the old range
    // stays.
    if (!(hMax > hMin) || !(vMax > vMin)) return;
    m_lfHMaxValue = hMax;
    m_lfHMinValue = hMin;
    m_lfVMaxValue = vMax;
    m_lfVMinValue = vMin;
    ReLayout();
}

void CCurveChart::SetGridSection(int h, int v) {
    if (h < 1 || v < 1) return;
    m_nHGridSection = h;
    m_nVGridSection = v;
    ReLayout();
}

void CCurveChart::SetPrecision(int h, int v) {
    if (h < 0 || v < 0) return;
    m_nHPrecision = h;
    m_nVPrecision = v;
    ReLayout();
}

void CCurveChart::SetCurveColor(COLORREF colour) {
    m_clrCurv = colour;
    ReLayout();
}

void CCurveChart::SetBgColor(COLORREF colour) {
    m_clrBg = colour;
    ReLayout();
}

void CCurveChart::SetBgLineColor(COLORREF colour) {
    m_clrBgLine = colour;
    ReLayout();
}

void CCurveChart::SetAreaColor(COLORREF colour) {
    m_clrCurvArea = colour;
    // The area colour fills the region under the curve in both the signed-area and history-maximum
    // modes.
    if (m_nCurvMode == CM_SIGNED_AREA || m_nCurvMode == CM_HISTORY_MAX) ReLayout();
}

void CCurveChart::SetSignedAreaColor(COLORREF colour) {
    m_clrCurvSignedArea = colour;
    if (m_nCurvMode == CM_SIGNED_AREA) ReLayout();
}

void CCurveChart::SetHistoryMaxColor(COLORREF colour) {
    m_clrMaxCurvArea = colour;
    if (m_nCurvMode == CM_HISTORY_MAX) ReLayout();
}

void CCurveChart::SetPointColor(COLORREF pt, COLORREF ptBorder, COLORREF signedPt, COLORREF signedPtBorder) {
    m_clrPt = pt;
    m_clrPtBorder = ptBorder;
    m_clrSignedPt = signedPt;
    m_clrSignedPtBorder = signedPtBorder;
    if (m_nCurvMode == CM_SIGNED_POINT) ReLayout();
}

void CCurveChart::SetAverageLineColor(COLORREF line, COLORREF text) {
    m_clrAverageLine = line;
    m_clrAverageText = text;
    if (m_bEnableAverage) ReLayout();
}

void CCurveChart::SetCurveMode(eCurveMode mode) {
    if (mode == m_nCurvMode) return;
    m_nCurvMode = mode;
    ReLayout();
}

void CCurveChart::EnableAverageLine(BOOL enable) {
    if (enable == m_bEnableAverage) return;
    m_bEnableAverage = enable;
    ReLayout();
}

void CCurveChart::InsertPoint(const CURVEITEM& item) {
    m_vecItems.push_back(item);
    ReLayout();
}

void CCurveChart::InsertPoint(double x, double y) { InsertPoint(CURVEITEM{x, y}); }

void CCurveChart::ClearPoints() {
    m_vecItems.clear();
    ReLayout();
}

void CCurveChart::InsertComment(double x, const char* text) {
    m_vecComments.push_back(CURVE_COMMENT{x, CString(text)});
    ReLayout();
}

void CCurveChart::ClearComment() {
    m_vecComments.clear();
    ReLayout();
}

namespace {
COLORREF* CurveColours(CCurveChart& c, COLORREF** colours) {
    COLORREF* all[12] = {&c.m_clrCurv,        &c.m_clrBg,          &c.m_clrBgLine,    &c.m_clrCurvArea,
                         &c.m_clrCurvSignedArea, &c.m_clrMaxCurvArea, &c.m_clrPt,     &c.m_clrPtBorder,
                         &c.m_clrSignedPt,    &c.m_clrSignedPtBorder, &c.m_clrAverageLine, &c.m_clrAverageText};
    // The order of this list defines the layout of m_clrSaved. Entering and leaving two-colour
    // mode both go through it, so they always agree.
    for (int i = 0; i < 12; ++i) colours[i] = all[i];
    return colours[0];
}
}  // namespace

void CCurveChart::Enter2ColorModeImp(COLORREF front, COLORREF bg) {
    CSubChart::Enter2ColorModeImp(front, bg);
    COLORREF* colours[12];
    CurveColours(*this, colours);
    for (int i = 0; i < 12; ++i) m_clrSaved[i] = *colours[i];
    // Lines and borders take the front colour and fills take the background. The area colours are
    // blends weighted towards the background.
    m_clrCurv = m_clrBgLine = m_clrPtBorder = m_clrSignedPtBorder = m_clrAverageLine = front;
    m_clrBg = m_clrPt = m_clrAverageText = bg;
    m_clrCurvArea = BlendColors(front, 2, bg, 4);
    m_clrCurvSignedArea = m_clrMaxCurvArea = BlendColors(front, 1, bg, 5);
    m_clrSignedPt = BlendColors(front, 1, bg, 2);
}

void CCurveChart::Leave2ColorModeImp() {
    COLORREF* colours[12];
    CurveColours(*this, colours);
    for (int i = 0; i < 12; ++i) *colours[i] = m_clrSaved[i];
    CSubChart::Leave2ColorModeImp();
}

void CCurveChart::DrawCacheBmp(HDC dc) {
    ChartDrawingScope scope(dc, m_clrDefText);
    const int W = m_nChartWidth, Hc = m_nChartHeight;
    const double vMin = m_lfVMinValue, vMax = m_lfVMaxValue, hMin = m_lfHMinValue, hMax = m_lfHMaxValue;
    const int H = ChartLineHeight(dc);
    const size_t n = m_vecItems.size();

    CString average;
    double avg = 0.0;
    int Wa = 0;
    if (m_bEnableAverage) {
        for (const CURVEITEM& item : m_vecItems) avg += item.lfYVal;
        // With no points the average stays 0 and its label still reads, for example, "0.00".
        if (n > 0) avg /= static_cast<double>(n);
        average = TickLabel(avg, m_nVPrecision);
        Wa = ChartTextSize(dc, average, W).cx;
    }
    CString captionV = AxisCaption(m_strVAxisName, m_strVAxisUnit);
    CString captionH = AxisCaption(m_strHAxisName, m_strHAxisUnit);
    int Lv = captionV.IsEmpty() ? 0 : ChartTextSize(dc, captionV, Hc).cx;
    int Tv = captionV.IsEmpty() ? 0 : H;
    int Th = captionH.IsEmpty() ? 0 : H;
    std::vector<CString> vLabels = TickLabels(vMin, vMax, m_nVGridSection, m_nVPrecision);
    int Wl = WidestLabelWidth(dc, vLabels, W);

    // With the average line on, the right margin holds the average label instead of a copy of the
    // tick labels.
    PlotFrame frame = {Wl + Tv + 25, W - 15 - (m_bEnableAverage ? Wa : Wl), Hc - 35 - Th - H};
    if (frame.left >= frame.right || frame.bottom <= 30) return;
    DrawUpwardCaption(dc, scope, captionV, 10, (Hc + Lv) / 2);
    DrawBottomCaption(dc, captionH, Th, W, Hc);
    if (frame.plotH() <= 0 || frame.plotW() <= 0) return;

    PlotCanvas plot(dc, W, Hc, frame, m_clrBg, m_clrBgLine);
    HDC p = plot.dc();
    HPEN dotted = g_GdiObjCache.GetPen(m_clrBgLine, PS_DOT, 1);
    HPEN solid = g_GdiObjCache.GetPen(m_clrBgLine, PS_SOLID, 1);
    SortByX(m_vecItems);
    // Ranges without width or height (the stored form may bring them) place no point.
    bool scaled = vMax > vMin && hMax > hMin;
    std::vector<POINT> points;
    if (scaled)
        for (const CURVEITEM& item : m_vecItems)
            points.push_back(POINT{PixelX(item.lfXVal, hMin, hMax, frame), PixelY(item.lfYVal, vMin, vMax, frame)});

    if (m_nCurvMode == CM_HISTORY_MAX && !points.empty()) {
        // The stairs start at the plot bottom under the first point and rise to it. Each new
        // maximum adds a horizontal step at the old height and then a rise to the new point. For y
        // values 1, 3, 2, 5, the steps rise at the second and fourth points.
        std::vector<POINT> stairs = {{points.front().x, frame.bottom - 1}, points.front()};
        double best = m_vecItems.front().lfYVal;
        int bestY = points.front().y;
        for (size_t i = 1; i < n; ++i) {
            if (m_vecItems[i].lfYVal > best) {
                stairs.push_back(POINT{points[i].x, bestY});
                stairs.push_back(points[i]);
                best = m_vecItems[i].lfYVal;
                bestY = points[i].y;
            }
        }
        stairs.push_back(POINT{points.back().x, bestY});
        stairs.push_back(POINT{points.back().x, frame.bottom - 1});
        FillPolygon(p, stairs.data(), static_cast<int>(stairs.size()), m_clrMaxCurvArea);
        std::vector<POINT> area = {{points.front().x, frame.bottom - 1}};
        area.insert(area.end(), points.begin(), points.end());
        area.push_back(POINT{points.back().x, frame.bottom - 1});
        // The area under the actual curve is filled over the stairs, so only the part between the
        // curve and its running maximum keeps the maximum colour.
        FillPolygon(p, area.data(), static_cast<int>(area.size()), m_clrCurvArea);
    }
    if (m_nCurvMode == CM_SIGNED_AREA && !points.empty()) {
        // The row of value zero is computed directly and clamped by ChartPixel, so it may lie
        // outside the frame. With bottom 230, plotH 200 and range -50 to 150, it is 229 - 200 * 50
        // / 200 = 179.
        int zy = ChartPixel((frame.bottom - 1) - frame.plotH() * (0 - vMin) / (vMax - vMin));
        std::vector<POINT> below = {{points.front().x, zy}};
        below.insert(below.end(), points.begin(), points.end());
        below.push_back(POINT{points.back().x, zy});
        // First the whole region between the curve and zero gets the signed colour. The fill over
        // it then leaves that colour only where values are negative.
        FillPolygon(p, below.data(), static_cast<int>(below.size()), m_clrCurvSignedArea);
        std::vector<POINT> above;
        for (size_t i = 0; i < n; ++i) {
            double y1 = m_vecItems[i].lfYVal;
            if (i > 0) {
                double y0 = m_vecItems[i - 1].lfYVal, x0 = m_vecItems[i - 1].lfXVal, x1 = m_vecItems[i].lfXVal;
                // Zero counts as non-negative. A sign change inserts the crossing point: for x
                // from 0 to 4 and y from 2 to -2, it is 0 + 2 * 4 / 4 = 2.
                if ((y0 < 0) != (y1 < 0))
                    above.push_back(POINT{PixelX(x0 + y0 * (x1 - x0) / (y0 - y1), hMin, hMax, frame), zy});
            }
            // Negative points are pulled to the zero row, so this outline covers only the
            // non-negative part.
            above.push_back(y1 < 0 ? POINT{points[i].x, zy} : points[i]);
        }
        std::vector<POINT> outline = {{above.front().x, zy}};
        outline.insert(outline.end(), above.begin(), above.end());
        outline.push_back(POINT{above.back().x, zy});
        FillPolygon(p, outline.data(), static_cast<int>(outline.size()), m_clrCurvArea);
    }

    // The grid and labels are drawn after the fills so that they stay visible over the areas.
    std::vector<int> ys;
    HorizontalGrid(p, dotted, vMin, vMax, m_nVGridSection, frame, &ys);
    for (size_t i = 0; i < ys.size(); ++i) {
        DrawValueLabel(dc, vLabels[i], frame.left - Wl - 5, frame.left - 5, ys[i], H, DT_RIGHT);
        if (!m_bEnableAverage) DrawValueLabel(dc, vLabels[i], frame.right + 5, frame.right + Wl + 5, ys[i], H, DT_LEFT);
    }
    if (vMin * vMax < 0 && vMax > vMin) {
        int zy = LineY(0, vMin, vMax, frame);
        DrawLines(p, solid, {{frame.left, zy}, {frame.right + 1, zy}});
    }
    VerticalGridAndComments(dc, p, dotted, solid, hMin, hMax, m_nHGridSection, m_nHPrecision, m_vecComments, frame, W,
                            Hc, Th, H);

    if (m_bEnableAverage && n > 0 && vMax > vMin) {
        int y = PixelY(avg, vMin, vMax, frame);
        HPEN pen = g_GdiObjCache.GetPen(m_clrAverageLine, PS_SOLID, 2);
        DrawLines(p, pen, {{frame.left, y}, {frame.right, y}});
        ::SelectObject(dc, pen);
        ::SelectObject(dc, g_GdiObjCache.GetBrush(m_clrAverageLine));
        ::Rectangle(dc, frame.right + 3, y - H / 2 - 2, W - 7, y + H / 2 + 2);
        ::SetTextColor(dc, m_clrAverageText);
        ::TextOutA(dc, frame.right + 5, y - H / 2, average, average.GetLength());
        ::SetTextColor(dc, m_clrDefText);
    }
    if (m_nCurvMode != CM_SIGNED_POINT && points.size() >= 2) {
        ::SelectObject(p, g_GdiObjCache.GetPen(m_clrCurv, PS_SOLID, m_nCurvMode == CM_LINE ? 2 : 1));
        ::Polyline(p, points.data(), static_cast<int>(points.size()));
    }
    if (m_nCurvMode == CM_SIGNED_POINT) {
        for (size_t i = 0; i < points.size(); ++i) {
            // Zero counts as positive. Each point is a 7-pixel circle, from 3 pixels before to 4
            // after its centre.
            bool positive = m_vecItems[i].lfYVal >= 0;
            ::SelectObject(p, g_GdiObjCache.GetPen(positive ? m_clrPtBorder : m_clrSignedPtBorder, PS_SOLID, 1));
            ::SelectObject(p, g_GdiObjCache.GetBrush(positive ? m_clrPt : m_clrSignedPt));
            ::Ellipse(p, points[i].x - 3, points[i].y - 3, points[i].x + 4, points[i].y + 4);
        }
    }
    plot.Finish();
}
