// Entry points of Log.dll.
#include <stdio.h>

#include <new>

#include "FtsLogImpl.h"

namespace {

const int kThresholdWhenOn = FTS_LOG_INFO;

// Logging is on when "log.xml" can be read in the current folder now; its content is not read.
bool LoggingSwitchedOn() {
    FILE* marker = fopen("log.xml", "rb");
    if (!marker) return false;
    fclose(marker);
    return true;
}

}  // namespace

extern "C" ILog* __cdecl CreateLogInstance(const char* fileName) {
    if (!fileName) return nullptr;
    try {
        return new (std::nothrow) FtsLogImpl(fileName, LoggingSwitchedOn() ? kThresholdWhenOn : FTS_LOG_OFF);
    } catch (...) {
        return nullptr;
    }
}

extern "C" int __cdecl LogInit() { return 0; }

extern "C" int __cdecl LogFini() { return 0; }
