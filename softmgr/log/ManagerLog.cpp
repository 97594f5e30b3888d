/*
 * Buffers log entries in memory under a lock and appends them to a per-day file, moving aside a
 * file that has grown too big. The single instance is made lazily, in the folder chosen
 * beforehand. Error-level entries also reach the user in a message box, either shown directly or
 * queued for the box window's thread.
 */
#include "ManagerLog.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "files/path_parts.h"
#include "fw/MessageBox.h"

namespace {

CManagerLog* g_instance = nullptr;
std::string g_folderForNewLogs;
std::atomic<HWND> g_boxWindow{nullptr};
std::mutex g_boxLock;
std::vector<std::string> g_boxTexts;

std::string LocalText(int64_t time, const char* format) {
    time_t value = static_cast<time_t>(time);
    struct tm* local = localtime(&value);
    char text[64] = {};
    if (local) strftime(text, sizeof text, format, local);
    return text;
}

// The list is copied for the first pass because vsnprintf consumes it. A 1500-character text
// overflows the 1024-byte buffer, so a 1501-byte string is filled by a second pass and cut back to
// 1500.
std::string Formatted(const char* format, va_list args) {
    char small[1024];
    va_list copy;
    va_copy(copy, args);
    int length = vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (length < 0) return std::string();
    if (length < static_cast<int>(sizeof small)) return std::string(small, length);
    std::string text(length + 1, '\0');
    vsnprintf(&text[0], text.size(), format, args);
    text.resize(length);
    return text;
}

// Gives -1 for a missing file, so a day's first flush never rotates.
int64_t FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

CManagerLog* CManagerLog::GetInstance() {
    if (!g_instance) {
        // The folder is fixed when the log is made; SetFolderForNewLogs only affects a log made
        // after DestroyInstance.
        std::string folder = g_folderForNewLogs.empty() ? files::ModuleFolder(nullptr) + "prompt\\" : g_folderForNewLogs;
        g_instance = new CManagerLog(folder);
    }
    return g_instance;
}

void CManagerLog::DestroyInstance() {
    CManagerLog* log = g_instance;
    g_instance = nullptr;
    delete log;
}

void CManagerLog::SetFolderForNewLogs(const std::string& folder) { g_folderForNewLogs = folder; }

void CManagerLog::SetBoxWindow(HWND window) { g_boxWindow = window; }

std::vector<std::string> CManagerLog::TakeBoxTexts() {
    std::lock_guard<std::mutex> hold(g_boxLock);
    std::vector<std::string> texts;
    texts.swap(g_boxTexts);
    return texts;
}

void CManagerLog::ShowErrorBox(const char* text) {
    HWND window = g_boxWindow;
    // With no box window, or when already on its thread, the box is shown right here.
    if (!window || GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
        FwMessageBox(nullptr, text, "错误", MB_ICONERROR);
        return;
    }
    {
        std::lock_guard<std::mutex> hold(g_boxLock);
        g_boxTexts.push_back(text);
    }
    PostMessageA(window, WMU_SHOW_ERROR_BOXES, 0, 0);
}

const char* CManagerLog::TagOf(int level) {
    switch (level) {
    case MLOG_INFO: return "#[INFO]#";
    case MLOG_DEBUG: return "#[DEBUG]#";
    case MLOG_WARN: return "#[WARN]#";
    case MLOG_ERROR: return "#[ERROR]#";
    default: return "#[UNKOWN]#";
    }
}

CManagerLog::CManagerLog(const std::string& folder) : m_moduleName("软件管家"), m_folder(folder) {
    CreateDirectoryA(m_folder.c_str(), nullptr);
    AppendMarkLine("启动");
}

// Flushing before the end mark puts the buffered entries ahead of it in the file.
CManagerLog::~CManagerLog() {
    Flush();
    AppendMarkLine("结束 ");
}

std::string CManagerLog::FileNameFor(int64_t time) const {
    return m_folder + m_moduleName + "_" + LocalText(time, "%Y%m%d") + ".log";
}

void CManagerLog::AppendMarkLine(const char* mark) {
    const int64_t now = static_cast<int64_t>(::time(nullptr));
    const std::string name = FileNameFor(now);
    FILE* file = fopen(name.c_str(), "at");
    if (!file) {
        printf("打开文件失败[%s]\n", name.c_str());
        return;
    }
    fprintf(file, "[%s]%s:%s %s", m_moduleName.c_str(), mark, LocalText(now, "%Y-%m-%d %H:%M:%S").c_str(), "\n");
    fclose(file);
}

int CManagerLog::Log(int level, const char* text) {
    if (!text) text = "";
    // The box comes before the entry is buffered, so on the box window's thread Log returns only
    // after the box is done.
    if (level == MLOG_ERROR) ShowErrorBox(text);
    size_t count = 0;
    try {
        std::lock_guard<std::mutex> hold(m_lock);
        m_entries.push_back(Entry{level, text, static_cast<int64_t>(::time(nullptr))});
        count = m_entries.size();
    } catch (...) {
        return -1;
    }
    // The count is read under the lock, but Flush runs after the lock is released because Flush
    // takes the same mutex.
    if (count >= static_cast<size_t>(m_threshold)) Flush();
    return 0;
}

int CManagerLog::LogFormat(int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = Formatted(format, args);
    va_end(args);
    return Log(level, text.c_str());
}

int CManagerLog::Flush() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_entries.empty()) return -1;
    }
    const int64_t now = static_cast<int64_t>(::time(nullptr));
    // The file name comes from the flush time, not the entry's time: an entry made at 23:59:58 and
    // flushed at 00:00:02 lands in the next day's file, stamped 23:59:58.
    const std::string name = FileNameFor(now);
    const char* mode = "at";
    // The full file is renamed with a timestamp to the second, and a fresh one is opened with
    // "wt". When the rename fails, nothing is written and the entries stay buffered.
    if (FileSize(name) >= kRotateSize) {
        std::string aside = m_folder + m_moduleName + ".[" + LocalText(now, "%Y-%m-%d-%H-%M-%S") + "]";
        if (!MoveFileA(name.c_str(), aside.c_str())) return -1;
        mode = "wt";
    }
    FILE* file = fopen(name.c_str(), mode);
    if (!file) return -1;
    std::lock_guard<std::mutex> hold(m_lock);
    size_t written = 0;
    for (const Entry& entry : m_entries) {
        fprintf(file, "%s%s%s\n", LocalText(entry.time, "%H:%M:%S").c_str(), TagOf(entry.level), entry.text.c_str());
        ++written;
    }
    fclose(file);
    while (written-- > 0) m_entries.pop_front();
    return 0;
}

int ManagerLog(int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = Formatted(format, args);
    va_end(args);
    return CManagerLog::GetInstance()->Log(level, text.c_str());
}
