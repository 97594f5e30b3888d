#include "library_state.h"

// ACE brings in winsock2.h, which must come before windows.h.
#include <winsock2.h>
#include <windows.h>

#include <ace/Init_ACE.h>
#include <ace/Guard_T.h>
#include <ace/Recursive_Thread_Mutex.h>
#include <ace/Thread_Manager.h>
#include <ace/Time_Value.h>

#include <files/path_parts.h>

#include "K9TransferJob.h"
#include "ferrix/FtsInterface.h"

namespace ferrix {

namespace {

struct LibraryState {
    bool started = false;
    ILog* logger = nullptr;
    HMODULE logModule = nullptr;
    HMODULE compressionModule = nullptr;
    QvUncompressFunc uncompress = nullptr;
    QvFreeFunc release = nullptr;
};

LibraryState g_state;

ACE_Recursive_Thread_Mutex& JobIdLock() {
    static ACE_Recursive_Thread_Mutex lock;
    return lock;
}
int g_nextJobId = 0;

// By full path, so that no other folder's copy is ever picked up; modules that the library
// needs in turn are looked for beside it first.
HMODULE LoadBeside(const char* name) {
    std::string path = ModuleFolder() + name;
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

std::string ModuleFolder() { return files::ModuleFolderAt(reinterpret_cast<const void*>(&ModuleFolder)); }

int StartLibrary() {
    ACE::init();
    g_state.started = true;
    // Both loads come first: the compression library is kept even when the logger fails.
    g_state.logModule = LoadBeside("Log.dll");
    g_state.compressionModule = LoadBeside("qvzlib.dll");
    if (!g_state.logModule) return FTS_INIT_NO_LOG_LIBRARY;
    CreateLogInstanceFunc createLog = reinterpret_cast<CreateLogInstanceFunc>(
        reinterpret_cast<void*>(GetProcAddress(g_state.logModule, "CreateLogInstance")));
    if (!createLog) return FTS_INIT_NO_LOG_ENTRY;
    g_state.logger = createLog("FtsClient.log");
    if (!g_state.logger) return FTS_INIT_NO_LOGGER;
    WriteLog(FTS_LOG_INFO, "FtsLib 初始化完成\n");
    ResetJobIds();

    if (!g_state.compressionModule) {
        WriteLog(FTS_LOG_ERROR, "%s 加载失败!\n", "qvzlib.dll");
        return FTS_INIT_NO_COMPRESSION_LIBRARY;
    }
    g_state.uncompress = reinterpret_cast<QvUncompressFunc>(
        reinterpret_cast<void*>(GetProcAddress(g_state.compressionModule, "qv_uncompress")));
    if (!g_state.uncompress) {
        WriteLog(FTS_LOG_ERROR, "qv_uncompress 查找失败!\n");
        return FTS_INIT_NO_UNCOMPRESS;
    }
    g_state.release = reinterpret_cast<QvFreeFunc>(
        reinterpret_cast<void*>(GetProcAddress(g_state.compressionModule, "qv_free")));
    if (!g_state.release) {
        WriteLog(FTS_LOG_ERROR, "qv_free 查找失败!\n");
        return FTS_INIT_NO_FREE;
    }
    return FTS_INIT_OK;
}

void EndLibrary() {
    if (g_state.started) {
        // A job's thread gives back its last reference a moment before it leaves this library's
        // code; the library must not be taken down under it.
        ACE_Time_Value patience(kThreadEndWaitSeconds);
        ACE_Thread_Manager::instance()->wait(&patience, false, false);
        ACE::fini();
        g_state.started = false;
    }
    if (g_state.logger) {
        WriteLog(FTS_LOG_INFO, "FtsLib 释放资源完成\n");
        g_state.logger->Close();
        g_state.logger->Release();
        g_state.logger = nullptr;
    }
    g_state.uncompress = nullptr;
    g_state.release = nullptr;
    if (g_state.compressionModule) FreeLibrary(g_state.compressionModule);
    g_state.compressionModule = nullptr;
    if (g_state.logModule) FreeLibrary(g_state.logModule);
    g_state.logModule = nullptr;
}

ILog* Logger() { return g_state.logger; }

QvUncompressFunc Uncompressor() { return g_state.uncompress; }

QvFreeFunc OutputReleaser() { return g_state.release; }

void UseLogger(ILog* logger) { g_state.logger = logger; }

void UseDecompressor(QvUncompressFunc uncompress, QvFreeFunc release) {
    g_state.uncompress = uncompress;
    g_state.release = release;
}

int TakeJobId() {
    ACE_GUARD_RETURN(ACE_Recursive_Thread_Mutex, hold, JobIdLock(), -1);
    return g_nextJobId++;
}

void ResetJobIds() {
    ACE_GUARD(ACE_Recursive_Thread_Mutex, hold, JobIdLock());
    g_nextJobId = 0;
}

}  // namespace ferrix
