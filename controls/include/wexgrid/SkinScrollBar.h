// CSkinScrollBar: a scroll bar drawn entirely from one skin bitmap (9 columns by 3 rows of square
// cells: normal, hot, pressed) that does the scroll bar's work itself: hit testing, thumb
// dragging, arrow and page repeat, hot parts, and the scroll notifications to its parent. The
// owner sets range, page and position through the scroll-info requests, which the bar keeps.
#pragma once

#include "wexgrid/WexgridApi.h"

#include "fw/Controls.h"
#include "fw/Dc.h"

class WEXGRID_API CSkinScrollBar : public CScrollBar {
    DECLARE_DYNAMIC(CSkinScrollBar)

public:
    CSkinScrollBar();
    ~CSkinScrollBar() override;

    // Keeps the bitmap (still the caller's) and returns the bar's rectangle in its parent with
    // the thickness of one cell; the owner moves the bar there.
    CRect SetBitmap(HBITMAP bitmap);
    int IsVertical() const;
    // SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_THUMBTRACK, or -1 (as unsigned).
    UINT HitTest(CPoint point);
    CRect GetRect(UINT part);
    CRect GetImageRect(UINT part, int state);
    void TileBlt(CDC* target, CRect targetRect, CDC* bitmapDC, CRect cellRect);
    void DrawThumb(CDC* target, CRect targetRect, CDC* bitmapDC, CRect cellRect);
    void DrawArrow(UINT part, int state);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int width, int height) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    void OnMouseLeave() override;

protected:
    // Track length T, thumb length th and arrow length a along the bar.
    void Geometry(int* track, int* thumb, int* arrow) const;
    int ScrollRange() const;   // maximum - page - minimum
    void Notify(UINT code, int position);
    // The thumb at its place in a state row, on a fresh context of the bar.
    void DrawThumbState(int state);
    void TilePart(CDC* target, CDC* bitmapDC, UINT part, CRect rect);

    HBITMAP m_hBmp;
    int m_nArrowSize;
    int m_nLength;
    SCROLLINFO m_si;
    int m_bDragging;
    CPoint m_ptDrag;
    int m_nDragPos;
    int m_nClickedPart;
    int m_bRepeating;
    int m_nHotPart;
    int m_bPaused;
    int m_bTracking;
};
