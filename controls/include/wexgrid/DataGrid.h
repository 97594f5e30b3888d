// The report's table form: a grid of rows, a row of cells by column index. Every grid of a
// report uses the report's column set. Rows and cells are held by value; their back pointers
// are bound again whenever rows are added, removed or moved.
#pragma once

#include "wexgrid/ReportModel.h"

#include <map>
#include <memory>
#include <vector>

class CDataGrid;

class WEXGRID_API CDataGridCell {
    friend class CZebraReport;
    friend class CDataGrid;
    friend class CDataGridRow;

public:
    CDataGridCell();
    CDataGridCell(const CDataGridCell& other) = default;
    CDataGridCell& operator=(const CDataGridCell& other) = default;
    virtual ~CDataGridCell() {}

    void SetText(const char* text);
    CString GetText() const { return m_strText; }
    void SetAlign(eAlignStyle align);
    eAlignStyle GetAlign() const { return static_cast<eAlignStyle>(m_nAlign); }
    void SetFontColor(COLORREF color);
    void ClearFontColor();
    void SetBgColor(COLORREF color);
    void ClearBgColor();
    void SetData(void* data) { m_pData = data; }
    void* GetData() const { return m_pData; }
    CZebraReport* GetHostReport() const;
    CDataGridRow* GetHostRow() const { return m_pHostRow; }
    const RECT& GetCellRect() const { return m_rcCell; }

protected:
    void ClearSortState();
    void ReLayout();
    void Enter2ColorMode(COLORREF front, COLORREF bg);
    void Leave2ColorMode();
    void CalcCellSize(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns, SIZE view, POINT at,
                      int col, BOOL selectedRow, BOOL selectedCell);
    void Draw(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns, int col, BOOL selected);

public:
    CString m_strText;
    int m_nAlign;
    BOOL m_bEnableFontColor;
    COLORREF m_clrFont;
    BOOL m_bEnableBgColor;
    COLORREF m_clrBg;

protected:
    void* m_pData;
    CDataGridRow* m_pHostRow;
    RECT m_rcCell;
    BOOL m_bSelected;
    COLORREF m_clrSavedFont;
    COLORREF m_clrSavedBg;
};

class WEXGRID_API CDataGridRow : public CRecalculatable {
    friend class CZebraReport;
    friend class CDataGrid;
    friend class CDataGridCell;

public:
    CDataGridRow();
    CDataGridRow(const CDataGridRow& other);
    CDataGridRow& operator=(const CDataGridRow& other);
    // Moving keeps the cells pointing at the row they are in.
    CDataGridRow(CDataGridRow&& other) noexcept;
    CDataGridRow& operator=(CDataGridRow&& other) noexcept;
    ~CDataGridRow() override {}

    void OffsetObject(int dy) override;

    // Stores a copy under index (replacing one there); tabs of its text become blanks.
    void InsertCell(int index, const CDataGridCell& cell);
    void InsertCell(int index, const char* text);
    BOOL RemoveCell(int index);
    int ClearCells();
    CDataGridCell* GetCell(int index);
    CDataGridCell* GetCell(const char* name);
    int GetCellCount() const { return static_cast<int>(m_mapCells.size()); }
    void SetData(void* data) { m_pData = data; }
    void* GetData() const { return m_pData; }
    CDataGrid* GetDataGrid() const { return m_pDataGrid; }
    CZebraReport* GetHostReport() const;
    // The row's rectangle in report content co-ordinates (placed first when a sort moved it).
    const RECT& GetRowRect();
    const std::map<int, CDataGridCell>& Cells() const { return m_mapCells; }

protected:
    void ClearSortState();
    void ReHost();
    void ReLayout();
    void ReHostImpl();
    void Enter2ColorMode(COLORREF front, COLORREF bg);
    void Leave2ColorMode();
    void CalcRowSize(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns, SIZE view, POINT at,
                     BOOL selected, int selectedCell);
    void Draw(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns);
    void CellsChanged();

    std::map<int, CDataGridCell> m_mapCells;
    void* m_pData;
    CDataGrid* m_pDataGrid;
    RECT m_rcRow;
    BOOL m_bSelected;
};

class WEXGRID_API CDataGrid : public CSubForm {
    friend class CZebraReport;
    friend class CDataGridRow;
    friend class CDataGridCell;

public:
    CDataGrid();
    CDataGrid(const CDataGrid& other);
    CDataGrid& operator=(const CDataGrid& other);
    ~CDataGrid() override;

    void SetAllRecalc(BOOL recalc) override;
    void OffsetObject(int dy) override;
    int GetSubType() const override { return SUBFORM_DATAGRID; }
    CSubForm* Clone() const override;

    int GetRowCount() const { return static_cast<int>(m_vecRows.size()); }
    // Valid while the row is in this grid.
    CDataGridRow* GetRow(int index);
    void PushRow(const CDataGridRow& row);
    void PushRows(const char** texts, int rowCount, int columnCount);
    void InsertRow(int index, const CDataGridRow& row);
    BOOL PopRow(CDataGridRow* out);
    BOOL RemoveRow(int index, CDataGridRow* out);
    int ClearRows();
    void SetBgColor(COLORREF bg, COLORREF bgEx);
    void ClearBgColor();
    eSortState __GetSortState() const { return static_cast<eSortState>(m_nSortState); }
    int __GetSortColumn() const { return m_nSortColumn; }
    CZebraReport* GetHostReport() const { return m_pHostReport; }

protected:
    void ReLayout() override { CSubForm::ReLayout(); }
    void CalcFormSize(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns, SIZE view, POINT at,
                      int index, CZebraReport* report) override;
    BOOL Draw(HDC dc, const REPORT_GLOBALINFO& info, const GRID_COLUMNS& columns, RECT* clip, int index) override;
    void ReHost() override;
    void Enter2ColorModeImp(COLORREF front, COLORREF bg) override;
    void Leave2ColorModeImp() override;

    void Sort(int column, eSortState state, PFN_ROWLESSTHAN lessThan);
    void AdjustRows();
    // AdjustRows when a sort moved the rows and nothing placed them since.
    void PlaceMovedRows();
    void CheckSelect(POINT pt, int& row, int& cell);
    void ClearSortState();
    void ClearSelectState();
    void ReHostImpl();
    // Points every row to this grid and every cell to its row.
    void BindRows();
    void RowsChanged();
    void CopyRowsFrom(const CDataGrid& other);

private:
    void InnerPushRow(const CDataGridRow& row);

public:
    BOOL m_bEnableBgColor;
    COLORREF m_clrBg;
    COLORREF m_clrBgEx;

protected:
    // In display order. Each row stays where it was made while the order changes, so pointers
    // to rows and the cells' pointers to their rows hold across sorts, insertions and removals.
    std::vector<std::unique_ptr<CDataGridRow>> m_vecRows;
    COLORREF m_clrSavedBg;
    COLORREF m_clrSavedBgEx;
    BOOL m_bNeedReHost;
    int m_nSortColumn;
    int m_nSortState;
    BOOL m_bRowsMoved;
};
