/*
 * Draws a curve chart that holds two independent lists of curves, a main list on the left vertical
 * range and an extra list on a second vertical range that is shown only when two-axis mode is on.
 * Setters store values and call ReLayout, or ReLayoutFor when only the extra axis is affected, so
 * that a change hidden by single-axis mode causes no relayout. Two-colour mode saves every axis
 * and curve colour, replaces them with values derived from the front and background colours, and
 * restores them when it ends. DrawCacheBmp measures captions, tick labels and legends, derives the
 * plot frame from them, and then draws the grid, labels, legends, axes and finally both curve
 * lists.
 */
#include "wexgrid/ComplexCurveChart.h"

#include "ChartDrawing.h"
#include "CurvePlot.h"
#include "GdiObjCache.h"

#include <algorithm>

// Curve type 0 is drawn as a line. Type 1 is drawn as bars, and any other type draws nothing.
SINGLE_CURVE::SINGLE_CURVE() : m_curvType(0) {}

CComplexCurveChart::CComplexCurveChart()
    : m_bEnable2Coor(FALSE), m_lfVMaxValue(100.0), m_lfVMinValue(-50.0), m_lfVMaxValueEx(500.0),
      m_lfVMinValueEx(-1000.0), m_nVGridSection(6), m_nVPrecision(2), m_nVPrecisionEx(2), m_lfHMaxValue(100.0),
      m_lfHMinValue(0.0), m_nHGridSection(5), m_nHPrecision(2), m_clrBg(RGB(234, 234, 234)),
      m_clrBgLine(RGB(127, 127, 127)), m_clrCoor(RGB(0, 162, 232)), m_clrCoorEx(RGB(255, 83, 87)),
      m_clrDefCurve{RGB(185, 122, 87), RGB(181, 230, 29), RGB(255, 201, 14), RGB(4, 179, 61), RGB(255, 174, 201),
                    RGB(237, 41, 207)},
      m_nDefColorIndex(0), m_clrSaved() {}

CComplexCurveChart::~CComplexCurveChart() {}

CSubForm* CComplexCurveChart::Clone() const { return new CComplexCurveChart(*this); }

void CComplexCurveChart::ReLayoutFor(BOOL bEx) {
    // Extra-axis changes are visible only in two-axis mode. All other changes always relayout.
    if (!bEx || m_bEnable2Coor) ReLayout();
}

void CComplexCurveChart::Enable2CoorMode(BOOL enable) {
    if (enable == m_bEnable2Coor) return;
    m_bEnable2Coor = enable;
    ReLayout();
}

void CComplexCurveChart::SetAxisName(const char* v, const char* vEx, const char* h) {
    m_strVAxisName = v;
    m_strVAxisNameEx = vEx;
    m_strHAxisName = h;
    ReLayout();
}

void CComplexCurveChart::GetAxisName(CString& v, CString& vEx, CString& h) const {
    v = m_strVAxisName;
    vEx = m_strVAxisNameEx;
    h = m_strHAxisName;
}

void CComplexCurveChart::SetAxisUnit(const char* v, const char* vEx, const char* h) {
    m_strVAxisUnit = v;
    m_strVAxisUnitEx = vEx;
    m_strHAxisUnit = h;
    ReLayout();
}

void CComplexCurveChart::GetAxisUnit(CString& v, CString& vEx, CString& h) const {
    v = m_strVAxisUnit;
    vEx = m_strVAxisUnitEx;
    h = m_strHAxisUnit;
}

void CComplexCurveChart::SetVerticalAxisMinMaxValue(double maximum, double minimum) {
    m_lfVMaxValue = maximum;
    m_lfVMinValue = minimum;
    ReLayout();
}

void CComplexCurveChart::SetExVerticalAxisMinMaxValue(double maximum, double minimum) {
    m_lfVMaxValueEx = maximum;
    m_lfVMinValueEx = minimum;
    ReLayoutFor(TRUE);
}

void CComplexCurveChart::SetHorizontalAxisMinMaxValue(double maximum, double minimum) {
    m_lfHMaxValue = maximum;
    m_lfHMinValue = minimum;
    ReLayout();
}

void CComplexCurveChart::SetGridSection(int h, int v) {
    m_nHGridSection = h;
    m_nVGridSection = v;
    ReLayout();
}

