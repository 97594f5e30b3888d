// The grid's rows, columns and cells, and item access.
#include "gridkit/GridCtrl.h"

#include <algorithm>

// Holds the grid's cells as an array of rows, each an array of owned cell pointers, beside per-row
// heights, per-column widths and the fixed counts. Every structural change ends editing first,
// shifts or clears the current cell and the selection map to match, marks the top-left as unknown,
// and resets the scroll bars once a window exists. In virtual mode no cells are stored: GetCell
// fills one scratch cell from the callback on each call. Four default cells, one per fixed region,
// supply new cells' formats and fallback colours.
IMPLEMENT_DYNCREATE(CGridCtrl, CWnd)

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : m_nRows(0), m_nCols(0), m_nFixedRows(0), m_nFixedCols(0), m_pRtcDefault(CGridCell::GetThisClass()),
      m_pImageList(nullptr), m_nGridLines(GVL_BOTH), m_crGridLineColour(RGB(192, 192, 192)),
      m_crGridBkColour(::GetSysColor(COLOR_3DFACE)), m_nAutoSizeColumnStyle(GVS_BOTH), m_bAllowDraw(TRUE),
      m_bDoubleBuffer(TRUE), m_bEditable(TRUE), m_bListMode(FALSE), m_bSingleRowSelection(FALSE),
      m_bSingleColSelection(FALSE), m_bEnableSelection(TRUE), m_bAllowDragAndDrop(FALSE), m_bTitleTips(TRUE),
      m_bTrackFocusCell(TRUE), m_bVirtualMode(FALSE), m_pfnCallback(nullptr), m_lParamCallback(0),
      m_bSortOnClick(TRUE), m_bAscending(TRUE), m_nSortColumn(-1), m_pfnCompare(nullptr), m_bTopLeftKnown(FALSE),
      m_MouseMode(MOUSE_NOTHING), m_bLMouseButtonDown(FALSE), m_bRMouseButtonDown(FALSE), m_nCurrentRow(-1),
      m_nCurrentColumn(-1), m_nResizeIndex(-1) {
    // Each default cell's state bits name its region, so colour resolution on it picks the same
    // system colours as the cells it stands for.
    m_cellDefault.SetGrid(this);
    m_cellFixedColDef.SetGrid(this);
    m_cellFixedRowDef.SetGrid(this);
    m_cellFixedRowColDef.SetGrid(this);
    m_cellFixedColDef.SetState(GVIS_FIXED | GVIS_FIXEDCOL);
    m_cellFixedRowDef.SetState(GVIS_FIXED | GVIS_FIXEDROW);
    m_cellFixedRowColDef.SetState(GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL);
    m_cellVirtual.SetGrid(this);
    // Counts start at zero so these calls build the storage. Rows come first as empty arrays, and
    // the column call then fills them.
    SetRowCount(nRows);
    SetColumnCount(nCols);
    SetFixedRowCount(nFixedRows);
    SetFixedColumnCount(nFixedCols);
}

CGridCtrl::~CGridCtrl() {
    for (INT_PTR r = 0; r < m_RowData.GetSize(); ++r) {
        GRID_ROW* row = m_RowData[r];
        if (!row) continue;
        for (INT_PTR c = 0; c < row->GetSize(); ++c) delete row->GetAt(c);
        delete row;
    }
    m_RowData.RemoveAll();
    if (m_hWnd) DestroyWindow();
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style) {
    const char* cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    if (!cls || !CreateEx(0, cls, "", style | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN, rect, parent, id))
        return FALSE;
    ResetScrollBars();
    return TRUE;
}

CGridDefaultCell* CGridCtrl::GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const {
    // The cast lets a const method hand out a mutable default cell.
    CGridCtrl* self = const_cast<CGridCtrl*>(this);
    if (fixedRow && fixedCol) return &self->m_cellFixedRowColDef;
    if (fixedRow) return &self->m_cellFixedRowDef;
    if (fixedCol) return &self->m_cellFixedColDef;
    return &self->m_cellDefault;
}

