// CZebraReport: the report control. A column header band over a scrolling view that stacks the
// main data grid and the sub-forms; zebra rows, a selected row, sorting by header clicks, a copy
// menu, and the report's XML form. Changes request a layout pass that runs once per burst, from
// the window's message queue.
#pragma once

#include "wexgrid/DataGrid.h"
#include "wexgrid/ReportModel.h"
#include "wexgrid/WexgridApi.h"

#include "fw/Controls.h"
#include "fw/Menu.h"
#include "fw/Wnd.h"

#include <memory>
#include <vector>

// Declared only by name, because this header uses them through pointers and references.
// TiXmlElement is TinyXML's element type, used by the XML helpers.
class CTextRangeCalcer;
class CReportView;
class TiXmlElement;
class CSubChart;
class CBarChart3D;
class CCurveChart;
class CComplexCurveChart;

// Messages to the parent: wParam the control id, lParam a SELECTED_INFO* (or 0) valid during the call.
enum : UINT {
    // These values start from WM_USER (0x400), the range Windows leaves for a window class's own
    // messages. A parent that defines its own WM_USER messages must keep clear of them.
    WM_ZEBRAREPORT_SELCHANGE = 0x401,
    WM_ZEBRAREPORT_DBLCLK = 0x402,
    WM_ZEBRAREPORT_RELAYOUT = 0x500,
};

// pGrid and pRow point into the report's own storage. A grid destroys a row object when it is
// removed or cleared (rows are held by unique_ptr), so these pointers must not be kept beyond the
// notice.
struct SELECTED_INFO {
    int nSubForm;
    int nRow;
    CDataGrid* pGrid;
    CDataGridRow* pRow;
};

class WEXGRID_API CZebraReport : public CWnd {
    DECLARE_DYNAMIC(CZebraReport)

    friend class CReportView;
    friend class CSubForm;
    friend class CDataGrid;
    friend class CDataGridRow;
    friend class CDataGridCell;
    friend class CSubChart;

public:
    CZebraReport();
    ~CZebraReport() override;

    BOOL CreateControl(unsigned short id, CWnd* parent, const RECT* rect, BOOL visible);

    void InitColumns(const GRID_COLUMN* columns, int count);
    int GetColumnCount() const { return static_cast<int>(m_vecColumns.size()); }
    const GRID_COLUMN* GetColumn(int index) const;
    void SetGlobalInfo(const REPORT_GLOBALINFO* info);
    // Returns a copy, so changing it has no effect until it is passed back to SetGlobalInfo.
    REPORT_GLOBALINFO GetGlobalInfo() const { return m_GlobalInfo; }
    int CalcTextHeight(HDC dc, const char* text, RECT* rect, UINT format);

    void PushSubForm(const CSubForm& form);
    void InsertSubForm(int index, const CSubForm& form);
    BOOL PopSubForm(CSubForm* out);
    BOOL RemoveSubForm(int index, CSubForm* out);
    int ClearSubForms();
    CSubForm* GetSubForm(int index);
    CSubForm* GetSubForm(const char* title);
    int GetSubFormCount() const { return static_cast<int>(m_vecSubForms.size()); }

    void PushRow(const CDataGridRow& row, int subIndex = -1);
    // In CDataGrid::PushRows, cell c of row r is texts[r * columnCount + c]; for example, 3 rows
    // by 2 columns reads 6 pointers. A null array or a count of 0 or less adds nothing, and the
    // whole batch triggers one change notice instead of one per row.
    void PushRows(const char** texts, int rowCount, int columnCount, int subIndex = -1);
    // CDataGrid::InsertRow clamps the index to 0 through the row count, so an out-of-range index
    // inserts at the nearer end.
    void InsertRow(int rowIndex, const CDataGridRow& row, int subIndex = -1);
    BOOL PopRow(int subIndex, CDataGridRow* out);
    BOOL RemoveRow(int rowIndex, int subIndex, CDataGridRow* out);
    CDataGridRow* GetRow(int rowIndex, int subIndex = -1);
    int GetRowCount(int subIndex = -1);
    int ClearRows(int subIndex = -1);

    BOOL SelectRow(int row, int subIndex = -1);
    void ClearSelected();
    SELECTED_INFO GetSelectedInfo();
    void AdjustSelectedRow();
    // CDataGrid::Sort is stable, so rows that compare equal keep their previous order, and sorting
    // by one column and then another leaves the first order as the tie-breaker.
    void Sort(int column, eSortState state);

    BOOL ExportXml(const char* path);
    // Reads the whole file first; a file that cannot be read or lacks what it needs changes nothing.
    BOOL ImportXml(const char* path, BOOL keepLayout);