void CComplexCurveChart::SetPrecision(int h, int v, int vEx) {
    m_nHPrecision = h;
    m_nVPrecision = v;
    m_nVPrecisionEx = vEx;
    ReLayout();
}

void CComplexCurveChart::SetGridColor(COLORREF bg, COLORREF line) {
    m_clrBg = bg;
    m_clrBgLine = line;
    ReLayout();
}

void CComplexCurveChart::Set2CoorColor(COLORREF coor, COLORREF coorEx) {
    m_clrCoor = coor;
    m_clrCoorEx = coorEx;
    ReLayoutFor(TRUE);
}

COLORREF CComplexCurveChart::GetDefCurveColor() {
    // An out-of-range index restarts the cycle at the first of the six default colours. The index
    // then advances modulo 6, so successive calls repeat every sixth colour.
    if (m_nDefColorIndex < 0 || m_nDefColorIndex >= 6) m_nDefColorIndex = 0;
    COLORREF colour = m_clrDefCurve[m_nDefColorIndex];
    m_nDefColorIndex = (m_nDefColorIndex + 1) % 6;
    return colour;
}

void CComplexCurveChart::AddCurve(const SINGLE_CURVE& curve, BOOL bEx, BOOL bUseColor, COLORREF colour) {
    // Only one branch of the conditional runs, so the default-colour cycle advances only for
    // curves added without their own colour.
    STORED_CURVE stored = {curve.m_curvType, curve.m_strName, bUseColor ? colour : GetDefCurveColor(),
                           curve.m_vecItems};
    (bEx ? m_vecCurvesEx : m_vecCurves).push_back(stored);
    ReLayoutFor(bEx);
}

int CComplexCurveChart::UpdateCurve(const SINGLE_CURVE& curve, int index, BOOL bEx) {
    std::vector<STORED_CURVE>& list = bEx ? m_vecCurvesEx : m_vecCurves;
    if (index < 0 || index >= static_cast<int>(list.size())) return 0;
    STORED_CURVE& stored = list[static_cast<size_t>(index)];
    stored.m_curvType = curve.m_curvType;
    stored.m_strName = curve.m_strName;
    // The stored colour is kept. Only the type, name and points are replaced.
    stored.m_vecItems = curve.m_vecItems;
    ReLayoutFor(bEx);
    return 1;
}

int CComplexCurveChart::GetCurveCopy(SINGLE_CURVE& out, int index, BOOL bEx) const {
    const std::vector<STORED_CURVE>& list = bEx ? m_vecCurvesEx : m_vecCurves;
    if (index < 0 || index >= static_cast<int>(list.size())) return 0;
    const STORED_CURVE& stored = list[static_cast<size_t>(index)];
    out.m_curvType = stored.m_curvType;
    out.m_strName = stored.m_strName;
    out.m_vecItems = stored.m_vecItems;
    return 1;
}

COLORREF CComplexCurveChart::GetCurveColor(int index, BOOL bEx) const {
    const std::vector<STORED_CURVE>& list = bEx ? m_vecCurvesEx : m_vecCurves;
    // An invalid index yields 0, the same value as black.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].m_clrCurve : 0;
}

int CComplexCurveChart::RemoveCurve(int index, BOOL bEx) {
    std::vector<STORED_CURVE>& list = bEx ? m_vecCurvesEx : m_vecCurves;
    if (index < 0 || index >= static_cast<int>(list.size())) return 0;
    list.erase(list.begin() + index);
    ReLayoutFor(bEx);
    return 1;
}

int CComplexCurveChart::ClearCurves() {
    // Returns the number of curves removed from both lists together.
    int count = GetCurveCount() + GetExCurveCount();
    m_vecCurves.clear();
    m_vecCurvesEx.clear();
    ReLayout();
    return count;
}

void CComplexCurveChart::InsertComment(double x, const char* text) {
    m_vecComments.push_back(CURVE_COMMENT{x, CString(text)});
    ReLayout();
}

void CComplexCurveChart::ClearComment() {
    m_vecComments.clear();
    ReLayout();
}

