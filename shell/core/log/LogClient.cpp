/*
 * Shares one logging library among all CLogClient objects, counted by g_liveClients under
 * g_libraryLock: the first client loads it and binds GetQvLogger, each client asks for its own
 * logger, and the last Release unloads it. LogLine writes through the client set by
 * SetMainLogClient, while LogToService looks up a registry object at every call.
 */
#include "LogClient.h"

#include <cstdarg>
#include <mutex>

#include "shell/common/AppFolders.h"
#include "HostBinding.h"
#include "IQVLogger.h"

namespace {

typedef ILogger*(__stdcall* GetQvLoggerProc)(const char* moduleName);

// Module-wide: the library, its entry point and the number of live clients.
std::mutex g_libraryLock;
HMODULE g_library = nullptr;
GetQvLoggerProc g_getQvLogger = nullptr;
int g_liveClients = 0;

CLogClient* g_mainClient = nullptr;

}  // namespace

CLogClient::CLogClient(const char* moduleName) {
    GetQvLoggerProc getQvLogger = nullptr;
    {
        std::lock_guard<std::mutex> hold(g_libraryLock);
        if (!g_library) {
            // By full path from the program folder, never through the search path.
            g_library = LoadLibraryExA(GetAppFolder() + "Logrion.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
            g_getQvLogger = g_library ? reinterpret_cast<GetQvLoggerProc>(
                                            reinterpret_cast<void*>(GetProcAddress(g_library, "GetQvLogger")))
                                      : nullptr;
        }
        // Counted even when the library failed to load, so each client's Release balances its own
        // increment; m_counted limits the decrement to one.
        ++g_liveClients;
        m_counted = true;
        getQvLogger = g_getQvLogger;
    }
    // Called outside the lock; this client's count already keeps the library loaded until its own
    // Release.
    if (getQvLogger && moduleName) m_logger = getQvLogger(moduleName);
}

CLogClient::~CLogClient() {
    if (g_mainClient == this) g_mainClient = nullptr;
    Release();
}

void CLogClient::Release() {
    // The logger, which came from the library, is given back before the count can drop and unload
    // that library.
    if (m_logger) {
        m_logger->Release();
        m_logger = nullptr;
    }
    // A second call, such as the destructor's after an explicit Release, ends here.
    if (!m_counted) return;
    m_counted = false;
    std::lock_guard<std::mutex> hold(g_libraryLock);
    if (--g_liveClients == 0 && g_library) {
        FreeLibrary(g_library);
        g_library = nullptr;
        g_getQvLogger = nullptr;
    }
}

int CLogClient::IsEnabled(int level) { return m_logger ? m_logger->IsEnabled(level) : 0; }

void LogPrint(CLogClient* client, int level, const char* format, ...) {
    // No IsEnabled test here: the text is formatted whenever a logger exists.
    if (!client || !client->Logger() || !format) return;
    CString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    client->Logger()->Log(level, text);
}

CLogClient* GetMainLogClient() { return g_mainClient; }

void SetMainLogClient(CLogClient* client) { g_mainClient = client; }

void LogLine(int level, int line, const char* label, const char* format, ...) {
    CLogClient* client = g_mainClient;
    if (!client || !client->IsEnabled(level)) return;
    CString text;
    text.Format("%d>%s ", line, label);
    va_list args;
    va_start(args, format);
    text.AppendFormatV(format, args);
    va_end(args);
    client->Logger()->Log(level, text);
}

void LogToService(int level, const char* module, const char* format, ...) {
    if (!format) return;
    // Looked up at each use: the service may come and go with its module.
    IQVLogger* logger = static_cast<IQVLogger*>(HostGetObject("Logrion.QVLogger", ""));
    if (!logger) return;
    va_list args;
    va_start(args, format);
    // A NULL module name is passed on as an empty string.
    logger->LogV(level, module ? module : "", format, args);
    va_end(args);
}
