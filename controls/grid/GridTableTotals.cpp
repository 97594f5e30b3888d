// The total row of the grid table: one total cell per column, kept in step with the columns,
// drawn along the bottom of the window while total mode is on.
#include "wexgrid/QVGridTable.h"

#include <vector>

namespace {
const UINT kTotalFormatCleared = DT_SINGLELINE | DT_EXPANDTABS;
}

// Total cells come from CreateCell outside the grid's rows and take the created cell's format
// without single-line and tab expansion, plus extraFormat; m_arTotalCells owns them until
// FreeTotalCells, a shrinking SetColumnCount or DeleteColumn deletes them.
CGridCellBase* CQVGridTable::MakeTotalCell(int nRow, UINT extraFormat) {
    CGridCellBase* cell = CreateCell(nRow, -1, 0);
    if (cell) cell->SetFormat((cell->GetFormat() & ~kTotalFormatCleared) | extraFormat);
    return cell;
}

void CQVGridTable::FreeTotalCells() {
    for (INT_PTR i = 0; i < m_arTotalCells.GetSize(); ++i) delete m_arTotalCells[i];
    m_arTotalCells.RemoveAll();
}

// Indexes outside the array give null, as can a cell that failed to be made.
CGridCellBase* CQVGridTable::GetTotalCell(int nCol) const {
    if (nCol < 0 || nCol >= m_arTotalCells.GetSize()) return nullptr;
    return m_arTotalCells[nCol];
}

void CQVGridTable::SetTotalMode(BOOL on) {
    if (!on) {
        m_bTotalMode = FALSE;   // the cells stay, in step with the columns
        return;
    }
    // Cells are added only when total mode turns on from off; the texts are refreshed on every
    // call that turns it on.
    if (!m_bTotalMode) {
        m_bTotalMode = TRUE;
        while (m_arTotalCells.GetSize() < GetColumnCount()) m_arTotalCells.Add(MakeTotalCell(0, 0));
    }
    ResetTotalData(-1);
}

// Column 0 carries the label and every other column a fixed text; a negative index also gets the
// label.
CString CQVGridTable::CalcTotalData(int nCol) { return CString(nCol <= 0 ? "统计:" : "#Total"); }

void CQVGridTable::ResetTotalData(int nCol) {
    if (nCol >= 0) {
        // Only columns that have a total cell; another index changes nothing.
        if (nCol < m_arTotalCells.GetSize() && m_arTotalCells[nCol])
            m_arTotalCells[nCol]->SetText(CalcTotalData(nCol));
        return;
    }
    for (INT_PTR c = 0; c < m_arTotalCells.GetSize(); ++c)
        if (m_arTotalCells[c]) m_arTotalCells[c]->SetText(CalcTotalData(static_cast<int>(c)));
}

BOOL CQVGridTable::SetRowCount(int nRows) {
    if (!CQVGridCtrl::SetRowCount(nRows)) return FALSE;
    // A changed row count refreshes the totals only while they show.
    if (m_bTotalMode) ResetTotalData(-1);
    return TRUE;
}

BOOL CQVGridTable::SetColumnCount(int nCols) {
    if (!CQVGridCtrl::SetColumnCount(nCols)) return FALSE;
    // Total cells follow the columns whether or not the total row shows, so that turning it on
    // again finds one cell for every column.
    while (m_arTotalCells.GetSize() > GetColumnCount()) {
        delete m_arTotalCells[m_arTotalCells.GetUpperBound()];
        m_arTotalCells.RemoveAt(m_arTotalCells.GetUpperBound());
    }
    while (m_arTotalCells.GetSize() < GetColumnCount()) m_arTotalCells.Add(MakeTotalCell(0, 0));
    return TRUE;
}

int CQVGridTable::InsertColumn(const char* heading, UINT format, int nColumn) {
    int index = CQVGridCtrl::InsertColumn(heading, format, nColumn);
    if (index < 0) return index;
    // The total cell goes in at the new column's index with the column's format; its text is set
    // now only while the total row shows, otherwise when total mode turns on.
    m_arTotalCells.InsertAt(index, MakeTotalCell(-1, format));
    if (m_bTotalMode) ResetTotalData(index);
    return index;
}

