// CUpdateObj: the state, the starters and their workers.
#include "update/UpdateObj.h"

#include "UpdateList.h"

// The file list is built with flag 0 and the configuration list with 1. m_configFinished starts at
// 1, so nothing reads as pending before UpdateConfig runs.
CUpdateObj::CUpdateObj()
    : m_tester(nullptr), m_state(UPDATE_STATE_IDLE), m_fileList(new CUpdateList(0)), m_configList(new CUpdateList(1)),
      m_lock(new CRITICAL_SECTION), m_versionResult(UPDATE_TYPE_NONE), m_localVersion{0, 0, 0},
      m_serverVersion{0, 0, 0}, m_checkThread(nullptr), m_logThread(nullptr), m_askResult(0), m_listResult(0),
      m_listThread(nullptr), m_downloadResult(0), m_downloadThread(nullptr), m_configFinished(1), m_configCount(0),
      m_configThread(nullptr), m_askDialogEnabled(1), m_cancelDownload(0) {
    InitializeCriticalSection(m_lock);
    // Only the file list watches the cancel flag. DownloadFilesTerminate stops file downloads, but
    // a configuration download runs to its end.
    m_fileList->SetCancelFlag(&m_cancelDownload);
}

// Only the object's own duplicated handles are closed here; each worker's CWinThread deletes
// itself when its thread ends.
CUpdateObj::~CUpdateObj() {
    delete m_configList;
    delete m_fileList;
    delete m_tester;
    for (HANDLE thread : {m_checkThread, m_logThread, m_listThread, m_downloadThread, m_configThread})
        if (thread) CloseHandle(thread);
    DeleteCriticalSection(m_lock);
    delete m_lock;
}

// Assignment copies nothing, so every object keeps its own lock, lists, tester and thread handles.
CUpdateObj& CUpdateObj::operator=(const CUpdateObj&) { return *this; }

// Workers set the state from their own threads, so the state is read and written only under the
// lock.
eUpdateState CUpdateObj::GetUpdateState() {
    EnterCriticalSection(m_lock);
    eUpdateState state = m_state;
    LeaveCriticalSection(m_lock);
    return state;
}

void CUpdateObj::SetUpdateState(eUpdateState state) {
    EnterCriticalSection(m_lock);
    m_state = state;
    LeaveCriticalSection(m_lock);
}

