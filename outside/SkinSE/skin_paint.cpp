/*
 * Draws skinned windows with GDI. Picture cells are cut from a horizontal strip of state images
 * and alpha-blended as nine-part stretches, and each text uses a font made for that call and
 * deleted after it. PaintSkinnedChild builds a child off-screen: first the parent frame's
 * background shifted to the child's place, then a button face by state or a line of text, then one
 * BitBlt to the window. PaintFrameBackground fills a frame's client area and adds the header
 * picture, border and title only when the item has no band; PaintFrameBand draws band and border
 * in whole-window co-ordinates instead. Each function puts back what it selects and deletes the
 * GDI objects it creates.
 */
#include "skin_paint.h"

namespace {

// The caller owns the returned font and must delete it after deselecting it.
HFONT MakeFont(int height, bool bold) {
    // A negative height asks GDI for that character height rather than cell height, so fontHeight
    // is the glyph size in pixels.
    return CreateFontA(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, "微软雅黑");
}

// One state cell of a picture into dest, corners of `margin` pixels kept, the rest stretched.
void DrawCell(HDC dc, const SkinPicture& picture, int states, int state, const RECT& dest, int margin) {
    if (!picture.bitmap || states < 1) return;
    // The strip holds `states` cells side by side; for example a 300-pixel-wide picture with 4
    // states gives 75-pixel cells.
    int cellWidth = picture.width / states;
    int cellHeight = picture.height;
    if (cellWidth <= 0 || cellHeight <= 0) return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, picture.bitmap);
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    int destWidth = dest.right - dest.left, destHeight = dest.bottom - dest.top;
    // A margin that would leave no middle in either the cell or the destination becomes 0, and
    // only the centre piece is drawn, stretched over the whole destination. For example, margin 20
    // on a 30-pixel-high destination gives 40 >= 30, so m = 0.
    int m = margin;
    if (m * 2 >= cellWidth || m * 2 >= cellHeight || m * 2 >= destWidth || m * 2 >= destHeight) m = 0;
    // Three columns and three rows: source and destination edges of each.
    int sx[4] = {0, m, cellWidth - m, cellWidth}, sy[4] = {0, m, cellHeight - m, cellHeight};
    int dx[4] = {0, m, destWidth - m, destWidth}, dy[4] = {0, m, destHeight - m, destHeight};
    // X offset of the chosen cell in the strip: state 2 of 75-pixel cells starts at 150.
    int left = state * cellWidth;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // With m = 0 the edge columns and rows have zero width or height and are skipped by
            // the check below, leaving only the middle piece.
            int sw = sx[column + 1] - sx[column], sh = sy[row + 1] - sy[row];
            int dw = dx[column + 1] - dx[column], dh = dy[row + 1] - dy[row];
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            // gdi32's own entry: msimg32's AlphaBlend only forwards to it, and would be one more
            // module to load with the skin.
            GdiAlphaBlend(dc, dest.left + dx[column], dest.top + dy[row], dw, dh, source, left + sx[column], sy[row],
                          sw, sh, blend);
        }
    // The bitmap is deselected before the DC is deleted, so the picture stays usable for later
    // draws.
    SelectObject(source, previous);
    DeleteDC(source);
}

void DrawTextIn(HDC dc, const std::string& text, RECT box, COLORREF colour, int height, bool bold, UINT format) {
    if (text.empty()) return;
    HFONT font = MakeFont(height, bold);
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    // Single-line and no-prefix are always added, so '&' shows literally and formats such as
    // DT_VCENTER take effect.
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
    DeleteObject(font);
}

