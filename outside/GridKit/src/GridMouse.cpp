// Mouse, keyboard, selection, focus and in-place editing.
#include "gridkit/GridCtrl.h"

#include "InPlaceEdit.h"

#include <algorithm>

namespace {
const int kDividerSlack = 3;   // pixels either side of a divider that grab it
// Control id handed to each in-place editor a cell creates.
const UINT kEditorId = 0x3E8;
}  // namespace

// These messages are handled here before the base window procedure sees them.
LRESULT CGridCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_HSCROLL: OnHScroll(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_VSCROLL: OnVScroll(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;
    // Asking for arrow keys and characters keeps a parent dialog from using them for its own
    // navigation.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETCURSOR:
        // Only when the cursor is over the grid itself, not over a child such as an editor; if no
        // cursor is set, default handling goes on.
        if (reinterpret_cast<HWND>(wParam) == m_hWnd && OnSetCursor(LOWORD(lParam))) return TRUE;
        break;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining capture, so sizing is cancelled only when another window
        // takes the mouse.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd) OnCaptureChanged();
        return 0;
    case WM_MOUSEWHEEL:
        // Each wheel event scrolls one line, upward for a positive delta.
        OnVScroll(static_cast<short>(HIWORD(wParam)) > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- selection and focus

void CGridCtrl::SelectCell(int nRow, int nCol, BOOL select) {
    // In virtual mode there are no cell objects to flag, so the selection lives only in the map.
    CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(nRow, nCol);
    DWORD key = CellKey(nRow, nCol);
    if (select) {
        // A cell selected twice keeps one entry, since the map is keyed by CellKey.
        m_SelectedCellMap[key] = CCellID(nRow, nCol);
        if (cell) cell->SetState(cell->GetState() | GVIS_SELECTED);
    } else {
        m_SelectedCellMap.erase(key);
        if (cell) cell->SetState(cell->GetState() & ~GVIS_SELECTED);
    }
}

void CGridCtrl::ResetSelectedRange() {
    // The saved Ctrl selection is dropped as well, so a later SetSelectedRange does not bring it
    // back.
    m_PrevSelectedCellMap.clear();
    std::map<DWORD, CCellID> selected;
    // Swapping empties the map in one step; each formerly selected cell is then unflagged and
    // repainted.
    selected.swap(m_SelectedCellMap);
    for (const auto& entry : selected) {
        CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(entry.second.row, entry.second.col);
        if (cell) cell->SetState(cell->GetState() & ~GVIS_SELECTED);
        if (m_hWnd && m_bAllowDraw) RedrawCell(entry.second.row, entry.second.col);
    }
}

void CGridCtrl::SetSelectedRange(const CCellRange& range, BOOL forceRepaint, BOOL selectCells) {
    SetSelectedRange(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol(), forceRepaint,
                     selectCells);
}

void CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL forceRepaint,
                                 BOOL selectCells) {
    // With selection disabled, nothing changes, including the saved Ctrl selection.
    if (!m_bEnableSelection) return;
    std::map<DWORD, CCellID> previous;
    previous.swap(m_SelectedCellMap);
    for (const auto& entry : previous) {
        CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(entry.second.row, entry.second.col);
        if (cell) cell->SetState(cell->GetState() & ~GVIS_SELECTED);
    }
    // With a modifier held the earlier selection stays.
    for (const auto& entry : m_PrevSelectedCellMap) SelectCell(entry.second.row, entry.second.col, TRUE);
    // A negative minimum keeps only the Ctrl-held cells; the range is clipped to the grid's size.
    if (selectCells && minRow >= 0 && minCol >= 0)
        for (int r = minRow; r <= maxRow && r < m_nRows; ++r)
            for (int c = minCol; c <= maxCol && c < m_nCols; ++c) SelectCell(r, c, TRUE);
    if (!m_hWnd || !m_bAllowDraw) return;
    if (forceRepaint) {
        Invalidate(FALSE);
        return;
    }
    // Without a forced repaint, only cells whose selection changed are redrawn: first those that
    // left the selection, then those that joined it.
    for (const auto& entry : previous)
        if (!m_SelectedCellMap.count(entry.first)) RedrawCell(entry.second.row, entry.second.col);
    for (const auto& entry : m_SelectedCellMap)
        if (!previous.count(entry.first)) RedrawCell(entry.second.row, entry.second.col);
}

CCellRange CGridCtrl::GetSelectedCellRange() const {
    if (m_SelectedCellMap.empty()) return CCellRange();
    // The result is the bounding box of all selected cells, which may include unselected ones;
    // Ctrl-selecting (1,1) and (3,4) gives 1,1 to 3,4.
    CCellRange range(m_nRows, m_nCols, -1, -1);
    int minRow = m_nRows, minCol = m_nCols, maxRow = -1, maxCol = -1;
    for (const auto& entry : m_SelectedCellMap) {
        minRow = std::min(minRow, entry.second.row);
        minCol = std::min(minCol, entry.second.col);
        maxRow = std::max(maxRow, entry.second.row);
        maxCol = std::max(maxCol, entry.second.col);
    }
    range.Set(minRow, minCol, maxRow, maxCol);
    return range;
}

BOOL CGridCtrl::IsCellSelected(int nRow, int nCol) const { return m_SelectedCellMap.count(CellKey(nRow, nCol)) != 0; }

CCellID CGridCtrl::SetFocusCell(int nRow, int nCol) { return SetFocusCell(CCellID(nRow, nCol)); }

CCellID CGridCtrl::SetFocusCell(CCellID cell) {
    // Re-focusing the current cell returns at once, with no redraw.
    if (cell == m_idCurrentCell) return m_idCurrentCell;
    CCellID previous = m_idCurrentCell;
    if (IsValid(previous)) {
        if (CGridCellBase* old = m_bVirtualMode ? nullptr : GetCell(previous.row, previous.col))
            old->SetState(old->GetState() & ~GVIS_FOCUSED);
        RedrawCell(previous);
    }
    // An invalid target clears the focus; the old cell has already been unflagged and redrawn.
    m_idCurrentCell = IsValid(cell) ? cell : CCellID();
    if (IsValid(m_idCurrentCell)) {
        if (CGridCellBase* now = m_bVirtualMode ? nullptr : GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
            now->SetState(now->GetState() | GVIS_FOCUSED);
        RedrawCell(m_idCurrentCell);
    }
    return previous;
}

void CGridCtrl::OnSelecting(const CCellID& currentCell) {
    if (!m_bEnableSelection || !IsValid(currentCell)) return;
    // The anchor is the cell where the drag or Shift extension began; without one, the current
    // cell is its own anchor.
    CCellID start = IsValid(m_SelectionStartCell) ? m_SelectionStartCell : currentCell;
    switch (m_MouseMode) {
    case MOUSE_SELECT_ALL: SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1); break;
    case MOUSE_SELECT_COL: {
        int first = m_bSingleColSelection ? currentCell.col : std::min(start.col, currentCell.col);
        int last = m_bSingleColSelection ? currentCell.col : std::max(start.col, currentCell.col);
        // Column mode selects whole data columns between anchor and current cell, e.g. anchor
        // column 2 and current column 5 select columns 2 to 5 in every non-fixed row; fixed
        // columns are never included.
        SetSelectedRange(m_nFixedRows, std::max(first, m_nFixedCols), m_nRows - 1, last);
        break;
    }
    case MOUSE_SELECT_ROW: {
        int first = m_bSingleRowSelection ? currentCell.row : std::min(start.row, currentCell.row);
        int last = m_bSingleRowSelection ? currentCell.row : std::max(start.row, currentCell.row);
        SetSelectedRange(std::max(first, m_nFixedRows), m_nFixedCols, last, m_nCols - 1);
        break;
    }
    case MOUSE_SELECT_CELLS:
        // Dragging into the fixed band clamps the rectangle's near corner to the first data row
        // and column.
        SetSelectedRange(std::max(std::min(start.row, currentCell.row), m_nFixedRows),
                         std::max(std::min(start.col, currentCell.col), m_nFixedCols),
                         std::max(start.row, currentCell.row), std::max(start.col, currentCell.col));
        break;
    }
}

// ---------------------------------------------------------------- mouse

int CGridCtrl::MouseOverDivider(CPoint point, int* index) {
    // Dividers are only found inside fixed cells: column dividers in the fixed rows, row dividers
    // in the fixed columns.
    CCellID cell = GetCellFromPt(point);
    if (!IsValid(cell)) return MOUSE_NOTHING;
    CRect rect;
    if (!GetCellRect(cell, rect)) return MOUSE_NOTHING;
    if (cell.row < m_nFixedRows) {
        // Within kDividerSlack of the inclusive right edge grabs this column; with right = 99, x =
        // 96 to 99 qualifies. Near the left edge the previous column is grabbed, except at column
        // 0. index is written only when a divider is found.
        if (point.x >= rect.right - kDividerSlack) { *index = cell.col; return MOUSE_OVER_COL_DIVIDE; }
        if (point.x <= rect.left + kDividerSlack && cell.col > 0) { *index = cell.col - 1; return MOUSE_OVER_COL_DIVIDE; }
    }
    if (cell.col < m_nFixedCols) {
        if (point.y >= rect.bottom - kDividerSlack) { *index = cell.row; return MOUSE_OVER_ROW_DIVIDE; }
        if (point.y <= rect.top + kDividerSlack && cell.row > 0) { *index = cell.row - 1; return MOUSE_OVER_ROW_DIVIDE; }
    }
    return MOUSE_NOTHING;
}

void CGridCtrl::OnLButtonDown(UINT flags, CPoint point) {
    SetFocus();
    // The button flag is set even when the press misses every cell; OnLButtonUp then returns
    // without acting.
    m_bLMouseButtonDown = TRUE;
    m_LeftClickDownPoint = point;
    m_LeftClickDownCell = GetCellFromPt(point);
    if (!IsValid(m_LeftClickDownCell)) return;
    m_nCurrentRow = m_LeftClickDownCell.row;
    m_nCurrentColumn = m_LeftClickDownCell.col;
    ::SetCapture(m_hWnd);

    // The hover mode left by OnMouseMove is checked again at the press point before sizing starts.
    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE || m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
        int index = -1;
        int mode = MouseOverDivider(point, &index);
        if (mode != MOUSE_NOTHING) {
            m_nResizeIndex = index;
            m_MouseMode = mode == MOUSE_OVER_COL_DIVIDE ? MOUSE_SIZING_COL : MOUSE_SIZING_ROW;
            return;
        }
    }
    // Net effect: with Ctrl held, the current selection is copied so SetSelectedRange keeps it;
    // otherwise the copy is emptied and the new selection replaces the old.
    if (!(flags & MK_CONTROL) || !m_bListMode) m_PrevSelectedCellMap.clear();
    if (flags & MK_CONTROL) m_PrevSelectedCellMap = m_SelectedCellMap;

    CCellID cell = m_LeftClickDownCell;
    if (cell.row < m_nFixedRows && cell.col < m_nFixedCols) {
        m_MouseMode = MOUSE_SELECT_ALL;
    } else if (cell.row < m_nFixedRows) {
        m_MouseMode = MOUSE_SELECT_COL;   // sorting or selecting is decided on the release
    } else if (cell.col < m_nFixedCols) {
        m_MouseMode = MOUSE_SELECT_ROW;
        // Shift extends the row selection from the focused cell instead of starting at the clicked
        // row.
        m_SelectionStartCell = (flags & MK_SHIFT) ? m_idCurrentCell : cell;
        OnSelecting(cell);
    } else {
        CGridCellBase* pressed = GetCell(cell.row, cell.col);
        // Pressing the focused, editable, writable cell with no modifier only arms editing; the
        // editor opens on release over the same cell.
        if (m_idCurrentCell == cell && m_bEditable && pressed && !pressed->IsReadOnly() && !(flags & (MK_SHIFT | MK_CONTROL))) {
            m_MouseMode = MOUSE_PREPARE_EDIT;
        } else {
            m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
            m_SelectionStartCell = (flags & MK_SHIFT) && IsValid(m_idCurrentCell) ? m_idCurrentCell : cell;
            SetFocusCell(cell);
            OnSelecting(cell);
        }
        if (pressed) {
            CRect rect;
            GetCellRect(cell, rect);
            // Cells get coordinates relative to their own corner; a press at (130,52) on a cell at
            // (100,40) passes (30,12).
            pressed->OnClickDown(CPoint(point.x - rect.left, point.y - rect.top));
        }
    }
    m_LastMousePoint = point;
}

void CGridCtrl::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bLMouseButtonDown) {
        int index = -1;
        int mode = MouseOverDivider(point, &index);
        // While hovering, the mode records which divider is under the cursor, for OnSetCursor and
        // the next button press.
        m_MouseMode = mode;
        m_LastMousePoint = point;
        return;
    }
    // If the button was released outside the window, this movement is not treated as a drag.
    if (!(flags & MK_LBUTTON)) {
        m_LastMousePoint = point;
        return;
    }
    CCellID cell = GetCellFromPt(point);
    switch (m_MouseMode) {
    case MOUSE_SELECT_ALL:
    case MOUSE_SELECT_COL:
    case MOUSE_SELECT_ROW:
    case MOUSE_SELECT_CELLS:
        // Column mode does not follow the drag, because sorting or selecting is decided on
        // release; the other modes move the focus, clamped into the data area, and extend the
        // selection.
        if (IsValid(cell) && m_MouseMode != MOUSE_SELECT_COL) {
            SetFocusCell(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols));
            OnSelecting(cell);
        }
        break;
    case MOUSE_SIZING_COL: {
        POINT origin;
        // Row 0 is tried first; if it is scrollable and off screen, the first non-fixed row gives
        // the column's origin.
        if (GetCellOrigin(0, m_nResizeIndex, &origin) || GetCellOrigin(m_nFixedRows, m_nResizeIndex, &origin)) {
            // The +1 puts the new inclusive right edge under the cursor: origin 40 and cursor 99
            // give a width of 60.
            SetColumnWidth(m_nResizeIndex, std::max(0, static_cast<int>(point.x - origin.x) + 1));
            ResetScrollBars();
            Invalidate(FALSE);
        }
        break;
    }
    case MOUSE_SIZING_ROW: {
        POINT origin;
        // Same origin lookup for the row being sized, trying column 0 and then the first non-fixed
        // column.
        if (GetCellOrigin(m_nResizeIndex, 0, &origin) || GetCellOrigin(m_nResizeIndex, m_nFixedCols, &origin)) {
            SetRowHeight(m_nResizeIndex, std::max(0, static_cast<int>(point.y - origin.y) + 1));
            ResetScrollBars();
            Invalidate(FALSE);
        }
        break;
    }
    }
    m_LastMousePoint = point;
}

