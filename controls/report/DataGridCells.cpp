// Cells and rows of the report's data grids: their operations, measuring and drawing.
#include "wexgrid/DataGrid.h"
#include "wexgrid/ZebraReport.h"

#include "../frame/GdiObjCache.h"
#include "TextMeasure.h"

#include <algorithm>

namespace {
// Builds the DrawText flags for a cell by passing the report-wide alignment and text mode, then
// the column's alignment, then the cell's own alignment through MakeTextFormat in that order. A
// selected row forces TEXTMODE_WRAP when the report sets bExpandSelectedRow, so the selected row
// is measured and drawn with wrapped text.
UINT CellFormat(const REPORT_GLOBALINFO& info, const GRID_COLUMN& column, int cellAlign, BOOL selectedRow) {
    int mode = selectedRow && info.bExpandSelectedRow ? TEXTMODE_WRAP : info.nCellTextMode;
    return MakeTextFormat(MakeTextFormat(MakeTextFormat(0, info.nCellAlign, mode), column.nCellAlign, 0), cellAlign, 0);
}
}  // namespace

// ---------------------------------------------------------------- cell

CDataGridCell::CDataGridCell()
    : m_nAlign(ALIGN_KEEP), m_bEnableFontColor(FALSE), m_clrFont(0), m_bEnableBgColor(FALSE), m_clrBg(0),
      m_pData(nullptr), m_pHostRow(nullptr), m_rcCell{0, 0, 0, 0}, m_bSelected(FALSE), m_clrSavedFont(0),
      m_clrSavedBg(0) {}

// The text change clears the sort state and requests a layout by going up through the host row. On
// a cell that has no host row, both calls do nothing.
void CDataGridCell::SetText(const char* text) {
    m_strText = text;
    ClearSortState();
    ReLayout();
}

void CDataGridCell::SetAlign(eAlignStyle align) {
    m_nAlign = align;
    ReLayout();
}

// Draw uses m_clrFont only while m_bEnableFontColor is set, so the flag and the colour are set
// together.
void CDataGridCell::SetFontColor(COLORREF color) {
    m_bEnableFontColor = TRUE;
    m_clrFont = color;
    ReLayout();
}

// The stored colour is kept; only the flag is dropped, so Draw goes back to the column or report
// colour.
void CDataGridCell::ClearFontColor() {
    m_bEnableFontColor = FALSE;
    ReLayout();
}

void CDataGridCell::SetBgColor(COLORREF color) {
    m_bEnableBgColor = TRUE;
    m_clrBg = color;
    ReLayout();
}

void CDataGridCell::ClearBgColor() {
    m_bEnableBgColor = FALSE;
    ReLayout();
}

// Walks cell to row to grid to report, and yields null at the first missing link.
CZebraReport* CDataGridCell::GetHostReport() const { return m_pHostRow ? m_pHostRow->GetHostReport() : nullptr; }

void CDataGridCell::ClearSortState() {
    if (m_pHostRow) m_pHostRow->ClearSortState();
}

void CDataGridCell::ReLayout() {
    if (m_pHostRow) m_pHostRow->ReLayout();
}

// Saves the current colours before replacing them, and Leave2ColorMode puts them back. Calls must
// come in pairs, because a second Enter before a Leave would save the already replaced colours.
// The enable flags are not changed, so the two-colour values show only where the cell already had
// its own colour enabled.
void CDataGridCell::Enter2ColorMode(COLORREF front, COLORREF bg) {
    m_clrSavedFont = m_clrFont;
    m_clrSavedBg = m_clrBg;
    m_clrFont = front;
    m_clrBg = bg;
}

void CDataGridCell::Leave2ColorMode() {
    m_clrFont = m_clrSavedFont;
    m_clrBg = m_clrSavedBg;
}