CGridCellBase* CGridCtrl::CreateCell(int nRow, int nCol, DWORD nState) {
    (void)nState;
    // nState is ignored; the fixed bits come from the cell's place, and negative coordinates count
    // as non-fixed.
    if (!m_pRtcDefault || !m_pRtcDefault->IsDerivedFrom(CGridCellBase::GetThisClass())) return nullptr;
    CGridCellBase* cell = static_cast<CGridCellBase*>(m_pRtcDefault->CreateObject());
    if (!cell) return nullptr;
    cell->SetGrid(this);
    cell->SetCoords(nRow, nCol);
    DWORD state = 0;
    if (nRow >= 0 && nRow < m_nFixedRows) state |= GVIS_FIXED | GVIS_FIXEDROW;
    if (nCol >= 0 && nCol < m_nFixedCols) state |= GVIS_FIXED | GVIS_FIXEDCOL;
    cell->SetState(state);
    cell->SetFormat(GetDefaultCell(nRow >= 0 && nRow < m_nFixedRows, nCol >= 0 && nCol < m_nFixedCols)->GetFormat());
    return cell;
}

void CGridCtrl::DestroyCell(int nRow, int nCol) {
    if (nRow < 0 || nRow >= m_RowData.GetSize()) return;
    GRID_ROW* row = m_RowData[nRow];
    if (!row || nCol < 0 || nCol >= row->GetSize()) return;
    delete row->GetAt(nCol);
    row->SetAt(nCol, nullptr);
}

CGridCellBase* CGridCtrl::GetCell(int nRow, int nCol) const {
    if (!IsValid(nRow, nCol)) return nullptr;
    // The single scratch cell is reset and refilled on every call, so a returned pointer holds
    // this cell only until the next GetCell. Its state is rebuilt from the cell's place, the
    // selection map and the current cell.
    if (m_bVirtualMode) {
        CGridCell& cell = const_cast<CGridCell&>(m_cellVirtual);
        cell.Reset();
        cell.SetGrid(const_cast<CGridCtrl*>(this));
        DWORD state = 0;
        if (nRow < m_nFixedRows) state |= GVIS_FIXED | GVIS_FIXEDROW;
        if (nCol < m_nFixedCols) state |= GVIS_FIXED | GVIS_FIXEDCOL;
        if (m_SelectedCellMap.count(CellKey(nRow, nCol))) state |= GVIS_SELECTED;
        if (m_idCurrentCell.row == nRow && m_idCurrentCell.col == nCol) state |= GVIS_FOCUSED;
        cell.SetState(state);
        if (m_pfnCallback) {
            GV_ITEM item;
            item.row = nRow;
            item.col = nCol;
            // Text is taken only when the callback returns nonzero; otherwise the text left by
            // Reset stays.
            if (m_pfnCallback(&item, m_lParamCallback)) cell.SetText(item.strText);
        }
        return &cell;
    }
    if (nRow >= m_RowData.GetSize()) return nullptr;
    GRID_ROW* row = m_RowData[nRow];
    if (!row || nCol >= row->GetSize()) return nullptr;
    return row->GetAt(nCol);
}

BOOL CGridCtrl::SetCellType(int nRow, int nCol, const CRuntimeClass* cellType) {
    // Refused in virtual mode, where there is no stored slot to replace.
    if (m_bVirtualMode || !IsValid(nRow, nCol) || !cellType ||
        !cellType->IsDerivedFrom(CGridCellBase::GetThisClass()))
        return FALSE;
    CGridCellBase* fresh = static_cast<CGridCellBase*>(cellType->CreateObject());
    if (!fresh) return FALSE;
    CGridCellBase* old = GetCell(nRow, nCol);
    // Attributes move to the new type through operator=, and the old cell is deleted only after
    // its slot holds the replacement.
    if (old) *fresh = *old;
    fresh->SetGrid(this);
    fresh->SetCoords(nRow, nCol);
    m_RowData[nRow]->SetAt(nCol, fresh);
    delete old;
    return TRUE;
}

BOOL CGridCtrl::SetDefaultCellType(const CRuntimeClass* cellType) {
    if (!cellType || !cellType->IsDerivedFrom(CGridCellBase::GetThisClass())) return FALSE;
    m_pRtcDefault = cellType;
    return TRUE;
}

// ---------------------------------------------------------------- rows and columns