int CQVGridTable::InsertColumn(UINT nSrcCol, int nColumn, BOOL bResetScrollBars) {
    int index = CQVGridCtrl::InsertColumn(nSrcCol, nColumn, bResetScrollBars);
    if (index < 0) return index;
    // The copying overload gives its total cell no extra format.
    m_arTotalCells.InsertAt(index, MakeTotalCell(-1, 0));
    if (m_bTotalMode) ResetTotalData(index);
    return index;
}

BOOL CQVGridTable::DeleteColumn(int nColumn) {
    if (!CQVGridCtrl::DeleteColumn(nColumn)) return FALSE;
    // The total cell goes only after the base deletion succeeds, and only if one exists at that
    // index.
    if (nColumn < m_arTotalCells.GetSize()) {
        delete m_arTotalCells[nColumn];
        m_arTotalCells.RemoveAt(nColumn);
    }
    return TRUE;
}

// Callers of this class's GetClientRect see only the area above the total row, so
// CalcDraggingPoint's marks stop there.
void CQVGridTable::GetClientRect(LPRECT rect) {
    ::GetClientRect(m_hWnd, rect);
    if (m_bTotalMode) rect->bottom -= m_nTotalRowHeight;
}

void CQVGridTable::OnDraw(CDC* dc) {
    CQVGridCtrl::OnDraw(dc);
    if (!m_bTotalMode || !dc) return;
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    // The strip is measured from the full client area, which ::GetClientRect gives unlike this
    // class's GetClientRect, and takes the fixed rows' background.
    CRect strip(client.left, client.bottom - m_nTotalRowHeight, client.right, client.bottom);
    COLORREF back = m_cellFixedRowDef.GetBackClr();
    if (back == CLR_DEFAULT) back = ::GetSysColor(COLOR_BTNFACE);
    dc->FillSolidRect(strip, back);

    // Cells are laid from the left edge, fixed columns first, then the visible data columns, each
    // one pixel narrower than its width: widths 50 and 80 give 0..49 and 50..129. Zero-width
    // columns take no space and are not drawn.
    std::vector<int> columns;
    for (int c = 0; c < GetFixedColumnCount(); ++c) columns.push_back(c);
    CCellRange visible = GetVisibleNonFixedCellRange();
    for (int c = visible.GetMinCol(); c >= 0 && c <= visible.GetMaxCol(); ++c) columns.push_back(c);

    int x = client.left;
    for (int c : columns) {
        int width = GetColumnWidth(c);
        CRect rect(x, strip.top + 1, x + width - 1, client.bottom);
        if (width > 0 && c < m_arTotalCells.GetSize() && m_arTotalCells[c]) {
            m_arTotalCells[c]->SetCoords(-1, c);
            m_arTotalCells[c]->Draw(dc, -1, c, rect, FALSE);
        }
        x = rect.right + 1;
    }

    HPEN pen = ::CreatePen(PS_SOLID, 0, GetGridLineColor());
    HGDIOBJ oldPen = ::SelectObject(dc->m_hDC, pen);
    // With vertical grid lines on, a line falls one pixel inside each visible data column's right
    // edge, counted from the fixed columns' width; a horizontal line tops the strip.
    if (GetGridLines() == GVL_VERT || GetGridLines() == GVL_BOTH) {
        int edge = GetFixedColumnWidth();
        for (int c = visible.GetMinCol(); c >= 0 && c <= visible.GetMaxCol(); ++c) {
            edge += GetColumnWidth(c);
            if (GetColumnWidth(c) <= 0) continue;
            ::MoveToEx(dc->m_hDC, edge - 1, strip.top + 2, nullptr);
            ::LineTo(dc->m_hDC, edge - 1, client.bottom);
        }
    }
    ::MoveToEx(dc->m_hDC, client.left, strip.top, nullptr);
    ::LineTo(dc->m_hDC, client.right, strip.top);
    ::SelectObject(dc->m_hDC, oldPen);
    ::DeleteObject(pen);
}
