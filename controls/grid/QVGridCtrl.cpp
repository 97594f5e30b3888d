// The quote grid: construction, cell factory, fixed-cell looks and mouse behaviour.
#include "wexgrid/QVGridCtrl.h"

#include "../frame/WexgridApp.h"

IMPLEMENT_DYNAMIC(CQVGridCtrl, CGridCtrl)

CQVGridCtrl::CQVGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : CGridCtrl(nRows, nCols, nFixedRows, nFixedCols) {
    // Title tips and focus-cell tracking are both turned off when the grid is made.
    WexgridStart();
    EnableTitleTips(FALSE);
    SetTrackFocusCell(FALSE);
}

CQVGridCtrl::~CQVGridCtrl() {}

// The first state flag that matches decides the cell type, checked in the order check, combo,
// date-time, numeric, URL. For example, a state with both GVIS_CELLCHECK and GVIS_CELLNUMERIC gets
// a check cell. A state with none of these flags gets a plain CGridCell.
CGridCellBase* CQVGridCtrl::CreateCell(int nRow, int nCol, DWORD nState) {
    const CRuntimeClass* type = CGridCell::GetThisClass();
    if (nState & GVIS_CELLCHECK)
        type = CGridCellCheck::GetThisClass();
    else if (nState & GVIS_CELLCOMBO)
        type = CGridCellCombo::GetThisClass();
    else if (nState & GVIS_CELLDATETIME)
        type = CGridCellDateTime::GetThisClass();
    else if (nState & GVIS_CELLNUMERIC)
        type = CGridCellNumeric::GetThisClass();
    else if (nState & GVIS_CELLURL)
        type = CGridURLCell::GetThisClass();
    // The chosen type is set as the grid's default before the base CreateCell runs. It stays the
    // default after this call returns.
    SetDefaultCellType(type);
    return CGridCtrl::CreateCell(nRow, nCol, nState);
}

// Returns FALSE in virtual mode or when no cell exists there. The column can only grow here, never
// shrink.
BOOL CQVGridCtrl::SetItemText(int nRow, int nCol, const char* text) {
    if (m_bVirtualMode) return FALSE;
    CGridCellBase* cell = GetCell(nRow, nCol);
    if (!cell) return FALSE;
    cell->SetText(text);
    // A text wider than its column widens the column, when the auto-size style asks for it.
    bool fixedRow = nRow < m_nFixedRows;
    // Fixed rows follow the GVS_HEADER bit and other rows follow the GVS_DATA bit. Without a
    // window there is no DC, so nothing is measured.
    if (m_hWnd && ((fixedRow && (m_nAutoSizeColumnStyle & GVS_HEADER)) || (!fixedRow && (m_nAutoSizeColumnStyle & GVS_DATA)))) {
        HDC dc = ::GetDC(m_hWnd);
        if (dc) {
            SIZE size = {0, 0};
            CString str(text);
            ::GetTextExtentPoint32A(dc, str, str.GetLength(), &size);
            ::ReleaseDC(m_hWnd, dc);
            // The width is the raw text extent with no margin added. For example, text 120 px wide
            // in an 80 px column sets the column to 120 px.
            if (size.cx > GetColumnWidth(nCol)) {
                SetColumnWidth(nCol, size.cx);
                Invalidate(FALSE);
            }
        }
    }
    return TRUE;
}

CString CQVGridCtrl::GetMenuName(int nRow, int nCol) {
    (void)nRow;
    (void)nCol;
    // Every cell gets the same caption, whatever its row and column.
    return CString("选项");
}

DWORD CQVGridCtrl::GetCellState(const CCellID& cell) { return GetCellState(cell.row, cell.col); }

DWORD CQVGridCtrl::GetCellState(int nRow, int nCol) {
    CGridCellBase* cell = GetCell(nRow, nCol);
    // A missing cell gives 0, which matches no state flag.
    return cell ? cell->GetState() : 0;
}

int CQVGridCtrl::CancelSort() {
    // Clears the sort column. The method always returns 1.
    SetSortColumn(-1);
    return 1;
}

// Pair with EndUpdateData. Until then m_bAllowDraw is FALSE, so PaintUpdatedCell returns 0 and
// paints nothing.
void CQVGridCtrl::BeginUpdateData() { m_bAllowDraw = FALSE; }

// Scroll bars are reset because the row count may have changed in between. The whole grid is then
// refreshed once.
void CQVGridCtrl::EndUpdateData() {
    m_bAllowDraw = TRUE;
    ResetScrollBars();
    Refresh();
}

// These setters only change the default cells for the corner, the fixed rows, the fixed columns
// and the normal cells. None of them repaints.
void CQVGridCtrl::SetFixedRowColFont(const LOGFONTA* font) { m_cellFixedRowColDef.SetFont(font); }
void CQVGridCtrl::SetFixedRowFont(const LOGFONTA* font) { m_cellFixedRowDef.SetFont(font); }
void CQVGridCtrl::SetFixedColFont(const LOGFONTA* font) { m_cellFixedColDef.SetFont(font); }
void CQVGridCtrl::SetNonFixedFont(const LOGFONTA* font) { m_cellDefault.SetFont(font); }
void CQVGridCtrl::SetFixedRowColBkColor(COLORREF color) { m_cellFixedRowColDef.SetBackClr(color); }
void CQVGridCtrl::SetFixedRowColTextColor(COLORREF color) { m_cellFixedRowColDef.SetTextClr(color); }
void CQVGridCtrl::SetFixedRowBkColor(COLORREF color) { m_cellFixedRowDef.SetBackClr(color); }
void CQVGridCtrl::SetFixedRowTextColor(COLORREF color) { m_cellFixedRowDef.SetTextClr(color); }
void CQVGridCtrl::SetFixedColBkColor(COLORREF color) { m_cellFixedColDef.SetBackClr(color); }
void CQVGridCtrl::SetFixedColTextColor(COLORREF color) { m_cellFixedColDef.SetTextClr(color); }

// In the row, column and cell selection modes, moves with the left button held never reach the
// base class.
void CQVGridCtrl::OnMouseMove(UINT flags, CPoint point) {
    // Quote lists select one cell or row at a time: a drag never extends the selection.
    if (m_bLMouseButtonDown &&
        (m_MouseMode == MOUSE_SELECT_COL || m_MouseMode == MOUSE_SELECT_ROW || m_MouseMode == MOUSE_SELECT_CELLS)) {
        ::OutputDebugStringA("Don't need any moving!");
        return;
    }
    CGridCtrl::OnMouseMove(flags, point);
}

void CQVGridCtrl::OnRButtonUp(UINT flags, CPoint point) {
    // The base handler runs first. The flag is then cleared and any edit in progress is ended.
    CGridCtrl::OnRButtonUp(flags, point);
    m_bRMouseButtonDown = FALSE;
    EndEditing();
}
