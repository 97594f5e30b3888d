// Painting: the whole grid (OnDraw) through an off-screen context, or one cell at a time.
#include "gridkit/GridCtrl.h"
#include "gridkit/MemDC.h"

#include <algorithm>

// Returning TRUE without touching the context tells Windows the background is already erased, so
// the window is not cleared before OnPaint repaints it.
BOOL CGridCtrl::OnEraseBkgnd(CDC* dc) {
    (void)dc;
    return TRUE;   // OnDraw paints every pixel
}

void CGridCtrl::OnPaint() {
    CPaintDC paint(this);
    // The CPaintDC is built before this check so that painting is still begun and ended, which
    // validates the update region even while drawing is switched off.
    if (!m_bAllowDraw) return;
    // With double buffering, OnDraw draws into the CMemDC built over the paint context instead of
    // into the paint context itself; that object's life ends with this block.
    if (m_bDoubleBuffer) {
        CMemDC memory(&paint);
        OnDraw(&memory);
    } else {
        OnDraw(&paint);
    }
}

void CGridCtrl::OnDraw(CDC* dc) {
    if (!dc) return;
    CRect client = ClientRectOfGrid();
    CRect clip;
    // If the clip box cannot be read or is empty, the whole client area is treated as dirty.
    if (::GetClipBox(dc->m_hDC, &clip) == ERROR || clip.IsRectEmpty()) clip = client;

    CCellID topLeft = GetTopleftNonFixedCell();
    int fixedWidth = GetFixedColumnWidth();
    int fixedHeight = GetFixedRowHeight();

    // Columns and rows on screen, with their left and top edges.
    std::vector<std::pair<int, int>> cols, rows;
    int x = 0;
    // Fixed columns always start at x = 0, whatever the scroll position; scrollable columns then
    // start at the fixed edge from the top-left visible column, so with fixed widths summing to 40
    // and top-left column 5, column 5 is placed at x = 40.
    for (int c = 0; c < m_nFixedCols; ++c) { cols.emplace_back(c, x); x += GetColumnWidth(c); }
    x = fixedWidth;
    // The loop stops at the first column that would start at or past the right edge, so the last
    // column kept may be only partly on screen.
    for (int c = topLeft.col; c >= 0 && c < m_nCols && x < client.right; ++c) {
        cols.emplace_back(c, x);
        x += GetColumnWidth(c);
    }
    // right is the far edge of the last column laid out, or the fixed edge when no scrollable
    // column fits.
    int right = std::max(x, fixedWidth);
    int y = 0;
    for (int r = 0; r < m_nFixedRows; ++r) { rows.emplace_back(r, y); y += GetRowHeight(r); }
    y = fixedHeight;
    for (int r = topLeft.row; r >= 0 && r < m_nRows && y < client.bottom; ++r) {
        rows.emplace_back(r, y);
        y += GetRowHeight(r);
    }
    int bottom = std::max(y, fixedHeight);

    // What no cell covers.
    if (right < client.right) dc->FillSolidRect(CRect(right, client.top, client.right, client.bottom), m_crGridBkColour);
    // This strip stops at right because the first fill already covered everything to its right.
    if (bottom < client.bottom) dc->FillSolidRect(CRect(client.left, bottom, right, client.bottom), m_crGridBkColour);

    for (const auto& row : rows) {
        int height = GetRowHeight(row.first);
        // Rows of zero height are hidden and are skipped, as are rows wholly outside the clip box;
        // the clip box's bottom edge is exclusive.
        if (height <= 0 || row.second >= clip.bottom || row.second + height <= clip.top) continue;
        for (const auto& col : cols) {
            int width = GetColumnWidth(col.first);
            if (width <= 0 || col.second >= clip.right || col.second + width <= clip.left) continue;
            CGridCellBase* cell = GetCell(row.first, col.first);
            if (!cell) continue;
            // Cell rectangles are inclusive, so the last pixel row and column belong to the cell;
            // a 60-pixel column at x = 40 gives left 40 and right 99, and the grid line below is
            // drawn on x = 99.
            CRect rect(col.second, row.second, col.second + width - 1, row.second + height - 1);
            cell->Draw(dc, row.first, col.first, rect, TRUE);
        }
    }

    // Grid lines over the cells' right and bottom pixels.
    if (m_nGridLines == GVL_NONE) return;
    // A zero-width pen always draws one pixel wide; the old pen is selected back before the new
    // one is deleted, since a GDI object should not be deleted while selected.
    HPEN pen = ::CreatePen(PS_SOLID, 0, m_crGridLineColour);
    HGDIOBJ oldPen = ::SelectObject(dc->m_hDC, pen);
    if (m_nGridLines & GVL_VERT)
        for (const auto& col : cols) {
            int width = GetColumnWidth(col.first);
            if (width <= 0) continue;
            ::MoveToEx(dc->m_hDC, col.second + width - 1, 0, nullptr);
            ::LineTo(dc->m_hDC, col.second + width - 1, bottom);
        }
    if (m_nGridLines & GVL_HORZ)
        for (const auto& row : rows) {
            int height = GetRowHeight(row.first);
            if (height <= 0) continue;
            ::MoveToEx(dc->m_hDC, 0, row.second + height - 1, nullptr);
            ::LineTo(dc->m_hDC, right, row.second + height - 1);
        }
    ::SelectObject(dc->m_hDC, oldPen);
    ::DeleteObject(pen);
}

