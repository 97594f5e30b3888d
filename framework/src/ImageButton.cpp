/*
 * A button that owns the bitmap it shows and can carry a tooltip control. SetImage passes the
 * bitmap to the window and takes over its deletion, and SetTooltip creates the tooltip on first
 * use and only updates its text afterwards. OnDestroy removes the tooltip together with the
 * button.
 */
#include "fw/ImageButton.h"

#include <commctrl.h>

CImageButton::CImageButton() : m_image(nullptr), m_tooltip(nullptr), m_noTheme(FALSE) {}

CImageButton::~CImageButton() {
    if (m_tooltip) ::DestroyWindow(m_tooltip);
    ReleaseImage();
}

void CImageButton::ReleaseImage() {
    if (m_image) ::DeleteObject(m_image);
    m_image = nullptr;
}

// The bitmap passed in becomes owned. A different previous bitmap is deleted, and passing the
// current one again keeps it; null clears BS_BITMAP and the image.
void CImageButton::SetImage(HBITMAP bitmap) {
    if (m_hWnd) {
        ModifyStyle(0, bitmap ? BS_BITMAP : 0);
        if (!bitmap) ModifyStyle(BS_BITMAP, 0);
        SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    }
    if (bitmap != m_image) ReleaseImage();
    m_image = bitmap;
}

// A null path or a failed load still calls SetImage(nullptr), so the previous image is cleared and
// FALSE is returned.
BOOL CImageButton::SetImageFile(const char* path) {
    HBITMAP bitmap = path ? static_cast<HBITMAP>(::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0,
                                                                 LR_LOADFROMFILE | LR_CREATEDIBSECTION))
                          : nullptr;
    SetImage(bitmap);
    return bitmap != nullptr;
}

void CImageButton::SetTooltip(const char* text) {
    m_tooltipText = text;
    // Without a window only the text is stored; no tooltip is made here.
    if (!m_hWnd) return;
    // The first call with a window creates the tooltip and registers the button as a tool
    // identified by its handle; later calls only replace the text.
    if (!m_tooltip) {
        m_tooltip = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, nullptr, nullptr);
        if (!m_tooltip) return;
        TTTOOLINFOA tool = {};
        tool.cbSize = TTTOOLINFOA_V1_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = m_hWnd;
        tool.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
        tool.lpszText = const_cast<char*>(m_tooltipText.GetString());
        ::SendMessageA(m_tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    TTTOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.hwnd = m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    tool.lpszText = const_cast<char*>(m_tooltipText.GetString());
    ::SendMessageA(m_tooltip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

void CImageButton::SetNoTheme(BOOL noTheme) {
    // Our buttons are classic unless the program asks for themes; nothing more to switch.
    m_noTheme = noTheme;
}

// Destroys the tooltip while the button still exists and nulls it, so the destructor does not
// destroy it a second time.
void CImageButton::OnDestroy() {
    if (m_tooltip) ::DestroyWindow(m_tooltip);
    m_tooltip = nullptr;
    CButton::OnDestroy();
}
