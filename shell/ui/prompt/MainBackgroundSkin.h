// The main window's background choice: it is skinned with one of three items,
// "mainFrame_backImg_1" to "mainFrame_backImg_3", and remembers which.
#pragma once

#include <windows.h>

#include "fw/String.h"

class CMainBackgroundSkin {
public:
    // The item the main window carries now ("" before the first choice).
    const CString& GetCurrent() const { return m_current; }
    // What the main window was skinned with by other means (its initialisation).
    void SetCurrent(const CString& item) { m_current = item; }

    // Index 0 to 2 names "mainFrame_backImg_<index + 1>"; when that differs from the current
    // item the window is skinned with it. Any other index does nothing. TRUE when it changed.
    BOOL SetSkinIndex(HWND mainWindow, int index);

private:
    CString m_current;
};
