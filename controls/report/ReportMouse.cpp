// The report's mouse: header borders and captions, selection by clicks in the view with its
// notifications, the copy menu and the clipboard, and sorting.
#include "wexgrid/ZebraReport.h"

#include "ReportView.h"
#include "TextMeasure.h"

#include <algorithm>
#include <cstring>

// ---------------------------------------------------------------- header band

void CZebraReport::OnMouseMove(UINT flags, CPoint point) {
    (void)flags;
    // WM_MOUSELEAVE arrives only when asked for, so tracking is requested once per entry.
    // OnMouseLeave clears the flag so the next move asks again.
    if (!m_bTrackingLeave) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&track);
        m_bTrackingLeave = TRUE;
    }
    if (m_bDragging) {
        if (m_nResizeColumn >= 0 && m_nResizeColumn < GetColumnCount()) {
            // The dragged column's left edge is minus the scroll position plus the widths before
            // it. Scroll 20, widths 100 and 80, and the cursor at 300 give left 160 and width 140;
            // the width never goes below nMinWidth.
            int left = -m_nHScrollPos;
            for (int i = 0; i < m_nResizeColumn; ++i) left += m_vecColumns[static_cast<size_t>(i)].nWidth;
            GRID_COLUMN& column = m_vecColumns[static_cast<size_t>(m_nResizeColumn)];
            int width = std::max(static_cast<int>(point.x) - left, column.nMinWidth);
            bool changed = width != column.nWidth;
            column.nWidth = width;
            m_pView->ShowDragLine(left + width);
            if (changed) {
                // A column of layout type 1 becomes type 0 once its width is set by hand.
                if (column.nLayoutType == 1) column.nLayoutType = 0;
                RECT header = {0, 0, m_nViewWidth, m_nHeaderHeight};
                InvalidateRect(&header, TRUE);
            }
        }
        return;
    }
    m_nResizeColumn = m_nSortHoverColumn = -1;
    if (point.y < 0 || point.y >= m_nHeaderHeight || point.x < 0 || point.x >= m_nViewWidth) return;
    if (m_GlobalInfo.bEnableDragColumnWidth) {
        int edge = -m_nHScrollPos;
        for (int i = 0; i < GetColumnCount(); ++i) {
            edge += m_vecColumns[static_cast<size_t>(i)].nWidth;
            // Each border catches a 5-pixel band, e.g. x 98 to 102 for an edge at 100. Borders are
            // tested before captions, so a point there resizes rather than sorts.
            if (edge - 2 <= point.x && point.x <= edge + 2) {
                m_nResizeColumn = i;
                return;
            }
        }
    }
    if (m_GlobalInfo.bEnableSort) {
        int left = -m_nHScrollPos;
        for (int i = 0; i < GetColumnCount(); ++i) {
            int width = m_vecColumns[static_cast<size_t>(i)].nWidth;
            if (left <= point.x && point.x < left + width) {
                m_nSortHoverColumn = i;
                return;
            }
            left += width;
        }
    }
}

BOOL CZebraReport::OnSetCursor() {
    const char* cursor = IDC_ARROW;
    // Shows the size cursor during a drag or over a border, a hand over a sortable caption, and an
    // arrow elsewhere. Returning TRUE stops default handling from setting its own cursor.
    if (m_bDragging || m_nResizeColumn >= 0)
        cursor = IDC_SIZEWE;
    else if (m_nSortHoverColumn >= 0)
        cursor = IDC_HAND;
    ::SetCursor(::LoadCursor(nullptr, cursor));
    return TRUE;
}

void CZebraReport::OnLButtonDown(UINT flags, CPoint point) {
    (void)flags;
    (void)point;
    if (m_pView->m_hWnd) m_pView->SetFocus();
    if (!m_bDragging && m_nResizeColumn >= 0 && m_nResizeColumn < GetColumnCount() &&
        m_GlobalInfo.bEnableDragColumnWidth) {
        // The start width lets button-up tell whether anything changed. Capture keeps mouse moves
        // outside the window coming during the drag.
        m_nDragStartWidth = m_vecColumns[static_cast<size_t>(m_nResizeColumn)].nWidth;
        m_bDragging = TRUE;
        ::SetCapture(m_hWnd);
        int right = -m_nHScrollPos;
        for (int i = 0; i <= m_nResizeColumn; ++i) right += m_vecColumns[static_cast<size_t>(i)].nWidth;
        m_pView->ShowDragLine(right);
    } else if (m_nSortHoverColumn >= 0 && m_nSortHoverColumn < GetColumnCount() && m_GlobalInfo.bEnableSort) {
        // Descending becomes ascending and anything else becomes descending, so a first click
        // sorts descending and later clicks alternate.
        int state = m_vecColumns[static_cast<size_t>(m_nSortHoverColumn)].nSortState == SORT_DESCENDING ? SORT_ASCENDING
                                                                                                        : SORT_DESCENDING;
        Sort(m_nSortHoverColumn, static_cast<eSortState>(state));
    }
}

