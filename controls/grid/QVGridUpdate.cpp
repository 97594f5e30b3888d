// Typed updates of the quote grid and the direct repaint of an updated cell.
#include "wexgrid/QVGridCtrl.h"

#include "../frame/QuoteColours.h"
#include "DisplayedNumber.h"
#include "ReadableFont.h"
#include "shell/common/QuoteNumberFormat.h"

#include <cstring>

namespace {
// The formatters write into these; every grid shares them (UI thread only).
char g_longText[64];
// This buffer is kept apart from g_longText and is used by the float update path.
char g_realText[64];

// The formatter options are the upper 16 bits of nFlags. For example, 0x00030001 gives 0x0003.
WORD FormatFlags(int nFlags) { return static_cast<WORD>((static_cast<DWORD>(nFlags) >> 16) & 0xFFFF); }

// Values within ±0.000001 count as zero. For example, 0.0000005 gives 0.
int Sign(double d) { return d >= 0.000001 ? 1 : (d <= -0.000001 ? -1 : 0); }
}  // namespace

// Returns -1 when there is no cell or the text was not stored, and -2 when the text is unchanged
// (no colour and no redraw). It returns 0 when the text was stored without a redraw, 1 after
// RedrawCell, and 2 after the redraw that uses pProp.
int CQVGridCtrl::StoreUpdate(int nRow, int nCol, const char* text, int nFlags, RefreshDispTextProp* pProp,
                             bool colour, int trend) {
    CGridCellBase* cell = GetCell(nRow, nCol);
    if (!cell) return -1;
    // Comparing first keeps identical updates from recolouring or repainting the cell.
    if (std::strcmp(text, cell->GetText()) == 0) return -2;
    if (!SetItemText(nRow, nCol, text)) return -1;
    COLORREF shade = 0;
    // The trend colour is applied only when the caller asks for it, the cell has GVIS_UPDOWNCOLOR
    // set, and GetTrendColour supplies a shade.
    if (colour && (cell->GetState() & GVIS_UPDOWNCOLOR) && GetTrendColour(trend, &shade))
        SetItemFgColour(nRow, nCol, shade);
    if (!(nFlags & UCT_REDRAW)) return 0;
    // If UCT_USEPROP is set but pProp is null, this falls through to the plain RedrawCell.
    if ((nFlags & UCT_USEPROP) && pProp) {
        RedrawUpdateCell(nRow, nCol, pProp, nullptr);
        return 2;
    }
    RedrawCell(nRow, nCol, nullptr);
    return 1;
}

int CQVGridCtrl::UpdateCellText(int nRow, int nCol, long lValue, long lRef, long lDivisor, short nDecimals,
                                int nFlags, RefreshDispTextProp* pProp) {
    // Bounds are checked before GetCell, and any index outside the grid returns -1.
    if (nCol < 0 || nCol >= GetColumnCount() || nRow < 0 || nRow >= GetRowCount()) return -1;
    CGridCellBase* cell = GetCell(nRow, nCol);
    if (!cell) return -1;
    std::memset(g_longText, 0, sizeof g_longText);
    long shown = lValue;
    // With UCT_SUBTRACT the cell shows its current value less lValue. For example, text that reads
    // as 500 with lValue 20 shows 480.
    if (nFlags & UCT_SUBTRACT) shown = ReadDisplayedLong(cell->GetText(), lDivisor) - lValue;
    FormatLongValue(shown, lRef, lDivisor, nDecimals, g_longText, FormatFlags(nFlags));
    // The trend compares lValue itself with lRef, and a non-positive lRef counts as 0. For
    // example, 105 against 100 gives 1, and -3 against -5 gives -1.
    long base = lRef > 0 ? lRef : 0;
    return StoreUpdate(nRow, nCol, g_longText, nFlags, pProp, true, lValue > base ? 1 : (lValue < base ? -1 : 0));
}

