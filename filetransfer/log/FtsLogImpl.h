// FtsLogImpl: the logger behind ILog. One file, opened at the first line written and kept open
// until Close; every line is the time prefix and the caller's text, flushed at once.
#pragma once

#include <stdio.h>

#include <string>

#include <ace/Recursive_Thread_Mutex.h>

#include "ferrix/FtsLog.h"

class FtsLogImpl final : public ILog {
public:
    // threshold 1 switches logging off; otherwise it is the lowest level written.
    FtsLogImpl(const char* fileName, int threshold);
    FtsLogImpl(const FtsLogImpl&) = delete;
    FtsLogImpl& operator=(const FtsLogImpl&) = delete;

    long AddRef() override;
    long Release() override;
    int Close() override;
    int Log(int level, const char* format, ...) override;

private:
    ~FtsLogImpl();

    std::string m_fileName;
    FILE* m_file = nullptr;
    ACE_Recursive_Thread_Mutex m_lock;
    int m_threshold;
};

// The threshold that turns logging off.
const int FTS_LOG_OFF = 1;

// "%04d/%02d/%02d %02d:%02d:%02d.%06u (%u)     " for the current local time and thread.
std::string LogLinePrefix();
