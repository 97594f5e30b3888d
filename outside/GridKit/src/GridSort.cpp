// Sorting rows by a column: stable, so rows that compare equal keep their order.
#include "gridkit/GridCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// A null cell sorts after nothing: a present cell ranks above a missing one, and two missing cells
// compare equal. A cell is null when its row is shorter than the sort column, as cellOf in
// SortItems produces.
int CALLBACK CGridCtrl::pfnCellTextCompare(LPARAM cell1, LPARAM cell2, LPARAM data) {
    (void)data;
    const CGridCellBase* a = reinterpret_cast<const CGridCellBase*>(cell1);
    const CGridCellBase* b = reinterpret_cast<const CGridCellBase*>(cell2);
    if (!a || !b) return a ? 1 : (b ? -1 : 0);
    // The comparison ignores case, so "apple" and "Apple" compare equal and keep their row order
    // under the stable sort.
    return _stricmp(a->GetText(), b->GetText());
}

int CALLBACK CGridCtrl::pfnCellNumericCompare(LPARAM cell1, LPARAM cell2, LPARAM data) {
    (void)data;
    const CGridCellBase* a = reinterpret_cast<const CGridCellBase*>(cell1);
    const CGridCellBase* b = reinterpret_cast<const CGridCellBase*>(cell2);
    if (!a || !b) return a ? 1 : (b ? -1 : 0);
    // A leading marker byte (' ', '+', '-' of a quote text) is skipped: the number follows it.
    auto number = [](const char* text) {
        while (*text == ' ') ++text;
        // strtod also takes a leading '+' or '-' and yields 0 for text with no number, so blank or
        // non-numeric cells sort as zero.
        return std::strtod(text, nullptr);
    };
    double x = number(a->GetText()), y = number(b->GetText());
    // The result is -1, 0 or 1 from comparisons rather than a subtraction of the two values.
    return x < y ? -1 : (x > y ? 1 : 0);
}

BOOL CGridCtrl::SortTextItems(int nCol, BOOL ascending, LPARAM data) {
    return SortItems(pfnCellTextCompare, nCol, ascending, data);
}

BOOL CGridCtrl::SortItems(int nCol, BOOL ascending, LPARAM data) {
    // With no compare function set in m_pfnCompare, the sort falls back to case-insensitive text.
    return SortItems(m_pfnCompare ? m_pfnCompare : pfnCellTextCompare, nCol, ascending, data);
}

void CGridCtrl::ApplyRowOrder(const std::vector<GRID_ROW*>& rows) {
    // Only rows below the fixed rows are rewritten: rows[0] lands at index m_nFixedRows, so header
    // rows keep their slots.
    for (size_t i = 0; i < rows.size(); ++i) m_RowData[m_nFixedRows + static_cast<INT_PTR>(i)] = rows[i];
}

BOOL CGridCtrl::SortItems(PFNLVCOMPARE compare, int nCol, BOOL ascending, LPARAM data) {
    // A bad column, a missing compare function or virtual mode returns FALSE before any state is
    // touched.
    if (nCol < 0 || nCol >= m_nCols || !compare || m_bVirtualMode) return FALSE;
    // Editing, selection and focus refer to row positions that the sort is about to move, so they
    // are ended or cleared first.
    EndEditing();
    ResetSelectedRange();
    SetFocusCell(-1, -1);
    m_nSortColumn = nCol;
    m_bAscending = ascending;
    std::vector<GRID_ROW*> rows;
    for (int r = m_nFixedRows; r < m_nRows; ++r) rows.push_back(m_RowData[r]);
    auto cellOf = [nCol](GRID_ROW* row) {
        // The cell pointer travels as an LPARAM, as the compare callbacks expect, and is null for
        // a missing row or a row too short for nCol.
        return reinterpret_cast<LPARAM>(row && nCol < row->GetSize() ? row->GetAt(nCol) : nullptr);
    };
    std::stable_sort(rows.begin(), rows.end(), [&](GRID_ROW* a, GRID_ROW* b) {
        int order = compare(cellOf(a), cellOf(b), data);
        // A descending sort takes a before b when order > 0. Equal cells (0) are false both ways,
        // so with texts "b", "a", "B" ascending the result is "a", "b", "B".
        return ascending ? order < 0 : order > 0;
    });
    ApplyRowOrder(rows);
    // The grid repaints only when it has a window and drawing is allowed.
    if (m_hWnd && m_bAllowDraw) Invalidate(FALSE);
    return TRUE;
}
