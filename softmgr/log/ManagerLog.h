// CManagerLog: the software manager's one buffered text log. Entries wait in memory and are
// appended to "prompt\软件管家_<yyyymmdd>.log" beside the program when ten are waiting, on the
// worker's flush and at the end. Level 3 is an error that is also shown to the user in a box: on
// the box window's own thread; another thread (which may hold a lock) hands the text to that
// window instead of waiting for the user.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <vector>
#include <mutex>
#include <string>

// Posted to the box window: error texts wait in TakeBoxTexts.
const UINT WMU_SHOW_ERROR_BOXES = WM_APP + 101;

enum ManagerLogLevel {
    MLOG_INFO = 0,
    MLOG_DEBUG = 1,
    MLOG_WARN = 2,
    MLOG_ERROR = 3,
};

class CManagerLog {
public:
    // The process's log, made on the first call.
    static CManagerLog* GetInstance();
    // Writes what is buffered and the end line, and forgets the log; a later GetInstance makes a new one.
    static void DestroyInstance();
    // The folder (with a trailing "\") of logs made from now on; empty: "prompt\" beside the program.
    static void SetFolderForNewLogs(const std::string& folder);
    // The window whose thread shows the error boxes (null: each caller shows its own). Other threads
    // queue the text and post WMU_SHOW_ERROR_BOXES to it.
    static void SetBoxWindow(HWND window);
    // The texts queued for the box window, oldest first (called on its thread).
    static std::vector<std::string> TakeBoxTexts();
    // Shows the box of a level-3 text as above.
    static void ShowErrorBox(const char* text);

    // 0, or -1 when the entry cannot be kept.
    int Log(int level, const char* text);
    // Log with a printf format.
    int LogFormat(int level, const char* format, ...);
    // Writes the buffered entries to the day's file: 0, -1 when nothing was buffered or the file
    // could not be written (the entries then wait for the next flush).
    int Flush();

    const std::string& Folder() const { return m_folder; }
    // The day's file name for the local date of the time.
    std::string FileNameFor(int64_t time) const;

    // A file of this size or more is moved aside at the next flush.
    static const int64_t kRotateSize = 123289601;
    static const char* TagOf(int level);

private:
    explicit CManagerLog(const std::string& folder);
    ~CManagerLog();
    CManagerLog(const CManagerLog&) = delete;
    CManagerLog& operator=(const CManagerLog&) = delete;

    struct Entry {
        int level;
        std::string text;
        int64_t time;
    };

    void AppendMarkLine(const char* mark);

    std::mutex m_lock;
    std::list<Entry> m_entries;
    int m_threshold = 10;
    std::string m_moduleName;
    std::string m_folder;
};

// Shorthand for the process's log.
int ManagerLog(int level, const char* format, ...);