void CGridCtrl::OnLButtonUp(UINT flags, CPoint point) {
    (void)flags;
    // Capture is released before any other check, so it is never left held.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (!m_bLMouseButtonDown) return;
    m_bLMouseButtonDown = FALSE;
    CCellID cell = GetCellFromPt(point);
    int mode = m_MouseMode;
    // The mode is cleared before dispatch, so the handlers below see MOUSE_NOTHING.
    m_MouseMode = MOUSE_NOTHING;
    if (!IsValid(m_LeftClickDownCell)) return;

    // Each action needs press and release over the same cell: a header cell sorts, a fixed-column
    // cell moves the focus, and an armed cell starts editing.
    if (mode == MOUSE_SELECT_COL && cell == m_LeftClickDownCell) {
        OnFixedRowClick(cell);
    } else if (mode == MOUSE_SELECT_ROW && cell == m_LeftClickDownCell && cell.col < m_nFixedCols) {
        OnFixedColumnClick(cell);
    } else if (mode == MOUSE_PREPARE_EDIT && cell == m_LeftClickDownCell) {
        OnEditCell(cell.row, cell.col, point, VK_LBUTTON);
    }
    if (cell == m_LeftClickDownCell && cell.row >= m_nFixedRows && cell.col >= m_nFixedCols) {
        if (CGridCellBase* clicked = GetCell(cell.row, cell.col)) {
            CRect rect;
            GetCellRect(cell, rect);
            clicked->OnClick(CPoint(point.x - rect.left, point.y - rect.top));
        }
    }
}

void CGridCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
    CCellID cell = GetCellFromPt(point);
    // A double-click on a data cell notifies the cell and opens its editor; anywhere else it acts
    // as another press.
    if (IsValid(cell) && cell.row >= m_nFixedRows && cell.col >= m_nFixedCols) {
        if (CGridCellBase* clicked = GetCell(cell.row, cell.col)) {
            CRect rect;
            GetCellRect(cell, rect);
            clicked->OnDblClick(CPoint(point.x - rect.left, point.y - rect.top));
        }
        OnEditCell(cell.row, cell.col, point, VK_LBUTTON);
        return;
    }
    OnLButtonDown(flags, point);
}

void CGridCtrl::OnRButtonDown(UINT flags, CPoint point) {
    (void)flags;
    m_bRMouseButtonDown = TRUE;
    m_LastMousePoint = point;
}

void CGridCtrl::OnRButtonUp(UINT flags, CPoint point) {
    (void)flags;
    m_bRMouseButtonDown = FALSE;
    CCellID cell = GetCellFromPt(point);
    if (IsValid(cell)) {
        if (CGridCellBase* clicked = GetCell(cell.row, cell.col)) {
            CRect rect;
            GetCellRect(cell, rect);
            clicked->OnRClick(CPoint(point.x - rect.left, point.y - rect.top));
        }
    }
    // The parent is notified even when the release hit no cell, with the row and column of an
    // invalid CCellID.
    SendNotify(NM_RCLICK, cell.row, cell.col);
}