// Width comes from the column; height is the measured text height plus 11. Text is measured in the
// column width minus 12 for the first column and minus 11 for the others. Example: column 0 is 100
// wide and the text measures 13 high, giving an 88-wide measure and a 100x24 cell. With no host
// report or no dc the height stays 0, so the cell is 11 high.
void CDataGridCell::CalcCellSize(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns, SIZE view,
                                 POINT at, int col, BOOL selectedRow, BOOL selectedCell) {
    (void)view;
    // An out-of-range column leaves both m_rcCell and m_bSelected as they were.
    if (col < 0 || col >= static_cast<int>(columns.size())) return;
    int w = columns[static_cast<size_t>(col)].nWidth;
    RECT measure = {0, 0, w - (col == 0 ? 12 : 11), 0};
    int height = 0;
    CZebraReport* report = GetHostReport();
    if (report && dc) {
        // Measures with the same stock font that Draw selects, so the measured height matches the
        // drawn text.
        HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        UINT format = CellFormat(info, columns[static_cast<size_t>(col)], m_nAlign, selectedRow) | DT_CALCRECT;
        height = report->CalcTextHeight(dc, m_strText, &measure, format);
        ::SelectObject(dc, old);
    }
    ::SetRect(&m_rcCell, at.x, at.y, at.x + w, at.y + height + 11);
    // Marks this cell as the selected one. Draw frames it only when the row is also drawn as
    // selected.
    m_bSelected = selectedCell;
}

void CDataGridCell::Draw(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns, int col, BOOL selected) {
    if (col < 0 || col >= static_cast<int>(columns.size())) return;
    const GRID_COLUMN& column = columns[static_cast<size_t>(col)];
    // In the first column, the background and text start one pixel further right. In the other
    // columns, the selection frames start one pixel further left.
    int c1 = col == 0 ? 1 : 0, c2 = col == 0 ? 0 : 1;
    // When the cell is hosted, the row's bottom is used, so the fill and frames reach the row's
    // lower edge.
    int rowBottom = m_pHostRow ? m_pHostRow->m_rcRow.bottom : m_rcCell.bottom;
    HGDIOBJ oldPen = ::GetCurrentObject(dc, OBJ_PEN);
    HGDIOBJ oldBrush = ::GetCurrentObject(dc, OBJ_BRUSH);
    // Own background wins unless the row is selected and the report has a selected background
    // colour. Otherwise a selected cell in a selected row gets two hollow frames: an inner one in
    // the selected font colour and an outer one a pixel wider in the selected background colour.
    if (m_bEnableBgColor && (!selected || !info.bEnableSelectedBgColor)) {
        ::SelectObject(dc, g_GdiObjCache.GetPen(m_clrBg, PS_SOLID, 1));
        ::SelectObject(dc, g_GdiObjCache.GetBrush(m_clrBg));
        ::Rectangle(dc, m_rcCell.left + c1, m_rcCell.top, m_rcCell.right - 1, rowBottom - 1);
    } else if (selected && m_bSelected) {
        ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
        ::SelectObject(dc, g_GdiObjCache.GetPen(info.clrSelectedFontColor, PS_SOLID, 1));
        ::Rectangle(dc, m_rcCell.left - c2, m_rcCell.top - 1, m_rcCell.right, rowBottom);
        ::SelectObject(dc, g_GdiObjCache.GetPen(info.clrSelectedBgColor, PS_SOLID, 1));
        ::Rectangle(dc, m_rcCell.left - c2 - 1, m_rcCell.top - 2, m_rcCell.right + 1, rowBottom + 1);
    }
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);

    // Later rules override earlier ones: report font colour, then column colour, then the cell's
    // own colour, then the selected-row colour.
    COLORREF text = info.clrCellFont;
    if (column.bEnableCellFontColor) text = column.clrCellFont;
    if (m_bEnableFontColor) text = m_clrFont;
    if (selected && info.bEnableSelectedFontColor) text = info.clrSelectedFontColor;
    COLORREF oldText = ::SetTextColor(dc, text);
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    // Text sits 5 px in from the top and left (plus the first-column pixel) and 6 px in from the
    // right and bottom of the cell's own rectangle.
    RECT area = {m_rcCell.left + c1 + 5, m_rcCell.top + 5, m_rcCell.right - 6, m_rcCell.bottom - 6};
    ::DrawTextA(dc, m_strText, m_strText.GetLength(), &area, CellFormat(info, column, m_nAlign, selected));
    ::SelectObject(dc, oldFont);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldText);
}

