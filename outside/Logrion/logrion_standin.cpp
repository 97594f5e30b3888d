// Logrion stand-in. Each logger appends "<level>\t<text>" lines to "log\<module>.log" in the
// folder of this library, flushed line by line so tests can read the file while the program runs.
// "Logrion.ini" beside the library may set [Logrion] Level=n: levels below n are not enabled.
// Loaded as a plug-in, it also serves "QVLogger": one object that writes a line for any module.
#include <windows.h>

#include <cstdarg>
#include <cstring>

#include <map>
#include <mutex>
#include <string>

#include <files/path_parts.h>

#include "IQVLogger.h"
#include "fw/String.h"

namespace {

class CFileLogger final {
public:
    virtual void Release();
    virtual int IsEnabled(int level);
    virtual void Log(int level, const CString& text);
    virtual void Reserved3() {}

    CFileLogger(const std::string& path, int minimumLevel) : m_path(path), m_minimumLevel(minimumLevel) {}

    int m_users = 0;  // guarded by the table lock

private:
    std::string m_path;
    int m_minimumLevel;
    std::mutex m_writeLock;
};

std::mutex g_tableLock;
std::map<std::string, CFileLogger*> g_loggers;

std::string LibraryFolder() { return files::ModuleFolderAt(reinterpret_cast<const void*>(&LibraryFolder)); }

void CFileLogger::Release() {
    std::lock_guard<std::mutex> hold(g_tableLock);
    if (--m_users > 0) return;
    for (auto it = g_loggers.begin(); it != g_loggers.end(); ++it) {
        if (it->second == this) {
            g_loggers.erase(it);
            break;
        }
    }
    delete this;
}

int CFileLogger::IsEnabled(int level) { return level >= m_minimumLevel ? 1 : 0; }

void CFileLogger::Log(int level, const CString& text) {
    if (!IsEnabled(level)) return;
    std::string line = std::to_string(level) + "\t" + text.GetString();
    if (line.empty() || line.back() != '\n') line += "\n";
    std::lock_guard<std::mutex> hold(m_writeLock);
    HANDLE file = CreateFileA(m_path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

// The logger of a module, counted once more; NULL for a name that is not a plain file name.
CFileLogger* AcquireLogger(const char* moduleName) {
    if (!moduleName || !*moduleName) return nullptr;
    std::string name = moduleName;
    // A module name is a file name here; anything that could leave the log folder gets no logger.
    if (files::FindCharacter(name, "\\/:*?\"<>|") != std::string::npos || name == "." || name == "..") return nullptr;
    std::lock_guard<std::mutex> hold(g_tableLock);
    CFileLogger*& logger = g_loggers[name];
    if (!logger) {
        std::string folder = LibraryFolder();
        std::string logFolder = folder + "log\\";
        CreateDirectoryA(logFolder.c_str(), nullptr);
        int level = GetPrivateProfileIntA("Logrion", "Level", 0, (folder + "Logrion.ini").c_str());
        logger = new CFileLogger(logFolder + name + ".log", level);
    }
    ++logger->m_users;
    return logger;
}

// The registry object "Logrion.QVLogger": slot 1 takes the caller's arguments as a va_list.
class CServiceLogger final : public IQVLogger {
public:
    void Reserved0() override {}
    void LogV(int level, const char* module, const char* format, va_list args) override;
    void Reserved2() override {}
};

void CServiceLogger::LogV(int level, const char* module, const char* format, va_list args) {
    CFileLogger* logger = nullptr;
    try {
        logger = AcquireLogger(module);
        if (logger && format && logger->IsEnabled(level)) {
            CString text;
            text.FormatV(format, args);
            logger->Log(level, text);
        }
    } catch (...) {
    }
    if (logger) logger->Release();
}

CServiceLogger g_serviceLogger;

}  // namespace

extern "C" void* __stdcall GetQvLogger(const char* moduleName) {
    try {
        return AcquireLogger(moduleName);
    } catch (...) {
        return nullptr;
    }
}

// Plug-in entry points: the library answers the registry name "Logrion.QVLogger".
extern "C" int __stdcall InitEntity() { return 1; }

extern "C" void __stdcall UninitEntity() {}

extern "C" void* __stdcall GetServiceObject(const char* objectName, const char* param) {
    (void)param;
    try {
        if (objectName && strcmp(objectName, "QVLogger") == 0) return &g_serviceLogger;
    } catch (...) {
    }
    return nullptr;
}