void CGridCtrl::OnCaptureChanged() {
    // Losing capture while sizing cancels the resize; other modes are left as they are.
    if (m_MouseMode == MOUSE_SIZING_COL || m_MouseMode == MOUSE_SIZING_ROW) m_MouseMode = MOUSE_NOTHING;
}

BOOL CGridCtrl::OnSetCursor(UINT hitTest) {
    // Only the client area is handled; returning FALSE lets default cursor handling run.
    if (hitTest != HTCLIENT) return FALSE;
    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE || m_MouseMode == MOUSE_SIZING_COL) {
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        return TRUE;
    }
    if (m_MouseMode == MOUSE_OVER_ROW_DIVIDE || m_MouseMode == MOUSE_SIZING_ROW) {
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
        return TRUE;
    }
    POINT point;
    ::GetCursorPos(&point);
    ::ScreenToClient(m_hWnd, &point);
    // The cursor position is converted to client coordinates so it can be matched to a cell.
    CCellID cell = GetCellFromPt(point);
    if (CGridCellBase* over = GetCell(cell.row, cell.col)) return over->OnSetCursor();
    return FALSE;
}

void CGridCtrl::OnFixedRowClick(CCellID& cell) {
    if (!IsValid(cell) || !m_bSortOnClick || cell.col < m_nFixedCols) return;
    // Clicking the column already sorted flips the order; a new column sorts ascending first.
    BOOL ascending = cell.col == m_nSortColumn ? !m_bAscending : TRUE;
    SortItems(cell.col, ascending);
    Invalidate(FALSE);
}

