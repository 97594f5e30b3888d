// Debug switches of config\debug.ini, section "DebugCfg" ("MIVDebugConfig"): browser behaviour,
// the crash catcher and the secured (compressed) configuration files.
#pragma once

#include <windows.h>

class IMIVDebugConfig {
public:
    // "EnableBrowserShowMessage", default FALSE.
    virtual BOOL GetEnableBrowserShowMessage() = 0;
    // "EnableBrowserF1", default FALSE.
    virtual BOOL GetEnableBrowserF1() = 0;
    // "EnableBrowserF5", default FALSE.
    virtual BOOL GetEnableBrowserF5() = 0;
    // "EnableBrowserContextMenu", default FALSE.
    virtual BOOL GetEnableBrowserContextMenu() = 0;
    // "EnableBrowserJSErrorCatcher", default TRUE.
    virtual BOOL GetEnableBrowserJSErrorCatcher() = 0;
    // "DisableCrushCatch", default FALSE.
    virtual BOOL GetDisableCrushCatch() = 0;
    // "EnableConfigSecrity", default TRUE: configuration files are read from their ".data" companions.
    virtual BOOL GetEnableConfigSecrity() = 0;
    virtual ~IMIVDebugConfig() {}
};
