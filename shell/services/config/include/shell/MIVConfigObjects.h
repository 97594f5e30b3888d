// The shell's configuration objects as the application and the object registry obtain them:
// the global configuration ("MIVGlobalConfig") and the debug configuration ("MIVDebugConfig").
#pragma once

#include "shell/IMIVDebugConfig.h"
#include "shell/IMIVGlobalConfig.h"

// A new, unloaded global configuration; the caller loads it and deletes it through this type.
IMIVGlobalConfigObject* CreateMIVGlobalConfig();

// The one debug configuration of the process, created on the first call and loaded (from
// config\debug.ini, the first time only) at every call: the answer to each lookup of
// "MIVDebugConfig". It lives until the process's static objects are destroyed.
IMIVDebugConfig* GetMIVDebugConfig();
