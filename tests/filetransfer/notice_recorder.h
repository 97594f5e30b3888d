// What a job told its callback, kept for the test to read once the job has ended.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "ferrix/FtsInterface.h"
#include "ferrix/FtsLog.h"

namespace fttest {

struct Notice {
    int status = -1;
    std::string fileName;
    uint32_t downloaded = 0;
    uint32_t total = 0;
};

class NoticeRecorder : public IFtsCallBack {
public:
    int OnNotify(int status, FtsNotifyInfo* info) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_notices.push_back(Notice{status, info->FileName, info->DownloadedBytes, info->TotalBytes});
        return 0;
    }
    std::vector<Notice> Notices() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_notices;
    }
    // The last notice once it is a finished or failed one; waits up to timeoutMs.
    bool WaitForEnd(Notice* last, DWORD timeoutMs = 20000);
    int Count(int status);

private:
    std::mutex m_lock;
    std::vector<Notice> m_notices;
};

// Every line written, without the time prefix.
class RecordingLog : public ILog {
public:
    long AddRef() override { return 1; }
    long Release() override { return 0; }
    int Close() override { return 0; }
    int Log(int level, const char* format, ...) override;
    std::string Text();

private:
    std::mutex m_lock;
    std::string m_text;
};

}  // namespace fttest