void CGridCtrl::OnFixedColumnClick(CCellID& cell) {
    if (!IsValid(cell)) return;
    // Focus moves to the row's first data column, e.g. column 2 with two fixed columns, unless the
    // grid has no data columns.
    SetFocusCell(cell.row, std::max(cell.col, m_nFixedCols) < m_nCols ? std::max(cell.col, m_nFixedCols) : cell.col);
}

// ---------------------------------------------------------------- keyboard

void CGridCtrl::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    (void)repeat;
    (void)flags;
    CCellID next = m_idCurrentCell;
    // Without a focused cell, navigation starts from the first data cell.
    if (!IsValid(next)) next = CCellID(m_nFixedRows, m_nFixedCols);
    switch (ch) {
    // Arrow moves stay inside the data area and stop at the grid's edges.
    case VK_DOWN: next.row = std::min(next.row + 1, m_nRows - 1); break;
    case VK_UP: next.row = std::max(next.row - 1, m_nFixedRows); break;
    case VK_RIGHT: next.col = std::min(next.col + 1, m_nCols - 1); break;
    case VK_LEFT: next.col = std::max(next.col - 1, m_nFixedCols); break;
    case VK_RETURN:
    case VK_F2:
        // A point of (-1,-1) passes no mouse position to the editor, which gets the key that
        // opened it.
        if (IsValid(m_idCurrentCell)) OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), ch);
        return;
    default: return;
    }
    if (!IsValid(next)) return;
    SetFocusCell(next);
    // Arrow moves reset the anchor, so the keyboard selects a single cell, or a single row in list
    // mode.
    m_SelectionStartCell = next;
    // The mode is set only so that OnSelecting picks the selection's shape, and it is cleared
    // right after.
    m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
    OnSelecting(next);
    m_MouseMode = MOUSE_NOTHING;
    EnsureVisible(next.row, next.col);
}

