/*
 * Draws a bar chart inside a three-dimensional box made of a left wall, a back wall and a floor,
 * with value ticks across them and one prism per bar. Bars live in m_vecBars in drawing order,
 * from left to right. Changes to values, bars or colours end with ReLayout, and setters that
 * reject their argument return before reaching it. DrawCacheBmp derives the whole layout from the
 * chart size, the axis captions, the widest tick label and the view depth, which shifts the back
 * plane d pixels right and up. Enter2ColorModeImp and Leave2ColorModeImp swap the twelve palette
 * colours for colours derived from two given ones, and back.
 */
#include "wexgrid/BarChart3D.h"

#include "ChartDrawing.h"
#include "GdiObjCache.h"

BARITEM_3D::BARITEM_3D() : lfValue(0.0), bCustomColor(FALSE), clrLight(0), clrNormal(0), clrDark(0), clrLine(0) {}

CBarChart3D::CBarChart3D()
    : m_lfMaxValue(100.0), m_lfMinValue(0.0), m_nGridSection(4), m_nPrecision(2), m_nViewDeep(45),
      m_clrGreenLight(RGB(166, 240, 111)), m_clrGreenNormal(RGB(106, 206, 53)), m_clrGreenDark(RGB(27, 139, 61)),
      m_clrGreenLine(RGB(22, 116, 50)), m_clrRedLight(RGB(253, 91, 91)), m_clrRedNormal(RGB(238, 30, 19)),
      m_clrRedDark(RGB(189, 9, 9)), m_clrRedLine(RGB(116, 22, 50)), m_clrGrayLight(RGB(234, 234, 234)),
      m_clrGrayNormal(RGB(223, 223, 223)), m_clrGrayDark(RGB(195, 195, 195)), m_clrGrayLine(RGB(127, 127, 127)),
      m_clrSaved() {}

CBarChart3D::~CBarChart3D() {}

CSubForm* CBarChart3D::Clone() const { return new CBarChart3D(*this); }

void CBarChart3D::SetAxisName(const char* h, const char* v) {
    SetTextPair(m_strHAxisName, m_strVAxisName, h, v);
    ReLayout();
}

void CBarChart3D::GetAxisName(CString& h, CString& v) const { GetTextPair(m_strHAxisName, m_strVAxisName, h, v); }

void CBarChart3D::SetAxisUnit(const char* h, const char* v) {
    SetTextPair(m_strHAxisUnit, m_strVAxisUnit, h, v);
    ReLayout();
}

void CBarChart3D::GetAxisUnit(CString& h, CString& v) const { GetTextPair(m_strHAxisUnit, m_strVAxisUnit, h, v); }

void CBarChart3D::SetMaxMinValue(double maximum, double minimum) {
    // Written as !(maximum > minimum) so that equal bounds, reversed bounds and NaN are all
    // refused.
    if (!(maximum > minimum)) return;
    m_lfMaxValue = maximum;
    m_lfMinValue = minimum;
    ReLayout();
}

void CBarChart3D::SetGridSection(int sections) {
    if (sections <= 0) return;
    m_nGridSection = sections;
    ReLayout();
}

void CBarChart3D::SetPrecision(int decimals) {
    if (decimals < 0) return;
    m_nPrecision = decimals;
    ReLayout();
}

void CBarChart3D::SetViewDeep(int depth) {
    if (depth < 0) return;
    m_nViewDeep = depth;
    ReLayout();
}

void CBarChart3D::SetGreenColor(COLORREF light, COLORREF normal, COLORREF dark, COLORREF line) {
    m_clrGreenLight = light;
    m_clrGreenNormal = normal;
    m_clrGreenDark = dark;
    m_clrGreenLine = line;
    ReLayout();
}

void CBarChart3D::SetRedColor(COLORREF light, COLORREF normal, COLORREF dark, COLORREF line) {
    m_clrRedLight = light;
    m_clrRedNormal = normal;
    m_clrRedDark = dark;
    m_clrRedLine = line;
    ReLayout();
}

void CBarChart3D::SetGrayColor(COLORREF light, COLORREF normal, COLORREF dark, COLORREF line) {
    m_clrGrayLight = light;
    m_clrGrayNormal = normal;
    m_clrGrayDark = dark;
    m_clrGrayLine = line;
    ReLayout();
}

void CBarChart3D::PushBar(const BARITEM_3D& bar) {
    m_vecBars.push_back(bar);
    ReLayout();
}

