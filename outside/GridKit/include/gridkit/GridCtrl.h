// CGridCtrl: a grid window of cells with fixed rows and columns, selection, header sorting,
// in-place editing and an optional virtual mode in which the owner supplies the texts.
// Geometry: a cell's rectangle (GetCellRect) is its width and height less the one-pixel grid
// line at its right and bottom, which OnDraw paints after the cells.
#pragma once

#include "gridkit/CellRange.h"
#include "gridkit/GridCell.h"
#include "gridkit/GridCellTypes.h"
#include "gridkit/GridKitApi.h"

#include "fw/Collections.h"
#include "fw/ImageList.h"
#include "fw/Wnd.h"

#include <map>

// Grid lines.
enum { GVL_NONE = 0, GVL_HORZ = 1, GVL_VERT = 2, GVL_BOTH = 3 };
// Auto-size styles: header cells, data cells, both.
enum { GVS_DEFAULT = 0, GVS_HEADER = 1, GVS_DATA = 2, GVS_BOTH = 3 };

// Mouse modes of the kit; users add their own above 11.
enum {
    MOUSE_NOTHING = 0,
    MOUSE_SELECT_ALL = 1,
    MOUSE_SELECT_COL = 2,
    MOUSE_SELECT_ROW = 3,
    MOUSE_SELECT_CELLS = 4,
    MOUSE_OVER_ROW_DIVIDE = 6,
    MOUSE_SIZING_ROW = 7,
    MOUSE_OVER_COL_DIVIDE = 8,
    MOUSE_SIZING_COL = 9,
    MOUSE_PREPARE_EDIT = 10,
    MOUSE_PREPARE_DRAG = 11,
};

// Notifications to the parent (WM_NOTIFY with NM_GRIDVIEW).
enum : UINT {
    // Each code lies below LVN_FIRST in the list-view range and has the same number as
    // LVN_BEGINLABELEDITA, LVN_ENDLABELEDITA, LVN_ITEMCHANGED and LVN_GETDISPINFOA, so a parent
    // that also hosts list views must tell them apart by hdr.hwndFrom or hdr.idFrom.
    GVN_BEGINLABELEDIT = LVN_FIRST - 5,
    GVN_ENDLABELEDIT = LVN_FIRST - 6,
    GVN_SELCHANGED = LVN_FIRST - 1,
    GVN_GETDISPINFO = LVN_FIRST - 50,
};

// hdr comes first, so the NMHDR pointer that WM_NOTIFY carries in lParam can be cast to
// NM_GRIDVIEW once hdr.code is one of the GVN_ codes.
struct NM_GRIDVIEW {
    NMHDR hdr;
    int iRow;
    int iColumn;
};

// What the owner fills for a cell in virtual mode.
struct GV_ITEM {
    int row;
    int col;
    CString strText;
};
// The LPARAM is the data stored next to the callback by SetCallbackFunc.
typedef BOOL(CALLBACK* GRIDCALLBACK)(GV_ITEM* item, LPARAM data);

// Sort compare: the two cells (CGridCellBase*) and the caller's value; < 0, 0 or > 0.
typedef int(CALLBACK* PFNLVCOMPARE)(LPARAM cell1, LPARAM cell2, LPARAM data);

// One row as an array of cell pointers; m_RowData holds one such array per row.
typedef CArray<CGridCellBase*, CGridCellBase*> GRID_ROW;

class GRIDKIT_API CGridCtrl : public CWnd {
    DECLARE_DYNCREATE(CGridCtrl)

public:
    // With no arguments the grid starts with no rows or columns; Create makes the window, and its
    // default style includes WS_VISIBLE and WS_TABSTOP.
    explicit CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
    ~CGridCtrl() override;

    virtual BOOL Create(const RECT& rect, CWnd* parent, UINT id,
                        DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);

    // ---- size of the grid
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    // Virtual, so a derived grid can take part in resizing; called with no argument, each of the
    // two asks for 10.
    virtual BOOL SetRowCount(int nRows = 10);
    virtual BOOL SetColumnCount(int nCols = 10);
    BOOL SetFixedRowCount(int nFixedRows = 1);
    BOOL SetFixedColumnCount(int nFixedCols = 1);
    // The new column's index, -1 on failure; -1 as position appends.
    virtual int InsertColumn(const char* heading, UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                             int nColumn = -1);
    virtual int InsertRow(const char* heading, int nRow = -1);
    virtual BOOL DeleteColumn(int nColumn);
    virtual BOOL DeleteRow(int nRow);
    BOOL DeleteAllItems();
    BOOL DeleteNonFixedRows();