void CComplexCurveChart::Enter2ColorModeImp(COLORREF front, COLORREF bg) {
    CSubChart::Enter2ColorModeImp(front, bg);
    m_clrSaved[0] = m_clrBg;
    m_clrSaved[1] = m_clrBgLine;
    m_clrSaved[2] = m_clrCoor;
    m_clrSaved[3] = m_clrCoorEx;
    m_vecSavedCurveColors.clear();
    m_vecSavedCurveColorsEx.clear();
    // Original colours are saved in list order before mapping, so that leaving the mode can put
    // them back position by position.
    for (STORED_CURVE& curve : m_vecCurves) {
        m_vecSavedCurveColors.push_back(curve.m_clrCurve);
        curve.m_clrCurve = MapGreyToColors(curve.m_clrCurve, front, bg);
    }
    for (STORED_CURVE& curve : m_vecCurvesEx) {
        m_vecSavedCurveColorsEx.push_back(curve.m_clrCurve);
        curve.m_clrCurve = MapGreyToColors(curve.m_clrCurve, front, bg);
    }
    m_clrBg = bg;
    m_clrBgLine = front;
    m_clrCoor = front;
    // The extra axis gets an equal mix of the front and background colours, which sets it apart
    // from the main axis drawn in the front colour.
    m_clrCoorEx = BlendColors(front, 1, bg, 1);
}

void CComplexCurveChart::Leave2ColorModeImp() {
    m_clrBg = m_clrSaved[0];
    m_clrBgLine = m_clrSaved[1];
    m_clrCoor = m_clrSaved[2];
    m_clrCoorEx = m_clrSaved[3];
    // Restoration pairs curves and saved colours by position and stops at the shorter list. Curves
    // beyond the saved count keep their current colour.
    for (size_t i = 0; i < m_vecCurves.size() && i < m_vecSavedCurveColors.size(); ++i)
        m_vecCurves[i].m_clrCurve = m_vecSavedCurveColors[i];
    for (size_t i = 0; i < m_vecCurvesEx.size() && i < m_vecSavedCurveColorsEx.size(); ++i)
        m_vecCurvesEx[i].m_clrCurve = m_vecSavedCurveColorsEx[i];
    m_vecSavedCurveColors.clear();
    m_vecSavedCurveColorsEx.clear();
    // The base class is left last, the reverse of entering, where it ran first.
    CSubChart::Leave2ColorModeImp();
}

namespace {
int LegendWidth(HDC dc, const std::vector<CComplexCurveChart::STORED_CURVE>& curves, int chartWidth) {
    int widest = 0;
    // The 15 extra pixels hold the 10-pixel colour box and a 5-pixel gap. An empty list gives
    // width 0.
    for (const auto& curve : curves) widest = std::max(widest, static_cast<int>(ChartTextSize(dc, curve.m_strName, chartWidth).cx) + 15);
    return widest;
}

// One legend row per curve: a box of the curve's colour at x0 and its name in [nameLeft, nameRight).
void DrawLegend(HDC dc, const std::vector<CComplexCurveChart::STORED_CURVE>& curves, int x0, int nameLeft, int nameRight,
                UINT align, int lineHeight) {
    // A row is at least 10 pixels high so the 10-pixel box fits. With lineHeight 16, rows start at
    // 30, 51, 72 and so on.
    int rowHeight = std::max(lineHeight, 10);
    for (size_t k = 0; k < curves.size(); ++k) {
        int top = 30 + static_cast<int>(k) * (rowHeight + 5);
        ::SelectObject(dc, g_GdiObjCache.GetBrush(curves[k].m_clrCurve));
        ::Rectangle(dc, x0, top + rowHeight / 2 - 5, x0 + 10, top + rowHeight / 2 + 5);
        RECT name = {nameLeft, top, nameRight, top + rowHeight};
        ::DrawTextA(dc, curves[k].m_strName, curves[k].m_strName.GetLength(), &name, kChartLabelFormat | DT_VCENTER | align);
    }
}

void DrawCurves(HDC plot, const std::vector<CComplexCurveChart::STORED_CURVE>& curves, double hMin, double hMax,
                double vMin, double vMax, const PlotFrame& frame) {
    // The negated comparisons also reject NaN limits, so an empty or undefined range draws no
    // curve.
    if (!(hMax > hMin) || !(vMax > vMin)) return;
    for (const auto& curve : curves) {
        std::vector<POINT> points;
        for (const CURVEITEM& item : curve.m_vecItems)
            points.push_back(POINT{PixelX(item.lfXVal, hMin, hMax, frame), PixelY(item.lfYVal, vMin, vMax, frame)});
        if (curve.m_curvType == 0 && points.size() >= 2) {
            ::SelectObject(plot, g_GdiObjCache.GetPen(curve.m_clrCurve, PS_SOLID, 2));
            ::Polyline(plot, points.data(), static_cast<int>(points.size()));
        } else if (curve.m_curvType == 1 && !points.empty()) {
            int n = static_cast<int>(points.size());
            // Bar width shrinks with the point count. With plotW 400 and 6 points it is 800 / 20 -
            // 2 = 38, and it never drops below 1.
            int width = std::max(frame.plotW() * 2 / (3 * n + 2) - 2, 1);
            int zy = LineY(0, vMin, vMax, frame);
            ::SelectObject(plot, g_GdiObjCache.GetPen(curve.m_clrCurve, PS_SOLID, 1));
            ::SelectObject(plot, g_GdiObjCache.GetBrush(curve.m_clrCurve));
            // Each bar spans from the row of value zero to the point, so negative values hang
            // below the zero row.
            for (const POINT& p : points) ::Rectangle(plot, p.x - width / 2, zy, p.x - width / 2 + width, p.y);
        }
    }
}
}  // namespace

