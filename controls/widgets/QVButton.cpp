/*
 * Owner-drawn push button. It forces the owner-draw type, has its parent reflect WM_DRAWITEM back,
 * and on the reflected message paints a rounded outline, a vertical gradient face, an inner
 * coloured border while hovered or focused, and the caption. Mouse tracking sets m_bHover when the
 * pointer rests on the button and clears it on leaving, repainting each time. DrawItem sets
 * m_bFocus and m_bHighlight from the item state before DoGradientFill and DrawInsideBorder read
 * them.
 */
#include "wexgrid/QVButton.h"

#include "NotifyReflector.h"

#include <cstring>

namespace {
const int kGradientSteps = 64;
}

// PS_INSIDEFRAME keeps the thick border pens inside the face; one set of four edge pens is for
// hover, the other for focus.
CQVButton::CQVButton()
    : m_penBorder(PS_INSIDEFRAME, 1, RGB(0, 0, 0)),
      m_penHoverLeft(PS_INSIDEFRAME, 3, RGB(250, 196, 88)),
      m_penHoverRight(PS_INSIDEFRAME, 3, RGB(251, 202, 106)),
      m_penHoverTop(PS_INSIDEFRAME, 2, RGB(252, 210, 121)),
      m_penHoverBottom(PS_INSIDEFRAME, 2, RGB(229, 151, 0)),
      m_penFocusLeft(PS_INSIDEFRAME, 3, RGB(153, 198, 252)),
      m_penFocusRight(PS_INSIDEFRAME, 3, RGB(162, 189, 252)),
      m_penFocusTop(PS_INSIDEFRAME, 2, RGB(162, 201, 255)),
      m_penFocusBottom(PS_INSIDEFRAME, 2, RGB(162, 201, 255)),
      m_brushHover(RGB(223, 222, 236)),
      m_brushNormal(RGB(222, 223, 236)),
      m_bHover(0),
      m_bTracking(0),
      m_bFocus(0),
      m_bHighlight(0),
      m_clrFore(RGB(0, 0, 0)) {}

CQVButton::~CQVButton() {
    if (m_hWnd) StopReflecting(m_hWnd);
}

void CQVButton::SetForeColor(COLORREF colour) { m_clrFore = colour; }

void CQVButton::PreSubclassWindow() {
    // The type bits are replaced whole: OR-ing the owner-draw value into another type gives a
    // different type, not an owner-drawn button.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    ReflectNotifications(m_hWnd, TRUE, {});
}

LRESULT CQVButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // This is checked on every message: if the type bits change, owner-draw is set again, and the
    // repeated reflect request changes nothing.
    if ((GetStyle() & BS_TYPEMASK) != BS_OWNERDRAW) PreSubclassWindow();
    if (message == WM_REFLECT_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    }
    if (message == WM_DESTROY) StopReflecting(m_hWnd);
    return CButton::WindowProc(message, wParam, lParam);
}

void CQVButton::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bTracking) {
        // The hover time is 1 ms, so WM_MOUSEHOVER follows almost at once; m_bTracking keeps each
        // move from arming tracking again until the leave.
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE | TME_HOVER, m_hWnd, 1};
        m_bTracking = ::TrackMouseEvent(&track) ? 1 : 0;
    }
    CButton::OnMouseMove(flags, point);
}

void CQVButton::OnMouseHover(UINT, CPoint) {
    m_bHover = 1;
    Invalidate(TRUE);
}

void CQVButton::OnMouseLeave() {
    m_bHover = 0;
    m_bTracking = 0;
    Invalidate(FALSE);
}