    // ---- sizes of rows and columns (0 hides one)
    int GetRowHeight(int nRow) const;
    int GetColumnWidth(int nCol) const;
    BOOL SetRowHeight(int nRow, int height);
    BOOL SetColumnWidth(int nCol, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    long GetVirtualWidth() const;
    long GetVirtualHeight() const;
    BOOL AutoSizeRow(int nRow, BOOL resetScroll = TRUE);
    BOOL AutoSizeColumn(int nCol, UINT autoSizeStyle = GVS_DEFAULT, BOOL resetScroll = TRUE);
    void AutoSizeColumns(UINT autoSizeStyle = GVS_DEFAULT);
    void AutoSize(UINT autoSizeStyle = GVS_DEFAULT);
    // The default argument GVS_BOTH is 3, which is GVS_HEADER | GVS_DATA.
    void SetAutoSizeStyle(int style = GVS_BOTH) { m_nAutoSizeColumnStyle = style; }
    int GetAutoSizeStyle() const { return m_nAutoSizeColumnStyle; }

    // ---- cells
    virtual CGridCellBase* GetCell(int nRow, int nCol) const;
    // cellType is a runtime class such as those declared with DECLARE_DYNCREATE in the cell
    // headers, for example CGridCellCheck.
    BOOL SetCellType(int nRow, int nCol, const CRuntimeClass* cellType);
    BOOL SetDefaultCellType(const CRuntimeClass* cellType);
    const CRuntimeClass* GetDefaultCellType() const { return m_pRtcDefault; }
    CGridDefaultCell* GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const;
    // Both indices must lie in [0, count): in a grid of 5 rows and 3 columns, (4, 2) is valid and
    // (5, 0) is not.
    BOOL IsValid(int nRow, int nCol) const { return nRow >= 0 && nRow < m_nRows && nCol >= 0 && nCol < m_nCols; }
    BOOL IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }

    virtual BOOL SetItemText(int nRow, int nCol, const char* text);
    CString GetItemText(int nRow, int nCol) const;
    BOOL SetItemData(int nRow, int nCol, LPARAM data);
    LPARAM GetItemData(int nRow, int nCol) const;
    BOOL SetItemImage(int nRow, int nCol, int image);
    int GetItemImage(int nRow, int nCol) const;
    BOOL SetItemState(int nRow, int nCol, UINT state);
    UINT GetItemState(int nRow, int nCol) const;
    BOOL SetItemFormat(int nRow, int nCol, UINT format);
    UINT GetItemFormat(int nRow, int nCol) const;
    // CLR_DEFAULT is the value a CGridCell treats as unset, so leaving out the colour lets such a
    // cell fall back to its default cell's colour.
    BOOL SetItemBkColour(int nRow, int nCol, COLORREF color = CLR_DEFAULT);
    COLORREF GetItemBkColour(int nRow, int nCol) const;
    BOOL SetItemFgColour(int nRow, int nCol, COLORREF color = CLR_DEFAULT);
    COLORREF GetItemFgColour(int nRow, int nCol) const;
    BOOL SetItemFont(int nRow, int nCol, const LOGFONTA* font);
    BOOL IsItemEditing(int nRow, int nCol);

    // ---- looks
    void SetImageList(CImageList* list) { m_pImageList = list; }
    CImageList* GetImageList() const { return m_pImageList; }
    // The GVL_ values are bit flags: GVL_BOTH is GVL_HORZ | GVL_VERT.
    void SetGridLines(int lines = GVL_BOTH);
    int GetGridLines() const { return m_nGridLines; }
    void SetGridLineColor(COLORREF color) { m_crGridLineColour = color; }
    COLORREF GetGridLineColor() const { return m_crGridLineColour; }
    void SetGridBkColor(COLORREF color) { m_crGridBkColour = color; }
    COLORREF GetGridBkColor() const { return m_crGridBkColour; }
    void EnableTitleTips(BOOL enable = TRUE) { m_bTitleTips = enable; }
    BOOL GetTitleTips() const { return m_bTitleTips; }
    void SetTrackFocusCell(BOOL track) { m_bTrackFocusCell = track; }
    BOOL GetTrackFocusCell() const { return m_bTrackFocusCell; }
    void SetDoubleBuffering(BOOL buffer = TRUE) { m_bDoubleBuffer = buffer; }

    // ---- behaviour
    void SetEditable(BOOL editable = TRUE) { m_bEditable = editable; }
    BOOL IsEditable() const { return m_bEditable; }
    void EnableDragAndDrop(BOOL allow = TRUE) { m_bAllowDragAndDrop = allow; }
    BOOL GetDragAndDrop() const { return m_bAllowDragAndDrop; }
    void SetListMode(BOOL listMode = TRUE);
    BOOL GetListMode() const { return m_bListMode; }
    void SetSingleRowSelection(BOOL single = TRUE) { m_bSingleRowSelection = single; }
    BOOL GetSingleRowSelection() const { return m_bSingleRowSelection; }
    void SetSingleColSelection(BOOL single = TRUE) { m_bSingleColSelection = single; }
    BOOL GetSingleColSelection() const { return m_bSingleColSelection; }
    void EnableSelection(BOOL enable = TRUE);
    BOOL IsSelectable() const { return m_bEnableSelection; }
    void SetVirtualMode(BOOL virtualMode);
    BOOL GetVirtualMode() const { return m_bVirtualMode; }
    // The callback and its data are always stored together, so passing a new callback also
    // replaces the data.
    void SetCallbackFunc(GRIDCALLBACK callback, LPARAM data) { m_pfnCallback = callback; m_lParamCallback = data; }