// The worker deletes its own thread object; the object keeps a handle of its own to wait on it.
void CUpdateObj::StartWorker(AFX_THREADPROC proc, HANDLE* handle) {
    // The thread starts suspended so its handle can be duplicated before it runs. Otherwise a
    // worker that ends at once could delete its CWinThread, and m_hThread with it, before the
    // duplicate is made.
    CWinThread* thread = AfxBeginThread(proc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (!thread) return;
    HANDLE copy = nullptr;
    // SYNCHRONIZE is enough for a wait. If the duplicate fails, copy stays null and the later wait
    // is skipped.
    DuplicateHandle(GetCurrentProcess(), thread->m_hThread, GetCurrentProcess(), &copy, SYNCHRONIZE, FALSE, 0);
    // A repeated start replaces and closes the previous worker's handle of the same kind.
    if (*handle) CloseHandle(*handle);
    *handle = copy;
    thread->ResumeThread();
}

void CUpdateObj::CheckVersion() {
    // The state is set before the worker exists, so a caller polling right after this call never
    // sees the state of the previous step.
    SetUpdateState(UPDATE_STATE_CHECKING);
    StartWorker(&ThreadCheckVersion, &m_checkThread);
}

eUpdateType CUpdateObj::CheckVersionResult() { return m_versionResult; }

void CUpdateObj::LoadLog() {
    SetUpdateState(UPDATE_STATE_LOADING_LOG);
    StartWorker(&ThreadLoadLog, &m_logThread);
}

int CUpdateObj::AskUserUpdateResult() { return m_askResult; }
void CUpdateObj::EnableAskUserDialog(int enable) { m_askDialogEnabled = enable; }

void CUpdateObj::DownloadList() {
    SetUpdateState(UPDATE_STATE_LOADING_LIST);
    StartWorker(&ThreadDownloadList, &m_listThread);
}

int CUpdateObj::DownloadListResult() { return m_listResult; }

void CUpdateObj::DownloadFiles(HWND progress) {
    SetUpdateState(UPDATE_STATE_DOWNLOADING);
    if (progress) m_fileList->SetProgressWindow(progress);
    // The flag is cleared before the worker starts, so an earlier DownloadFilesTerminate cannot
    // end this download at once. A null progress window keeps the one given before.
    InterlockedExchange(&m_cancelDownload, 0);
    StartWorker(&ThreadDownloadFiles, &m_downloadThread);
}

void CUpdateObj::DownloadFilesTerminate() {
    // The running transfer (or decoder) sees the flag and gives up; the worker then ends on the
    // download's failure path, leaving no lock or file open. Messages sent to this thread's
    // windows meanwhile are handled, so a worker in the middle of a progress report can finish.
    InterlockedExchange(&m_cancelDownload, 1);
    if (m_downloadThread) {
        // WAIT_OBJECT_0 means the worker has ended, and WAIT_OBJECT_0 + 1 means a sent message is
        // waiting. PeekMessage with PM_QS_SENDMESSAGE delivers that message, then the wait
        // resumes. Any other result, such as WAIT_FAILED, ends the loop.
        while (MsgWaitForMultipleObjects(1, &m_downloadThread, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
            MSG msg;
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
    }
    // The result is 0 after a terminate, whatever the worker stored before it ended.
    m_downloadResult = 0;
    SetUpdateState(UPDATE_STATE_DOWNLOADED);
}

int CUpdateObj::DownloadFilesResult() { return m_downloadResult; }

void CUpdateObj::UpdateConfig() {
    // This is cleared before the worker starts. The worker sets it back to 1 on every path, the
    // catch below included.
    m_configFinished = 0;
    StartWorker(&ThreadUpdateConfig, &m_configThread);
}

int CUpdateObj::IsUpdateConfigFinished() { return m_configFinished; }
int CUpdateObj::GetUpdateConfigCount() { return m_configCount; }

// Every worker reaches its end state whatever happens inside it: nothing leaves a thread.
UINT __cdecl CUpdateObj::ThreadCheckVersion(LPVOID self) {
    CUpdateObj* object = static_cast<CUpdateObj*>(self);
    try {
        // A reentered value of 0 leaves CheckVersionImpl its one restart after the server list is
        // saved anew.
        object->CheckVersionImpl(0);
    } catch (...) {
        // If an exception escapes, the caller sees "no update" and a finished check, not a state
        // stuck at CHECKING.
        object->m_versionResult = UPDATE_TYPE_NONE;
        object->SetUpdateState(UPDATE_STATE_CHECK_DONE);
    }
    return 0;
}

UINT __cdecl CUpdateObj::ThreadLoadLog(LPVOID self) {
    CUpdateObj* object = static_cast<CUpdateObj*>(self);
    try {
        object->LoadLogImpl();
    } catch (...) {
        object->SetUpdateState(UPDATE_STATE_LOG_LOADED);
    }
    return 0;
}

UINT __cdecl CUpdateObj::ThreadDownloadList(LPVOID self) {
    CUpdateObj* object = static_cast<CUpdateObj*>(self);
    try {
        object->DownloadListImpl();
    } catch (...) {
        object->m_listResult = 0;
        object->SetUpdateState(UPDATE_STATE_LIST_LOADED);
    }
    return 0;
}

UINT __cdecl CUpdateObj::ThreadDownloadFiles(LPVOID self) {
    CUpdateObj* object = static_cast<CUpdateObj*>(self);
    try {
        object->DownloadFilesImpl();
    } catch (...) {
        object->m_downloadResult = 0;
        object->SetUpdateState(UPDATE_STATE_DOWNLOADED);
    }
    return 0;
}

UINT __cdecl CUpdateObj::ThreadUpdateConfig(LPVOID self) {
    CUpdateObj* object = static_cast<CUpdateObj*>(self);
    try {
        object->UpdateConfigImpl();
    } catch (...) {
        // m_configCount keeps whatever the worker had set before it failed.
        object->m_configFinished = 1;
    }
    return 0;
}