void CQVButton::DrawItem(LPDRAWITEMSTRUCT item) {
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect rect(item->rcItem);
    int saved = dc->SaveDC();
    char caption[261] = {};
    GetWindowText(caption, sizeof caption);

    // RoundRect also fills with the context's current brush; the face drawn next covers the inside
    // and leaves the outline.
    HGDIOBJ oldPen = dc->SelectObject(m_penBorder.GetSafeHandle());
    ::RoundRect(dc->m_hDC, rect.left, rect.top, rect.right, rect.bottom, 5, 5);
    dc->SelectObject(oldPen);

    UINT state = item->itemState;
    m_bFocus = (state & ODS_FOCUS) ? 1 : 0;
    // Highlight covers focus, pressed and default, and it only changes the gradient's blue.
    m_bHighlight = (state & (ODS_FOCUS | ODS_SELECTED | ODS_DEFAULT)) ? 1 : 0;

    CRect face(rect);
    // The face is inset by the system edge size so the outline stays visible around it.
    face.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));

    HGDIOBJ oldBrush = dc->SelectObject((m_bHover ? m_brushHover : m_brushNormal).GetSafeHandle());
    DoGradientFill(dc, &face);
    if (m_bHover || m_bFocus) DrawInsideBorder(dc, &face);
    dc->SelectObject(oldBrush);

    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    HGDIOBJ oldFont = font ? dc->SelectObject(font) : nullptr;
    int length = static_cast<int>(std::strlen(caption));
    CSize extent = dc->GetTextExtent(caption, length);
    int oldMode = dc->SetBkMode(TRANSPARENT);

    if (state & ODS_DISABLED) {
        int pressed = (state & ODS_SELECTED) ? 1 : 0;
        // The caption is centred by hand for DrawStateA, one pixel down and right while pressed;
        // for example, a face from 0 to 100 and a caption 40 wide give x = 30.
        int x = (face.left + face.right) / 2 - extent.cx / 2 + pressed;
        int y = (face.top + face.bottom) / 2 - extent.cy / 2 + pressed;
        ::DrawStateA(dc->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(caption), 0, x, y, extent.cx, extent.cy,
                     DST_PREFIXTEXT | DSS_DISABLED);
    } else {
        dc->SetTextColor(m_clrFore);
        dc->DrawText(caption, length, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }

    if (oldFont) dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
    dc->RestoreDC(saved);
}

void CQVButton::DoGradientFill(CDC* dc, CRect* face) {
    HBRUSH brushes[kGradientSteps];
    for (int i = 0; i < kGradientSteps; ++i) {
        int rg, blue;
        // Over 64 steps each channel falls from 255 by at most 21; for example, hover red and
        // green reach 255 - 63/4 = 240 at the bottom.
        if (m_bHover) {
            rg = 255 - i / 4;
            blue = m_bHighlight ? 255 - i / 3 : 255 - i / 5;
        } else {
            rg = 255 - i / 3;
            blue = m_bHighlight ? 255 - i / 4 : 255 - i / 5;
        }
        brushes[i] = ::CreateSolidBrush(RGB(rg, rg, blue));
    }
    // A face without height (a button a few pixels high) is one row of the first step.
    int height = face->bottom - face->top;
    for (int y = face->top; y <= face->bottom; ++y) {
        // The loop covers height + 1 rows, so the last row gets step 63; for example, height 20
        // and row 10 give 10 * 63 / 20 = 31.
        int step = height > 0 ? (y - face->top) * (kGradientSteps - 1) / height : 0;
        RECT row = {face->left, y, face->right, y + 1};
        ::FillRect(dc->m_hDC, &row, brushes[step]);
    }
    // The 64 brushes are made anew on each paint and freed here.
    for (HBRUSH brush : brushes) ::DeleteObject(brush);
}

void CQVButton::DrawInsideBorder(CDC* dc, CRect* face) {
    // Hover wins when both hold; the focus pens and focus rectangle are used only when focused and
    // not hovered.
    bool focusSet = m_bFocus && !m_bHover;
    CPen& left = focusSet ? m_penFocusLeft : m_penHoverLeft;
    CPen& right = focusSet ? m_penFocusRight : m_penHoverRight;
    CPen& top = focusSet ? m_penFocusTop : m_penHoverTop;
    CPen& bottom = focusSet ? m_penFocusBottom : m_penHoverBottom;

    POINT previous = {};
    ::GetCurrentPositionEx(dc->m_hDC, &previous);
    HGDIOBJ oldPen = dc->SelectObject(left.GetSafeHandle());
    dc->MoveTo(face->left, face->bottom - 1);
    dc->LineTo(face->left, face->top + 1);
    dc->SelectObject(right.GetSafeHandle());
    dc->MoveTo(face->right - 1, face->bottom - 1);
    dc->LineTo(face->right - 1, face->top);
    dc->SelectObject(top.GetSafeHandle());
    dc->MoveTo(face->left - 1, face->top);
    dc->LineTo(face->right - 1, face->top);
    dc->SelectObject(bottom.GetSafeHandle());
    dc->MoveTo(face->left, face->bottom);
    dc->LineTo(face->right - 1, face->bottom);
    dc->SelectObject(oldPen);
    dc->MoveTo(previous.x, previous.y);

    if (focusSet) ::DrawFocusRect(dc->m_hDC, face);
}