// A double click counts as another press, so a quick second click on a caption sorts the other way
// again.
void CZebraReport::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void CZebraReport::OnLButtonUp(UINT flags, CPoint point) {
    (void)flags;
    (void)point;
    if (!m_bDragging || m_nResizeColumn < 0 || m_nResizeColumn >= GetColumnCount()) return;
    m_bDragging = FALSE;
    // Only a real width change resets the text measurements and marks every grid for
    // recalculation, so the grids are laid out again at the new widths.
    if (m_vecColumns[static_cast<size_t>(m_nResizeColumn)].nWidth != m_nDragStartWidth) {
        m_pTextCalcer->Reset();
        SetRecalcForEveryGrid();
        ReLayoutGrid();
    }
    m_pView->HideDragLine();
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CZebraReport::OnMouseLeave() {
    // Leaving the window always ends a drag and clears the hover state. A changed width is laid
    // out again first.
    if (m_bDragging && m_nResizeColumn >= 0 && m_nResizeColumn < GetColumnCount()) {
        if (m_vecColumns[static_cast<size_t>(m_nResizeColumn)].nWidth != m_nDragStartWidth) {
            m_bDragging = FALSE;
            ReLayoutGrid();
        }
        m_pView->HideDragLine();
    }
    m_bTrackingLeave = FALSE;
    m_bDragging = FALSE;
    m_nResizeColumn = m_nSortHoverColumn = -1;
}

// ---------------------------------------------------------------- the view

CSubForm* CZebraReport::GetPointSubForm(POINT pt, int& index) {
    // The main grid is hit by its full rectangle, sub-forms by their vertical span alone. The
    // index is -1 for the main grid, the sub-form's position for a sub-form, or -2 for nothing.
    const RECT& main = m_MainGrid.m_rcForm;
    if (pt.x >= main.left && pt.x < main.right && pt.y >= main.top && pt.y < main.bottom) {
        index = -1;
        return &m_MainGrid;
    }
    for (size_t i = 0; i < m_vecSubForms.size(); ++i) {
        const RECT& r = m_vecSubForms[i]->m_rcForm;
        if (r.top <= pt.y && pt.y < r.bottom) {
            index = static_cast<int>(i);
            return m_vecSubForms[i];
        }
    }
    index = -2;
    return nullptr;
}

void CZebraReport::SendToParent(UINT message, const SELECTED_INFO* info) {
    HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    // The message is sent, not posted: wParam carries the control ID and lParam the info, which
    // callers keep on their stack, so the pointer is valid only during the call. A null pointer
    // means the selection was cleared.
    if (!parent) return;
    ::SendMessageA(parent, message, m_nCtrlID, reinterpret_cast<LPARAM>(info));
}

void CZebraReport::OnLButtonDownView(int x, int y) {
    if (!m_GlobalInfo.bEnableSelectRow) return;
    // View coordinates become content coordinates by adding each scroll position, but only for a
    // visible bar.
    POINT pt = {x + (m_bHScrollVisible ? m_nHScrollPos : 0), y + (m_bVScrollVisible ? m_nVScrollPos : 0)};
    int index = -2;
    CSubForm* form = GetPointSubForm(pt, index);
    int row = -1, cell = -1;
    // Only a data grid fills in row and cell; a chart or empty space leaves row at -1.
    if (form && form->GetSubType() == SUBFORM_DATAGRID) static_cast<CDataGrid*>(form)->CheckSelect(pt, row, cell);
    if (row < 0) {
        // A click on no row matters only if a row was selected. The selection is cleared when
        // auto-clear is on, and the parent is told with a null info either way.
        if (m_nSelRow >= 0) {
            if (m_GlobalInfo.bAutoClearSelected) ClearSelected();
            SendToParent(WM_ZEBRAREPORT_SELCHANGE, nullptr);
        }
        return;
    }
    // A click on the same row counts only if it hits a new cell. The row is relaid to move the
    // cell highlight, and the parent is not told.
    if (index == m_nSelSubForm && row == m_nSelRow) {
        if (cell == m_nSelCell) return;
        SetRowRecalc(index, row);
        m_nSelCell = cell;
        ReLayoutGrid();
        return;
    }
    SelectRow(row, index);
    m_nSelCell = cell;
    m_bScrollToSelection = TRUE;
    // A main-grid selection is reported with a null grid pointer.
    SELECTED_INFO info = {m_nSelSubForm, m_nSelRow, m_nSelSubForm < 0 ? nullptr : GetSubGridByIndex(m_nSelSubForm),
                          GetRow(m_nSelRow, m_nSelSubForm)};
    SendToParent(WM_ZEBRAREPORT_SELCHANGE, &info);
}

void CZebraReport::OnRButtonDownView(int x, int y) {
    OnLButtonDownView(x, y);
    if (!m_GlobalInfo.bEnableCopy) return;
    // The copy target is fixed at the right click, so the copy commands act on what was clicked
    // even if the selection changes afterwards.
    m_nCopySubForm = m_nSelSubForm;
    m_nCopyRow = m_nSelRow;
    m_nCopyCell = m_nSelCell;
    if (m_nCopyRow < 0 || !m_menuCopy.m_hMenu) return;
    // The view lies below the header band, so the point is shifted by the header's height before
    // converting from the report's client area.
    POINT screen = {x, y + m_nHeaderHeight};
    ::ClientToScreen(m_hWnd, &screen);
    ::EnableMenuItem(m_menuCopy.m_hMenu, 2, MF_BYCOMMAND | (m_nCopyCell < 0 ? MF_DISABLED : MF_ENABLED));
    m_menuCopy.TrackPopupMenu(0, screen.x, screen.y, this);
}

void CZebraReport::OnLButtonDbClkView(int x, int y) {
    (void)x;
    (void)y;
    SELECTED_INFO info = GetSelectedInfo();
    if (info.pRow) SendToParent(WM_ZEBRAREPORT_DBLCLK, &info);
}

// ---------------------------------------------------------------- copying

BOOL CZebraReport::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Menu commands carry no control handle and notification code 0; IDs 1 and 2 are the copy
    // menu's row and cell items.
    if (lParam == 0 && HIWORD(wParam) == 0) {
        if (LOWORD(wParam) == 1) {
            OnCopyRow();
            return TRUE;
        }
        if (LOWORD(wParam) == 2) {
            OnCopyCell();
            return TRUE;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

CDataGridRow* CZebraReport::GetCopyRow() {
    // Returns null when the remembered sub-form no longer exists or its grid has no such row.
    if (m_nCopySubForm >= GetSubFormCount()) return nullptr;
    CDataGrid* grid = GetSubGridByIndex(m_nCopySubForm);
    return grid ? grid->GetRow(m_nCopyRow) : nullptr;
}

void CZebraReport::OnCopyRow() {
    CString text;
    if (CDataGridRow* row = GetCopyRow()) {
        for (int i = 0; i < GetColumnCount(); ++i) {
            if (CDataGridCell* cell = row->GetCell(i)) text += cell->m_strText;
            // Cells are joined in column order with " | ", with a separator even for a missing
            // cell: three columns without cell 1 give "a |  | c". With no row, the clipboard still
            // receives an empty string.
            if (i + 1 < GetColumnCount()) text += " | ";
        }
    }
    ClipString(text);
}

void CZebraReport::OnCopyCell() {
    CString text;
    if (CDataGridRow* row = GetCopyRow())
        if (CDataGridCell* cell = row->GetCell(m_nCopyCell)) text = cell->m_strText;
    ClipString(text);
}

void CZebraReport::ClipString(const CString& text) {
    if (!::OpenClipboard(m_hWnd)) return;
    ::EmptyClipboard();
    // One byte more than the length, so CF_TEXT gets its terminating null.
    size_t size = static_cast<size_t>(text.GetLength()) + 1;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    void* memory = block ? ::GlobalLock(block) : nullptr;
    if (memory) {
        std::memcpy(memory, text.GetString(), size);
        ::GlobalUnlock(block);
        // The clipboard owns the block once it took it; otherwise it is ours to free.
        if (!::SetClipboardData(CF_TEXT, block)) ::GlobalFree(block);
    } else if (block) {
        ::GlobalFree(block);
    }
    ::CloseClipboard();
}

// ---------------------------------------------------------------- selection and sorting

BOOL CZebraReport::SelectRow(int row, int subIndex) {
    // Selecting the row already selected changes nothing and returns FALSE. Otherwise the old
    // selection goes first, so a target that fails the checks leaves nothing selected.
    if (row == m_nSelRow && subIndex == m_nSelSubForm) return FALSE;
    ClearSelected();
    if (subIndex >= GetSubFormCount()) return FALSE;
    CDataGrid* grid = GetSubGridByIndex(subIndex);
    if (!grid || row < 0 || row >= grid->GetRowCount()) return FALSE;
    m_nSelSubForm = subIndex < 0 ? -1 : subIndex;
    m_nSelRow = row;
    m_nSelCell = -1;
    m_bScrollToSelection = TRUE;
    // Both the grid and the row are marked, so the row is laid out again with its highlight.
    grid->SetRecalc(TRUE);
    grid->GetRow(row)->SetRecalc(TRUE);
    ReLayoutGrid();
    return TRUE;
}

void CZebraReport::ClearSelected() {
    // A selection that no longer names a data grid row is simply forgotten.
    CDataGrid* grid = m_nSelSubForm < GetSubFormCount() ? GetSubGridByIndex(m_nSelSubForm) : nullptr;
    if (!grid || m_nSelRow < 0 || m_nSelRow >= grid->GetRowCount()) {
        m_nSelSubForm = m_nSelRow = m_nSelCell = -1;
        return;
    }
    grid->SetRecalc(TRUE);
    grid->GetRow(m_nSelRow)->SetRecalc(TRUE);
    m_nSelSubForm = m_nSelRow = m_nSelCell = -1;
    ReLayoutGrid();
}

void CZebraReport::ClearSelectState() {
    if (m_GlobalInfo.bAutoClearSelected) ClearSelected();
}

SELECTED_INFO CZebraReport::GetSelectedInfo() {
    SELECTED_INFO info = {-1, -1, nullptr, nullptr};
    if (m_nSelRow < 0) return info;
    CDataGrid* grid = m_nSelSubForm < GetSubFormCount() ? GetSubGridByIndex(m_nSelSubForm) : nullptr;
    CDataGridRow* row = grid ? grid->GetRow(m_nSelRow) : nullptr;
    if (!row) return info;
    info.nSubForm = m_nSelSubForm;
    info.nRow = m_nSelRow;
    info.pGrid = grid;
    info.pRow = row;
    return info;
}

void CZebraReport::AdjustSelectedRow() {
    // Reset first, so a requested scroll happens once. The view then scrolls the least amount that
    // shows the whole row: view height 200, position 100 and a row from 280 to 310 give 110.
    m_bScrollToSelection = FALSE;
    if (!m_bVScrollVisible || m_nSelRow < 0) return;
    CDataGridRow* row = m_nSelSubForm < GetSubFormCount() ? GetRow(m_nSelRow, m_nSelSubForm) : nullptr;
    if (!row) return;
    row->GetRowRect();   // placed, when a sort moved it
    int offset = m_nVScrollPos;
    if (row->m_rcRow.top < m_nVScrollPos)
        offset = row->m_rcRow.top;
    else if (row->m_rcRow.bottom > m_nVScrollPos + m_nViewHeight)
        offset = row->m_rcRow.bottom - m_nViewHeight;
    if (offset != m_nVScrollPos) SetVScrollTo(offset);
}

void CZebraReport::Sort(int column, eSortState state) {
    if (column < 0 || column >= GetColumnCount()) return;
    // The selection is remembered by position before sorting and restored at that same position
    // afterwards, then dropped again when auto-clear is on.
    int subForm = m_nSelSubForm, row = m_nSelRow, cell = m_nSelCell;
    ClearSelected();
    for (GRID_COLUMN& c : m_vecColumns) c.nSortState = SORT_NONE;
    GRID_COLUMN& sorted = m_vecColumns[static_cast<size_t>(column)];
    sorted.nSortState = state;
    // The main grid and every data-grid sub-form are sorted with the sorted column's own
    // comparison, so only that column shows a state.
    m_MainGrid.Sort(column, state, sorted.pfnLessThan);
    for (CSubForm* form : m_vecSubForms)
        if (form->GetSubType() == SUBFORM_DATAGRID) static_cast<CDataGrid*>(form)->Sort(column, state, sorted.pfnLessThan);
    if (row >= 0) {
        SelectRow(row, subForm);
        m_nSelCell = m_nSelRow >= 0 ? cell : -1;
        m_bScrollToSelection = TRUE;
        if (m_GlobalInfo.bAutoClearSelected) ClearSelected();
    }
    ReLayoutGrid();
}

void CZebraReport::ClearSortState() {
    for (GRID_COLUMN& column : m_vecColumns) column.nSortState = SORT_NONE;
}