    // ---- sorting: header clicks sort by the column, a second click on it reverses. Sorting is
    // stable: rows that compare equal keep their order.
    void SetHeaderSort(BOOL sortOnClick = TRUE) { m_bSortOnClick = sortOnClick; }
    BOOL GetHeaderSort() const { return m_bSortOnClick; }
    // These setters only store the column and the direction; no sorting happens until SortItems is
    // called or a header is clicked.
    void SetSortColumn(int nCol) { m_nSortColumn = nCol; }
    int GetSortColumn() const { return m_nSortColumn; }
    void SetSortAscending(BOOL ascending) { m_bAscending = ascending; }
    BOOL GetSortAscending() const { return m_bAscending; }
    // Only stores the function; passing null leaves the grid with no compare function stored.
    void SetCompareFunction(PFNLVCOMPARE compare) { m_pfnCompare = compare; }
    PFNLVCOMPARE GetCompareFunction() const { return m_pfnCompare; }
    BOOL SortItems(int nCol, BOOL ascending, LPARAM data = 0);
    BOOL SortItems(PFNLVCOMPARE compare, int nCol, BOOL ascending, LPARAM data = 0);
    BOOL SortTextItems(int nCol, BOOL ascending, LPARAM data = 0);
    // Both static compares fit PFNLVCOMPARE, so either can be given to SetCompareFunction or
    // SortItems.
    static int CALLBACK pfnCellTextCompare(LPARAM cell1, LPARAM cell2, LPARAM data);
    static int CALLBACK pfnCellNumericCompare(LPARAM cell1, LPARAM cell2, LPARAM data);

    // ---- selection and focus
    CCellID GetFocusCell() const { return m_idCurrentCell; }
    CCellID SetFocusCell(int nRow, int nCol);
    CCellID SetFocusCell(CCellID cell);
    CCellRange GetSelectedCellRange() const;
    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL forceRepaint = FALSE,
                          BOOL selectCells = TRUE);
    void SetSelectedRange(const CCellRange& range, BOOL forceRepaint = FALSE, BOOL selectCells = TRUE);
    void ResetSelectedRange();
    BOOL IsCellSelected(int nRow, int nCol) const;
    // The map holds each key once, so a cell selected twice counts once.
    int GetSelectedCount() const { return static_cast<int>(m_SelectedCellMap.size()); }
    // Key of a cell in the selection map.
    static DWORD CellKey(int nRow, int nCol) { return MAKELONG(static_cast<WORD>(nRow), static_cast<WORD>(nCol)); }

    // ---- geometry
    BOOL GetCellOrigin(int nRow, int nCol, LPPOINT point);
    // A cell 80 pixels wide and 20 high yields a rectangle 79 by 19, the line at its right and
    // bottom being left out.
    BOOL GetCellRect(int nRow, int nCol, LPRECT rect);
    BOOL GetCellRect(const CCellID& cell, LPRECT rect) { return GetCellRect(cell.row, cell.col, rect); }
    virtual CCellID GetCellFromPt(CPoint point, BOOL allowFixedCellCheck = TRUE);
    CCellID GetTopleftNonFixedCell(BOOL forceRecalculation = FALSE);
    CCellRange GetVisibleNonFixedCellRange(LPRECT rect = nullptr, BOOL forceRecalculation = FALSE);
    BOOL IsCellVisible(int nRow, int nCol);
    BOOL IsCellVisible(const CCellID& cell) { return IsCellVisible(cell.row, cell.col); }
    BOOL EnsureVisible(int nRow, int nCol);

    // ---- drawing
    virtual void OnDraw(CDC* dc);
    virtual BOOL RedrawCell(int nRow, int nCol, CDC* dc = nullptr);
    BOOL RedrawCell(const CCellID& cell, CDC* dc = nullptr) { return RedrawCell(cell.row, cell.col, dc); }
    BOOL RedrawRow(int nRow);
    void SetRedraw(BOOL allowDraw, BOOL resetScrollBars = FALSE);
    BOOL IsDrawingAllowed() const { return m_bAllowDraw; }
    void Refresh();
    void ResetScrollBars();

    // ---- editing
    void EndEditing();

