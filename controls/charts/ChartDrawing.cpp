/*
 * Shared GDI helpers for the chart renderers: a scope object that sets a device context's font,
 * background mode and text colour for one drawing pass and puts them back afterwards, text
 * measuring with the common label format, caption and tick-label formatting, and small primitives
 * for lines, filled polygons and clamped pixel coordinates. Brushes, pens and the rotated font
 * come from g_GdiObjCache; only the polygon region is created and deleted here. Helpers that
 * select a pen or brush leave it selected, and the scope's destructor restores what the context
 * held before.
 */
#include "ChartDrawing.h"

#include "GdiObjCache.h"

#include <cmath>

ChartDrawingScope::ChartDrawingScope(HDC dc, COLORREF textColour) : m_dc(dc) {
    m_font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTA description = {};
    ::GetObjectA(m_font, sizeof description, &description);
    // lfEscapement is in tenths of a degree, so 900 turns the copied default font 90 degrees
    // counter-clockwise and its text runs from bottom to top.
    description.lfEscapement = 900;
    m_upward = g_GdiObjCache.GetFont(description);
    m_oldFont = ::SelectObject(dc, m_font);
    // The pen and brush are not changed here. They are only remembered so that whatever the
    // helpers select later is undone by the destructor.
    m_oldPen = ::GetCurrentObject(dc, OBJ_PEN);
    m_oldBrush = ::GetCurrentObject(dc, OBJ_BRUSH);
    m_oldMode = ::SetBkMode(dc, TRANSPARENT);
    m_oldText = ::SetTextColor(dc, textColour);
}

ChartDrawingScope::~ChartDrawingScope() {
    ::SelectObject(m_dc, m_oldFont);
    ::SelectObject(m_dc, m_oldPen);
    ::SelectObject(m_dc, m_oldBrush);
    ::SetBkMode(m_dc, m_oldMode);
    ::SetTextColor(m_dc, m_oldText);
}

int ChartLineHeight(HDC dc) {
    RECT rect = {0, 0, 100, 0};
    ::DrawTextA(dc, "Hello", -1, &rect, kChartLabelFormat | DT_CALCRECT);
    return rect.bottom - rect.top;
}

SIZE ChartTextSize(HDC dc, const CString& text, int width) {
    // The platform leaves the rectangle as it was for an empty text: it takes no room.
    if (text.IsEmpty()) return SIZE{0, 0};
    RECT rect = {0, 0, width, 0};
    ::DrawTextA(dc, text, text.GetLength(), &rect, kChartLabelFormat | DT_CALCRECT);
    SIZE size = {rect.right - rect.left, rect.bottom - rect.top};
    return size;
}

CString AxisCaption(const CString& name, const CString& unit) {
    CString caption(name);
    if (!unit.IsEmpty()) {
        if (!caption.IsEmpty()) caption += " ";
        caption += "( ";
        caption += unit;
        caption += " )";
    }
    return caption;
}

CString TickLabel(double value, int precision) {
    CString format, label;
    // The doubled percent leaves a literal one, so precision 2 builds the format "%.2f" and
    // 3.14159 then becomes "3.14".
    format.Format("%%.%df", precision);
    label.Format(format, value);
    return label;
}

int WidestLabelWidth(HDC dc, const std::vector<CString>& labels, int chartWidth) {
    const CString* widest = nullptr;
    for (const CString& label : labels)
        if (!widest || label.GetLength() > widest->GetLength()) widest = &label;
    return widest ? ChartTextSize(dc, *widest, chartWidth).cx : 0;
}

void FillPolygon(HDC dc, const POINT* points, int count, COLORREF colour) {
    HRGN region = ::CreatePolygonRgn(points, count, WINDING);
    // If the region cannot be created, nothing is filled.
    if (!region) return;
    ::FillRgn(dc, region, g_GdiObjCache.GetBrush(colour));
    ::DeleteObject(region);
}

void DrawLines(HDC dc, HPEN pen, std::initializer_list<POINT> points) {
    ::SelectObject(dc, pen);
    bool first = true;
    for (const POINT& p : points) {
        // The first point only moves the current position, so a list with one point draws nothing.
        if (first)
            ::MoveToEx(dc, p.x, p.y, nullptr);
        else
            ::LineTo(dc, p.x, p.y);
        first = false;
    }
}

int ChartPixel(double value) {
    // NaN gives 0 instead of an undefined conversion. Other values are truncated, so 2.7 gives 2
    // and -2.7 gives -2.
    if (std::isnan(value)) return 0;
    if (value > 1e8) return 100000000;
    if (value < -1e8) return -100000000;
    return static_cast<int>(value);
}

void DrawUpwardCaption(HDC dc, const ChartDrawingScope& scope, const CString& caption, int x, int y) {
    if (caption.IsEmpty()) return;
    ::SelectObject(dc, scope.UpwardFont());
    ::TextOutA(dc, x, y, caption, caption.GetLength());
    ::SelectObject(dc, scope.Font());
}

void DrawBottomCaption(HDC dc, const CString& caption, int captionHeight, int chartWidth, int chartHeight) {
    if (caption.IsEmpty()) return;
    // The band ends 20 pixels above the chart bottom. With chartHeight 300 and captionHeight 16 it
    // spans rows 264 to 280.
    RECT rect = {0, chartHeight - 20 - captionHeight, chartWidth, chartHeight - 20};
    ::DrawTextA(dc, caption, caption.GetLength(), &rect, kChartLabelFormat | DT_CENTER);
}

void DrawValueLabel(HDC dc, const CString& label, int left, int right, int y, int lineHeight, UINT align) {
    // With lineHeight 16 and y 100 the rectangle runs from 91 to 109, one pixel beyond a line on
    // each side.
    RECT rect = {left, y - lineHeight / 2 - 1, right, y + lineHeight / 2 + 1};
    ::DrawTextA(dc, label, label.GetLength(), &rect, kChartLabelFormat | align);
}

void SetTextPair(CString& h, CString& v, const char* hText, const char* vText) {
    h = hText;
    v = vText;
}

void GetTextPair(const CString& h, const CString& v, CString& hOut, CString& vOut) {
    hOut = h;
    vOut = v;
}
