// Product-wide settings of config\global_config.xml ("MIVGlobalConfig"): title, text
// replacements, toolbar, home page and the uninstall registry key.
#pragma once

#include <windows.h>

#include "fw/String.h"

class IMIVGLobalConfig {
public:
    virtual CString GetTitle() = 0;
    // The text with every replace pair applied in file order.
    virtual CString Replace(const char* text) = 0;
    virtual int GetDefaultIndex() = 0;
    virtual CString GetToolbarType() = 0;
    virtual BOOL GetSplashWait() = 0;
    virtual CString GetRegeditKey() = 0;
    virtual CString GetHomepage() = 0;

protected:
    ~IMIVGLobalConfig() {}
};

// What the application, which creates, loads and deletes the configuration, calls on it.
class IMIVGlobalConfigObject : public IMIVGLobalConfig {
public:
    // FALSE when the file is missing, unreadable or has no root element.
    virtual BOOL Load() = 0;
    virtual ~IMIVGlobalConfigObject() {}
};
