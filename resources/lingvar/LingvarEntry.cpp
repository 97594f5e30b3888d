// The plug-in exports of Lingvar.dll: InitEntity and UninitEntity (entry and exit traces only)
// and GetServiceObject, which hands out the one CLingvar for the exact name "CLingvar".
#include <windows.h>

#include <cstring>

#include "LogClient.h"
#include "Lingvar.h"
#include "LingvarApp.h"

namespace {

const int kEntryTraceLevel = 5000;

// The module's logging client under the name "Lingvar". Made by the first InitEntity and given
// back by UninitEntity, so the logging library is never loaded or freed under the loader lock.
CLogClient* g_log = nullptr;

// Writes "BEGIN:" when made and "END:<ms>" when it goes, both with the line it was made on.
class CEntryTrace {
public:
    CEntryTrace(int line, const char* name) : m_line(line), m_name(name), m_start(GetTickCount()) {
        if (g_log && g_log->IsEnabled(kEntryTraceLevel))
            LogPrint(g_log, kEntryTraceLevel, "%d>%s %s BEGIN:", m_line, m_name, "");
    }
    ~CEntryTrace() {
        if (g_log && g_log->IsEnabled(kEntryTraceLevel))
            LogPrint(g_log, kEntryTraceLevel, "%d>%s" "%s END:%d", m_line, m_name, "",
                     static_cast<int>(GetTickCount() - m_start));
    }
    CEntryTrace(const CEntryTrace&) = delete;
    CEntryTrace& operator=(const CEntryTrace&) = delete;

private:
    int m_line;
    const char* m_name;
    DWORD m_start;
};

}  // namespace

extern "C" {

int __stdcall InitEntity() {
    try {
        if (!g_log) g_log = new CLogClient("Lingvar");
        CEntryTrace trace(__LINE__, "InitEntity");
    } catch (...) {
    }
    return 1;
}

int __stdcall UninitEntity() {
    try {
        {
            CEntryTrace trace(__LINE__, "UninitEntity");
        }
        CLingvarApp::Instance().ExitInstance();
        delete g_log;
        g_log = nullptr;
    } catch (...) {
    }
    return 1;
}

void* __stdcall GetServiceObject(const char* name, const char* param) {
    (void)param;
    try {
        // The service name is compared byte for byte: "clingvar" is not this object.
        if (name && strcmp(name, "CLingvar") == 0) return static_cast<ILingvar*>(&CLingvar::Instance());
    } catch (...) {
    }
    return nullptr;
}

}  // extern "C"