    // What the layout holds, for callers that place things beside the report.
    int GetHeaderHeight() const { return m_nHeaderHeight; }
    int GetViewWidth() const { return m_nViewWidth; }
    int GetViewHeight() const { return m_nViewHeight; }
    // CDataGrid::Draw fills each row's background and its horizontal grid line across this width,
    // starting from the row's left edge.
    int GetContentWidth() const { return m_nContentWidth; }
    int GetContentHeight() const { return m_nContentHeight; }
    int GetVScrollPos() const { return m_nVScrollPos; }
    int GetHScrollPos() const { return m_nHScrollPos; }
    BOOL IsVScrollVisible() const { return m_bVScrollVisible; }
    BOOL IsHScrollVisible() const { return m_bHScrollVisible; }
    int GetLayoutPassCount() const { return m_nLayoutPasses; }
    CDataGrid& GetMainGrid() { return m_MainGrid; }
    HWND GetViewWindow() const;
    HWND GetVScrollBar() const { return m_VScrollBar.m_hWnd; }

protected:
    void ReLayoutGrid();
    void SetRowRecalc(int subIndex, int rowIndex);
    void DrawView(HDC dc);
    void Enter2ColorMode();
    void Leave2ColorMode();
    // Every push, insert, remove, pop or clear on a CDataGrid calls ClearSortState and
    // ClearSelectState here, so any row change drops the report's sort and selection.
    void ClearSelectState();
    void ClearSortState();
    void ReHost();
    void OnCopyRow();
    void OnCopyCell();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int width, int height) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSetFocus(CWnd* previous) override;
    BOOL OnSetCursor();
    void OnScroll(int bar, UINT code);
    void OnReLayoutRequest();
    void OnLButtonDownView(int x, int y);
    void OnRButtonDownView(int x, int y);
    void OnLButtonDbClkView(int x, int y);
    void OnMouseWheelView(short delta);
    BOOL PaintView(HDC dc);

private:
    int GetColumnIndexByName(const char* name) const;
    CDataGrid* GetSubGridByIndex(int subIndex);
    CSubForm* GetPointSubForm(POINT pt, int& index);
    CDataGridRow* GetCopyRow();
    void ClipString(const CString& text);
    void SetRecalcForEveryGrid();
    void InvalidateHeader();
    void CalcHeader(HDC dc);
    void ReLayoutGridImp();
    void SendToParent(UINT message, const SELECTED_INFO* info);
    void SetVScrollTo(int offset);
    void ExportDataGrid2Xml(TiXmlElement* element, const CDataGrid& grid);
    void ExportChart2Xml(TiXmlElement* element, const CSubChart& chart);
    void ExportBarChart3D2Xml(TiXmlElement* element, const CBarChart3D& chart);
    void ExportCurveChart2Xml(TiXmlElement* element, const CCurveChart& chart);
    void ExportComplexCurveChart2Xml(TiXmlElement* element, const CComplexCurveChart& chart);
    void ImportDataGridFromXml(const TiXmlElement* element, CDataGrid& grid);
    void ImportChartFromXml(const TiXmlElement* element, CSubChart& chart);
    void ImportBarChart3DFromXml(const TiXmlElement* element, CBarChart3D& chart);
    void ImportCurveChartFromXml(const TiXmlElement* element, CCurveChart& chart);
    void ImportComplexCurveChartFromXml(const TiXmlElement* element, CComplexCurveChart& chart);

    unsigned short m_nCtrlID;
    REPORT_GLOBALINFO m_GlobalInfo;
    GRID_COLUMNS m_vecColumns;
    CDataGrid m_MainGrid;
    std::vector<CSubForm*> m_vecSubForms;
    COLORREF m_clrSaved[13];
    std::vector<std::pair<COLORREF, COLORREF>> m_vecSavedColumnColors;
    int m_n2ColorDepth;
    int m_nHeaderHeight;
    int m_nVScrollWidth;
    int m_nHScrollHeight;
    BOOL m_bVScrollVisible;
    BOOL m_bHScrollVisible;
    int m_nContentWidth;
    int m_nContentHeight;
    int m_nViewWidth;
    int m_nViewHeight;
    int m_nVScrollPos;
    int m_nHScrollPos;
    CReportView* m_pView;
    CMenu m_menuCopy;
    CScrollBar m_VScrollBar;
    CScrollBar m_HScrollBar;
    int m_nResizeColumn;
    BOOL m_bDragging;
    int m_nDragStartWidth;
    BOOL m_bTrackingLeave;
    int m_nSortHoverColumn;
    // A value of -1 means nothing is selected. m_nSelSubForm is matched against the index each
    // grid receives in CalcFormSize and Draw. m_nSelRow is clamped there to the grid's last row,
    // which makes it -1 for an empty grid. A non-negative m_nSelCell makes Draw paint that cell
    // again, highlighted, after all the rows.
    int m_nSelSubForm;
    int m_nSelRow;
    int m_nSelCell;
    BOOL m_bScrollToSelection;
    int m_nCopySubForm;
    int m_nCopyRow;
    int m_nCopyCell;
    int m_nPendingLayouts;
    int m_nLayoutPasses;
    CTextRangeCalcer* m_pTextCalcer;
};