// ---------------------------------------------------------------- row

CDataGridRow::CDataGridRow() : m_pData(nullptr), m_pDataGrid(nullptr), m_rcRow{0, 0, 0, 0}, m_bSelected(FALSE) {}

CDataGridRow::CDataGridRow(const CDataGridRow& other)
    : CRecalculatable(other), m_mapCells(other.m_mapCells), m_pData(other.m_pData), m_pDataGrid(other.m_pDataGrid),
      m_rcRow(other.m_rcRow), m_bSelected(other.m_bSelected) {
    ReHostImpl();   // the copied cells belong to this row, not to the source
}

CDataGridRow& CDataGridRow::operator=(const CDataGridRow& other) {
    if (this == &other) return *this;
    CRecalculatable::operator=(other);
    m_mapCells = other.m_mapCells;
    m_pData = other.m_pData;
    m_pDataGrid = other.m_pDataGrid;
    m_rcRow = other.m_rcRow;
    m_bSelected = other.m_bSelected;
    ReHostImpl();
    return *this;
}

// other is a named reference, so the base class is copy-constructed. The moved cells still point
// at other until ReHostImpl repoints them.
CDataGridRow::CDataGridRow(CDataGridRow&& other) noexcept
    : CRecalculatable(other), m_mapCells(std::move(other.m_mapCells)), m_pData(other.m_pData),
      m_pDataGrid(other.m_pDataGrid), m_rcRow(other.m_rcRow), m_bSelected(other.m_bSelected) {
    ReHostImpl();
}

CDataGridRow& CDataGridRow::operator=(CDataGridRow&& other) noexcept {
    if (this == &other) return *this;
    CRecalculatable::operator=(other);
    m_mapCells = std::move(other.m_mapCells);
    m_pData = other.m_pData;
    m_pDataGrid = other.m_pDataGrid;
    m_rcRow = other.m_rcRow;
    m_bSelected = other.m_bSelected;
    ReHostImpl();
    return *this;
}

// Moves only vertically, for the row and each cell, and does not mark anything for recalculation.
void CDataGridRow::OffsetObject(int dy) {
    m_rcRow.top += dy;
    m_rcRow.bottom += dy;
    for (auto& entry : m_mapCells) {
        entry.second.m_rcCell.top += dy;
        entry.second.m_rcCell.bottom += dy;
    }
}

// Cells are re-hosted first so their row pointers are valid. The grid then clears its sort and
// re-hosts. The recalc flag is set before ReLayout so the queued pass measures this row again.
void CDataGridRow::CellsChanged() {
    ReHostImpl();
    if (m_pDataGrid) {
        m_pDataGrid->ClearSortState();
        m_pDataGrid->ReHost();
    }
    SetRecalc(TRUE);
    if (m_pDataGrid) m_pDataGrid->ReLayout();
}

// operator[] replaces any cell already stored at index. Tabs in the copy become spaces, and the
// copy is attached to this row before the change is announced.
void CDataGridRow::InsertCell(int index, const CDataGridCell& cell) {
    CDataGridCell& stored = m_mapCells[index];
    stored = cell;
    stored.m_strText.Replace('\t', ' ');
    stored.m_pHostRow = this;
    CellsChanged();
}

// The temporary cell has no host row, so SetText here causes no sort clearing or layout;
// InsertCell does both once.
void CDataGridRow::InsertCell(int index, const char* text) {
    CDataGridCell cell;
    cell.SetText(text);
    InsertCell(index, cell);
}