int CQVGridCtrl::UpdateCellText(int nRow, int nCol, float fValue, long lRef, long lDivisor, short nDecimals,
                                int nFlags, RefreshDispTextProp* pProp) {
    if (nCol < 0 || nCol >= GetColumnCount() || nRow < 0 || nRow >= GetRowCount()) return -1;
    CGridCellBase* cell = GetCell(nRow, nCol);
    if (!cell) return -1;
    std::memset(g_realText, 0, sizeof g_realText);
    if (nFlags & UCT_SUBTRACT) {
        // The float loses its fraction in the subtraction. For example, 12.7 is subtracted as 12.
        long shown = ReadDisplayedLong(cell->GetText(), lDivisor) - static_cast<long>(fValue);
        FormatLongValue(shown, lRef, lDivisor, nDecimals, g_realText, FormatFlags(nFlags));
    } else {
        FormatRealValue(static_cast<double>(fValue), lRef, lDivisor, nDecimals, g_realText, FormatFlags(nFlags));
    }
    // The float is measured against lRef only when lRef is positive. For example, 10.2 against 10
    // gives 0.2, so the trend is 1.
    double d = lRef > 0 ? static_cast<double>(fValue) - static_cast<double>(lRef) : static_cast<double>(fValue);
    return StoreUpdate(nRow, nCol, g_realText, nFlags, pProp, true, Sign(d));
}

int CQVGridCtrl::UpdateCellText(int nRow, int nCol, DWORD dwValue, long lRef, long lDivisor, short nDecimals,
                                int nFlags, RefreshDispTextProp* pProp) {
    // A DWORD goes through the float path. Values above 16777216 may be rounded to the nearest
    // value a float can hold.
    return UpdateCellText(nRow, nCol, static_cast<float>(dwValue), lRef, lDivisor, nDecimals, nFlags, pProp);
}

int CQVGridCtrl::UpdateCellText(int nRow, int nCol, const CString& strText, int nFlags, RefreshDispTextProp* pProp) {
    if (nCol < 0 || nCol >= GetColumnCount() || nRow < 0 || nRow >= GetRowCount()) return -1;
    // String updates never apply a trend colour.
    return StoreUpdate(nRow, nCol, strText, nFlags, pProp, false, 0);
}

int CQVGridCtrl::RedrawUpdateCell(int nRow, int nCol, RefreshDispTextProp* pProp, CDC* pDC) {
    // A null pProp leaves both colours as CLR_DEFAULT and passes no font. Those colours are then
    // resolved from the cell.
    COLORREF back = pProp ? pProp->crBack : CLR_DEFAULT;
    COLORREF text = pProp ? pProp->crText : CLR_DEFAULT;
    return PaintUpdatedCell(nRow, nCol, back, text, pProp ? pProp->pFont : nullptr, pDC, true);
}

int CQVGridCtrl::RedrawUpdateCell(int nRow, int nCol, DWORD crBack, DWORD crText, CFont* pFont, CDC* pDC) {
    // The colours given are used exactly as they are, with no CLR_DEFAULT resolution.
    return PaintUpdatedCell(nRow, nCol, crBack, crText, pFont, pDC, false);
}

