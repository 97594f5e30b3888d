// The drawing, measuring and printing that every cell shares.
#include "gridkit/GridCellBase.h"

#include "gridkit/GridCtrl.h"

#include <cstring>

// Paints, measures and prints one grid cell from its own attributes. Colours fall back first to
// the grid's default cell for the cell's fixed region and then to system colours. Draw resolves
// colours, fills the background, frames the focus and selects the cell font. It then places the
// left image, the text (through DrawCellText, which can fold the fill into the text call) and the
// right image. GetTextRect, GetTextExtent and GetCellExtent apply the same margin and image
// offsets that Draw lays out, and ImageSize is the shared check that an image index can be drawn.
IMPLEMENT_DYNAMIC(CGridCellBase, CObject)

CGridCellBase::CGridCellBase() : m_nState(0) {}

CGridCellBase::~CGridCellBase() {}

void CGridCellBase::Reset() { m_nState = 0; }

// Copies every attribute through the setters and returns at once on self-assignment, so assigning
// a cell to itself changes nothing.
void CGridCellBase::operator=(const CGridCellBase& cell) {
    if (this == &cell) return;
    SetGrid(cell.GetGrid());
    SetText(cell.GetText());
    SetImage(cell.GetImage());
    SetImageEx(cell.GetImageEx());
    SetData(cell.GetData());
    SetState(cell.GetState());
    SetFormat(cell.GetFormat());
    SetTextClr(cell.GetTextClr());
    SetBackClr(cell.GetBackClr());
    SetSelectColor(cell.GetSelectClr());
    // A cell on the default font passes nullptr rather than the default font's object.
    SetFont(cell.IsDefaultFont() ? nullptr : cell.GetFont());
    SetMargin(cell.GetMargin());
}

CGridDefaultCell* CGridCellBase::GetDefaultCell() const {
    CGridCtrl* grid = GetGrid();
    if (!grid) return nullptr;
    return grid->GetDefaultCell(IsFixedRow(), IsFixedCol());
}

// Resolves in three steps: the cell's own colour, then its default cell's, then a system colour.
// Example: a fixed-row cell with CLR_DEFAULT whose default cell is also CLR_DEFAULT gets
// COLOR_BTNTEXT.
COLORREF CGridCellBase::ResolvedTextColor() const {
    COLORREF color = GetTextClr();
    if (color != CLR_DEFAULT) return color;
    if (const CGridDefaultCell* def = GetDefaultCell()) color = def->GetTextClr();
    if (color != CLR_DEFAULT) return color;
    return ::GetSysColor(IsFixed() || IsFixedRow() || IsFixedCol() ? COLOR_BTNTEXT : COLOR_WINDOWTEXT);
}

COLORREF CGridCellBase::ResolvedBackColor() const {
    COLORREF color = GetBackClr();
    if (color != CLR_DEFAULT) return color;
    if (const CGridDefaultCell* def = GetDefaultCell()) color = def->GetBackClr();
    if (color != CLR_DEFAULT) return color;
    return ::GetSysColor(IsFixed() || IsFixedRow() || IsFixedCol() ? COLOR_BTNFACE : COLOR_WINDOW);
}

// Returns FALSE and leaves width and height untouched for a negative index, no grid, no image
// list, or an index the list rejects; callers reserve space only on TRUE.
BOOL CGridCellBase::ImageSize(int image, int* width, int* height) const {
    CGridCtrl* grid = GetGrid();
    if (image < 0 || !grid || !grid->GetImageList()) return FALSE;
    IMAGEINFO info;
    if (!grid->GetImageList()->GetImageInfo(image, &info)) return FALSE;
    *width = info.rcImage.right - info.rcImage.left;
    *height = info.rcImage.bottom - info.rcImage.top;
    return TRUE;
}

