// Drawing helpers the chart renderers share: their label format, line height, axis captions,
// tick labels, upward font and filled polygons. Pens, brushes and fonts come from the drawing
// object cache and are never deleted here.
#pragma once

#include <windows.h>

#include "fw/String.h"

#include <initializer_list>
#include <vector>

// DrawText format of every chart label, with DT_LEFT, DT_CENTER or DT_RIGHT added by the caller.
const UINT kChartLabelFormat = DT_WORDBREAK | DT_EXTERNALLEADING | DT_NOPREFIX | DT_SINGLELINE | DT_WORD_ELLIPSIS;

// Saves the context's font, pen, brush, background mode and text colour, and puts back all of
// them when it goes; while it lives the context draws transparent text in textColour with the
// default GUI font.
class ChartDrawingScope {
public:
    ChartDrawingScope(HDC dc, COLORREF textColour);
    ~ChartDrawingScope();
    ChartDrawingScope(const ChartDrawingScope&) = delete;
    ChartDrawingScope& operator=(const ChartDrawingScope&) = delete;

    HFONT Font() const { return m_font; }
    // The default GUI font turned to run upwards (for vertical axis names).
    HFONT UpwardFont() const { return m_upward; }

private:
    HDC m_dc;
    HGDIOBJ m_oldFont;
    HGDIOBJ m_oldPen;
    HGDIOBJ m_oldBrush;
    int m_oldMode;
    COLORREF m_oldText;
    HFONT m_font;
    HFONT m_upward;
};

// Height of a line of text ("Hello" measured in (0, 0, 100, 0)).
int ChartLineHeight(HDC dc);
// Size of text measured in a rectangle as wide as width.
SIZE ChartTextSize(HDC dc, const CString& text, int width);
// "name ( unit )", "name" or "( unit )"; empty without both.
CString AxisCaption(const CString& name, const CString& unit);
// The upward caption with its bottom at (x, y), when there is one.
void DrawUpwardCaption(HDC dc, const ChartDrawingScope& scope, const CString& caption, int x, int y);
// The horizontal caption centred in the band of height captionHeight 20 pixels above the bottom.
void DrawBottomCaption(HDC dc, const CString& caption, int captionHeight, int chartWidth, int chartHeight);
// A value label of line height lineHeight centred on y in the columns from left to right.
void DrawValueLabel(HDC dc, const CString& label, int left, int right, int y, int lineHeight, UINT align);
// Sets or reads a chart's pair of axis texts (names or units), horizontal first.
void SetTextPair(CString& h, CString& v, const char* hText, const char* vText);
void GetTextPair(const CString& h, const CString& v, CString& hOut, CString& vOut);

// value with precision decimals.
CString TickLabel(double value, int precision);
// Pixel width of the label with the most characters (the first of equal lengths).
int WidestLabelWidth(HDC dc, const std::vector<CString>& labels, int chartWidth);
// Fills the polygon with a solid brush of colour (winding rule).
void FillPolygon(HDC dc, const POINT* points, int count, COLORREF colour);
// Selects a pen of the cache and draws a polyline through the points.
void DrawLines(HDC dc, HPEN pen, std::initializer_list<POINT> points);
// A double made into a pixel coordinate: truncated towards zero, and kept inside the range an
// int can hold so that a degenerate scale gives a line off the chart rather than overflow.
int ChartPixel(double value);