BOOL CGridCtrl::SetRowCount(int nRows) {
    // The same count returns TRUE without work, and a negative count returns FALSE.
    if (nRows < 0 || nRows == m_nRows) return nRows >= 0;
    // Shrinking below the fixed count lowers the fixed count first, so it never exceeds the rows.
    if (nRows < m_nFixedRows) SetFixedRowCount(nRows);
    EndEditing();
    int old = m_nRows;
    if (!m_bVirtualMode) {
        for (int r = nRows; r < old; ++r) {
            GRID_ROW* row = m_RowData[r];
            if (row) {
                for (INT_PTR c = 0; c < row->GetSize(); ++c) delete row->GetAt(c);
                delete row;
            }
        }
        m_RowData.SetSize(nRows);
    }
    m_arRowHeights.SetSize(nRows);
    m_nRows = nRows;
    // New rows get the default cell's height and, outside virtual mode, freshly created cells for
    // every column.
    for (int r = old; r < nRows; ++r) {
        m_arRowHeights[r] = static_cast<UINT>(m_cellDefault.GetHeight());
        if (m_bVirtualMode) continue;
        GRID_ROW* row = new GRID_ROW;
        row->SetSize(m_nCols);
        m_RowData[r] = row;
        for (int c = 0; c < m_nCols; ++c) row->SetAt(c, CreateCell(r, c));
    }
    // Selections of removed rows go.
    for (auto it = m_SelectedCellMap.begin(); it != m_SelectedCellMap.end();)
        it = it->second.row >= nRows ? m_SelectedCellMap.erase(it) : std::next(it);
    // Selections and the current cell in removed rows are dropped so neither points past the end.
    if (m_idCurrentCell.row >= nRows) m_idCurrentCell = CCellID();
    m_bTopLeftKnown = FALSE;
    if (m_hWnd) ResetScrollBars();
    return TRUE;
}

BOOL CGridCtrl::SetColumnCount(int nCols) {
    if (nCols < 0 || nCols == m_nCols) return nCols >= 0;
    if (nCols < m_nFixedCols) SetFixedColumnCount(nCols);
    EndEditing();
    int old = m_nCols;
    if (!m_bVirtualMode) {
        for (int r = 0; r < m_nRows; ++r) {
            GRID_ROW* row = m_RowData[r];
            if (!row) continue;
            for (int c = nCols; c < old; ++c) delete row->GetAt(c);
            row->SetSize(nCols);
            for (int c = old; c < nCols; ++c) row->SetAt(c, CreateCell(r, c));
        }
    }
    m_arColWidths.SetSize(nCols);
    for (int c = old; c < nCols; ++c) m_arColWidths[c] = static_cast<UINT>(m_cellDefault.GetWidth());
    m_nCols = nCols;
    for (auto it = m_SelectedCellMap.begin(); it != m_SelectedCellMap.end();)
        it = it->second.col >= nCols ? m_SelectedCellMap.erase(it) : std::next(it);
    if (m_idCurrentCell.col >= nCols) m_idCurrentCell = CCellID();
    if (m_nSortColumn >= nCols) m_nSortColumn = -1;
    m_bTopLeftKnown = FALSE;
    if (m_hWnd) ResetScrollBars();
    return TRUE;
}

BOOL CGridCtrl::SetFixedRowCount(int nFixedRows) {
    if (nFixedRows < 0) return FALSE;
    // Growing the fixed count past the rows adds rows. Afterwards the fixed bits of every stored
    // cell are rewritten, keeping all other state bits.
    if (nFixedRows > m_nRows && !SetRowCount(nFixedRows)) return FALSE;
    m_nFixedRows = nFixedRows;
    // Cells keep their fixed bits in step with their place.
    for (int r = 0; r < m_nRows && !m_bVirtualMode; ++r)
        for (int c = 0; c < m_nCols; ++c)
            if (CGridCellBase* cell = GetCell(r, c)) {
                DWORD state = cell->GetState() & ~(GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL);
                if (r < m_nFixedRows) state |= GVIS_FIXED | GVIS_FIXEDROW;
                if (c < m_nFixedCols) state |= GVIS_FIXED | GVIS_FIXEDCOL;
                cell->SetState(state);
            }
    m_bTopLeftKnown = FALSE;
    if (m_hWnd) ResetScrollBars();
    return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int nFixedCols) {
    if (nFixedCols < 0) return FALSE;
    if (nFixedCols > m_nCols && !SetColumnCount(nFixedCols)) return FALSE;
    m_nFixedCols = nFixedCols;
    // Reapplying the row count refreshes the fixed bits for the new column count too.
    return SetFixedRowCount(m_nFixedRows);
}