namespace {
// Sets a DC attribute only when it differs, and puts it back when done: a grid paints hundreds
// of cells with the same attributes, and every GDI call counts.
class TextColourScope {
public:
    TextColourScope(HDC dc, COLORREF colour) : m_dc(dc), m_old(::GetTextColor(dc)) {
        if (m_old != colour) ::SetTextColor(dc, colour);
        m_changed = m_old != colour;
    }
    ~TextColourScope() {
        if (m_changed) ::SetTextColor(m_dc, m_old);
    }

private:
    HDC m_dc;
    COLORREF m_old;
    bool m_changed;
};

// DrawText for one line that fits, done as a single ExtTextOut that also fills the cell when
// asked (opaque): the common case of a quote cell, repainted many times a second. Anything else
// fills first and goes to DrawText with a transparent background.
void DrawCellText(CDC* dc, const char* text, CRect& rect, UINT format, const RECT* opaque, COLORREF back) {
    const UINT slowFormats = DT_EXPANDTABS | DT_WORDBREAK | DT_CALCRECT | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS;
    HDC hdc = dc->m_hDC;
    int length = text ? static_cast<int>(std::strlen(text)) : 0;
    SIZE extent = {0, 0};
    // The fast path needs text, a fill rectangle, a single-line format without tabs or any flag
    // that wraps, measures or shortens, and a measured width no wider than rect; everything else
    // falls to DrawText.
    if (length > 0 && opaque && (format & DT_SINGLELINE) && !(format & slowFormats) && !std::strchr(text, '\t') &&
        ::GetTextExtentPoint32A(hdc, text, length, &extent) && extent.cx <= rect.Width()) {
        // Placement mirrors DrawText: a 30-pixel text in an 80-pixel rect gets x = right - 30 when
        // right-aligned and left + 25 when centred.
        int x = rect.left;
        if (format & DT_RIGHT)
            x = rect.right - extent.cx;
        else if (format & DT_CENTER)
            x = rect.left + (rect.Width() - extent.cx) / 2;
        int y = rect.top;
        if (format & DT_BOTTOM)
            y = rect.bottom - extent.cy;
        else if (format & DT_VCENTER)
            y = rect.top + (rect.Height() - extent.cy) / 2;
        // The text lies inside rect, so clipping to the larger filled area changes nothing; the
        // text's own background is the fill colour, whatever the background mode.
        COLORREF oldBack = ::GetBkColor(hdc);
        if (oldBack != back) ::SetBkColor(hdc, back);
        ::ExtTextOutA(hdc, x, y, ETO_OPAQUE | ETO_CLIPPED, opaque, text, static_cast<UINT>(length), nullptr);
        if (oldBack != back) ::SetBkColor(hdc, oldBack);
        return;
    }
    // The fill happens even for empty text, so an opaque request always paints the background;
    // text then goes over it transparently.
    if (opaque) dc->FillSolidRect(opaque, back);
    if (length <= 0) return;
    int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    dc->DrawText(text, length, rect, format);
    ::SetBkMode(hdc, oldMode);
}
}  // namespace

