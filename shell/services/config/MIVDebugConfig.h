// CMIVDebugConfig: the switches of config\debug.ini, read once from the program folder.
#pragma once

#include <windows.h>

#include <mutex>

#include "shell/IMIVDebugConfig.h"

class CMIVDebugConfig : public IMIVDebugConfig {
public:
    CMIVDebugConfig();

    // Reads the file the first time only; a missing file or key gives the defaults. Always 0.
    int Load();

    BOOL GetEnableBrowserShowMessage() override { return m_enableBrowserShowMessage; }
    BOOL GetEnableBrowserF1() override { return m_enableBrowserF1; }
    BOOL GetEnableBrowserF5() override { return m_enableBrowserF5; }
    BOOL GetEnableBrowserContextMenu() override { return m_enableBrowserContextMenu; }
    BOOL GetEnableBrowserJSErrorCatcher() override { return m_enableBrowserJSErrorCatcher; }
    BOOL GetDisableCrushCatch() override { return m_disableCrushCatch; }
    BOOL GetEnableConfigSecrity() override { return m_enableConfigSecrity; }

private:
    // Lookups come from several threads; the first one reads the file while the others wait.
    std::mutex m_loadLock;
    BOOL m_loaded;
    BOOL m_enableBrowserShowMessage;
    BOOL m_enableBrowserF1;
    BOOL m_enableBrowserF5;
    BOOL m_enableBrowserContextMenu;
    BOOL m_enableBrowserJSErrorCatcher;
    BOOL m_disableCrushCatch;
    BOOL m_enableConfigSecrity;
};