void CBarChart3D::PushBar(const char* name, double value) {
    BARITEM_3D bar;
    bar.strName = name;
    bar.lfValue = value;
    PushBar(bar);
}

void CBarChart3D::InsertBar(const BARITEM_3D& bar, int index) {
    // Out-of-range indexes are clamped rather than refused: -3 inserts at the front, and any index
    // past the end appends.
    if (index < 0) index = 0;
    if (index > GetBarCount()) index = GetBarCount();
    m_vecBars.insert(m_vecBars.begin() + index, bar);
    ReLayout();
}

void CBarChart3D::InsertBar(const char* name, double value, int index) {
    BARITEM_3D bar;
    bar.strName = name;
    bar.lfValue = value;
    InsertBar(bar, index);
}

int CBarChart3D::PopBar() {
    // Returns the number of bars removed, 0 or 1; an empty list returns without ReLayout.
    if (m_vecBars.empty()) return 0;
    m_vecBars.pop_back();
    ReLayout();
    return 1;
}

int CBarChart3D::RemoveBar(int index) {
    if (index < 0 || index >= GetBarCount()) return 0;
    m_vecBars.erase(m_vecBars.begin() + index);
    ReLayout();
    return 1;
}

int CBarChart3D::ClearBars() {
    // ReLayout runs even when there was nothing to clear.
    int count = GetBarCount();
    m_vecBars.clear();
    ReLayout();
    return count;
}

const BARITEM_3D* CBarChart3D::GetBar(int index) const {
    return index >= 0 && index < GetBarCount() ? &m_vecBars[static_cast<size_t>(index)] : nullptr;
}

void CBarChart3D::Enter2ColorModeImp(COLORREF front, COLORREF bg) {
    CSubChart::Enter2ColorModeImp(front, bg);
    // The order of these twelve pointers must match the array in Leave2ColorModeImp, which
    // restores m_clrSaved by index.
    COLORREF* colours[12] = {&m_clrGreenLight, &m_clrGreenNormal, &m_clrGreenDark, &m_clrGreenLine,
                             &m_clrRedLight,   &m_clrRedNormal,   &m_clrRedDark,   &m_clrRedLine,
                             &m_clrGrayLight,  &m_clrGrayNormal,  &m_clrGrayDark,  &m_clrGrayLine};
    for (int i = 0; i < 12; ++i) m_clrSaved[i] = *colours[i];
    // Walls and floor take the background colour and every outline takes the foreground; bar faces
    // become mixes of the two with the weight pairs given.
    m_clrGrayLight = m_clrGrayNormal = m_clrGrayDark = bg;
    m_clrGrayLine = m_clrGreenLine = m_clrRedLine = front;
    m_clrGreenLight = BlendColors(front, 1, bg, 9);
    m_clrGreenNormal = BlendColors(front, 2, bg, 8);
    m_clrGreenDark = BlendColors(front, 3, bg, 7);
    m_clrRedLight = BlendColors(front, 2, bg, 6);
    m_clrRedNormal = BlendColors(front, 3, bg, 5);
    m_clrRedDark = BlendColors(front, 4, bg, 4);
}

void CBarChart3D::Leave2ColorModeImp() {
    COLORREF* colours[12] = {&m_clrGreenLight, &m_clrGreenNormal, &m_clrGreenDark, &m_clrGreenLine,
                             &m_clrRedLight,   &m_clrRedNormal,   &m_clrRedDark,   &m_clrRedLine,
                             &m_clrGrayLight,  &m_clrGrayNormal,  &m_clrGrayDark,  &m_clrGrayLine};
    // Restores what the last Enter2ColorModeImp saved; before any Enter, the saved slots hold the
    // zeros from the constructor.
    for (int i = 0; i < 12; ++i) *colours[i] = m_clrSaved[i];
    CSubChart::Leave2ColorModeImp();
}

