/*
 * Process-wide interface data: AfxGetGlobalUIData lazily builds one CGlobalUIData, which owns the
 * current menu font and remembers its LOGFONT, and a separate atomic flag records whether control
 * containers were enabled.
 */
#include "fw/GlobalData.h"

#include <atomic>

namespace {
std::atomic<bool> g_controlContainer{false};
}  // namespace

CGlobalUIData::~CGlobalUIData() {
    if (m_menuFont) ::DeleteObject(m_menuFont);
}

// The old font is deleted only after the new one is created, so a failed call keeps the previous
// font and LOGFONT.
BOOL CGlobalUIData::SetMenuFont(const LOGFONTA* font, BOOL horizontal) {
    if (!font) return FALSE;
    LOGFONTA wanted = *font;
    if (!horizontal) {
        // Upright menus (a vertical bar) read from top to bottom.
        wanted.lfEscapement = 2700;
        wanted.lfOrientation = 2700;
    }
    HFONT made = ::CreateFontIndirectA(&wanted);
    if (!made) return FALSE;
    if (m_menuFont) ::DeleteObject(m_menuFont);
    m_menuFont = made;
    m_menuLogFont = wanted;
    return TRUE;
}

// Returns FALSE until a menu font has been set.
BOOL CGlobalUIData::GetMenuLogFont(LOGFONTA* font) const {
    if (!m_menuFont || !font) return FALSE;
    *font = m_menuLogFont;
    return TRUE;
}

CGlobalUIData& AfxGetGlobalUIData() {
    static CGlobalUIData data;
    return data;
}

void AfxEnableControlContainer() { g_controlContainer = true; }

BOOL AfxIsControlContainerEnabled() { return g_controlContainer ? TRUE : FALSE; }
