// Geometry of the grid: sizes, the cell under a point, what is visible, scrolling and auto-size.
#include "gridkit/GridCtrl.h"

#include <algorithm>

int CGridCtrl::GetRowHeight(int nRow) const {
    // Out-of-range rows give -1, so callers that add heights must pass valid indexes.
    if (nRow < 0 || nRow >= m_nRows) return -1;
    return static_cast<int>(m_arRowHeights[nRow]);
}

int CGridCtrl::GetColumnWidth(int nCol) const {
    if (nCol < 0 || nCol >= m_nCols) return -1;
    return static_cast<int>(m_arColWidths[nCol]);
}

BOOL CGridCtrl::SetRowHeight(int nRow, int height) {
    // Zero is accepted and hides the row, since OnDraw skips zero-height rows.
    if (nRow < 0 || nRow >= m_nRows || height < 0) return FALSE;
    m_arRowHeights[nRow] = static_cast<UINT>(height);
    // The cached top-left cell depends on row heights, so it is marked stale.
    m_bTopLeftKnown = FALSE;
    return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int nCol, int width) {
    if (nCol < 0 || nCol >= m_nCols || width < 0) return FALSE;
    m_arColWidths[nCol] = static_cast<UINT>(width);
    m_bTopLeftKnown = FALSE;
    return TRUE;
}

int CGridCtrl::GetFixedRowHeight() const {
    int height = 0;
    // Fixed rows are always the first m_nFixedRows rows, so their total height is the height of
    // the frozen band at the top.
    for (int r = 0; r < m_nFixedRows; ++r) height += GetRowHeight(r);
    return height;
}

int CGridCtrl::GetFixedColumnWidth() const {
    int width = 0;
    for (int c = 0; c < m_nFixedCols; ++c) width += GetColumnWidth(c);
    return width;
}

long CGridCtrl::GetVirtualWidth() const {
    long width = 0;
    // Includes the fixed columns; ResetScrollBars subtracts them to get the scrollable width.
    for (int c = 0; c < m_nCols; ++c) width += static_cast<long>(m_arColWidths[c]);
    return width;
}

long CGridCtrl::GetVirtualHeight() const {
    long height = 0;
    for (int r = 0; r < m_nRows; ++r) height += static_cast<long>(m_arRowHeights[r]);
    return height;
}

CRect CGridCtrl::ClientRectOfGrid() const {
    CRect rect;
    // With no window the rectangle stays default-constructed.
    if (m_hWnd) ::GetClientRect(m_hWnd, &rect);
    return rect;
}

int CGridCtrl::GetScrollPos32(int bar) const {
    if (!m_hWnd) return 0;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    // Returns 0 without a window or if the position cannot be read.
    return ::GetScrollInfo(m_hWnd, bar, &info) ? info.nPos : 0;
}

void CGridCtrl::SetScrollPos32(int bar, int pos) {
    if (!m_hWnd) return;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    ::SetScrollInfo(m_hWnd, bar, &info, TRUE);
    // The scroll position decides which cell is top-left, so the cache is cleared.
    m_bTopLeftKnown = FALSE;
}

void CGridCtrl::ResetScrollBars() {
    // The cache is cleared even when the early return below skips the scroll-bar update.
    m_bTopLeftKnown = FALSE;
    if (!m_hWnd || !m_bAllowDraw) return;
    CRect client = ClientRectOfGrid();
    // Only the non-fixed part scrolls, so both data extent and view size leave out the fixed band.
    long dataWidth = GetVirtualWidth() - GetFixedColumnWidth();
    long dataHeight = GetVirtualHeight() - GetFixedRowHeight();
    int viewWidth = std::max(0, client.Width() - GetFixedColumnWidth());
    int viewHeight = std::max(0, client.Height() - GetFixedRowHeight());
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    // When data fits in the view, range and page are both zero; otherwise the range spans every
    // scrollable pixel and the page is the view, e.g. 1000 pixels of data in a 300-pixel view
    // gives range 0 to 999 with page 300.
    info.nMax = dataHeight > viewHeight ? static_cast<int>(dataHeight) - 1 : 0;
    info.nPage = dataHeight > viewHeight ? static_cast<UINT>(viewHeight) : 0;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
    info.nMax = dataWidth > viewWidth ? static_cast<int>(dataWidth) - 1 : 0;
    info.nPage = dataWidth > viewWidth ? static_cast<UINT>(viewWidth) : 0;
    ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
}

