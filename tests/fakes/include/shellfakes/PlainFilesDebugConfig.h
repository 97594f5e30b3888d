// "MIVDebugConfig" for tests whose configuration files are plain XML (not the secured form).
#pragma once

#include "shell/IMIVDebugConfig.h"

namespace shellfakes {

class PlainFilesDebugConfig : public IMIVDebugConfig {
public:
    BOOL GetEnableBrowserShowMessage() override { return FALSE; }
    BOOL GetEnableBrowserF1() override { return FALSE; }
    BOOL GetEnableBrowserF5() override { return FALSE; }
    BOOL GetEnableBrowserContextMenu() override { return FALSE; }
    BOOL GetEnableBrowserJSErrorCatcher() override { return TRUE; }
    BOOL GetDisableCrushCatch() override { return FALSE; }
    BOOL GetEnableConfigSecrity() override { return FALSE; }
};

}  // namespace shellfakes
