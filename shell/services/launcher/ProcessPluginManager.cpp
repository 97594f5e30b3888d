/*
 * Starts child programs with CreateProcess and keeps the tracked ones in a list whose process
 * handles one monitor thread waits on, together with a quit event and an add event. RunProcess
 * reserves a slot under m_lock and creates the process, suspended when it must join the
 * kill-on-close job. It then appends the record, republishes the wait array and signals the add
 * event so the monitor copies the new array. When a process handle fires, the monitor erases that
 * record, whose destructor closes its handles, and rebuilds the array. StartProcess shares Create
 * but keeps nothing, and KillProcessByPath goes through a PSAPI helper created on first use under
 * its own lock.
 */
#include "ProcessPluginManager.h"

#include <process.h>

#include <cstring>

#include "LogClient.h"
#include "PsapiHelper.h"

namespace {

const char kRunLabel[] = "CProcessPluginManager::RunProcess";

// The folder of a full path, with its trailing backslash; empty without one.
CString FolderOf(const CString& path) {
    // For "C:\App\x.exe" ReverseFind gives 6, so Left(7) is "C:\App\"; a bare file name gives -1
    // and an empty folder, which Create passes as NULL so the child starts in the shell's current
    // folder.
    int slash = path.ReverseFind('\\');
    return slash < 0 ? CString() : path.Left(slash + 1);
}

HANDLE CreateKillOnCloseJob() {
    // If no job can be made, m_job stays NULL and RunProcess starts terminate-on-exit children
    // without suspending them; only their record's release then ends them.
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    if (!job) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    // Only the child itself belongs to the job: what it starts in turn is left alone.
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_SILENT_BREAKAWAY_OK;
    // A job whose limits cannot be set would not kill its members on close, so it is discarded
    // rather than kept.
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        CloseHandle(job);
        return nullptr;
    }
    return job;
}

}  // namespace

CProcessPluginManager::CProcessPluginManager() {
    // Auto-reset events: each SetEvent releases one wait and clears itself, so two adds signalled
    // before the monitor wakes collapse into one reread, which still sees both records because the
    // whole array is copied.
    m_addEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_quitEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_job = CreateKillOnCloseJob();
}

CProcessPluginManager::~CProcessPluginManager() {
    // The monitor is stopped before the list is cleared, so it never touches a record being
    // destroyed; when Shutdown has already ended it, this SetEvent and wait return at once.
    if (m_monitorThread) {
        SetEvent(m_quitEvent);
        WaitForSingleObject(m_monitorThread, INFINITE);
        CloseHandle(m_monitorThread);
        m_monitorThread = nullptr;
    }
    if (m_addEvent) CloseHandle(m_addEvent);
    if (m_quitEvent) CloseHandle(m_quitEvent);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_processes.clear();  // each record ends its process when flagged, and closes its handles
        m_waitArray.clear();
    }
    // Closing the job kills any member still running; the records were released first, so flagged
    // children have already been ended by their destructors.
    if (m_job) CloseHandle(m_job);
    std::lock_guard<std::mutex> hold(m_psapiLock);
    m_psapi.reset();
}

int CProcessPluginManager::StartMonitor() {
    std::lock_guard<std::mutex> once(m_monitorLock);
    // m_monitorLock keeps two first callers from starting two monitor threads.
    if (m_monitorThread) return 0;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // The monitor's first copy must already hold both events; with no processes tracked the
        // array is just those two.
        RebuildWaitArray();
    }
    // _beginthreadex rather than CreateThread, so the C runtime is set up for the thread; it
    // returns the thread handle, or 0 on failure.
    uintptr_t thread = _beginthreadex(nullptr, 0, &CProcessPluginManager::MonitorMain, this, CREATE_SUSPENDED, nullptr);
    if (!thread) return -1;
    m_monitorThread = reinterpret_cast<HANDLE>(thread);
    ResumeThread(m_monitorThread);
    return 0;
}

void CProcessPluginManager::Shutdown() {
    m_quit = TRUE;
    std::lock_guard<std::mutex> once(m_monitorLock);
    // Without a monitor thread there is nothing to stop; the handle is left stored, so the
    // destructor's later wait on the ended thread returns at once.
    if (!m_monitorThread) return;
    SetEvent(m_quitEvent);
    WaitForSingleObject(m_monitorThread, INFINITE);
}

