// Column insertion, copying and deletion of the quote grid, keeping the sort column in step.
#include "wexgrid/QVGridCtrl.h"

#include "fw/MessageBox.h"

#include <new>
#include <vector>

int CQVGridCtrl::InsertColumn(const char* heading, UINT format, int nColumn) {
    return CGridCtrl::InsertColumn(heading, format, nColumn);
}

BOOL CQVGridCtrl::DeleteColumn(int nColumn) {
    int sortColumn = GetSortColumn();
    if (!CGridCtrl::DeleteColumn(nColumn)) return FALSE;
    if (nColumn == sortColumn)
        CancelSort();
    else if (nColumn < sortColumn)
        SetSortColumn(sortColumn - 1);
    return TRUE;
}

int CQVGridCtrl::InsertColumn(UINT nSrcCol, int nColumn, BOOL bResetScrollBars) {
    if (nColumn >= 0 && (nColumn < m_nFixedCols || nColumn > m_nCols)) return -1;
    // The source must be a column of the grid whose every row has a cell to copy: the copy is
    // made whole first and only then put in, so a failure leaves the grid as it was.
    if (nSrcCol >= static_cast<UINT>(m_nCols)) return -1;
    int source = static_cast<int>(nSrcCol);
    std::vector<CGridCellBase*> copies;
    if (!m_bVirtualMode) {
        for (int r = 0; r < m_nRows; ++r) {
            CGridCellBase* cell = GetCell(r, source);
            CGridCellBase* copy = nullptr;
            try {
                if (cell) copy = static_cast<CGridCellBase*>(cell->GetRuntimeClass()->CreateObject());
                if (copy) copies.push_back(copy);
            } catch (const std::bad_alloc&) {
                delete copy;
                copy = nullptr;
                FwMessageBox(m_hWnd, "Out of memory.", nullptr, MB_OK | MB_ICONSTOP);
            }
            if (!copy) {
                for (CGridCellBase* made : copies) delete made;
                return -1;
            }
            *copy = *cell;
        }
    }
    int width = GetColumnWidth(source);
    GetTopleftNonFixedCell(TRUE);
    ResetSelectedRange();
    if (m_nRows < 1) {
        // A grid without rows gets one, whose cell is copied like the rest.
        SetRowCount(1);
        if (!m_bVirtualMode) {
            CGridCellBase* cell = GetCell(0, source);
            CGridCellBase* copy = cell ? static_cast<CGridCellBase*>(cell->GetRuntimeClass()->CreateObject()) : nullptr;
            if (!copy) return -1;
            *copy = *cell;
            copies.push_back(copy);
        }
    }
    if (nColumn == m_nCols) nColumn = -1;
    int index = nColumn < 0 ? m_nCols : nColumn;

    m_arColWidths.InsertAt(index, static_cast<UINT>(width));
    if (!m_bVirtualMode)
        for (int r = 0; r < m_nRows; ++r) m_RowData[r]->InsertAt(index, copies[static_cast<size_t>(r)]);
    m_nCols++;

    int sortColumn = GetSortColumn();
    if (sortColumn == source)
        SetSortColumn(index);
    else if (sortColumn >= index)
        SetSortColumn(sortColumn + 1);
    SetColumnWidth(index, width);
    if (m_idCurrentCell.col > index) m_idCurrentCell.col++;
    m_bTopLeftKnown = FALSE;
    if (bResetScrollBars) ResetScrollBars();
    return index;
}