void CBarChart3D::DrawCacheBmp(HDC dc) {
    ChartDrawingScope scope(dc, m_clrDefText);
    const int W = m_nChartWidth, Hc = m_nChartHeight, d = m_nViewDeep, g = m_nGridSection;
    const double maximum = m_lfMaxValue, minimum = m_lfMinValue;
    const int H = ChartLineHeight(dc);

    CString captionV = AxisCaption(m_strVAxisName, m_strVAxisUnit);
    CString captionH = AxisCaption(m_strHAxisName, m_strHAxisUnit);
    // The vertical caption is drawn upward, so its text width is its vertical extent, which is
    // used to centre it at (Hc + Lv) / 2; Tv and Th reserve one line height for each caption that
    // is present.
    int Lv = captionV.IsEmpty() ? 0 : ChartTextSize(dc, captionV, Hc).cx;
    int Tv = captionV.IsEmpty() ? 0 : H;
    int Th = captionH.IsEmpty() ? 0 : H;

    // A range without height or no sections gives no ticks (the stored form may bring such data).
    bool scaled = maximum > minimum && g > 0;
    double step = scaled ? (maximum - minimum) / g : 0.0;
    std::vector<CString> labels;
    if (scaled) {
        // Builds g + 1 labels, and the last one comes from maximum itself rather than from minimum
        // + g * step. E.g. 0..100 with 4 sections gives a step of 25 and labels for 0, 25, 50, 75
        // and 100.
        for (int i = 0; i < g; ++i) labels.push_back(TickLabel(minimum + i * step, m_nPrecision));
        labels.push_back(TickLabel(maximum, m_nPrecision));
    }
    int Wl = WidestLabelWidth(dc, labels, W);

    // Labels sit on both sides, front plane on the left and back plane on the right, so both
    // margins reserve Wl; bottom keeps room for the bar names and the horizontal caption.
    int left = Wl + Tv + 25, right = W - Wl - 15, bottom = Hc - 35 - Th - H;
    // A chart too small for this frame draws nothing, captions included.
    if (left >= right || bottom <= 30) return;

    DrawUpwardCaption(dc, scope, captionV, 10, (Hc + Lv) / 2);
    DrawBottomCaption(dc, captionH, Th, W, Hc);

    // The front plane runs from y = d + 30 down to bottom and the back plane from 30 to bottom -
    // d; plotH is that height. E.g. bottom 300 and d 45 give a plotH of 225.
    int plotH = bottom - d - 30, plotW = right - d - left;
    if (plotH <= 0 || plotW <= 0) return;

    HPEN solid = g_GdiObjCache.GetPen(m_clrGrayLine, PS_SOLID, 1);
    HPEN dotted = g_GdiObjCache.GetPen(m_clrGrayLine, PS_DOT, 1);
    POINT leftWall[4] = {{left, d + 30}, {left + d, 30}, {left + d, bottom - d}, {left, bottom}};
    FillPolygon(dc, leftWall, 4, m_clrGrayLight);
    ::SelectObject(dc, g_GdiObjCache.GetBrush(m_clrGrayNormal));
    ::SelectObject(dc, solid);
    ::Rectangle(dc, left + d, 29, right + 1, bottom - d);
    POINT floor[4] = {{left, bottom}, {left + d, bottom - d}, {right, bottom - d}, {right - d, bottom}};
    FillPolygon(dc, floor, 4, m_clrGrayDark);

    double span = maximum - minimum;
    if (scaled) {
        for (int i = 0; i <= g; ++i) {
            // Tick i sits i/g of plotH above the floor, and the top tick is set directly to d +
            // 29, the value the formula gives for i = g. With bottom 300, plotH 225 and g 4, tick
            // 1 lands near 242.75 and the top tick at 74, which is bottom - plotH - 1.
            int y = i < g ? ChartPixel(bottom - i * (step / span) * plotH - 1) : d + 29;
            // Each tick runs from the front edge of the left wall to its back edge and then along
            // the back wall; the floor and top ticks are solid, the inner ones dotted.
            DrawLines(dc, i == 0 || i == g ? solid : dotted, {{left, y}, {left + d, y - d}, {right, y - d}});
            const CString& label = labels[static_cast<size_t>(i)];
            DrawValueLabel(dc, label, left - Wl - 5, left - 5, y, H, DT_RIGHT);
            // The right label is raised by d to line up with the tick on the back wall.
            DrawValueLabel(dc, label, right + 5, right + Wl + 5, y - d, H, DT_LEFT);
        }
    }

    // A zero line exists only when the bounds have opposite signs. E.g. -50..50 with bottom 300
    // and plotH 225 puts it at 300 - 112.5 - 1 = 186.5 before ChartPixel.
    bool zeroLine = span > 0 && minimum * maximum < 0;
    int zy = zeroLine ? ChartPixel(bottom - ((0 - minimum) / span) * plotH - 1) : 0;
    if (zeroLine) DrawLines(dc, solid, {{left, zy}, {left + d, zy - d}, {right, zy - d}});

    DrawLines(dc, solid, {{left, d + 30}, {left, bottom}});
    DrawLines(dc, solid, {{left, bottom - 1}, {right - d, bottom - 1}, {right, bottom - d - 1}});

    int n = GetBarCount();
    if (n == 0) return;
    // Bars are wD wide and wD / 2 apart, with a half-width margin at each end, so n bars fill (3n
    // + 1) * wD / 2 = plotW. E.g. plotW 400 and 3 bars give wD 80, with bars starting 40, 160 and
    // 280 pixels right of left.
    double wD = 2.0 * plotW / (3 * n + 1);
    int w = ChartPixel(wD);
    for (int i = 0; i < n; ++i) {
        const BARITEM_3D& bar = m_vecBars[static_cast<size_t>(i)];
        int x = ChartPixel((1 + 3 * i) * wD * 0.5 + left);
        DrawLines(dc, dotted, {{x + w / 2 + d, 30}, {x + w / 2 + d, bottom - d}});
        DrawLines(dc, dotted, {{x + w / 2, bottom - 1}, {x + w / 2 + d, bottom - d - 1}});
        SIZE name = ChartTextSize(dc, bar.strName, W);
        // The name is centred under the bar and drawn even when the bar body is skipped below.
        RECT nameRect = {x + w / 2 - name.cx / 2, Hc - Th - H - 30, x + w / 2 - name.cx / 2 + name.cx,
                         Hc - Th - H - 30 + name.cy};
        ::DrawTextA(dc, bar.strName, bar.strName.GetLength(), &nameRect, kChartLabelFormat | DT_CENTER);

        double value = bar.lfValue;
        // Values outside the range are not clipped; the bar body is left out entirely.
        if (!(span > 0) || value < minimum || value > maximum) continue;
        // Zero counts as positive and takes the green set unless the bar has custom colours.
        bool positive = value >= 0;
        COLORREF light = bar.bCustomColor ? bar.clrLight : (positive ? m_clrGreenLight : m_clrRedLight);
        COLORREF normal = bar.bCustomColor ? bar.clrNormal : (positive ? m_clrGreenNormal : m_clrRedNormal);
        COLORREF dark = bar.bCustomColor ? bar.clrDark : (positive ? m_clrGreenDark : m_clrRedDark);
        COLORREF line = bar.bCustomColor ? bar.clrLine : (positive ? m_clrGreenLine : m_clrRedLine);
        int top, base;
        // Bars grow from the zero line when there is one. Otherwise they grow up from the floor
        // when minimum >= 0, and for a range at or below zero they hang down from y 30 by maximum
        // - value.
        if (zeroLine && positive) {
            base = zy;
            top = zy - ChartPixel(value * plotH / span);
        } else if (zeroLine) {
            top = zy;
            base = zy + ChartPixel((0 - value) * plotH / span);
        } else if (minimum >= 0) {
            base = bottom - 1;
            top = base - ChartPixel((value - minimum) * plotH / span);
        } else {
            top = 30;
            base = 30 + ChartPixel((maximum - value) * plotH / span);
        }
        // The top and side faces are filled first, then the front rectangle, and the edges last,
        // so the outlines lie over the fills.
        POINT topFace[4] = {{x, top}, {x + d, top - d}, {x + d + w, top - d}, {x + w, top}};
        FillPolygon(dc, topFace, 4, light);
        POINT side[4] = {{x + w, top}, {x + d + w, top - d}, {x + d + w, base - d}, {x + w, base}};
        FillPolygon(dc, side, 4, dark);
        HPEN outline = g_GdiObjCache.GetPen(line, PS_SOLID, 1);
        ::SelectObject(dc, g_GdiObjCache.GetBrush(normal));
        ::SelectObject(dc, outline);
        ::Rectangle(dc, x, top, x + w + 1, base + 1);
        DrawLines(dc, outline, {{x, top}, {x + d, top - d}});
        DrawLines(dc, outline, {{x + w, top}, {x + w + d, top - d}});
        DrawLines(dc, outline, {{x + w, base}, {x + w + d, base - d}});
        DrawLines(dc, outline, {{x + d, top - d}, {x + d + w, top - d}});
        DrawLines(dc, outline, {{x + d + w, top - d}, {x + d + w, base - d + 1}});
    }
}