int CGridCtrl::InsertColumn(const char* heading, UINT format, int nColumn) {
    // Inserting inside the fixed columns or past the end returns -1; an index equal to the count,
    // or a negative one, appends.
    if (nColumn >= 0 && nColumn < m_nFixedCols) return -1;
    if (nColumn > m_nCols) return -1;
    EndEditing();
    if (nColumn == m_nCols) nColumn = -1;
    m_bTopLeftKnown = FALSE;
    ResetSelectedRange();
    // A column needs at least one row to hold its cells.
    if (m_nRows < 1) SetRowCount(1);
    int index = nColumn < 0 ? m_nCols : nColumn;
    if (!m_bVirtualMode) {
        for (int r = 0; r < m_nRows; ++r) {
            GRID_ROW* row = m_RowData[r];
            if (!row) return -1;
            row->InsertAt(index, CreateCell(r, index));
        }
    }
    // The width slot goes in as zero and gets the default width once the count is updated.
    m_arColWidths.InsertAt(index, 0u);
    m_nCols++;
    if (!m_bVirtualMode) {
        for (int r = 0; r < m_nRows; ++r) {
            CGridCellBase* cell = GetCell(r, index);
            if (cell) cell->SetFormat(format);
        }
        // The heading goes to row 0 only when a fixed row exists to carry it.
        if (m_nFixedRows > 0 && heading) SetItemText(0, index, heading);
    }
    // Indexes at or after the insert move right: inserting at 2 turns a current column 3 into 4
    // and a sort column 2 into 3.
    if (m_nSortColumn >= index) m_nSortColumn++;
    if (m_idCurrentCell.col >= index && m_idCurrentCell.col >= 0) m_idCurrentCell.col++;
    m_arColWidths[index] = static_cast<UINT>(m_cellDefault.GetWidth());
    if (m_hWnd) ResetScrollBars();
    return index;
}

int CGridCtrl::InsertRow(const char* heading, int nRow) {
    // Same rules as InsertColumn; a heading is written to column 0 only when there is a fixed
    // column.
    if (nRow >= 0 && nRow < m_nFixedRows) return -1;
    if (nRow > m_nRows) return -1;
    EndEditing();
    if (nRow == m_nRows) nRow = -1;
    m_bTopLeftKnown = FALSE;
    ResetSelectedRange();
    if (m_nCols < 1) SetColumnCount(1);
    int index = nRow < 0 ? m_nRows : nRow;
    if (!m_bVirtualMode) {
        GRID_ROW* row = new GRID_ROW;
        row->SetSize(m_nCols);
        m_RowData.InsertAt(index, row);
        for (int c = 0; c < m_nCols; ++c) row->SetAt(c, CreateCell(index, c));
    }
    m_arRowHeights.InsertAt(index, static_cast<UINT>(m_cellDefault.GetHeight()));
    m_nRows++;
    if (m_nFixedCols > 0 && heading && !m_bVirtualMode) SetItemText(index, 0, heading);
    if (m_idCurrentCell.row >= index && m_idCurrentCell.row >= 0) m_idCurrentCell.row++;
    if (m_hWnd) ResetScrollBars();
    return index;
}

BOOL CGridCtrl::DeleteColumn(int nColumn) {
    if (nColumn < 0 || nColumn >= m_nCols) return FALSE;
    EndEditing();
    ResetSelectedRange();
    if (!m_bVirtualMode) {
        for (int r = 0; r < m_nRows; ++r) {
            GRID_ROW* row = m_RowData[r];
            if (!row) continue;
            delete row->GetAt(nColumn);
            row->RemoveAt(nColumn);
        }
    }
    m_arColWidths.RemoveAt(nColumn);
    m_nCols--;
    // Deleting inside the fixed region shrinks it by one; the current cell is cleared if deleted,
    // or moved left if after.
    if (nColumn < m_nFixedCols) m_nFixedCols--;
    if (m_idCurrentCell.col == nColumn)
        m_idCurrentCell = CCellID();
    else if (m_idCurrentCell.col > nColumn)
        m_idCurrentCell.col--;
    m_bTopLeftKnown = FALSE;
    if (m_hWnd) ResetScrollBars();
    return TRUE;
}

BOOL CGridCtrl::DeleteRow(int nRow) {
    if (nRow < 0 || nRow >= m_nRows) return FALSE;
    EndEditing();
    ResetSelectedRange();
    if (!m_bVirtualMode) {
        GRID_ROW* row = m_RowData[nRow];
        if (row) {
            for (INT_PTR c = 0; c < row->GetSize(); ++c) delete row->GetAt(c);
            delete row;
        }
        m_RowData.RemoveAt(nRow);
    }
    m_arRowHeights.RemoveAt(nRow);
    m_nRows--;
    if (nRow < m_nFixedRows) m_nFixedRows--;
    if (m_idCurrentCell.row == nRow)
        m_idCurrentCell = CCellID();
    else if (m_idCurrentCell.row > nRow)
        m_idCurrentCell.row--;
    m_bTopLeftKnown = FALSE;
    if (m_hWnd) ResetScrollBars();
    return TRUE;
}

