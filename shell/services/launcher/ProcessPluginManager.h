// CProcessPluginManager: starts the shell's child programs hidden in their own folder, watches
// the tracked ones with one monitor thread that forgets each process when it ends, and ends every
// process of one executable on request. One instance per process.
#pragma once

#include <windows.h>

#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "ProcessInfo.h"
#include "fw/String.h"

class CPsapiHelper;

class CProcessPluginManager {
public:
    // Results of RunProcess and StartProcess.
    enum {
        RUN_OK = 0,
        RUN_ERR_MONITOR = -1,      // the monitor thread cannot be started, or cannot watch another process
        RUN_ERR_NOTHING = -2,      // executable and command line both empty
        RUN_ERR_CREATE = -3,       // CreateProcess failed (logged)
    };
    // A wait covers at most MAXIMUM_WAIT_OBJECTS handles: the two events and the processes.
    static const int kMostTracked = MAXIMUM_WAIT_OBJECTS - 2;

    CProcessPluginManager();
    // Stops the monitor and releases every tracked record: those started with terminateOnExit
    // are ended with exit code 0, the others keep running.
    ~CProcessPluginManager();
    CProcessPluginManager(const CProcessPluginManager&) = delete;
    CProcessPluginManager& operator=(const CProcessPluginManager&) = delete;

    // Starts a tracked process: the executable (full path) as the application name, the command
    // line (the arguments, starting with a blank) after the quoted executable, the executable's
    // folder as working folder, main window hidden. process/processId (may be NULL) receive the
    // new process's handle (owned by the launcher, valid while it is tracked) and id.
    int RunProcess(const CString& executable, const CString& commandLine, HANDLE* process, DWORD* processId,
                   BOOL terminateOnExit);
    // The same start without tracking; the handles are closed at once.
    int StartProcess(const CString& executable, const CString& commandLine);
    // Starts the monitor thread once; 0, or -1 when it cannot be created. Safe from any thread.
    int StartMonitor();
    // Stops the monitor thread and waits for it.
    void Shutdown();
    // Ends every process whose executable is that file (case ignored), whoever started it.
    // 0; -1 without the PSAPI library; -2 when the process list cannot be read.
    int KillProcessByPath(const CString& executablePath);

    // The tracked record of that executable (case ignored) or process handle; NULL when none.
    // The monitor frees a record when its process ends: use the pointer on no other thread.
    ProcessInfo* FindProcess(const CString& path);
    ProcessInfo* FindProcessByHandle(HANDLE process);
    // 0 when a tracked record of that executable took the value, -1 when there is none.
    int SetProcessValue(const CString& path, int value);
    // Ids of the tracked processes, in order of starting.
    std::vector<DWORD> TrackedProcessIds();

private:
    static unsigned __stdcall MonitorMain(void* self);
    void Monitor();
    void RebuildWaitArray();  // caller holds m_lock
    int Create(const CString& executable, const CString& commandLine, DWORD flags, PROCESS_INFORMATION* started);

    BOOL m_quit = FALSE;
    // Published wait array: quit event, add event, then each tracked process in list order. The
    // monitor waits on a copy, so a rebuild never changes the array it is waiting on.
    std::vector<HANDLE> m_waitArray;
    HANDLE m_monitorThread = nullptr;
    HANDLE m_addEvent = nullptr;
    HANDLE m_quitEvent = nullptr;
    std::unique_ptr<CPsapiHelper> m_psapi;  // created on the first KillProcessByPath
    std::list<std::unique_ptr<ProcessInfo>> m_processes;
    int m_reserved = 0;  // tracked starts under way, counted against kMostTracked
    // Kill-on-close job of the terminate-on-exit children: they end with the shell even when it
    // ends at once (forced exit, crash) and this object is never released. NULL when unavailable.
    HANDLE m_job = nullptr;

    std::mutex m_lock;         // guards the list, m_reserved and the published wait array
    std::mutex m_monitorLock;  // makes the first start of the monitor thread happen once
    std::mutex m_psapiLock;    // creation and use of the PSAPI binding
};
