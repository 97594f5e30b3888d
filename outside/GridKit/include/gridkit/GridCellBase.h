// CGridCellBase: the interface every cell of a grid offers, in its slot order. A cell has an
// item state (GVIS_ bits); the base keeps it and draws, measures, edits and answers the mouse
// through the operations that the cell classes fill in.
#pragma once

#include "gridkit/GridKitApi.h"

#include "fw/Dc.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"
#include "fw/Wnd.h"

#include <windows.h>

class CGridCtrl;
class CGridDefaultCell;

// Item-state bits of the kit; bits above 0x80 are left to users of the kit.
enum : DWORD {
    GVIS_FOCUSED = 0x0001,
    GVIS_SELECTED = 0x0002,
    GVIS_DROPHILITED = 0x0004,
    GVIS_READONLY = 0x0008,
    GVIS_FIXED = 0x0010,
    GVIS_FIXEDROW = 0x0020,
    GVIS_FIXEDCOL = 0x0040,
    GVIS_MODIFIED = 0x0080,
};

#ifndef CLR_DEFAULT
#define CLR_DEFAULT 0xFF000000L
#endif

class GRIDKIT_API CGridCellBase : public CObject {
    DECLARE_DYNAMIC(CGridCellBase)

public:
    CGridCellBase();
    ~CGridCellBase() override;

    virtual void SetText(const char* text) = 0;
    virtual void SetImage(int image) = 0;
    virtual void SetImageEx(int image) = 0;
    virtual void SetData(LPARAM data) = 0;
    virtual void SetState(DWORD state) { m_nState = state; }
    virtual void SetFormat(DWORD format) = 0;
    virtual void SetTextClr(COLORREF color) = 0;
    virtual void SetBackClr(COLORREF color) = 0;
    virtual void SetSelectColor(COLORREF color) = 0;
    virtual void SetFont(const LOGFONTA* font) = 0;
    virtual void SetMargin(UINT margin) = 0;
    virtual void SetGrid(CGridCtrl* grid) = 0;
    virtual void SetCoords(int row, int col) = 0;

    virtual const char* GetText() const = 0;
    virtual const char* GetTipText() const { return GetText(); }
    virtual int GetImage() const = 0;
    virtual int GetImageEx() const = 0;
    virtual LPARAM GetData() const = 0;
    virtual DWORD GetState() const { return m_nState; }
    virtual DWORD GetFormat() const = 0;
    virtual COLORREF GetTextClr() const = 0;
    virtual COLORREF GetBackClr() const = 0;
    virtual COLORREF GetSelectClr() const = 0;
    virtual const LOGFONTA* GetFont() const = 0;
    virtual CFont* GetFontObject() const = 0;
    virtual CGridCtrl* GetGrid() const = 0;
    virtual CWnd* GetEditWnd() const = 0;
    virtual UINT GetMargin() const = 0;
    virtual CGridDefaultCell* GetDefaultCell() const;

    virtual BOOL IsDefaultFont() const = 0;
    virtual BOOL IsEditing() const = 0;
    virtual BOOL IsFocused() const { return (GetState() & GVIS_FOCUSED) != 0; }
    virtual BOOL IsFixed() const { return (GetState() & GVIS_FIXED) != 0; }
    virtual BOOL IsFixedCol() const { return (GetState() & GVIS_FIXEDCOL) != 0; }
    virtual BOOL IsFixedRow() const { return (GetState() & GVIS_FIXEDROW) != 0; }
    virtual BOOL IsSelected() const { return (GetState() & GVIS_SELECTED) != 0; }
    virtual BOOL IsReadOnly() const { return (GetState() & GVIS_READONLY) != 0; }
    virtual BOOL IsModified() const { return (GetState() & GVIS_MODIFIED) != 0; }
    virtual BOOL IsDropHighlighted() const { return (GetState() & GVIS_DROPHILITED) != 0; }

    // Copies everything but the editing state (see CGridCell for the order).
    virtual void operator=(const CGridCellBase& cell);
    virtual void Reset();

    // Paints the cell into rect (its area without the grid lines right and below).
    virtual BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBackground = TRUE);
    virtual BOOL GetTextRect(LPRECT rect);
    virtual BOOL GetTipTextRect(LPRECT rect) { return GetTextRect(rect); }
    virtual CSize GetTextExtent(const char* text, CDC* dc = nullptr);
    virtual CSize GetCellExtent(CDC* dc);

    virtual BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) = 0;
    virtual BOOL ValidateEdit(const char* text);
    virtual void EndEdit() = 0;
    virtual BOOL PrintCell(CDC* dc, int row, int col, CRect rect);
    virtual void OnEndEdit() {}

    virtual void OnMouseEnter() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseLeave() {}
    virtual void OnClick(CPoint pointInCell) { (void)pointInCell; }
    virtual void OnClickDown(CPoint pointInCell) { (void)pointInCell; }
    virtual void OnRClick(CPoint pointInCell) { (void)pointInCell; }
    virtual void OnDblClick(CPoint pointInCell) { (void)pointInCell; }
    virtual BOOL OnSetCursor() { return FALSE; }

protected:
    // The colours the cell paints with, its own or its default cell's, and for a default cell
    // that sets none the system's.
    COLORREF ResolvedTextColor() const;
    COLORREF ResolvedBackColor() const;
    // The image's width and height in the grid's image list; FALSE without one.
    BOOL ImageSize(int image, int* width, int* height) const;

    DWORD m_nState;
};