BOOL CGridCtrl::DeleteAllItems() {
    ResetSelectedRange();
    // The fixed counts are zeroed directly before the storage is emptied, with rows removed first,
    // then columns.
    m_nFixedRows = m_nFixedCols = 0;
    SetRowCount(0);
    SetColumnCount(0);
    m_nSortColumn = -1;
    return TRUE;
}

// Keeps only the fixed rows.
BOOL CGridCtrl::DeleteNonFixedRows() { return SetRowCount(m_nFixedRows); }

// ---------------------------------------------------------------- items

BOOL CGridCtrl::SetItemText(int nRow, int nCol, const char* text) {
    // Refused in virtual mode, where text comes from the callback.
    if (m_bVirtualMode) return FALSE;
    CGridCellBase* cell = GetCell(nRow, nCol);
    if (!cell) return FALSE;
    cell->SetText(text);
    // Marks the cell GVIS_MODIFIED through SetItemState, which also keeps the selection map in
    // step with the existing selected bit.
    SetItemState(nRow, nCol, cell->GetState() | GVIS_MODIFIED);
    return TRUE;
}

CString CGridCtrl::GetItemText(int nRow, int nCol) const {
    const CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? CString(cell->GetText()) : CString();
}

// Each setter fails for a missing cell or in virtual mode, where a change to the scratch cell is
// gone at the next GetCell.
#define GRID_ITEM_SETTER(name, type, call)                        \
    BOOL CGridCtrl::name(int nRow, int nCol, type value) {        \
        CGridCellBase* cell = GetCell(nRow, nCol);                \
        if (!cell || m_bVirtualMode) return FALSE;                \
        cell->call(value);                                        \
        return TRUE;                                              \
    }
GRID_ITEM_SETTER(SetItemData, LPARAM, SetData)
GRID_ITEM_SETTER(SetItemImage, int, SetImage)
GRID_ITEM_SETTER(SetItemFormat, UINT, SetFormat)
GRID_ITEM_SETTER(SetItemBkColour, COLORREF, SetBackClr)
GRID_ITEM_SETTER(SetItemFgColour, COLORREF, SetTextClr)
GRID_ITEM_SETTER(SetItemFont, const LOGFONTA*, SetFont)
#undef GRID_ITEM_SETTER

LPARAM CGridCtrl::GetItemData(int nRow, int nCol) const {
    // Getters return neutral values for a missing cell: 0 for data and format, -1 for image,
    // CLR_DEFAULT for colours.
    const CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetData() : 0;
}
int CGridCtrl::GetItemImage(int nRow, int nCol) const {
    const CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetImage() : -1;
}
UINT CGridCtrl::GetItemFormat(int nRow, int nCol) const {
    const CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetFormat() : 0;
}
COLORREF CGridCtrl::GetItemBkColour(int nRow, int nCol) const {
    const CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetBackClr() : CLR_DEFAULT;
}
COLORREF CGridCtrl::GetItemFgColour(int nRow, int nCol) const {
    const CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetTextClr() : CLR_DEFAULT;
}

BOOL CGridCtrl::SetItemState(int nRow, int nCol, UINT state) {
    CGridCellBase* cell = GetCell(nRow, nCol);
    if (!cell || m_bVirtualMode) return FALSE;
    // The selection map and the focus follow the state bits.
    DWORD key = CellKey(nRow, nCol);
    // Selecting adds or refreshes the map entry under the cell's key; clearing the bit removes it.
    if (state & GVIS_SELECTED)
        m_SelectedCellMap[key] = CCellID(nRow, nCol);
    else
        m_SelectedCellMap.erase(key);
    cell->SetState(state);
    return TRUE;
}

UINT CGridCtrl::GetItemState(int nRow, int nCol) const {
    const CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetState() : 0;
}

BOOL CGridCtrl::IsItemEditing(int nRow, int nCol) {
    CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->IsEditing() : FALSE;
}

void CGridCtrl::SetGridLines(int lines) {
    m_nGridLines = lines;
    // Repaints only when a window exists and drawing is allowed.
    if (m_hWnd && m_bAllowDraw) Invalidate();
}

void CGridCtrl::SetListMode(BOOL listMode) {
    // The selection is cleared before the mode changes, as it is in EnableSelection.
    ResetSelectedRange();
    m_bListMode = listMode;
}

void CGridCtrl::EnableSelection(BOOL enable) {
    ResetSelectedRange();
    m_bEnableSelection = enable;
}

void CGridCtrl::SetVirtualMode(BOOL virtualMode) {
    // All items are deleted before switching, so no stored cells carry across modes and the row
    // and column counts start at zero.
    DeleteAllItems();
    m_bVirtualMode = virtualMode;
}