// A small red mark with white text at the top right (new items, counts).
void DrawBadge(HDC dc, const RECT& box, const std::string& text) {
    HFONT font = MakeFont(11, true);
    HGDIOBJ previousFont = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // The mark is at least 16 pixels wide, with 4 pixels of padding each side of the text: for "3"
    // measuring 6 pixels, 6 + 8 = 14, so the width becomes 16.
    int width = size.cx + 8 < 16 ? 16 : size.cx + 8;
    RECT mark = {box.right - width - 2, box.top + 2, box.right - 2, box.top + 18};
    HBRUSH red = CreateSolidBrush(RGB(226, 48, 48));
    HGDIOBJ previousBrush = SelectObject(dc, red);
    HGDIOBJ previousPen = SelectObject(dc, GetStockObject(NULL_PEN));
    // RoundRect leaves out the right and bottom edge, hence the +1. Corner ellipses of 16 on a
    // 16-pixel-high mark round the ends fully.
    RoundRect(dc, mark.left, mark.top, mark.right + 1, mark.bottom + 1, 16, 16);
    SelectObject(dc, previousPen);
    SelectObject(dc, previousBrush);
    DeleteObject(red);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previousFont);
    DeleteObject(font);
}

std::string WindowText(HWND window) {
    int length = GetWindowTextLengthA(window);
    if (length <= 0) return std::string();
    // One extra character for the terminator GetWindowTextA writes.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    // Trimmed to the count actually copied, which can be less than the length reported before.
    text.resize(static_cast<size_t>(GetWindowTextA(window, &text[0], length + 1)));
    return text;
}

// Disabled wins over pushed or checked, which wins over hover: 3, 2, 1, else 0. An index the
// picture has no cell for falls back to 0, so a 3-state picture shows the normal cell when
// disabled.
int ButtonStateIndex(HWND window, const SkinPaintState& state, int states) {
    int index = 0;
    LRESULT buttonState = SendMessageA(window, BM_GETSTATE, 0, 0);
    if (!IsWindowEnabled(window))
        index = 3;
    else if ((buttonState & BST_PUSHED) || (buttonState & BST_CHECKED))
        index = 2;
    else if (state.hover)
        index = 1;
    return index < states ? index : 0;
}

void PaintParentBackground(HWND window, HDC dc, const RECT& client, const SkinItem* parentLook,
                           const std::string& parentTitle) {
    HWND parent = GetParent(window);
    // Without a parent drawn as a frame, the plain system button-face colour stands in for the
    // background.
    if (!parent || !parentLook || parentLook->kind != SkinKind::Frame) {
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    // The child's top-left corner in the parent's client co-ordinates.
    POINT origin = {0, 0};
    MapWindowPoints(window, parent, &origin, 1);
    POINT previous = {};
    // Moving the origin by minus that offset makes the parent's painting land in this DC as if
    // seen through the child, so only the part under the child shows.
    SetViewportOrgEx(dc, -origin.x, -origin.y, &previous);
    PaintFrameBackground(parent, dc, *parentLook, parentTitle);
    // Restores the origin, so the child's own face is drawn at 0,0.
    SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}

void PaintButtonFace(HWND window, HDC dc, const RECT& client, const SkinItem& look, const SkinPaintState& state) {
    int index = ButtonStateIndex(window, state, look.states);
    std::string caption = look.hasCaption ? look.caption : WindowText(window);
    COLORREF colour = look.text[index];
    if (look.iconLayout) {
        int cellWidth = look.picture.width / look.states;
        // The icon cell is centred vertically in the client area at its natural size, not
        // stretched.
        int top = (client.bottom - look.picture.height) / 2;
        RECT icon = {client.left, top, client.left + cellWidth, top + look.picture.height};
        DrawCell(dc, look.picture, look.states, index, icon, 0);
        RECT text = client;
        // The caption starts 5 pixels right of the icon and is left-aligned.
        text.left = icon.right + 5;
        DrawTextIn(dc, caption, text, colour, look.fontHeight, look.bold, DT_LEFT | DT_VCENTER);
    } else {
        DrawCell(dc, look.picture, look.states, index, client, look.margin);
        DrawTextIn(dc, caption, client, colour, look.fontHeight, look.bold, DT_CENTER | DT_VCENTER);
    }
    // The badge is drawn last, so it sits over both face and caption.
    if (!look.badge.empty()) DrawBadge(dc, client, look.badge);
}

}  // namespace