// Recomputes only when the cache is stale or a recalculation is forced.
CCellID CGridCtrl::GetTopleftNonFixedCell(BOOL forceRecalculation) {
    if (m_bTopLeftKnown && !forceRecalculation) return m_idTopLeftCell;
    int vertical = GetScrollPos32(SB_VERT);
    int horizontal = GetScrollPos32(SB_HORZ);
    int row = m_nFixedRows;
    // Skips each row whose bottom edge lies at or above the scroll position; with 20-pixel rows
    // and position 45, two rows are skipped and the third, which starts at 40, becomes top-left.
    // It is drawn whole at the fixed edge, so scrolling moves in whole rows. The walk never passes
    // the last row.
    for (int top = 0; row < m_nRows - 1 && top + GetRowHeight(row) <= vertical; ++row) top += GetRowHeight(row);
    int col = m_nFixedCols;
    for (int left = 0; col < m_nCols - 1 && left + GetColumnWidth(col) <= horizontal; ++col)
        left += GetColumnWidth(col);
    m_idTopLeftCell = CCellID(row, col);
    m_bTopLeftKnown = TRUE;
    return m_idTopLeftCell;
}

// The range runs from the top-left cell to the first row and column whose far edge reaches the
// client edge, so the last row and column may be only partly visible.
CCellRange CGridCtrl::GetVisibleNonFixedCellRange(LPRECT rect, BOOL forceRecalculation) {
    CRect client = ClientRectOfGrid();
    CCellID topLeft = GetTopleftNonFixedCell(forceRecalculation);
    int bottom = GetFixedRowHeight();
    int row = topLeft.row;
    for (; row < m_nRows; ++row) {
        bottom += GetRowHeight(row);
        if (bottom >= client.bottom) break;
    }
    // If the loop ran past the last row, the index is clamped back to it.
    int maxRow = std::min(row, m_nRows - 1);
    int right = GetFixedColumnWidth();
    int col = topLeft.col;
    for (; col < m_nCols; ++col) {
        right += GetColumnWidth(col);
        if (right >= client.right) break;
    }
    int maxCol = std::min(col, m_nCols - 1);
    // The optional rectangle covers the client area up to the drawn cells, never past the client
    // edges.
    if (rect) ::SetRect(rect, client.left, client.top, std::min<int>(right, client.right), std::min<int>(bottom, client.bottom));
    return CCellRange(topLeft.row, topLeft.col, maxRow, maxCol);
}

BOOL CGridCtrl::IsCellVisible(int nRow, int nCol) {
    if (!IsValid(nRow, nCol) || !m_hWnd) return FALSE;
    CRect client = ClientRectOfGrid();
    POINT origin;
    if (!GetCellOrigin(nRow, nCol, &origin)) return FALSE;
    // Only the origin is tested: a cell counts as visible when its top-left corner lies before the
    // right and bottom edges; cells scrolled off above or to the left already fail in
    // GetCellOrigin.
    return origin.x < client.right && origin.y < client.bottom;
}

BOOL CGridCtrl::GetCellOrigin(int nRow, int nCol, LPPOINT point) {
    if (!IsValid(nRow, nCol)) return FALSE;
    CCellID topLeft(-1, -1);
    // The top-left cell is looked up only when a scrollable row or column needs it.
    if (nRow >= m_nFixedRows || nCol >= m_nFixedCols) topLeft = GetTopleftNonFixedCell();
    if (nCol < m_nFixedCols) {
        point->x = 0;
        for (int c = 0; c < nCol; ++c) point->x += GetColumnWidth(c);
    } else {
        // Columns scrolled off to the left have no on-screen origin.
        if (nCol < topLeft.col) return FALSE;
        point->x = GetFixedColumnWidth();
        for (int c = topLeft.col; c < nCol; ++c) point->x += GetColumnWidth(c);
    }
    if (nRow < m_nFixedRows) {
        point->y = 0;
        for (int r = 0; r < nRow; ++r) point->y += GetRowHeight(r);
    } else {
        // Rows scrolled off above have no on-screen origin.
        if (nRow < topLeft.row) return FALSE;
        point->y = GetFixedRowHeight();
        for (int r = topLeft.row; r < nRow; ++r) point->y += GetRowHeight(r);
    }
    return TRUE;
}