void CComplexCurveChart::DrawCacheBmp(HDC dc) {
    ChartDrawingScope scope(dc, m_clrDefText);
    const int W = m_nChartWidth, Hc = m_nChartHeight, gv = m_nVGridSection;
    const BOOL twoAxes = m_bEnable2Coor;
    const int H = ChartLineHeight(dc);

    CString captionV = AxisCaption(m_strVAxisName, m_strVAxisUnit);
    CString captionVEx = twoAxes ? AxisCaption(m_strVAxisNameEx, m_strVAxisUnitEx) : CString();
    CString captionH = AxisCaption(m_strHAxisName, m_strHAxisUnit);
    // The vertical caption is measured along its length (limited by the chart height) because it
    // is drawn rotated. Its line height becomes the horizontal room it needs.
    int Lv = captionV.IsEmpty() ? 0 : ChartTextSize(dc, captionV, Hc).cx, Tv = captionV.IsEmpty() ? 0 : H;
    int LvEx = captionVEx.IsEmpty() ? 0 : ChartTextSize(dc, captionVEx, Hc).cx, TvEx = captionVEx.IsEmpty() ? 0 : H;
    int Th = captionH.IsEmpty() ? 0 : H;
    std::vector<CString> vLabels = TickLabels(m_lfVMinValue, m_lfVMaxValue, gv, m_nVPrecision);
    std::vector<CString> vLabelsEx =
        twoAxes ? TickLabels(m_lfVMinValueEx, m_lfVMaxValueEx, gv, m_nVPrecisionEx) : std::vector<CString>();
    int Wl = WidestLabelWidth(dc, vLabels, W), WlEx = WidestLabelWidth(dc, vLabelsEx, W);
    int LW = LegendWidth(dc, m_vecCurves, W), LWEx = LegendWidth(dc, m_vecCurvesEx, W);

    // In two-axis mode the left margin holds the main legend, caption and labels, and the right
    // margin mirrors this for the extra axis. In single-axis mode the main legend moves to the
    // right, beside a repeated copy of the main labels.
    PlotFrame frame = twoAxes ? PlotFrame{Wl + LW + Tv + 35, W - LWEx - WlEx - TvEx - 35, Hc - Th - H - 35}
                              : PlotFrame{Wl + Tv + 25, W - LW - Wl - 25, Hc - Th - H - 35};
    // A chart too small for any frame draws nothing. When the plot alone is empty, the captions
    // are still drawn first.
    if (frame.left >= frame.right || frame.bottom <= 30) return;
    DrawUpwardCaption(dc, scope, captionV, twoAxes ? LW + 20 : 10, (Hc + Lv) / 2);
    // In single-axis mode this caption is empty and draws nothing.
    DrawUpwardCaption(dc, scope, captionVEx, frame.right + WlEx + 15, (Hc + LvEx) / 2);
    DrawBottomCaption(dc, captionH, Th, W, Hc);
    if (frame.plotH() <= 0 || frame.plotW() <= 0) return;

    PlotCanvas plot(dc, W, Hc, frame, m_clrBg, m_clrBgLine);
    HDC p = plot.dc();
    HPEN dotted = g_GdiObjCache.GetPen(m_clrBgLine, PS_DOT, 1);
    HPEN solid = g_GdiObjCache.GetPen(m_clrBgLine, PS_SOLID, 1);
    // SortByX runs on the stored items of both lists before any curve is drawn.
    for (STORED_CURVE& curve : m_vecCurves) SortByX(curve.m_vecItems);
    for (STORED_CURVE& curve : m_vecCurvesEx) SortByX(curve.m_vecItems);

    // HorizontalGrid fills ys with the row of each horizontal grid line, and the labels are placed
    // on those rows.
    std::vector<int> ys;
    HorizontalGrid(p, dotted, m_lfVMinValue, m_lfVMaxValue, gv, frame, &ys);
    for (size_t i = 0; i < ys.size(); ++i) {
        DrawValueLabel(dc, vLabels[i], frame.left - Wl - 5, frame.left - 5, ys[i], H, DT_RIGHT);
        // The right-hand labels come from the extra axis in two-axis mode and repeat the main
        // labels otherwise. The size check covers a different label count.
        const std::vector<CString>& right = twoAxes ? vLabelsEx : vLabels;
        if (i < right.size())
            DrawValueLabel(dc, right[i], frame.right + 5, frame.right + (twoAxes ? WlEx : Wl) + 5, ys[i], H, DT_LEFT);
    }
    VerticalGridAndComments(dc, p, dotted, solid, m_lfHMinValue, m_lfHMaxValue, m_nHGridSection, m_nHPrecision,
                            m_vecComments, frame, W, Hc, Th, H);

    ::SelectObject(dc, g_GdiObjCache.GetPen(m_clrDefText, PS_SOLID, 1));
    if (twoAxes) {
        // The main legend sits in the left margin with its names right-aligned towards the frame.
        // The extra legend starts after the extra labels and caption.
        DrawLegend(dc, m_vecCurves, LW, 10, LW - 5, DT_RIGHT, H);
        int x0 = frame.right + WlEx + TvEx + 25;
        DrawLegend(dc, m_vecCurvesEx, x0, x0 + 15, x0 + LWEx, DT_LEFT, H);
    } else {
        int x0 = frame.right + Wl + 15;
        DrawLegend(dc, m_vecCurves, x0, x0 + 15, x0 + LW, DT_LEFT, H);
    }

    // The zero line is drawn only when the range strictly crosses zero. A limit of exactly 0 makes
    // the product 0, so no line is drawn.
    bool mainZero = m_lfVMinValue * m_lfVMaxValue < 0 && m_lfVMaxValue > m_lfVMinValue;
    if (twoAxes) {
        HPEN coor = g_GdiObjCache.GetPen(m_clrCoor, PS_SOLID, 1);
        HPEN coorEx = g_GdiObjCache.GetPen(m_clrCoorEx, PS_SOLID, 1);
        DrawLines(p, coor, {{frame.left, 29}, {frame.left, frame.bottom}});
        // Each vertical axis is two pixels wide, and it starts at row 29, above the plot.
        DrawLines(p, coor, {{frame.left + 1, 29}, {frame.left + 1, frame.bottom}});
        if (mainZero) {
            int zy = LineY(0, m_lfVMinValue, m_lfVMaxValue, frame);
            DrawLines(p, coor, {{frame.left, zy}, {frame.right - 1, zy}});
        }
        DrawLines(p, coorEx, {{frame.right, 29}, {frame.right, frame.bottom}});
        DrawLines(p, coorEx, {{frame.right - 1, 29}, {frame.right - 1, frame.bottom}});
        if (m_lfVMinValueEx * m_lfVMaxValueEx < 0 && m_lfVMaxValueEx > m_lfVMinValueEx) {
            int zy = LineY(0, m_lfVMinValueEx, m_lfVMaxValueEx, frame);
            // The extra zero line starts two pixels in so that the main axis stays visible.
            DrawLines(p, coorEx, {{frame.left + 2, zy}, {frame.right + 1, zy}});
        }
    } else if (mainZero) {
        int zy = LineY(0, m_lfVMinValue, m_lfVMaxValue, frame);
        DrawLines(p, solid, {{frame.left, zy}, {frame.right + 1, zy}});
    }

    DrawCurves(p, m_vecCurves, m_lfHMinValue, m_lfHMaxValue, m_lfVMinValue, m_lfVMaxValue, frame);
    // Extra curves are drawn after the main ones and so lie on top, each list scaled to its own
    // vertical range.
    DrawCurves(p, m_vecCurvesEx, m_lfHMinValue, m_lfHMaxValue, m_lfVMinValueEx, m_lfVMaxValueEx, frame);
    plot.Finish();
}
