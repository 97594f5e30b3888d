// CQVGridCtrl: the grid for live quote lists. Typed updates format a number (decimals, units,
// up/down marker), colour it against a reference with the quote configuration's colours and
// repaint only the changed cell; it also sets the fixed cells' looks, makes cells by item-state
// bits and copies whole columns.
#pragma once

#include "wexgrid/WexgridApi.h"

#include "gridkit/GridCtrl.h"

#include "fw/Collections.h"

// Item-state bits this library adds to the kit's.
enum : DWORD {
    GVIS_NUMERICSORT = 0x800,      // header cell: sort the column numerically
    GVIS_UPDOWNCOLOR = 0x1000,     // colour typed updates up, down or flat
    GVIS_CHECKED = 0x4000,         // mirror of a check cell's check
    GVIS_CELLCHECK = 0x20000,      // CreateCell makes a check cell
    GVIS_CELLCOMBO = 0x40000,      // ... a combo cell
    GVIS_CELLDATETIME = 0x80000,   // ... a date-time cell
    GVIS_CELLNUMERIC = 0x100000,   // ... a numeric cell
    GVIS_CELLURL = 0x200000,       // ... a link cell
};

// Flags of UpdateCellText; the high 16 bits are the number format's flags word.
enum : int {
    UCT_REDRAW = 0x1,     // repaint the cell after a change
    UCT_USEPROP = 0x2,    // with UCT_REDRAW and a record: repaint through RedrawUpdateCell
    UCT_SUBTRACT = 0x8,   // numbers: show the cell's current value minus the given one
};

// How RedrawUpdateCell paints an updated cell; CLR_DEFAULT / NULL take the cell's own.
struct RefreshDispTextProp {
    COLORREF crBack;
    COLORREF crText;
    CFont* pFont;
};

class WEXGRID_API CQVGridCtrl : public CGridCtrl {
    DECLARE_DYNAMIC(CQVGridCtrl)

public:
    explicit CQVGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
    ~CQVGridCtrl() override;

    BOOL SetItemText(int nRow, int nCol, const char* text) override;
    using CGridCtrl::InsertColumn;
    int InsertColumn(const char* heading, UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                     int nColumn = -1) override;
    BOOL DeleteColumn(int nColumn) override;
    CGridCellBase* CreateCell(int nRow, int nCol, DWORD nState = 0) override;

    virtual CString GetMenuName(int nRow, int nCol);
    virtual DWORD GetCellState(const CCellID& cell);
    virtual DWORD GetCellState(int nRow, int nCol);
    // A copy of column nSrcCol inserted at nColumn (-1 or the column count: appended): the new
    // index, or -1 with the grid unchanged.
    virtual int InsertColumn(UINT nSrcCol, int nColumn, BOOL bResetScrollBars);
    virtual int RedrawUpdateCell(int nRow, int nCol, DWORD crBack, DWORD crText, CFont* pFont, CDC* pDC);
    virtual int RedrawUpdateCell(int nRow, int nCol, RefreshDispTextProp* pProp, CDC* pDC);
    // -1 out of the grid or not set; -2 unchanged; 0 set; 1 repainted by RedrawCell; 2 by RedrawUpdateCell.
    virtual int UpdateCellText(int nRow, int nCol, float fValue, long lRef, long lDivisor, short nDecimals,
                               int nFlags, RefreshDispTextProp* pProp);
    virtual int UpdateCellText(int nRow, int nCol, DWORD dwValue, long lRef, long lDivisor, short nDecimals,
                               int nFlags, RefreshDispTextProp* pProp);
    virtual int UpdateCellText(int nRow, int nCol, long lValue, long lRef, long lDivisor, short nDecimals,
                               int nFlags, RefreshDispTextProp* pProp);
    virtual int UpdateCellText(int nRow, int nCol, const CString& strText, int nFlags, RefreshDispTextProp* pProp);
    virtual void SetFixedRowColFont(const LOGFONTA* font);
    virtual void SetFixedRowFont(const LOGFONTA* font);
    virtual void SetFixedColFont(const LOGFONTA* font);
    virtual void SetNonFixedFont(const LOGFONTA* font);
    virtual void SetFixedRowColBkColor(COLORREF color);
    virtual void SetFixedRowColTextColor(COLORREF color);
    virtual void SetFixedRowBkColor(COLORREF color);
    virtual void SetFixedRowTextColor(COLORREF color);
    virtual void SetFixedColBkColor(COLORREF color);
    virtual void SetFixedColTextColor(COLORREF color);
    virtual int CancelSort();

    // A batch of updates shown by one repaint.
    void BeginUpdateData();
    void EndUpdateData();

protected:
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

    // The shared tail of the updates: store the text, colour it when asked (trend -1 down, 0 flat,
    // 1 up), repaint as the flags say.
    int StoreUpdate(int nRow, int nCol, const char* text, int nFlags, RefreshDispTextProp* pProp, bool colour,
                    int trend);
    // Paints an updated cell straight onto a context (RedrawUpdateCell); resolve takes CLR_DEFAULT
    // colours from the cell and its default cell.
    int PaintUpdatedCell(int nRow, int nCol, COLORREF back, COLORREF text, CFont* font, CDC* dc, bool resolve);

    CMapWordToPtr m_mapUserObjects;   // for derived grids; the grid never reads it
};
