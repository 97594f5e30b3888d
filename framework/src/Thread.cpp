// CWinThread: start-up hand-shake, the message loop and the registry of thread objects.
#include "fw/Thread.h"

#include "fw/App.h"
#include "fw/Wnd.h"
#include "MessageLoop.h"
#include "Temporaries.h"
#include "ThreadRegistry.h"

#include <process.h>

#include <map>
#include <mutex>

namespace {

// Guards the registry map, which any thread may read or change.
std::mutex g_lock;
std::map<DWORD, CWinThread*>& Threads() {
    static std::map<DWORD, CWinThread*> threads;
    return threads;
}

// Lives on the creating thread's stack until the new thread says it has started.
struct Startup {
    CWinThread* thread;
    // Set by the new thread once its message queue exists and it is registered. Until then the
    // creator must keep this struct alive.
    HANDLE started;
    // Set by the creator when it no longer touches the object, after an optional suspend. The new
    // thread waits on it before running its main function.
    HANDLE proceed;
};

// Walks from the message's window up through its parents. Each window with a permanent CWnd gets a
// PreTranslateMessage call. The walk stops at the first call that returns TRUE, or after the first
// window without WS_CHILD. For a button in a dialog, the button's object is asked, then the
// dialog's. Nothing above the dialog is asked, because the dialog is not a child.
BOOL PreTranslateForWindows(MSG* msg) {
    for (HWND handle = msg->hwnd; handle;) {
        CWnd* wnd = CWnd::FromHandlePermanent(handle);
        if (wnd && wnd->PreTranslateMessage(msg)) return TRUE;
        if (!(::GetWindowLongPtrA(handle, GWL_STYLE) & WS_CHILD)) break;
        handle = ::GetParent(handle);
    }
    return FALSE;
}

}  // namespace

void FwRegisterThread(DWORD threadId, CWinThread* thread) {
    std::lock_guard<std::mutex> lock(g_lock);
    // A later registration under the same id replaces the earlier one.
    Threads()[threadId] = thread;
}

void FwUnregisterThread(DWORD threadId, CWinThread* thread) {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = Threads().find(threadId);
    // Erases only while the entry still names this object. An object registered later under a
    // reused thread id is left alone.
    if (it != Threads().end() && it->second == thread) Threads().erase(it);
}

CWinThread* FwFindThread(DWORD threadId) {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = Threads().find(threadId);
    return it == Threads().end() ? nullptr : it->second;
}

// Returns nullptr on a thread that has no registered object.
CWinThread* AfxGetThread() { return FwFindThread(::GetCurrentThreadId()); }

CWnd* AfxGetMainWnd() {
    CWinThread* thread = AfxGetThread();
    return thread ? thread->m_pMainWnd : nullptr;
}

BOOL FwPreTranslateMessage(MSG* msg) {
    CWinThread* thread = AfxGetThread();
    // A thread without an object tries only the window chain. Thread message handlers need a
    // CWinThread.
    return thread ? thread->PreTranslateMessage(msg) : PreTranslateForWindows(msg);
}

// ---------------------------------------------------------------- life

CWinThread::CWinThread()
    : m_hThread(nullptr), m_nThreadID(0), m_bAutoDelete(TRUE), m_pMainWnd(nullptr), m_pfnThreadProc(nullptr),
      m_pThreadParams(nullptr), m_quitCode(0) {}

CWinThread::CWinThread(AFX_THREADPROC proc, LPVOID param) : CWinThread() {
    m_pfnThreadProc = proc;
    m_pThreadParams = param;
}

// Closes only the handle; the thread keeps running.
CWinThread::~CWinThread() {
    if (m_hThread) ::CloseHandle(m_hThread);
}