protected:
    // ---- cells and the hooks of derived grids
    virtual CGridCellBase* CreateCell(int nRow, int nCol, DWORD nState = 0);
    virtual void DestroyCell(int nRow, int nCol);
    // The cell is passed by non-const reference, so an override may change it.
    virtual void OnFixedRowClick(CCellID& cell);
    virtual void OnFixedColumnClick(CCellID& cell);
    virtual void OnEditCell(int nRow, int nCol, CPoint point, UINT ch);
    // The text arrives by value, so an override may keep or change it freely.
    virtual void OnEndEditCell(int nRow, int nCol, CString text);
    virtual BOOL ValidateEdit(int nRow, int nCol, const char* text);
    // Extends the selection from m_SelectionStartCell to the cell as the mouse mode says.
    virtual void OnSelecting(const CCellID& currentCell);

    // ---- messages
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int width, int height) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    virtual void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    virtual void OnHScroll(UINT code, UINT pos);
    virtual void OnVScroll(UINT code, UINT pos);
    virtual BOOL OnSetCursor(UINT hitTest);
    virtual void OnCaptureChanged();

    // ---- inside the kit
    void DrawGridLines(CDC* dc, const CRect& rect, BOOL fixed);
    void SelectCell(int nRow, int nCol, BOOL select);
    void SendNotify(UINT code, int nRow, int nCol);
    int MouseOverDivider(CPoint point, int* index);
    int GetScrollPos32(int bar) const;
    void SetScrollPos32(int bar, int pos);
    CRect ClientRectOfGrid() const;
    // Takes every row pointer in its new order.
    void ApplyRowOrder(const std::vector<GRID_ROW*>& rows);

protected:
    int m_nRows;
    int m_nCols;
    int m_nFixedRows;
    int m_nFixedCols;
    // Indexed by row and column; the values are stored as UINT, while GetRowHeight and
    // GetColumnWidth return int.
    CUIntArray m_arRowHeights;
    CUIntArray m_arColWidths;
    // One GRID_ROW pointer per row, in display order.
    CArray<GRID_ROW*, GRID_ROW*> m_RowData;

    // Four default cells, one for each combination of fixed row and fixed column that
    // GetDefaultCell(fixedRow, fixedCol) takes; each holds what ordinary cells leave unset.
    CGridDefaultCell m_cellDefault;
    CGridDefaultCell m_cellFixedColDef;
    CGridDefaultCell m_cellFixedRowDef;
    CGridDefaultCell m_cellFixedRowColDef;
    // The runtime class that GetDefaultCellType returns.
    const CRuntimeClass* m_pRtcDefault;
    // A single object, so each pointer GetCell hands out in virtual mode points at the same cell;
    // copy what is needed before the next call.
    CGridCell m_cellVirtual;   // what GetCell hands out in virtual mode

    CImageList* m_pImageList;
    int m_nGridLines;
    COLORREF m_crGridLineColour;
    COLORREF m_crGridBkColour;
    int m_nAutoSizeColumnStyle;

    BOOL m_bAllowDraw;
    BOOL m_bDoubleBuffer;
    BOOL m_bEditable;
    BOOL m_bListMode;
    BOOL m_bSingleRowSelection;
    BOOL m_bSingleColSelection;
    BOOL m_bEnableSelection;
    BOOL m_bAllowDragAndDrop;
    BOOL m_bTitleTips;
    BOOL m_bTrackFocusCell;
    BOOL m_bVirtualMode;
    // Set together by SetCallbackFunc.
    GRIDCALLBACK m_pfnCallback;
    LPARAM m_lParamCallback;

    BOOL m_bSortOnClick;
    BOOL m_bAscending;
    int m_nSortColumn;
    PFNLVCOMPARE m_pfnCompare;

    // Keyed by CellKey. Since the column sits in the high word, iteration runs column by column
    // and, within a column, by row.
    std::map<DWORD, CCellID> m_SelectedCellMap;
    std::map<DWORD, CCellID> m_PrevSelectedCellMap;
    CCellID m_idCurrentCell;
    CCellID m_idTopLeftCell;
    BOOL m_bTopLeftKnown;
    CCellID m_LeftClickDownCell;
    CCellID m_SelectionStartCell;
    CPoint m_LeftClickDownPoint;
    CPoint m_LastMousePoint;
    // Holds one of the MOUSE_ values.
    int m_MouseMode;
    BOOL m_bLMouseButtonDown;
    BOOL m_bRMouseButtonDown;
    int m_nCurrentRow;      // row of the last press, -1 for none
    int m_nCurrentColumn;   // column of the last press, -1 for none
    // Used while m_MouseMode is MOUSE_SIZING_ROW or MOUSE_SIZING_COL.
    int m_nResizeIndex;     // row or column being sized
    CCellID m_idEditCell;   // the cell whose editor is open
};
