/*
 * Appends time-stamped lines to one file, opening it under the lock on the first Write and keeping
 * the handle until the object is destroyed.
 */
#include "timestamped_log.h"

#include <windows.h>

#include <stdio.h>

namespace simcommon {

CRequestLog::~CRequestLog() {
    if (m_file) CloseHandle(m_file);
}

void CRequestLog::Write(const std::string& line) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char stamp[32];
    // The stamp is the local time of day only, for example "09:05:03.007 ", and is built before
    // the lock so the lock covers just the open and the write.
    snprintf(stamp, sizeof stamp, "%02u:%02u:%02u.%03u ", now.wHour, now.wMinute, now.wSecond,
             now.wMilliseconds);
    std::string text = stamp + line + "\r\n";
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_file) {
        HANDLE file = CreateFileA(m_path.c_str(), FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        // A failed open drops this line and leaves m_file null, so the next Write tries to open
        // the file again.
        if (file == INVALID_HANDLE_VALUE) return;
        m_file = file;
    }
    DWORD written = 0;
    WriteFile(m_file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace simcommon
