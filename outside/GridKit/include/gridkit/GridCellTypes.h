// The kit's other cell classes: check box, drop-down list, date and time, numbers only, and link.
#pragma once

#include "gridkit/GridCell.h"

#include "fw/Collections.h"

class GRIDKIT_API CGridCellCheck : public CGridCell {
    DECLARE_DYNCREATE(CGridCellCheck)

public:
    CGridCellCheck();
    BOOL SetCheck(BOOL checked = TRUE);
    BOOL GetCheck() const { return m_bChecked; }

    BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBackground = TRUE) override;
    CSize GetCellExtent(CDC* dc) override;
    BOOL GetTextRect(LPRECT rect) override;
    // The press toggles a box that was hit and mirrors the check into GVIS_CHECKED (0x4000).
    void OnClickDown(CPoint pointInCell) override;
    // The release toggles only in an editable grid.
    void OnClick(CPoint pointInCell) override;

protected:
    // The check box inside a cell rectangle (client co-ordinates).
    CRect GetCheckPlacement(const CRect& cellRect) const;

    BOOL m_bChecked;
    RECT m_Rect;   // the cell at its last paint; empty before
};

class GRIDKIT_API CGridCellCombo : public CGridCell {
    DECLARE_DYNCREATE(CGridCellCombo)

public:
    CGridCellCombo();
    void SetOptions(const CStringArray& options);
    const CStringArray& GetOptions() const { return m_Strings; }
    void SetStyle(DWORD style) { m_dwStyle = style; }
    DWORD GetStyle() const { return m_dwStyle; }

    BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;

protected:
    CStringArray m_Strings;
    DWORD m_dwStyle;
};

class GRIDKIT_API CGridCellDateTime : public CGridCell {
    DECLARE_DYNCREATE(CGridCellDateTime)

public:
    CGridCellDateTime();
    void SetTime(const SYSTEMTIME& time);
    const SYSTEMTIME& GetTime() const { return m_Time; }
    void SetDateTimeStyle(DWORD style) { m_dwStyle = style; }

    BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;

protected:
    SYSTEMTIME m_Time;
    DWORD m_dwStyle;   // DTS_ styles of the editor
};

class GRIDKIT_API CGridCellNumeric : public CGridCell {
    DECLARE_DYNCREATE(CGridCellNumeric)

public:
    // Only a number (sign, digits, one decimal point) passes.
    BOOL ValidateEdit(const char* text) override;
    BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;
    double GetNumber() const;
    void SetNumber(double value);
};

class GRIDKIT_API CGridURLCell : public CGridCell {
    DECLARE_DYNCREATE(CGridURLCell)

public:
    CGridURLCell();
    BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBackground = TRUE) override;
    // A click on the text opens the link; only http:// and https:// addresses are opened.
    void OnClick(CPoint pointInCell) override;
    BOOL OnSetCursor() override;
    BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;

    void SetAutoLaunchUrl(BOOL launch) { m_bLaunchUrl = launch; }
    BOOL GetAutoLaunchUrl() const { return m_bLaunchUrl; }
    static BOOL IsOpenableUrl(const char* text);

    // Where links are opened; tests replace it. The default asks the shell to open the address.
    typedef BOOL(__cdecl* UrlOpener)(const char* url);
    static UrlOpener SetUrlOpener(UrlOpener opener);

protected:
    BOOL m_bLaunchUrl;
    COLORREF m_clrUrl;
};
