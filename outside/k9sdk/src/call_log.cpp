/*
 * Keeps a per-process record of library calls in a file named k9sdk.log, in the folder of the
 * module that holds this code. LineOf prefixes each line with the process id and ends it with
 * CRLF. Every line then goes into the single global WaitingLines buffer, which appends to the file
 * either at once or in batches. The file is opened and closed on every write and is never held
 * open. RecordedValue masks password values before callers format them into lines.
 */
#include "call_log.h"

#include <windows.h>

#include <stdio.h>

#include <mutex>

#include <files/path_parts.h>

namespace k9sdk {

namespace {

const size_t kMostWaitingLines = 64;
const DWORD kLongestWaitMs = 1000;

std::string LogPath() {
    // Passing an address inside this module makes the folder that of the module holding this code,
    // not that of the host program. An empty folder gives an empty path, which WriteOut treats as
    // "write nothing".
    const std::string folder = files::ModuleFolderAt(reinterpret_cast<const void*>(&LogPath));
    return folder.empty() ? std::string() : folder + "k9sdk.log";
}

std::string LineOf(const std::string& line) {
    char prefix[32];
    // A DWORD has at most 10 decimal digits, so 32 bytes always hold the id, the space and the
    // terminator.
    snprintf(prefix, sizeof prefix, "%lu ", GetCurrentProcessId());
    return prefix + line + "\r\n";
}

// Lines of frequent calls not yet in the file; guarded by the lock.
class WaitingLines {
public:
    WaitingLines() : m_path(LogPath()) {}
    ~WaitingLines() {
        std::lock_guard<std::mutex> hold(m_lock);
        WriteOut();
    }

    void Add(const std::string& text, bool now) {
        std::lock_guard<std::mutex> hold(m_lock);
        // Only the first line of a batch stamps the time, so the one-second limit counts from the
        // oldest waiting line.
        if (m_text.empty()) m_firstAt = GetTickCount();
        m_text += text;
        ++m_count;
        // The checks run only when a line arrives, so a lone frequent line waits for the next Add
        // or for unload. Unsigned subtraction stays right across GetTickCount wrap-around.
        // Example: first line at 1000 ms and another at 2000 ms gives a difference of 1000, which
        // writes both.
        if (now || m_count >= kMostWaitingLines || GetTickCount() - m_firstAt >= kLongestWaitMs) WriteOut();
    }

private:
    // Appends the waiting lines to the file; the caller holds the lock.
    void WriteOut() {
        if (!m_path.empty() && !m_text.empty()) {
            HANDLE file = CreateFileA(m_path.c_str(), FILE_APPEND_DATA,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                DWORD written = 0;
                WriteFile(file, m_text.data(), static_cast<DWORD>(m_text.size()), &written, nullptr);
                CloseHandle(file);
            }
        }
        // The batch is dropped even when the file could not be opened; failed lines are not
        // retried.
        m_text.clear();
        m_count = 0;
    }

    const std::string m_path;
    std::mutex m_lock;
    std::string m_text;
    size_t m_count = 0;
    DWORD m_firstAt = 0;
};

// Its destructor runs when the module unloads and writes out whatever is still waiting.
WaitingLines g_lines;

}  // namespace

void RecordCall(const std::string& line) { g_lines.Add(LineOf(line), true); }

void RecordFrequentCall(const std::string& line) { g_lines.Add(LineOf(line), false); }

std::string RecordedValue(const std::string& key, const std::string& value) {
    // The key comparison ignores case, so "Password" and "PASSWORD" are masked too.
    if (_stricmp(key.c_str(), "password") == 0) return value.empty() ? std::string() : "***";
    return value;
}

}  // namespace k9sdk