// Also called from PaintParentBackground with a child's DC whose origin was shifted, so everything
// is drawn relative to the frame's own client rectangle.
void PaintFrameBackground(HWND frame, HDC dc, const SkinItem& look, const std::string& title) {
    RECT client = {};
    GetClientRect(frame, &client);
    HBRUSH body = CreateSolidBrush(look.body);
    FillRect(dc, &client, body);
    DeleteObject(body);
    if (look.band > 0) return;   // header and border lie outside the client area
    if (look.picture.bitmap) {
        RECT band = {client.left, client.top, client.right, client.top + look.picture.height};
        DrawCell(dc, look.picture, 1, 0, band, 0);
    }
    HBRUSH edge = CreateSolidBrush(RGB(12, 52, 110));
    FrameRect(dc, &client, edge);
    DeleteObject(edge);
    // The title runs from the skin's title position to 260 pixels short of the right edge, one
    // line of fontHeight plus 8 pixels high.
    RECT titleBox = {look.title.x, look.title.y, client.right - 260, look.title.y + look.fontHeight + 8};
    DrawTextIn(dc, title, titleBox, look.text[0], look.fontHeight, look.bold, DT_LEFT | DT_VCENTER);
}

void PaintFrameBand(HWND frame, HDC windowDc, const SkinItem& look, const std::string& title) {
    RECT window = {};
    GetWindowRect(frame, &window);
    // A window DC's origin is the window's top-left corner, so the screen rectangle is moved to
    // start at 0,0.
    OffsetRect(&window, -window.left, -window.top);
    RECT band = {window.left, window.top, window.right, window.top + look.band};
    if (look.picture.bitmap) {
        DrawCell(windowDc, look.picture, 1, 0, band, 0);
    } else {
        HBRUSH fill = CreateSolidBrush(RGB(24, 96, 178));
        FillRect(windowDc, &band, fill);
        DeleteObject(fill);
    }
    HBRUSH edge = CreateSolidBrush(RGB(12, 52, 110));
    FrameRect(windowDc, &window, edge);
    DeleteObject(edge);
    // Without a title of its own, the band shows the window's caption text.
    RECT titleBox = {look.title.x, look.title.y, window.right - look.title.x, band.bottom};
    DrawTextIn(windowDc, title.empty() ? WindowText(frame) : title, titleBox, look.text[0], look.fontHeight, look.bold, DT_LEFT | DT_VCENTER);
}

void PaintSkinnedChild(HWND window, HDC dc, const SkinItem& look, const SkinPaintState& state,
                       const SkinItem* parentLook, const std::string& parentTitle) {
    RECT client = {};
    GetClientRect(window, &client);
    // A zero-sized client area would need a zero-sized bitmap, so nothing is drawn.
    if (client.right <= 0 || client.bottom <= 0) return;
    HDC memory = CreateCompatibleDC(dc);
    // The bitmap is made from the window DC, not the memory DC, whose default bitmap is 1-by-1
    // monochrome, so the canvas has the screen's colour format.
    HBITMAP canvas = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ previous = SelectObject(memory, canvas);
    // The parent's background goes in first, so transparent parts of the button picture show the
    // frame beneath.
    PaintParentBackground(window, memory, client, parentLook, parentTitle);
    if (look.kind == SkinKind::Button) {
        PaintButtonFace(window, memory, client, look, state);
    } else {
        std::string text = state.status.empty() ? WindowText(window) : state.status;
        DrawTextIn(memory, text, client, look.text[0], look.fontHeight, look.bold, DT_LEFT | DT_VCENTER);
    }
    // The whole finished image is copied at once, so the window never shows a half-drawn state.
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteObject(canvas);
    DeleteDC(memory);
}