// ---------------------------------------------------------------- notifications and editing

void CGridCtrl::SendNotify(UINT code, int nRow, int nCol) {
    HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (!parent) return;
    NM_GRIDVIEW info = {};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = code;
    info.iRow = nRow;
    info.iColumn = nCol;
    ::SendMessageA(parent, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

void CGridCtrl::OnEditCell(int nRow, int nCol, CPoint point, UINT ch) {
    // Only data cells of an editable grid can be edited.
    if (!m_bEditable || !IsValid(nRow, nCol) || nRow < m_nFixedRows || nCol < m_nFixedCols) return;
    CGridCellBase* cell = GetCell(nRow, nCol);
    if (!cell || cell->IsReadOnly() || m_bVirtualMode) return;
    // The cell is scrolled into view first, so the rectangle given to the editor lies on screen.
    EnsureVisible(nRow, nCol);
    CRect rect;
    if (!GetCellRect(nRow, nCol, rect)) return;
    SendNotify(GVN_BEGINLABELEDIT, nRow, nCol);
    // The edit cell is recorded so that EndEditing and the editor's end notification can find it.
    m_idEditCell = CCellID(nRow, nCol);
    cell->Edit(nRow, nCol, rect, point, kEditorId, ch);
}

void CGridCtrl::EndEditing() {
    if (!IsValid(m_idEditCell)) return;
    CGridCellBase* cell = GetCell(m_idEditCell.row, m_idEditCell.col);
    if (cell && cell->IsEditing()) cell->EndEdit();
    // The edit cell is cleared even if the cell no longer exists or is no longer editing.
    m_idEditCell = CCellID();
}

BOOL CGridCtrl::ValidateEdit(int nRow, int nCol, const char* text) {
    CGridCellBase* cell = GetCell(nRow, nCol);
    // Without a cell object, the edit is rejected.
    return cell ? cell->ValidateEdit(text) : FALSE;
}

void CGridCtrl::OnEndEditCell(int nRow, int nCol, CString text) {
    CGridCellBase* cell = GetCell(nRow, nCol);
    if (!cell) return;
    // Text is stored and the parent notified only when the cell accepts the text and it differs
    // from the current text.
    if (ValidateEdit(nRow, nCol, text) && text != cell->GetText()) {
        SetItemText(nRow, nCol, text);
        SendNotify(GVN_ENDLABELEDIT, nRow, nCol);
    }
    // The cell's edit state always ends, accepted or not, and the cell is repainted.
    cell->OnEndEdit();
    m_idEditCell = CCellID();
    RedrawCell(nRow, nCol);
}

BOOL CGridCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    // Only end-of-edit notices from a child window of the grid, such as the in-place editor, are
    // handled here; everything else goes to the base class.
    if (header && header->code == GVN_ENDLABELEDIT && header->hwndFrom != m_hWnd && ::GetParent(header->hwndFrom) == m_hWnd) {
        const GV_ENDEDIT* info = reinterpret_cast<const GV_ENDEDIT*>(lParam);
        if (info->lastKey != VK_ESCAPE) {
            OnEndEditCell(info->row, info->col, CString(info->text));
        } else if (CGridCellBase* cell = GetCell(info->row, info->col)) {
            cell->OnEndEdit();   // Escape keeps the text
            m_idEditCell = CCellID();
            RedrawCell(info->row, info->col);
        }
        *result = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, result);
}