// Draws the bottom and right edges of one inclusive cell rectangle; each LineTo runs one pixel
// past the edge because LineTo leaves out its end point.
void CGridCtrl::DrawGridLines(CDC* dc, const CRect& rect, BOOL fixed) {
    (void)fixed;
    if (m_nGridLines == GVL_NONE) return;
    HPEN pen = ::CreatePen(PS_SOLID, 0, m_crGridLineColour);
    HGDIOBJ oldPen = ::SelectObject(dc->m_hDC, pen);
    if (m_nGridLines & GVL_HORZ) {
        ::MoveToEx(dc->m_hDC, rect.left, rect.bottom, nullptr);
        ::LineTo(dc->m_hDC, rect.right + 1, rect.bottom);
    }
    if (m_nGridLines & GVL_VERT) {
        ::MoveToEx(dc->m_hDC, rect.right, rect.top, nullptr);
        ::LineTo(dc->m_hDC, rect.right, rect.bottom + 1);
    }
    ::SelectObject(dc->m_hDC, oldPen);
    ::DeleteObject(pen);
}

// Paints one cell at once instead of invalidating it, and only when its origin is on screen;
// invisible cells return FALSE.
BOOL CGridCtrl::RedrawCell(int nRow, int nCol, CDC* dc) {
    if (!m_bAllowDraw || !m_hWnd || !IsCellVisible(nRow, nCol)) return FALSE;
    CRect rect;
    if (!GetCellRect(nRow, nCol, rect)) return FALSE;
    CGridCellBase* cell = GetCell(nRow, nCol);
    if (!cell) return FALSE;
    HDC own = nullptr;
    CDC local;
    if (!dc) {
        // With no context given, a window DC is borrowed; if none can be had, the cell is
        // invalidated so it repaints later, and this still counts as drawn.
        own = ::GetDC(m_hWnd);
        if (!own) {
            InvalidateRect(rect, TRUE);
            return TRUE;
        }
        local.Attach(own);
        dc = &local;
    }
    cell->Draw(dc, nRow, nCol, rect, TRUE);
    DrawGridLines(dc, rect, nRow < m_nFixedRows || nCol < m_nFixedCols);
    // The handle is detached before ReleaseDC, so the CDC destructor does not also try to free a
    // DC it does not own.
    if (own) {
        local.Detach();
        ::ReleaseDC(m_hWnd, own);
    }
    return TRUE;
}

BOOL CGridCtrl::RedrawRow(int nRow) {
    if (nRow < 0 || nRow >= m_nRows || !m_bAllowDraw) return FALSE;
    BOOL drawn = FALSE;
    // TRUE if at least one cell of the row was on screen and drawn.
    for (int c = 0; c < m_nCols; ++c) drawn |= RedrawCell(nRow, c);
    return drawn;
}

void CGridCtrl::SetRedraw(BOOL allowDraw, BOOL resetScrollBars) {
    // The flag is stored first, because ResetScrollBars does nothing while drawing is off.
    m_bAllowDraw = allowDraw;
    if (!allowDraw || !m_hWnd) return;
    if (resetScrollBars) ResetScrollBars();
    Invalidate(FALSE);
}

void CGridCtrl::Refresh() {
    if (m_hWnd && m_bAllowDraw) {
        Invalidate(FALSE);
        // UpdateWindow paints the invalidated area at once instead of waiting for the next
        // WM_PAINT.
        UpdateWindow();
    }
}