int CQVGridCtrl::PaintUpdatedCell(int nRow, int nCol, COLORREF back, COLORREF text, CFont* font, CDC* dc,
                                  bool resolve) {
    // Returns 0 when drawing is suspended, there is no window, or the cell is hidden. Fixed cells
    // are never painted here.
    if (!m_bAllowDraw || !m_hWnd || !IsCellVisible(nRow, nCol) || nRow < m_nFixedRows || nCol < m_nFixedCols)
        return 0;
    CRect rect;
    if (!GetCellRect(nRow, nCol, rect)) return 0;
    CGridCellBase* cell = GetCell(nRow, nCol);
    HDC own = nullptr;
    CDC local;
    // The window DC is borrowed only when the caller gave none. own records it so it can be
    // released at the end.
    if (!dc && cell) {
        own = ::GetDC(m_hWnd);
        if (own) {
            local.Attach(own);
            dc = &local;
        }
    }
    // Without a DC or a cell, the rectangle is invalidated for the normal paint path and 1 is
    // returned.
    if (!dc || !cell) {
        InvalidateRect(rect, TRUE);
        return 1;
    }
    // Each colour is resolved in order: the argument, then the cell, then its default cell, then
    // the system window colours.
    if (resolve) {
        const CGridDefaultCell* def = cell->GetDefaultCell();
        if (back == CLR_DEFAULT) back = cell->GetBackClr();
        if (back == CLR_DEFAULT && def) back = def->GetBackClr();
        if (back == CLR_DEFAULT) back = ::GetSysColor(COLOR_WINDOW);
        if (text == CLR_DEFAULT) text = cell->GetTextClr();
        if (text == CLR_DEFAULT && def) text = def->GetTextClr();
        if (text == CLR_DEFAULT) text = ::GetSysColor(COLOR_WINDOWTEXT);
    }
    // SaveDC and RestoreDC undo the background mode, text colour and font chosen below.
    int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    CRect fill(rect);
    // FillSolidRect leaves out the right and bottom edges. Growing the rectangle by one also
    // covers the edge pixels where grid lines are drawn again below.
    fill.right++;
    fill.bottom++;
    dc->FillSolidRect(fill, back);

    int margin = static_cast<int>(cell->GetMargin());
    CRect area(rect);
    area.DeflateRect(margin, margin);
    area.right++;
    area.bottom++;
    // frame keeps the margin-reduced area before GetTextRect changes area. The trailing image is
    // placed against frame.
    CRect frame(area);
    CImageList* images = GetImageList();
    IMAGEINFO info;
    // The leading image is drawn at the top-left only if it fits inside the area.
    if (images && cell->GetImage() >= 0 && images->GetImageInfo(cell->GetImage(), &info)) {
        int w = info.rcImage.right - info.rcImage.left, h = info.rcImage.bottom - info.rcImage.top;
        if (area.left + w <= area.right && area.top + h <= area.bottom)
            images->Draw(dc, cell->GetImage(), area.TopLeft(), ILD_TRANSPARENT);
    }
    dc->SetTextColor(text);
    cell->GetTextRect(area);
    area.right++;
    area.bottom++;
    // A font the caller gave that cannot be read (a stale pointer) gives way to the cell's own.
    HFONT drawFont = ReadableFontHandle(font);
    if (!drawFont)
        if (CFont* own = cell->GetFontObject()) drawFont = static_cast<HFONT>(own->m_hObject);
    if (drawFont) dc->SelectObject(drawFont);
    // DT_NOPREFIX shows "&" as it is rather than as an underline marker.
    dc->DrawText(cell->GetText(), -1, area, cell->GetFormat() | DT_NOPREFIX);

    if (images && cell->GetImageEx() >= 0 && images->GetImageInfo(cell->GetImageEx(), &info)) {
        int w = info.rcImage.right - info.rcImage.left, h = info.rcImage.bottom - info.rcImage.top;
        SIZE extent = {0, 0};
        ::GetTextExtentPoint32A(dc->m_hDC, cell->GetText(), static_cast<int>(std::strlen(cell->GetText())), &extent);
        // The trailing image follows the text, measured in the selected font, unless it would
        // reach frame.right; then it is set against the right edge. For example, with left 10,
        // text 50, image 16: right 100 gives x=60, and right 70 gives x=54.
        int x = area.left + extent.cx + w < frame.right ? area.left + extent.cx : frame.right - w;
        if (x + w <= frame.right && frame.top + h <= frame.bottom)
            images->Draw(dc, cell->GetImageEx(), CPoint(x, frame.top), ILD_TRANSPARENT);
    }
    // A pen of width 0 draws one pixel. The fill above painted over the grid lines, so they are
    // drawn again.
    HPEN pen = ::CreatePen(PS_SOLID, 0, GetGridLineColor());
    HGDIOBJ oldPen = dc->SelectObject(pen);
    if (m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH) {
        dc->MoveTo(rect.left, rect.bottom);
        // LineTo leaves out its end point, so the +1 makes the line reach rect.right.
        dc->LineTo(rect.right + 1, rect.bottom);
    }
    if (m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH) {
        dc->MoveTo(rect.right, rect.top);
        dc->LineTo(rect.right, rect.bottom + 1);
    }
    dc->SelectObject(oldPen);
    ::DeleteObject(pen);
    dc->RestoreDC(saved);
    // The handle is detached before release so the CDC object no longer holds it.
    if (own) ::ReleaseDC(m_hWnd, local.Detach());
    return 1;
}