unsigned __stdcall CProcessPluginManager::MonitorMain(void* self) {
    static_cast<CProcessPluginManager*>(self)->Monitor();
    return 0;
}

// Each round copies the published array under m_lock and waits on the copy without the lock, so
// RunProcess can publish a new array meanwhile; the add event then forces a fresh copy.
void CProcessPluginManager::Monitor() {
    std::vector<HANDLE> waiting;
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            waiting = m_waitArray;
        }
        DWORD result = WaitForMultipleObjects(static_cast<DWORD>(waiting.size()), waiting.data(), FALSE, INFINITE);
        // A failed or abandoned wait ends the monitor; tracked records then stay in the list until
        // the destructor.
        if (result < WAIT_OBJECT_0 || result >= WAIT_OBJECT_0 + waiting.size()) return;  // failed wait
        DWORD index = result - WAIT_OBJECT_0;
        if (index == 0) return;     // quit event
        if (index == 1) continue;   // a process was added: wait on the new array
        // Example: with three tracked processes the copy is quit, add, p0, p1, p2, so index 3
        // means p1 ended. The handle is then matched against the list rather than by position,
        // because the list may have changed since the copy.
        HANDLE ended = waiting[index];
        std::lock_guard<std::mutex> hold(m_lock);
        for (auto it = m_processes.begin(); it != m_processes.end(); ++it) {
            if ((*it)->process == ended) {
                // Erasing destroys the record and closes the handle just waited on; the rebuild
                // below drops it from the published array before the next copy.
                m_processes.erase(it);
                break;
            }
        }
        RebuildWaitArray();
    }
}

// Monitor's tests of index 0 and 1 rely on the two events coming first; building into a local
// vector and swapping leaves copies taken earlier untouched.
void CProcessPluginManager::RebuildWaitArray() {
    std::vector<HANDLE> handles;
    handles.reserve(m_processes.size() + 2);
    handles.push_back(m_quitEvent);
    handles.push_back(m_addEvent);
    for (const auto& record : m_processes) handles.push_back(record->process);
    m_waitArray.swap(handles);
}

int CProcessPluginManager::Create(const CString& executable, const CString& commandLine, DWORD flags,
                                  PROCESS_INFORMATION* started) {
    // STARTF_USESHOWWINDOW makes SW_HIDE apply to the child's first ShowWindow, so its main window
    // stays hidden.
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    // The child gets its command line as given: the shell's lines begin with a blank that stands
    // where the program's name would be, so a child splitting its line finds its arguments.
    CString line = commandLine;
    CString folder = FolderOf(executable);
    // CreateProcessA may write into its command-line buffer, hence the writable copy; the empty
    // check short-circuits so it is never called without an application name. No handles are
    // inherited, and the child gets the shell's environment.
    BOOL created = !executable.IsEmpty() &&
                   CreateProcessA(executable, line.GetBuffer(), nullptr, nullptr, FALSE, flags, nullptr,
                                  folder.IsEmpty() ? nullptr : folder.GetString(), &startup, started);
    line.ReleaseBuffer();
    if (created) return RUN_OK;
    // An empty executable is logged as ERROR_INVALID_PARAMETER, since GetLastError would hold some
    // unrelated earlier error.
    DWORD error = executable.IsEmpty() ? ERROR_INVALID_PARAMETER : GetLastError();
    LogLine(LOG_ERROR, __LINE__, kRunLabel, "Startup [%s] failed. ErrorCode[%d]\n", executable.GetString(),
            static_cast<int>(error));
    return RUN_ERR_CREATE;
}

