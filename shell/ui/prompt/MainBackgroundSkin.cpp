/*
 * Maps a background index to its skin item and reskins the main window only when the item changes;
 * for example, index 1 gives mainFrame_backImg_2.
 */
#include "MainBackgroundSkin.h"

#include "SkinEngine.h"

namespace {
const int kBackgroundCount = 3;
}

BOOL CMainBackgroundSkin::SetSkinIndex(HWND mainWindow, int index) {
    if (index < 0 || index >= kBackgroundCount) return FALSE;
    CString item;
    item.Format("mainFrame_backImg_%d", index + 1);
    if (item == m_current) return FALSE;
    SkinSE_SubclassWindow(mainWindow, item);
    m_current = item;
    return TRUE;
}
