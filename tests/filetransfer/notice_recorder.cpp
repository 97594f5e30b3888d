/*
 * Keeps what a job and its log report so tests can check them afterwards: WaitForEnd polls the
 * recorded notices until the newest is no longer a progress notice, and RecordingLog appends each
 * formatted line under a lock, tagged with its level.
 */
#include "notice_recorder.h"

#include <stdarg.h>
#include <stdio.h>

#include <testsupport/Files.h>

namespace fttest {

bool NoticeRecorder::WaitForEnd(Notice* last, DWORD timeoutMs) {
    bool ended = testsupport::WaitUntil(
        [this] {
            std::lock_guard<std::mutex> hold(m_lock);
            return !m_notices.empty() && m_notices.back().status != FTS_NOTIFY_PROGRESS;
        },
        timeoutMs);
    // Notices() copies under the lock again, so the notice returned is the newest at that moment.
    if (ended && last) *last = Notices().back();
    return ended;
}

int NoticeRecorder::Count(int status) {
    int count = 0;
    for (const Notice& notice : Notices()) count += notice.status == status ? 1 : 0;
    return count;
}

int RecordingLog::Log(int level, const char* format, ...) {
    char line[4096];
    va_list args;
    va_start(args, format);
    // Lines longer than 4095 bytes are cut to fit.
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    line[sizeof line - 1] = '\0';
    std::lock_guard<std::mutex> hold(m_lock);
    m_text += "[" + std::to_string(level) + "] " + line;
    return 0;
}

std::string RecordingLog::Text() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_text;
}

}  // namespace fttest
