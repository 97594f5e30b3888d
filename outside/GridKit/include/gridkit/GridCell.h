// CGridCell: the ordinary cell (text, two images, data, format, colours, font, margin) with
// in-place editing; CGridDefaultCell: the grid's four cells that hold what ordinary cells leave unset.
#pragma once

#include "gridkit/GridCellBase.h"

// Each setting has an unset marker (format and margin -1, colours CLR_DEFAULT, font null), and
// GetFormat, GetMargin, GetFont and GetFontObject then answer from GetDefaultCell() instead.
class GRIDKIT_API CGridCell : public CGridCellBase {
    DECLARE_DYNCREATE(CGridCell)

public:
    CGridCell();
    ~CGridCell() override;
    using CGridCellBase::operator=;
    // Forwards to the base's virtual operator= unless a cell is assigned to itself.
    void operator=(const CGridCell& cell);

    void SetText(const char* text) override { m_strText = text; }
    void SetImage(int image) override { m_nImage = image; }
    void SetImageEx(int image) override { m_nImageEx = image; }
    void SetData(LPARAM data) override { m_lParam = data; }
    void SetGrid(CGridCtrl* grid) override { m_pGrid = grid; }
    void SetFormat(DWORD format) override { m_nFormat = format; }
    void SetTextClr(COLORREF color) override { m_crFgClr = color; }
    void SetBackClr(COLORREF color) override { m_crBkClr = color; }
    void SetSelectColor(COLORREF color) override { m_crSelectClr = color; }
    // Copies the structure into a LOGFONTA on the heap that the cell owns; null drops it, so the
    // default cell's font applies again.
    void SetFont(const LOGFONTA* font) override;
    void SetMargin(UINT margin) override { m_nMargin = margin; }
    // The co-ordinates are dropped: this cell keeps no row or column of its own.
    void SetCoords(int row, int col) override { (void)row; (void)col; }

    const char* GetText() const override { return m_strText.GetString(); }
    int GetImage() const override { return m_nImage; }
    int GetImageEx() const override { return m_nImageEx; }
    LPARAM GetData() const override { return m_lParam; }
    CGridCtrl* GetGrid() const override { return m_pGrid; }
    DWORD GetFormat() const override;
    COLORREF GetTextClr() const override { return m_crFgClr; }
    COLORREF GetBackClr() const override { return m_crBkClr; }
    COLORREF GetSelectClr() const override { return m_crSelectClr; }
    const LOGFONTA* GetFont() const override;
    CFont* GetFontObject() const override;
    UINT GetMargin() const override;
    CWnd* GetEditWnd() const override { return m_pEditWnd; }

    // TRUE whenever the cell has no font of its own, even though GetFont still returns the default
    // cell's font then.
    BOOL IsDefaultFont() const override { return m_plfFont == nullptr; }
    BOOL IsEditing() const override { return m_bEditing; }
    void Reset() override;

    BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;
    void EndEdit() override;
    void OnEndEdit() override;

protected:
    CString m_strText;
    LPARAM m_lParam;
    int m_nImage;
    int m_nImageEx;
    // (DWORD)-1 marks that the cell has no format of its own.
    DWORD m_nFormat;
    // CLR_DEFAULT in any of these three colours marks it as unset.
    COLORREF m_crFgClr;
    COLORREF m_crBkClr;
    COLORREF m_crSelectClr;
    // Owned by the cell and deleted by Reset and the destructor; null means no font of its own.
    LOGFONTA* m_plfFont;
    UINT m_nMargin;
    // Edit sets these and OnEndEdit clears them; m_pEditWnd points at the open editor while
    // m_bEditing is TRUE.
    BOOL m_bEditing;
    CGridCtrl* m_pGrid;
    CWnd* m_pEditWnd;
};

class GRIDKIT_API CGridDefaultCell : public CGridCell {
    DECLARE_DYNCREATE(CGridDefaultCell)

public:
    CGridDefaultCell();
    ~CGridDefaultCell() override;

    virtual DWORD GetStyle() const { return m_dwStyle; }
    virtual void SetStyle(DWORD style) { m_dwStyle = style; }
    // m_Size starts at 40 by 20 and is recomputed by each SetFont given a non-null font.
    virtual int GetWidth() const { return m_Size.cx; }
    virtual int GetHeight() const { return m_Size.cy; }
    virtual void SetWidth(int width) { m_Size.cx = width; }
    virtual void SetHeight(int height) { m_Size.cy = height; }

    // A default cell is never edited or written through the grid.
    DWORD GetState() const override { return CGridCell::GetState() | GVIS_READONLY; }
    // These three read the fields directly rather than through GetDefaultCell, so a default cell
    // never looks further for its own values.
    DWORD GetFormat() const override { return m_nFormat; }
    UINT GetMargin() const override { return m_nMargin; }
    const LOGFONTA* GetFont() const override { return m_plfFont; }
    CFont* GetFontObject() const override;
    // Setting a font also sets the margin and size from it (half a space; " XXXXXXXXXXXX " high by 3/2).
    void SetFont(const LOGFONTA* font) override;

protected:
    CSize m_Size;
    // The GDI font made from the last font passed to SetFont; GetFontObject returns null until one
    // exists.
    CFont m_Font;
    DWORD m_dwStyle;
};