// A missing index returns FALSE and changes nothing.
BOOL CDataGridRow::RemoveCell(int index) {
    if (!m_mapCells.erase(index)) return FALSE;
    CellsChanged();
    return TRUE;
}

// Announces a change even when the row was already empty, and returns the count from before
// clearing.
int CDataGridRow::ClearCells() {
    int count = static_cast<int>(m_mapCells.size());
    m_mapCells.clear();
    CellsChanged();
    return count;
}

CDataGridCell* CDataGridRow::GetCell(int index) {
    auto found = m_mapCells.find(index);
    return found == m_mapCells.end() ? nullptr : &found->second;
}

// Yields null when there is no grid or the name gives a negative column index.
CDataGridCell* CDataGridRow::GetCell(const char* name) {
    if (!m_pDataGrid) return nullptr;
    int index = m_pDataGrid->GetColumnIndexByName(name);
    return index < 0 ? nullptr : GetCell(index);
}

// Lets the grid place any moved rows first, so the returned rectangle is current.
const RECT& CDataGridRow::GetRowRect() {
    if (m_pDataGrid) m_pDataGrid->PlaceMovedRows();
    return m_rcRow;
}

CZebraReport* CDataGridRow::GetHostReport() const { return m_pDataGrid ? m_pDataGrid->GetHostReport() : nullptr; }

void CDataGridRow::ClearSortState() {
    if (m_pDataGrid) m_pDataGrid->ClearSortState();
}

void CDataGridRow::ReHost() {
    if (m_pDataGrid) m_pDataGrid->ReHost();
}

void CDataGridRow::ReLayout() {
    if (m_pDataGrid) m_pDataGrid->ReLayout();
}

// Each cell keeps a pointer to its row, so this must run after the cell map is copied, moved or
// changed.
void CDataGridRow::ReHostImpl() {
    for (auto& entry : m_mapCells) entry.second.m_pHostRow = this;
}

void CDataGridRow::Enter2ColorMode(COLORREF front, COLORREF bg) {
    for (auto& entry : m_mapCells) entry.second.Enter2ColorMode(front, bg);
}

void CDataGridRow::Leave2ColorMode() {
    for (auto& entry : m_mapCells) entry.second.Leave2ColorMode();
}

// Walks the columns left to right. A missing cell still advances x by its column width. The row
// height is the tallest cell, starting from 11 (an empty cell's height), and every cell is then
// stretched to it. Example: cells 24 and 37 high give a 37-high row with both cells 37 high. The
// row is at least as wide as the view.
void CDataGridRow::CalcRowSize(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns, SIZE view,
                               POINT at, BOOL selected, int selectedCell) {
    int x = 0, h = 11;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        CDataGridCell* cell = GetCell(i);
        if (!cell) {
            x += columns[static_cast<size_t>(i)].nWidth;
            continue;
        }
        cell->CalcCellSize(dc, info, columns, view, POINT{at.x + x, at.y}, i, selected, selected && i == selectedCell);
        x += cell->m_rcCell.right - cell->m_rcCell.left;
        h = std::max(h, static_cast<int>(cell->m_rcCell.bottom - cell->m_rcCell.top));
    }
    for (auto& entry : m_mapCells)
        if (entry.first < static_cast<int>(columns.size())) entry.second.m_rcCell.bottom = entry.second.m_rcCell.top + h;
    ::SetRect(&m_rcRow, at.x, at.y, at.x + std::max(x, static_cast<int>(view.cx)), at.y + h);
    // Clears the recalc flag, so the layout pass skips this row until a change sets it again.
    m_bSelected = selected;
    SetRecalc(FALSE);
}

// Cells whose index is past the last column are not drawn.
void CDataGridRow::Draw(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns) {
    for (auto& entry : m_mapCells)
        if (entry.first < static_cast<int>(columns.size())) entry.second.Draw(dc, info, columns, entry.first, m_bSelected);
}
