/*
 * Label that paints its own caption in a chosen colour, with an optional opaque background and
 * either its own font or its parent's; the caption falls back to the window text.
 */
#include "wexgrid/QVButton.h"

CQVStatic::CQVStatic() : m_bOwnFont(0), m_clrText(RGB(0, 0, 0)), m_clrBack(RGB(255, 255, 255)), m_bOpaque(0) {}

CQVStatic::~CQVStatic() {}

void CQVStatic::SetBackColor(COLORREF colour, int opaque) {
    m_clrBack = colour;
    m_bOpaque = opaque;
}

// pointSize is in tenths of a point; the font is used only when useOwnFont is nonzero.
void CQVStatic::SetFontStyle(int pointSize, const char* faceName, int useOwnFont) {
    m_font.DeleteObject();
    m_font.CreatePointFont(pointSize, faceName);
    m_bOwnFont = useOwnFont;
}

void CQVStatic::SetTextColor(COLORREF colour) {
    m_clrText = colour;
    Invalidate(TRUE);
}

void CQVStatic::SetTextCaption(const char* caption) {
    m_strCaption = caption;
    Invalidate(TRUE);
}

void CQVStatic::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.SetBkColor(m_clrBack);
    if (!m_bOpaque) dc.SetBkMode(TRANSPARENT);

    HGDIOBJ font = m_bOwnFont ? m_font.GetSafeHandle() : nullptr;
    if (!font && GetParent()) font = reinterpret_cast<HGDIOBJ>(GetParent()->SendMessage(WM_GETFONT));
    HGDIOBJ oldFont = font ? dc.SelectObject(font) : nullptr;
    dc.SetTextColor(m_clrText);
    // The window text is read only once; while the caption is set, later changes to the window
    // text are not shown.
    if (m_strCaption.IsEmpty()) m_strCaption = GetWindowText();
    // The context's text-alignment value is the format: 0 in a fresh paint context.
    dc.DrawText(m_strCaption, &client, ::GetTextAlign(dc.m_hDC));
    if (oldFont) dc.SelectObject(oldFont);
}
