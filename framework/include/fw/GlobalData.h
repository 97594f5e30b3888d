// The framework's process-wide look and hosting state, set by the application at start: the font
// menus are drawn with, and whether windows host OLE controls.
#pragma once

#include <windows.h>

class CGlobalUIData {
public:
    // Makes the menu font from font (horizontal, or turned for menus drawn upright); FALSE when the
    // font cannot be made, which leaves the one set before.
    BOOL SetMenuFont(const LOGFONTA* font, BOOL horizontal);
    HFONT GetMenuFont() const { return m_menuFont; }   // NULL until set
    BOOL GetMenuLogFont(LOGFONTA* font) const;         // FALSE until set

    CGlobalUIData() = default;
    ~CGlobalUIData();
    CGlobalUIData(const CGlobalUIData&) = delete;
    CGlobalUIData& operator=(const CGlobalUIData&) = delete;

private:
    HFONT m_menuFont = nullptr;
    LOGFONTA m_menuLogFont = {};
};

// The process's one instance.
CGlobalUIData& AfxGetGlobalUIData();

// The application hosts OLE controls (browsers) in its windows; asked by who hosts them.
void AfxEnableControlContainer();
BOOL AfxIsControlContainerEnabled();