BOOL CGridCtrl::GetCellRect(int nRow, int nCol, LPRECT rect) {
    POINT origin;
    if (!rect || !GetCellOrigin(nRow, nCol, &origin)) return FALSE;
    rect->left = origin.x;
    rect->top = origin.y;
    // Inclusive right and bottom, matching the rectangles OnDraw passes to cells.
    rect->right = origin.x + GetColumnWidth(nCol) - 1;
    rect->bottom = origin.y + GetRowHeight(nRow) - 1;
    return TRUE;
}

CCellID CGridCtrl::GetCellFromPt(CPoint point, BOOL allowFixedCellCheck) {
    // The cell starts as a default CCellID, which fails IsValid if no column or row below is
    // found.
    CCellID cell;
    CCellID topLeft = GetTopleftNonFixedCell();
    int fixedWidth = GetFixedColumnWidth();
    int fixedHeight = GetFixedRowHeight();
    if (point.x < 0 || point.y < 0) return cell;
    // column
    if (point.x < fixedWidth) {
        int x = 0;
        for (int c = 0; c < m_nFixedCols; ++c) {
            x += GetColumnWidth(c);
            if (x > point.x) { cell.col = c; break; }
        }
    } else {
        int x = fixedWidth;
        for (int c = topLeft.col; c < m_nCols; ++c) {
            x += GetColumnWidth(c);
            if (x > point.x) { cell.col = c; break; }
        }
    }
    // row
    if (point.y < fixedHeight) {
        int y = 0;
        for (int r = 0; r < m_nFixedRows; ++r) {
            y += GetRowHeight(r);
            if (y > point.y) { cell.row = r; break; }
        }
    } else {
        int y = fixedHeight;
        for (int r = topLeft.row; r < m_nRows; ++r) {
            y += GetRowHeight(r);
            if (y > point.y) { cell.row = r; break; }
        }
    }
    // A point past the last column or row leaves a part unset, so no cell is reported.
    if (!cell.IsValid()) return CCellID();
    if (!allowFixedCellCheck && (cell.row < m_nFixedRows || cell.col < m_nFixedCols)) return CCellID();
    return cell;
}

BOOL CGridCtrl::EnsureVisible(int nRow, int nCol) {
    if (!IsValid(nRow, nCol) || !m_hWnd) return FALSE;
    if (nRow >= m_nFixedRows) {
        int pos = 0;
        // pos is the pixel offset of the row's top inside the scrollable area, so scrolling to it
        // brings the row to the top of the view.
        for (int r = m_nFixedRows; r < nRow; ++r) pos += GetRowHeight(r);
        CCellRange visible = GetVisibleNonFixedCellRange();
        // The last visible row may be cut off, so being on it also scrolls.
        if (nRow < visible.GetMinRow() || nRow >= visible.GetMaxRow()) SetScrollPos32(SB_VERT, pos);
    }
    if (nCol >= m_nFixedCols) {
        int pos = 0;
        for (int c = m_nFixedCols; c < nCol; ++c) pos += GetColumnWidth(c);
        // The vertical scroll above cleared the cache, so this range reflects the new position.
        CCellRange visible = GetVisibleNonFixedCellRange();
        if (nCol < visible.GetMinCol() || nCol >= visible.GetMaxCol()) SetScrollPos32(SB_HORZ, pos);
    }
    m_bTopLeftKnown = FALSE;
    if (m_bAllowDraw) Invalidate(FALSE);
    return TRUE;
}

BOOL CGridCtrl::AutoSizeRow(int nRow, BOOL resetScroll) {
    if (nRow < 0 || nRow >= m_nRows) return FALSE;
    // If no DC can be had, a null context is passed to the cells.
    HDC screen = ::GetDC(m_hWnd);
    CDC local;
    if (screen) local.Attach(screen);
    CDC* dc = screen ? &local : nullptr;
    int height = 0;
    for (int c = 0; c < m_nCols; ++c) {
        CGridCellBase* cell = GetCell(nRow, c);
        if (!cell) continue;
        CSize size = cell->GetCellExtent(dc);
        height = std::max(height, static_cast<int>(size.cy));
    }
    if (screen) ::ReleaseDC(m_hWnd, local.Detach());
    // With no cells in the row the height becomes 0, which hides the row; the array is written
    // directly without the checks in SetRowHeight.
    m_arRowHeights[nRow] = static_cast<UINT>(height);
    m_bTopLeftKnown = FALSE;
    if (resetScroll) ResetScrollBars();
    return TRUE;
}