BOOL CGridCellBase::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBackground) {
    (void)row;
    (void)col;
    CGridCtrl* grid = GetGrid();
    if (!grid || !dc || rect.Width() <= 0 || rect.Height() <= 0) return FALSE;

    COLORREF text = ResolvedTextColor();
    COLORREF back = ResolvedBackColor();
    COLORREF select = GetSelectClr();
    // Selected cells take their selection colour, or the system's highlight colours without one.
    if (IsSelected()) {
        // With no selection colour, both the background and the text switch to highlight colours;
        // with one, only the background changes.
        back = select == CLR_DEFAULT ? ::GetSysColor(COLOR_HIGHLIGHT) : select;
        if (select == CLR_DEFAULT) text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    bool focusLook = IsFocused() || IsDropHighlighted();
    bool focusFrame = IsFocused() && grid->GetTrackFocusCell();
    // The background is painted only for focus, drop highlight, selection, an erase request or a
    // cell colour of its own; otherwise what is under the cell stays.
    bool fill = focusLook || IsSelected() || eraseBackground || GetBackClr() != CLR_DEFAULT;
    // The fill covers the grid-line pixels right and below; OnDraw paints the lines over it.
    CRect fillRect(rect);
    fillRect.right++;
    fillRect.bottom++;
    int width = 0, height = 0;
    bool leftImage = ImageSize(GetImage(), &width, &height) != FALSE;
    // The fill can ride on the text call only when nothing must be drawn between fill and text;
    // the focus frame and the left image both need the fill already in place.
    bool fillWithText = fill && !focusFrame && !leftImage;
    if (fill && !fillWithText) dc->FillSolidRect(fillRect, back);
    if (focusFrame) {
        HGDIOBJ oldPen = dc->SelectObject(::GetStockObject(BLACK_PEN));
        HGDIOBJ oldBrush = dc->SelectObject(::GetStockObject(NULL_BRUSH));
        dc->Rectangle(rect);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }

    TextColourScope textColour(dc->m_hDC, text);
    CFont* font = GetFontObject();
    HGDIOBJ currentFont = ::GetCurrentObject(dc->m_hDC, OBJ_FONT);
    // The font is selected only when it differs from the DC's current font; otherwise oldFont
    // stays null, so the restore at the end runs only after a real change.
    HGDIOBJ oldFont = font && font->m_hObject != currentFont ? dc->SelectObject(font->m_hObject) : nullptr;

    UINT margin = GetMargin();
    CRect frame(rect);
    // frame is inset on all sides and places the right image; rect loses the margin only left and
    // right, so the text and the left image keep the full height.
    frame.DeflateRect(static_cast<int>(margin), static_cast<int>(margin));
    rect.DeflateRect(static_cast<int>(margin), 0);
    if (leftImage) {
        int y = rect.top;
        if (height < rect.Height()) y = rect.top + (rect.Height() - height) / 2;
        grid->GetImageList()->Draw(dc, GetImage(), CPoint(rect.left, y), ILD_NORMAL);
    }
    CRect textRect(rect);
    GetTextRect(textRect);
    textRect.right++;
    textRect.bottom++;
    DrawCellText(dc, GetText(), textRect, GetFormat() | DT_NOPREFIX, fillWithText ? &fillRect : nullptr, back);

    // The second image sits at the right edge, when it fits in the cell's height.
    if (ImageSize(GetImageEx(), &width, &height) && frame.top + height <= frame.bottom)
        grid->GetImageList()->Draw(dc, GetImageEx(), CPoint(frame.right - width, frame.top), ILD_NORMAL);

    if (oldFont) dc->SelectObject(oldFont);
    return TRUE;
}

BOOL CGridCellBase::GetTextRect(LPRECT rect) {
    int width = 0, height = 0;
    // A left image moves the text start past the image plus one margin; space for the second image
    // is taken from the right edge only for right-aligned text.
    if (ImageSize(GetImage(), &width, &height)) rect->left += width + static_cast<int>(GetMargin());
    if ((GetFormat() & DT_RIGHT) && ImageSize(GetImageEx(), &width, &height))
        rect->right -= width + static_cast<int>(GetMargin()) + 1;
    return TRUE;
}

CSize CGridCellBase::GetTextExtent(const char* text, CDC* dc) {
    CGridCtrl* grid = GetGrid();
    HDC screen = nullptr;
    HDC target = dc ? dc->m_hDC : nullptr;
    // Without a DC, the grid window's DC is borrowed (the screen's if there is no grid) and
    // released before returning.
    if (!target) {
        screen = ::GetDC(grid ? grid->m_hWnd : nullptr);
        target = screen;
    }
    if (!target) return CSize(40, 16);
    CFont* font = GetFontObject();
    HGDIOBJ oldFont = font ? ::SelectObject(target, font->m_hObject) : nullptr;
    CSize size;
    CString str(text ? text : "");
    // Empty text still measures a space, so the height stays that of one line, with the width
    // forced to zero.
    if (str.IsEmpty()) {
        ::GetTextExtentPoint32A(target, " ", 1, &size);
        size.cx = 0;
    } else {
        RECT r = {0, 0, 0, 0};
        UINT format = GetFormat();
        // Multi-line formats are measured by DrawText with DT_CALCRECT, with DT_END_ELLIPSIS
        // dropped so the whole text is measured.
        if (format & DT_SINGLELINE) {
            ::GetTextExtentPoint32A(target, str, str.GetLength(), &size);
        } else {
            ::DrawTextA(target, str, str.GetLength(), &r, (format | DT_CALCRECT | DT_NOPREFIX) & ~DT_END_ELLIPSIS);
            size = CSize(r.right - r.left, r.bottom - r.top);
        }
    }
    if (oldFont) ::SelectObject(target, oldFont);
    if (screen) ::ReleaseDC(grid ? grid->m_hWnd : nullptr, screen);
    // For example, 50 by 13 text with margin 3 becomes 56 by 19.
    size.cx += static_cast<int>(GetMargin()) * 2;
    size.cy += static_cast<int>(GetMargin()) * 2;
    return size;
}

CSize CGridCellBase::GetCellExtent(CDC* dc) {
    CSize text = GetTextExtent(GetText(), dc);
    int margin = static_cast<int>(GetMargin());
    // Example with margin 3, text measured 56 by 19 and one 16 by 16 image: width 57 + 16 + 3 =
    // 76, height max(19, 22) + 1 = 23; a fixed cell becomes 77 by 24.
    CSize size(text.cx + 1, text.cy);
    int width = 0, height = 0;
    for (int image : {GetImage(), GetImageEx()}) {
        if (!ImageSize(image, &width, &height)) continue;
        // The image-to-text gap is added only when the text is wider than its two margins, which
        // means the text is not empty.
        size.cx += width + (text.cx > 2 * margin ? margin : 0);
        if (height + 2 * margin > size.cy) size.cy = height + 2 * margin;
    }
    size.cy += 1;
    if (IsFixed() || IsFixedRow() || IsFixedCol()) {
        size.cx++;
        size.cy++;
    }
    return size;
}

BOOL CGridCellBase::ValidateEdit(const char* text) {
    (void)text;
    return TRUE;
}

BOOL CGridCellBase::PrintCell(CDC* dc, int row, int col, CRect rect) {
    (void)row;
    (void)col;
    CGridCtrl* grid = GetGrid();
    if (!grid || !dc) return FALSE;
    // SaveDC and RestoreDC undo the mode, colour and font set below in one step.
    int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(ResolvedTextColor());
    // Only an explicit cell colour is filled, unlike Draw; default-coloured cells leave the
    // target's background as it is.
    if (GetBackClr() != CLR_DEFAULT) dc->FillSolidRect(rect, GetBackClr());
    CFont* font = GetFontObject();
    if (font) dc->SelectObject(font->m_hObject);
    int margin = static_cast<int>(GetMargin());
    rect.DeflateRect(margin, 0);
    int width = 0, height = 0;
    if (ImageSize(GetImage(), &width, &height)) {
        grid->GetImageList()->Draw(dc, GetImage(), rect.TopLeft(), ILD_NORMAL);
        rect.left += width + margin;
    }
    if (ImageSize(GetImageEx(), &width, &height)) {
        SIZE textSize = {0, 0};
        ::GetTextExtentPoint32A(dc->m_hDC, GetText(), static_cast<int>(strlen(GetText())), &textSize);
        int x = rect.left + textSize.cx + width < rect.right ? rect.left + margin + textSize.cx : rect.right - width;
        grid->GetImageList()->Draw(dc, GetImageEx(), CPoint(x, rect.top), ILD_NORMAL);
        rect.right -= margin + width;
    }
    dc->DrawText(GetText(), -1, rect, GetFormat() | DT_NOPREFIX);
    dc->RestoreDC(saved);
    return TRUE;
}
