// The contract of Log.dll: a logger that writes time-stamped lines to one file, switched on by
// a file "log.xml" in the current folder when the logger is made. Plain entry points, cdecl.
#pragma once

#include "FtsUnknown.h"

// Not counted: AddRef does nothing, Release deletes the logger at once (call Close first).
class FTS_INTERFACE_CLASS ILog : public IFtsUnkown {
public:
    // Closes the file when it is open; a later line opens it again. 0.
    virtual int Close() = 0;
    // Writes the prefix and the formatted text (no line end is added) when logging is on and
    // level reaches the threshold; lines that cannot be written are dropped. 0.
    virtual int Log(int level, const char* format, ...) __attribute__((format(ms_printf, 3, 4))) = 0;

protected:
    ~ILog() = default;
};

// Levels that the file transfer client uses.
const int FTS_LOG_INFO = 4;
const int FTS_LOG_ERROR = 128;

typedef ILog*(__cdecl* CreateLogInstanceFunc)(const char* fileName);
typedef int(__cdecl* LogInitFunc)();
typedef int(__cdecl* LogFiniFunc)();
