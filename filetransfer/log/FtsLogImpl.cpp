/*
 * Formats each logged line into a heap buffer that grows until the text fits, puts the local time
 * and thread id before it, and appends both to the logger's file under the object's recursive
 * lock. Log opens the file when it needs it and only Close shuts it, so a Close between lines just
 * makes the next line open it again.
 */
#include "FtsLogImpl.h"

// ACE brings in winsock2.h, which must come before windows.h.
#include <winsock2.h>
#include <windows.h>

#include <stdarg.h>
#include <stdlib.h>

#include <ace/Guard_T.h>
#include <ace/OS_NS_sys_time.h>
#include <ace/OS_NS_time.h>

namespace {

const size_t kFirstBufferSize = 10000;

// The formatted text in a buffer of its own (free it), or null when memory runs out. The C
// runtime reports an overflow either as a negative result or as the length it needs.
char* FormatText(const char* format, va_list args) {
    // The first pass gets 10000 bytes; if the text needs 12000, vsnprintf answers 12000 and the
    // second pass allocates 12001.
    size_t size = kFirstBufferSize;
    for (;;) {
        char* buffer = static_cast<char*>(malloc(size));
        if (!buffer) return nullptr;
        va_list attempt;
        // Each pass formats from a fresh copy, since a va_list that vsnprintf has consumed cannot
        // be used again.
        va_copy(attempt, args);
        int length = vsnprintf(buffer, size, format, attempt);
        va_end(attempt);
        // The size counts the terminator, so a length equal to it did not fit.
        if (length >= 0 && static_cast<size_t>(length) < size) return buffer;
        free(buffer);
        size = length < 0 ? size * 2 : static_cast<size_t>(length) + 1;
    }
}

}  // namespace

std::string LogLinePrefix() {
    ACE_Time_Value now = ACE_OS::gettimeofday();
    time_t seconds = now.sec();
    struct tm local = {};
    ACE_OS::localtime_r(&seconds, &local);
    char prefix[64];
    snprintf(prefix, sizeof prefix, "%04d/%02d/%02d %02d:%02d:%02d.%06u (%u)     ",
             local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
             local.tm_sec, static_cast<unsigned>(now.usec()),
             static_cast<unsigned>(GetCurrentThreadId()));
    prefix[sizeof prefix - 1] = '\0';
    return prefix;
}

FtsLogImpl::FtsLogImpl(const char* fileName, int threshold)
    : m_fileName(fileName), m_threshold(threshold) {}

FtsLogImpl::~FtsLogImpl() = default;

long FtsLogImpl::AddRef() { return 1; }

long FtsLogImpl::Release() {
    delete this;
    return 0;
}

int FtsLogImpl::Close() {
    if (m_file) fclose(m_file);
    m_file = nullptr;
    return 0;
}

int FtsLogImpl::Log(int level, const char* format, ...) {
    // A lock that cannot be taken drops the line.
    ACE_GUARD_RETURN(ACE_Recursive_Thread_Mutex, hold, m_lock, 0);
    if (m_threshold == FTS_LOG_OFF || level < m_threshold || !format) return 0;

    va_list args;
    va_start(args, format);
    char* text = FormatText(format, args);
    va_end(args);
    if (!text) return 0;

    // Binary append writes the text byte for byte and keeps earlier lines; a failed open drops
    // this line and is tried again on the next.
    if (!m_file) m_file = fopen(m_fileName.c_str(), "ab");
    if (m_file) {
        std::string prefix = LogLinePrefix();
        fwrite(prefix.data(), 1, prefix.size(), m_file);
        fwrite(text, 1, strlen(text), m_file);
        fflush(m_file);
    }
    free(text);
    return 0;
}