BOOL CGridCtrl::AutoSizeColumn(int nCol, UINT autoSizeStyle, BOOL resetScroll) {
    if (nCol < 0 || nCol >= m_nCols) return FALSE;
    // GVS_DEFAULT falls back first to the grid's own style, then to GVS_BOTH.
    if (autoSizeStyle == GVS_DEFAULT) autoSizeStyle = static_cast<UINT>(m_nAutoSizeColumnStyle);
    if (autoSizeStyle == GVS_DEFAULT) autoSizeStyle = GVS_BOTH;
    // With one fixed row in ten, a header-only style scans row 0, a data-only style rows 1 to 9,
    // and both rows 0 to 9.
    int first = (autoSizeStyle & GVS_HEADER) ? 0 : m_nFixedRows;
    int last = (autoSizeStyle & GVS_DATA) ? m_nRows - 1 : m_nFixedRows - 1;
    HDC screen = ::GetDC(m_hWnd);
    CDC local;
    if (screen) local.Attach(screen);
    CDC* dc = screen ? &local : nullptr;
    int width = 0;
    for (int r = first; r <= last; ++r) {
        CGridCellBase* cell = GetCell(r, nCol);
        if (!cell) continue;
        CSize size = cell->GetCellExtent(dc);
        width = std::max(width, static_cast<int>(size.cx));
    }
    if (screen) ::ReleaseDC(m_hWnd, local.Detach());
    m_arColWidths[nCol] = static_cast<UINT>(width);
    m_bTopLeftKnown = FALSE;
    if (resetScroll) ResetScrollBars();
    return TRUE;
}

void CGridCtrl::AutoSizeColumns(UINT autoSizeStyle) {
    // Scroll bars are reset once at the end instead of once for every column.
    for (int c = 0; c < m_nCols; ++c) AutoSizeColumn(c, autoSizeStyle, FALSE);
    ResetScrollBars();
}

void CGridCtrl::AutoSize(UINT autoSizeStyle) {
    for (int r = 0; r < m_nRows; ++r) AutoSizeRow(r, FALSE);
    AutoSizeColumns(autoSizeStyle);
}

void CGridCtrl::OnSize(UINT type, int width, int height) {
    (void)type;
    (void)width;
    (void)height;
    // Any in-place editor is closed before the scroll ranges are recomputed for the new size.
    EndEditing();
    ResetScrollBars();
}

void CGridCtrl::OnHScroll(UINT code, UINT pos) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(m_hWnd, SB_HORZ, &info);
    int current = info.nPos;
    // One line step is the width of the current top-left column, at least 1 pixel.
    int step = m_nCols > m_nFixedCols ? std::max(1, GetColumnWidth(GetTopleftNonFixedCell().col)) : 1;
    switch (code) {
    case SB_LINERIGHT: current += step; break;
    case SB_LINELEFT: current -= step; break;
    case SB_PAGERIGHT: current += static_cast<int>(info.nPage); break;
    case SB_PAGELEFT: current -= static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK:
    // nTrackPos is used because the position carried by the message is only 16 bits.
    case SB_THUMBPOSITION: current = info.nTrackPos; (void)pos; break;
    case SB_LEFT: current = 0; break;
    case SB_RIGHT: current = info.nMax; break;
    default: return;
    }
    // The position is clamped so that the last page fills the view; with range 0 to 999 and page
    // 300, the largest position is 700.
    current = std::max(0, std::min(current, info.nMax - static_cast<int>(info.nPage) + 1));
    SetScrollPos32(SB_HORZ, current);
    Invalidate(FALSE);
}

void CGridCtrl::OnVScroll(UINT code, UINT pos) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(m_hWnd, SB_VERT, &info);
    int current = info.nPos;
    // One line step is the height of the current top-left row, at least 1 pixel.
    int step = m_nRows > m_nFixedRows ? std::max(1, GetRowHeight(GetTopleftNonFixedCell().row)) : 1;
    switch (code) {
    case SB_LINEDOWN: current += step; break;
    case SB_LINEUP: current -= step; break;
    case SB_PAGEDOWN: current += static_cast<int>(info.nPage); break;
    case SB_PAGEUP: current -= static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: current = info.nTrackPos; (void)pos; break;
    case SB_TOP: current = 0; break;
    case SB_BOTTOM: current = info.nMax; break;
    default: return;
    }
    // Same clamping as the horizontal bar.
    current = std::max(0, std::min(current, info.nMax - static_cast<int>(info.nPage) + 1));
    SetScrollPos32(SB_VERT, current);
    Invalidate(FALSE);
}
