// What the two curve charts share: the plot drawn apart and clipped to its rectangle, points
// sorted by x, values turned into pixels, and the vertical grid with its labels or comments.
#pragma once

#include <windows.h>

#include "fw/String.h"
#include "wexgrid/CurveChart.h"

#include <vector>

// The plot frame in the chart picture: left to right, top 29 to bottom.
struct PlotFrame {
    int left;
    int right;
    int bottom;
    int plotW() const { return right - left; }
    int plotH() const { return bottom - 30; }
};

// A memory context of the chart's size on which the plot is drawn; Finish copies only the
// plot rectangle into the chart, so that nothing of the plot runs outside it.
class PlotCanvas {
public:
    PlotCanvas(HDC chart, int width, int height, const PlotFrame& frame, COLORREF background, COLORREF border);
    ~PlotCanvas();
    PlotCanvas(const PlotCanvas&) = delete;
    PlotCanvas& operator=(const PlotCanvas&) = delete;
    HDC dc() const { return m_dc; }
    void Finish();

private:
    HDC m_chart;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_oldBitmap;
    HGDIOBJ m_oldPen;
    HGDIOBJ m_oldBrush;
    PlotFrame m_frame;
    bool m_finished;
};

// Sorted by x, ascending; points of equal x keep their order.
void SortByX(std::vector<CURVEITEM>& items);
// x and y of a point in pixels for the given ranges.
int PixelX(double x, double minimum, double maximum, const PlotFrame& frame);
int PixelY(double y, double minimum, double maximum, const PlotFrame& frame);
// The y of the value's horizontal line: trunc(bottom - share * plotH - 1).
int LineY(double value, double minimum, double maximum, const PlotFrame& frame);
// The g + 1 tick labels from minimum to maximum (none for g below 1).
std::vector<CString> TickLabels(double minimum, double maximum, int sections, int precision);
// Dotted horizontal grid lines in the plot for the sections; the y of each line in ys.
void HorizontalGrid(HDC plot, HPEN dotted, double minimum, double maximum, int sections, const PlotFrame& frame,
                    std::vector<int>* ys);
// Dotted vertical grid lines in the plot, and under the plot the horizontal labels or, when
// there are comments, the comments in their place; the vertical zero line when the range has 0.
void VerticalGridAndComments(HDC chart, HDC plot, HPEN dotted, HPEN solid, double hMin, double hMax, int sections,
                             int precision, const std::vector<CURVE_COMMENT>& comments, const PlotFrame& frame,
                             int chartWidth, int chartHeight, int captionHeight, int lineHeight);
