// ProcessInfo: one child process that the launcher started and watches, with what it needs to
// end it. Releasing a record closes its handles and, when asked for, ends the process first.
#pragma once

#include <windows.h>

struct ProcessInfo {
    BOOL terminateOnExit = FALSE;  // end the process when the record is released
    HANDLE process = nullptr;      // from CreateProcess, owned by the record
    HANDLE thread = nullptr;       // primary thread, owned by the record
    int value = 0;                 // attached by SetProcessValue
    STARTUPINFOA startup = {};
    PROCESS_INFORMATION information = {};
    char path[MAX_PATH] = {};      // the executable the process was started from

    ProcessInfo() = default;
    ~ProcessInfo();
    ProcessInfo(const ProcessInfo&) = delete;
    ProcessInfo& operator=(const ProcessInfo&) = delete;
};