BOOL CWinThread::CreateThread(DWORD createFlags, UINT stackSize, LPSECURITY_ATTRIBUTES security) {
    // An object starts at most one thread.
    if (m_hThread) return FALSE;
    // Both events are manual-reset and start unset. If either cannot be created, the thread is
    // never started.
    Startup startup = {this, ::CreateEventA(nullptr, TRUE, FALSE, nullptr), ::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    unsigned id = 0;
    uintptr_t handle = 0;
    if (startup.started && startup.proceed) {
        // Starting suspended lets m_hThread and m_nThreadID be set before the new thread runs any
        // code.
        handle = _beginthreadex(security, stackSize, &CWinThread::ThreadEntry, &startup, CREATE_SUSPENDED, &id);
    }
    // On failure both events are closed and the object is left as it was.
    if (!handle) {
        if (startup.started) ::CloseHandle(startup.started);
        if (startup.proceed) ::CloseHandle(startup.proceed);
        return FALSE;
    }
    m_hThread = reinterpret_cast<HANDLE>(handle);
    m_nThreadID = id;
    // Let it make its message queue and register, so that messages posted to it from now on arrive.
    ::ResumeThread(m_hThread);
    ::WaitForSingleObject(startup.started, INFINITE);
    ::CloseHandle(startup.started);
    // The suspend happens while the new thread waits on proceed. A thread asked to start suspended
    // therefore stops before its main function runs.
    if (createFlags & CREATE_SUSPENDED) ::SuspendThread(m_hThread);
    ::SetEvent(startup.proceed);   // from here on the thread may end and delete this object
    return TRUE;
}

unsigned __stdcall CWinThread::ThreadEntry(void* param) {
    Startup* startup = static_cast<Startup*>(param);
    // Everything needed is copied out of startup before started is set.
    CWinThread* thread = startup->thread;
    HANDLE proceed = startup->proceed;
    DWORD threadId = ::GetCurrentThreadId();
    MSG msg;
    ::PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);   // makes the message queue
    // Registering before started is signalled means AfxGetThread works as soon as CreateThread
    // returns.
    FwRegisterThread(threadId, thread);
    ::SetEvent(startup->started);   // the creator's stack, startup included, is not ours after this
    ::WaitForSingleObject(proceed, INFINITE);
    ::CloseHandle(proceed);

    UINT code = thread->GuardedThreadMain();

    // Temporaries are dropped while the object is still registered. Delete comes last because it
    // may free the object, so nothing after it touches thread.
    FwDropTemporaries();
    FwUnregisterThread(threadId, thread);
    thread->Delete();
    return code;
}

void CWinThread::Delete() {
    // With m_bAutoDelete cleared, whoever created the object must free it.
    if (m_bAutoDelete) delete this;
}

// ---------------------------------------------------------------- the message loop

BOOL CWinThread::InitInstance() { return FALSE; }

// While idle and the queue is empty, OnIdle is called with counts 0, 1, 2 and so on until it
// returns FALSE. The loop then blocks in GetMessage. GetMessage returns 0 for WM_QUIT and -1 on
// error, and both end the loop.
int CWinThread::Run() {
    FwMessageLoopScope loop;
    bool idle = true;
    LONG idleCount = 0;
    MSG msg;
    for (;;) {
        while (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) idle = false;
        }
        if (::GetMessageA(&msg, nullptr, 0, 0) <= 0) {
            // The error case stores (WPARAM)-1, which ExitInstance turns back into -1 through its
            // int cast.
            m_quitCode = msg.message == WM_QUIT ? msg.wParam : static_cast<WPARAM>(-1);
            return ExitInstance();
        }
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        // Messages picked by FwStartsIdleTime start a new idle period. The count returns to 0, so
        // OnIdle(0) runs again.
        if (FwStartsIdleTime(msg)) {
            idle = true;
            idleCount = 0;
        }
    }
}

int CWinThread::ExitInstance() { return static_cast<int>(m_quitCode); }

BOOL CWinThread::OnIdle(LONG count) {
    // Work happens only at count 0. Returning FALSE means the base loop calls OnIdle once per idle
    // period.
    if (count == 0) FwMessageLoopScope::Idle();
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg) {
    // A thread message (no hwnd) goes to the first handler registered for its id and counts as
    // handled. Window messages go up the window chain instead.
    if (!msg->hwnd) {
        for (const auto& entry : m_threadHandlers) {
            if (entry.first == msg->message) {
                entry.second(msg->wParam, msg->lParam);
                return TRUE;
            }
        }
        return FALSE;
    }
    return PreTranslateForWindows(msg);
}

void CWinThread::SetThreadMessageHandler(UINT message, std::function<void(WPARAM, LPARAM)> handler) {
    // Holds at most one handler per message id: an existing entry is replaced in place, otherwise
    // a new one is appended.
    for (auto& entry : m_threadHandlers) {
        if (entry.first == message) {
            entry.second = std::move(handler);
            return;
        }
    }
    m_threadHandlers.emplace_back(message, std::move(handler));
}

// ---------------------------------------------------------------- starting threads

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority, UINT stackSize, DWORD createFlags,
                           LPSECURITY_ATTRIBUTES security) {
    // A null procedure returns nullptr before any object is allocated.
    if (!proc) return nullptr;
    return AfxBeginThread(new CWinThread(proc, param), priority, stackSize, createFlags, security);
}

CWinThread* AfxBeginThread(CWinThread* thread, int priority, UINT stackSize, DWORD createFlags,
                           LPSECURITY_ATTRIBUTES security) {
    if (!thread) return nullptr;
    // Always created suspended so the priority is set before the thread runs. On failure Delete
    // frees an auto-delete object.
    if (!thread->CreateThread(createFlags | CREATE_SUSPENDED, stackSize, security)) {
        thread->Delete();
        return nullptr;
    }
    thread->SetThreadPriority(priority);
    // Resumes only when the caller did not ask for CREATE_SUSPENDED.
    if (!(createFlags & CREATE_SUSPENDED)) thread->ResumeThread();
    return thread;
}