int CProcessPluginManager::RunProcess(const CString& executable, const CString& commandLine, HANDLE* process,
                                      DWORD* processId, BOOL terminateOnExit) {
    // The monitor is started first, so a tracked record is never added with no thread to reap it.
    if (StartMonitor() != 0) return RUN_ERR_MONITOR;
    if (executable.IsEmpty() && commandLine.IsEmpty()) return RUN_ERR_NOTHING;
    {
        // A process beyond what one wait covers would end the monitor; refuse it instead.
        std::lock_guard<std::mutex> hold(m_lock);
        // kMostTracked is 62 with the usual MAXIMUM_WAIT_OBJECTS of 64; starts still creating
        // their process count too, so two threads racing for the last slot cannot both take it.
        if (static_cast<int>(m_processes.size()) + m_reserved >= kMostTracked) {
            LogLine(LOG_ERROR, __LINE__, kRunLabel, "Startup [%s] refused: %d processes are watched already.\n",
                    executable.GetString(), kMostTracked);
            return RUN_ERR_MONITOR;
        }
        // The reservation is held until the record is added or creation fails, and is given back
        // on both paths.
        ++m_reserved;
    }

    auto record = std::make_unique<ProcessInfo>();
    record->terminateOnExit = terminateOnExit;
    // Copying at most MAX_PATH - 1 bytes leaves the zeroed last byte as terminator; a longer path
    // is cut, and path lookups then do not match it.
    std::strncpy(record->path, executable.GetString(), MAX_PATH - 1);
    // A child that must end with the shell joins the job before it runs a single instruction.
    const BOOL joinJob = terminateOnExit && m_job;
    // Suspended only when the job exists, so the child cannot start anything before it is a
    // member.
    int result = Create(executable, commandLine, joinJob ? CREATE_SUSPENDED : 0, &record->information);
    if (result != RUN_OK) {
        std::lock_guard<std::mutex> hold(m_lock);
        --m_reserved;
        return result;
    }
    // From here the record owns both handles and its destructor closes them.
    record->process = record->information.hProcess;
    record->thread = record->information.hThread;
    if (joinJob) {
        AssignProcessToJobObject(m_job, record->process);  // without it the release still ends the child
        // Resumed whether or not the assignment succeeded, so the child always runs.
        ResumeThread(record->thread);
    }
    // The handle handed out is the record's own and is closed when the monitor sees the process
    // end.
    if (process) *process = record->process;
    if (processId) *processId = record->information.dwProcessId;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        --m_reserved;
        m_processes.push_back(std::move(record));
        // Publishing before SetEvent ensures the monitor's next copy already includes the new
        // handle.
        RebuildWaitArray();
    }
    SetEvent(m_addEvent);
    return RUN_OK;
}

int CProcessPluginManager::StartProcess(const CString& executable, const CString& commandLine) {
    if (StartMonitor() != 0) return RUN_ERR_MONITOR;
    if (executable.IsEmpty() && commandLine.IsEmpty()) return RUN_ERR_NOTHING;
    PROCESS_INFORMATION started = {};
    int result = Create(executable, commandLine, 0, &started);
    if (result != RUN_OK) return result;
    // Both handles are closed at once: the child runs on, outside the job, and nothing ends it
    // with the shell.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return RUN_OK;
}

int CProcessPluginManager::KillProcessByPath(const CString& executablePath) {
    // The helper runs one thread at a time, so this lock covers both its creation and the whole
    // enumeration.
    std::lock_guard<std::mutex> hold(m_psapiLock);
    if (!m_psapi) m_psapi = std::make_unique<CPsapiHelper>();
    // Returns ForEachProcess's code. Each process whose main-module path matches, case ignored, is
    // opened again by id and ended with exit code 0; a tracked one then loses its record when the
    // monitor sees it end.
    return m_psapi->ForEachProcess([&executablePath](HANDLE, DWORD processId, const CString& path) {
        if (path.CompareNoCase(executablePath) == 0) CPsapiHelper::TerminateProcessById(processId, 0);
    });
}

// Search in start order: when one executable runs more than once, the earliest record wins.
ProcessInfo* CProcessPluginManager::FindProcess(const CString& path) {
    std::lock_guard<std::mutex> hold(m_lock);
    for (const auto& record : m_processes)
        if (path.CompareNoCase(record->path) == 0) return record.get();
    return nullptr;
}

ProcessInfo* CProcessPluginManager::FindProcessByHandle(HANDLE process) {
    std::lock_guard<std::mutex> hold(m_lock);
    for (const auto& record : m_processes)
        if (record->process == process) return record.get();
    return nullptr;
}

// Only the first matching record, in start order, takes the value.
int CProcessPluginManager::SetProcessValue(const CString& path, int value) {
    std::lock_guard<std::mutex> hold(m_lock);
    for (const auto& record : m_processes) {
        if (path.CompareNoCase(record->path) == 0) {
            record->value = value;
            return 0;
        }
    }
    return -1;
}

// The ids are copied under the lock, so the caller gets a snapshot that later starts and ends do
// not change.
std::vector<DWORD> CProcessPluginManager::TrackedProcessIds() {
    std::vector<DWORD> ids;
    std::lock_guard<std::mutex> hold(m_lock);
    for (const auto& record : m_processes) ids.push_back(record->information.dwProcessId);
    return ids;
}
