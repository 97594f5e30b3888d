// CQVGridTable: the table for positions, orders and quote lists with totals. Beyond the quote
// grid it hides and shows rows and columns, keeps a total row at the bottom (texts from
// CalcTotalData), filters rows by a column from the header's right-click menu, marks a code
// column with images, sorts numerically where a header asks, and lets rows and columns be
// dragged to a new place. Commands 4007 to 4021 reach it as WM_COMMAND.
#pragma once

#include "wexgrid/QVGridCtrl.h"
#include "wexgrid/WexgridApi.h"

// Commands of the table.
enum : UINT {
    ID_GRID_SET_FILTER = 4007,
    ID_GRID_CANCEL_FILTER = 4008,
    ID_GRID_MARK_TEXT = 4009,
    ID_GRID_CANCEL_MARK = 4010,
    ID_GRID_MARK_TYPE = 4011,       // 4011 to 4021: marks 0 to 10
    ID_GRID_MARK_TYPE_LAST = 4021,
};

// Mouse modes of the table while a line is dragged.
enum { MOUSE_DRAGGING_ROW = 13, MOUSE_DRAGGING_COL = 14 };

class WEXGRID_API CQVGridTable : public CQVGridCtrl {
    DECLARE_DYNAMIC(CQVGridTable)

public:
    explicit CQVGridTable(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
    ~CQVGridTable() override;

    BOOL SetRowCount(int nRows = 10) override;
    BOOL SetColumnCount(int nCols = 10) override;
    int InsertColumn(const char* heading, UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                     int nColumn = -1) override;
    int InsertColumn(UINT nSrcCol, int nColumn, BOOL bResetScrollBars) override;
    BOOL DeleteColumn(int nColumn) override;
    void OnDraw(CDC* dc) override;
    CString GetMenuName(int nRow, int nCol) override;

    virtual int HideRow(int nRow, BOOL bRefresh);
    virtual int ShowRow(int nRow, BOOL bRefresh);
    virtual int HideCol(int nCol, BOOL bRefresh);
    virtual int ShowCol(int nCol, BOOL bRefresh);
    // Moves a data row before nTo (-1: after the last); 1 when moved, 0 when refused.
    virtual int MoveRowTo(int nFrom, int nTo);
    // Moves a non-fixed column before nTo (-1: after the last); 1 when moved, 0 when refused.
    virtual int MoveColTo(int nFrom, int nTo);
    // The client area without the total row (while it is shown).
    virtual void GetClientRect(LPRECT rect);
    // The total row's text under a column: "统计:" for the first, "#Total" for others; override it.
    virtual CString CalcTotalData(int nCol);
    // Gives the total cell of nCol (every column for a negative nCol) its CalcTotalData text.
    virtual void ResetTotalData(int nCol);
    virtual void SetCellCheckBox(int nRow, int nCol);
    virtual void SetColCheckBox(int nCol);
    virtual void OnColFilter();
    virtual void OnCancelColFilter();
    virtual void OnMarkCodeByString();
    virtual void OnMarkCodeByIcon(UINT nID);
    virtual void OnCancelMarkCode();

    BOOL GetFilterMode() const { return m_bFilterMode; }
    void SetFilterMode(BOOL on) { m_bFilterMode = on; }
    BOOL GetTotalMode() const { return m_bTotalMode; }
    void SetTotalMode(BOOL on);
    BOOL GetLineDragMode() const { return m_bLineDragMode; }
    void SetLineDragMode(BOOL on) { m_bLineDragMode = on; }

    int AddColumnState(int nCol, UINT nState);
    int DelColumnState(int nCol, UINT nState);
    int SetColumnBKColor(int nCol, COLORREF color);
    int SetColumnFgColor(int nCol, COLORREF color);

    // Hides every data row whose text in nCol fails the conditions (0 "<", 1 "=", 2 ">"; a
    // second condition below 0 is none) after showing the rows the last filter hid. -1 for a
    // column outside the grid, 0 when no filter applies, else the number of rows hidden.
    int FilterCol(int nCol, int nCond1, const CString& strValue1, int nCond2, const CString& strValue2, BOOL bOr);
    // Without '?' or '*': equal ignoring case. Otherwise the wildcard pattern occurs in the text
    // ('?' one byte, '*' any run of bytes), compared exactly.
    static BOOL IsStringMatch(const CString& strText, const CString& strPattern);

    // Drop position under a client point, with the insertion mark moved from nLast
    // (nErase < 0: nothing to erase; > 0: erase only).
    int CalcDraggingPoint(int nLast, CPoint point, int nErase);
    int OnPrepareDragging(UINT nFlags, CPoint point);

    // The total cell of a column (NULL outside), for plug-ins that style it.
    CGridCellBase* GetTotalCell(int nCol) const;
    int GetFilteredColumn() const { return m_nFilteredCol; }
    int GetHiddenRowCount() const { return static_cast<int>(m_arHiddenRows.GetSize()); }

protected:
    void OnFixedRowClick(CCellID& cell) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CGridCellBase* MakeTotalCell(int nRow, UINT extraFormat);
    void FreeTotalCells();
    // Gives the cell of every column headed "标记" in the current row the second image.
    void MarkCodeCells(int image);

    BOOL m_bFilterMode;
    BOOL m_bTotalMode;
    BOOL m_bLineDragMode;
    CUIntArray m_arHiddenRows;
    int m_nFilterMenuCol;
    int m_nFilteredCol;
    int m_nTotalRowHeight;
    CArray<CGridCellBase*, CGridCellBase*> m_arTotalCells;
};
