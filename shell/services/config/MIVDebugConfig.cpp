/*
 * Reads the DebugCfg switches of config\debug.ini into one process-wide object; the accessor
 * constructs it on first use and calls Load at every call, and Load's flag, kept under the lock,
 * makes only the first call read the file.
 */
#include "MIVDebugConfig.h"

#include "shell/Ini.h"
#include "shell/MIVConfigObjects.h"
#include "shell/common/AppFolders.h"

namespace {
const char kSection[] = "DebugCfg";
}

CMIVDebugConfig::CMIVDebugConfig()
    : m_loaded(FALSE),
      m_enableBrowserShowMessage(FALSE),
      m_enableBrowserF1(FALSE),
      m_enableBrowserF5(FALSE),
      m_enableBrowserContextMenu(FALSE),
      m_enableBrowserJSErrorCatcher(TRUE),
      m_disableCrushCatch(TRUE),
      m_enableConfigSecrity(TRUE) {}

int CMIVDebugConfig::Load() {
    std::lock_guard<std::mutex> hold(m_loadLock);
    // Checked under the lock, so callers arriving during the first read wait and then return
    // without reading again.
    if (m_loaded) return 0;
    CString path;
    path.Format("%sconfig\\debug.ini", GetAppFolder().GetString());
    CIni ini(path);
    m_enableBrowserJSErrorCatcher = ini.GetBool(kSection, "EnableBrowserJSErrorCatcher", TRUE);
    m_enableBrowserShowMessage = ini.GetBool(kSection, "EnableBrowserShowMessage", FALSE);
    m_enableBrowserContextMenu = ini.GetBool(kSection, "EnableBrowserContextMenu", FALSE);
    m_enableBrowserF1 = ini.GetBool(kSection, "EnableBrowserF1", FALSE);
    m_enableBrowserF5 = ini.GetBool(kSection, "EnableBrowserF5", FALSE);
    m_disableCrushCatch = ini.GetBool(kSection, "DisableCrushCatch", FALSE);
    m_enableConfigSecrity = ini.GetBool(kSection, "EnableConfigSecrity", TRUE);
    m_loaded = TRUE;
    return 0;
}

IMIVDebugConfig* GetMIVDebugConfig() {
    // A function-local static: its construction happens once even when several threads call at the
    // same time.
    static CMIVDebugConfig config;
    config.Load();
    return &config;
}
