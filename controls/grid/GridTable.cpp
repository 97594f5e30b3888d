// The grid table: construction, modes, column states, hiding and showing, the header menu,
// code marks and the command routing.
#include "wexgrid/QVGridTable.h"

#include "fw/Menu.h"

IMPLEMENT_DYNAMIC(CQVGridTable, CQVGridCtrl)

CQVGridTable::CQVGridTable(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : CQVGridCtrl(nRows, nCols, nFixedRows, nFixedCols), m_bFilterMode(TRUE), m_bTotalMode(FALSE),
      m_bLineDragMode(TRUE), m_nFilterMenuCol(-1), m_nFilteredCol(-1), m_nTotalRowHeight(0) {
    // Line dragging needs drag-and-drop as well as line drag mode (see OnLButtonDown), so a new
    // table drags no lines until drag-and-drop is enabled.
    EnableDragAndDrop(FALSE);
    SetSingleRowSelection(TRUE);
    SetSingleColSelection(TRUE);
    // Total mode starts off, so this call makes one total cell per column; the total row's height
    // is taken only afterwards, from the default cell.
    SetTotalMode(TRUE);
    m_nTotalRowHeight = m_cellDefault.GetHeight();
}

CQVGridTable::~CQVGridTable() { FreeTotalCells(); }

// Every row's cell gets the bits, fixed header rows included, and rows without a cell are skipped;
// the result is always 1.
int CQVGridTable::AddColumnState(int nCol, UINT nState) {
    for (int r = 0; r < GetRowCount(); ++r)
        if (CGridCellBase* cell = GetCell(r, nCol)) cell->SetState(cell->GetState() | nState);
    return 1;
}

// Clears the bits the same way, header rows included.
int CQVGridTable::DelColumnState(int nCol, UINT nState) {
    for (int r = 0; r < GetRowCount(); ++r)
        if (CGridCellBase* cell = GetCell(r, nCol)) cell->SetState(cell->GetState() & ~nState);
    return 1;
}

int CQVGridTable::SetColumnBKColor(int nCol, COLORREF color) {
    // Only data rows below the fixed rows are coloured; the headers keep theirs.
    for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) SetItemBkColour(r, nCol, color);
    return 1;
}

int CQVGridTable::SetColumnFgColor(int nCol, COLORREF color) {
    // As it always did, this sets the background of the column's data cells.
    return SetColumnBKColor(nCol, color);
}

int CQVGridTable::HideRow(int nRow, BOOL bRefresh) {
    int result = SetRowHeight(nRow, 0);
    if (bRefresh) Refresh();
    return result;
}

int CQVGridTable::ShowRow(int nRow, BOOL bRefresh) {
    // A shown row first gets a nonzero height and is then sized to its content, since HideRow
    // keeps no earlier height.
    int result = SetRowHeight(nRow, 1);
    if (result) AutoSizeRow(nRow, TRUE);
    if (bRefresh) Refresh();
    return result;
}

int CQVGridTable::HideCol(int nCol, BOOL bRefresh) {
    int result = SetColumnWidth(nCol, 0);
    if (bRefresh) Refresh();
    return result;
}

int CQVGridTable::ShowCol(int nCol, BOOL bRefresh) {
    int result = SetColumnWidth(nCol, 1);
    if (result) AutoSizeColumn(nCol, static_cast<UINT>(GetAutoSizeStyle()), TRUE);
    if (bRefresh) Refresh();
    return result;
}

CString CQVGridTable::GetMenuName(int nRow, int nCol) {
    (void)nRow;
    (void)nCol;
    return CString("设置过滤信息");
}

void CQVGridTable::SetCellCheckBox(int nRow, int nCol) { SetCellType(nRow, nCol, CGridCellCheck::GetThisClass()); }

void CQVGridTable::SetColCheckBox(int nCol) {
    for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) SetCellCheckBox(r, nCol);
}

