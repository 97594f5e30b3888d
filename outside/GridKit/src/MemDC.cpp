/*
 * Painting is double-buffered: the constructor redirects drawing to an off-screen bitmap covering
 * the given rectangle (or the target's clip box), and the destructor copies it back in one blit.
 * When the area is empty or a DC or bitmap cannot be made, the object attaches to the target's DC
 * and drawing goes straight there.
 */
#include "gridkit/MemDC.h"

CMemDC::CMemDC(CDC* target, const RECT* rect) : m_oldBitmap(nullptr), m_pTarget(target), m_bMemDC(FALSE) {
    if (!target) return;
    if (rect)
        m_rect = *rect;
    else
        ::GetClipBox(target->m_hDC, &m_rect);
    if (m_rect.Width() > 0 && m_rect.Height() > 0 && CreateCompatibleDC(target) &&
        m_bitmap.CreateCompatibleBitmap(target, m_rect.Width(), m_rect.Height())) {
        m_bMemDC = TRUE;
        m_oldBitmap = ::SelectObject(m_hDC, m_bitmap.m_hObject);
        ::SetWindowOrgEx(m_hDC, m_rect.left, m_rect.top, nullptr);
        // Start from what the target shows, so parts nobody paints stay as they were.
        ::BitBlt(m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), target->m_hDC, m_rect.left,
                 m_rect.top, SRCCOPY);
        return;
    }
    if (m_hDC) DeleteDC();
    Attach(target->m_hDC);
}

CMemDC::~CMemDC() {
    if (m_bMemDC) {
        ::BitBlt(m_pTarget->m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left,
                 m_rect.top, SRCCOPY);
        ::SelectObject(m_hDC, m_oldBitmap);
        DeleteDC();
    } else {
        // Detach, not DeleteDC, so the target's DC stays alive.
        Detach();
    }
}