void CQVGridTable::OnFixedRowClick(CCellID& cell) {
    // A header cell marked for numeric sort switches the compare function to numeric order before
    // the base click handler runs; a negative row is read as row 0.
    if (GetCellState(0 <= cell.row ? cell.row : 0, cell.col) & GVIS_NUMERICSORT)
        SetCompareFunction(&CGridCtrl::pfnCellNumericCompare);
    CQVGridCtrl::OnFixedRowClick(cell);
}

void CQVGridTable::OnLButtonUp(UINT flags, CPoint point) { CQVGridCtrl::OnLButtonUp(flags, point); }

void CQVGridTable::OnRButtonDown(UINT flags, CPoint point) {
    CCellID cell = GetCellFromPt(point);
    // In filter mode a right click on a header row only opens the filter menu, named by
    // GetMenuName(0, 0) whatever the cell, and the base handler never sees it.
    if (m_bFilterMode && cell.row >= 0 && cell.row < GetFixedRowCount()) {
        CMenu menu;
        if (menu.CreatePopupMenu()) {
            menu.AppendMenu(MF_STRING, ID_GRID_SET_FILTER, GetMenuName(0, 0));
            menu.AppendMenu(MF_STRING, ID_GRID_CANCEL_FILTER, "取消过滤");
            CPoint screen = point;
            ClientToScreen(&screen);
            menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_VERPOSANIMATION, screen.x, screen.y, this);
            // Recorded before the chosen command (posted) is handled.
            m_nFilterMenuCol = cell.col;
            menu.DestroyMenu();
        }
        return;
    }
    // A right click on a data row first selects as a left press would: focus, the pressed cell,
    // and row or cell selection by list mode; a press on no valid cell stops here.
    if (cell.row >= GetFixedRowCount()) {
        SetFocus();
        m_LeftClickDownPoint = point;
        m_nCurrentColumn = -1;
        m_LeftClickDownCell = cell;
        if (!IsValid(cell)) return;
        m_nCurrentRow = cell.row;
        if (cell.col < GetFixedColumnCount()) {
            OnFixedColumnClick(cell);
        } else {
            m_MouseMode = GetListMode() ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
            m_SelectionStartCell = cell;
            SetFocusCell(cell);
            OnSelecting(cell);
        }
        m_LastMousePoint = point;
    }
    CQVGridCtrl::OnRButtonDown(flags, point);
}

void CQVGridTable::MarkCodeCells(int image) {
    if (GetFixedRowCount() < 1) return;
    for (int c = 0; c < GetColumnCount(); ++c) {
        // Mark columns are those whose first header row reads exactly "标记"; each gets the image on
        // the row recorded by the last mouse press.
        if (GetItemText(0, c) != "标记") continue;
        CGridCellBase* cell = GetCell(m_nCurrentRow, c);
        if (!cell) continue;
        cell->SetImageEx(image);
        RedrawCell(m_nCurrentRow, c);
    }
}

// Text marks use image 20; OnCancelMarkCode passes -1.
void CQVGridTable::OnMarkCodeByString() { MarkCodeCells(20); }

// Icon commands map to images by offset: ID_GRID_MARK_TYPE gives 0, ID_GRID_MARK_TYPE + 3 gives 3.
void CQVGridTable::OnMarkCodeByIcon(UINT nID) { MarkCodeCells(static_cast<int>(nID) - ID_GRID_MARK_TYPE); }

void CQVGridTable::OnCancelMarkCode() { MarkCodeCells(-1); }

BOOL CQVGridTable::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    switch (id) {
    case ID_GRID_SET_FILTER: OnColFilter(); return TRUE;
    case ID_GRID_CANCEL_FILTER: OnCancelColFilter(); return TRUE;
    case ID_GRID_MARK_TEXT: OnMarkCodeByString(); return TRUE;
    case ID_GRID_CANCEL_MARK: OnCancelMarkCode(); return TRUE;
    }
    // The icon range is checked after the single commands; any other id goes to the base routing.
    if (id >= ID_GRID_MARK_TYPE && id <= ID_GRID_MARK_TYPE_LAST) {
        OnMarkCodeByIcon(id);
        return TRUE;
    }
    return CQVGridCtrl::OnCommand(wParam, lParam);
}
