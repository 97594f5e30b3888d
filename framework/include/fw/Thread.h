// CWinThread: a thread that runs a worker function, or a UI thread with its own message loop
// (InitInstance, Run, ExitInstance), and AfxBeginThread that starts either kind.
#pragma once

#include <windows.h>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

class CWnd;
void FwReportException(const char* where, const char* what);

typedef UINT(__cdecl* AFX_THREADPROC)(LPVOID);

class CWinThread {
public:
    CWinThread();                                            // a UI thread: derive and override InitInstance
    CWinThread(AFX_THREADPROC proc, LPVOID param);           // a worker thread
    virtual ~CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // Starts the thread; it has its message queue and is known to AfxGetThread when this returns.
    // With CREATE_SUSPENDED it waits for ResumeThread before it runs InitInstance or the worker.
    BOOL CreateThread(DWORD createFlags = 0, UINT stackSize = 0, LPSECURITY_ATTRIBUTES security = nullptr);
    DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    int GetThreadPriority() const { return ::GetThreadPriority(m_hThread); }
    BOOL SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
    }
    operator HANDLE() const { return m_hThread; }
    CWnd* GetMainWnd() const { return m_pMainWnd; }

    // ---- the UI thread's life
    virtual BOOL InitInstance();          // FALSE ends the thread (after ExitInstance)
    virtual int Run();                    // the message loop, until WM_QUIT; then ExitInstance
    virtual int ExitInstance();           // the thread's exit code: the quit message's code by default
    // Called while the queue is empty; TRUE asks for another call. Drops the thread's temporary
    // wrappers. Must not throw.
    virtual BOOL OnIdle(LONG count);
    // Thread messages (no window) go to their handlers; others to the PreTranslateMessage of the
    // target window and its parents. TRUE when the message was used up. Must not throw.
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual void Delete();                // deletes this object when m_bAutoDelete is set

    // Handles a thread message (PostThreadMessage) by id with a function void(WPARAM, LPARAM).
    // Set handlers on the thread itself (in InitInstance); the handler's exceptions are caught
    // in the module that sets it.
    template <class Handler>
    void HandleThreadMessage(UINT message, Handler handler) {
        SetThreadMessageHandler(message, [handler](WPARAM wParam, LPARAM lParam) {
            try {
                handler(wParam, lParam);
            } catch (const std::exception& e) {
                FwReportException("thread message handler", e.what());
            } catch (...) {
                FwReportException("thread message handler", nullptr);
            }
        });
    }

    // The thread's body. Defined here so that it is compiled into the module of each thread class:
    // an exception from that module's InitInstance, Run or ExitInstance is caught in that module.
    // A worker function must catch its own exceptions.
    virtual UINT GuardedThreadMain() {
        try {
            if (m_pfnThreadProc) return m_pfnThreadProc(m_pThreadParams);
            if (!InitInstance()) return static_cast<UINT>(ExitInstance());
            return static_cast<UINT>(Run());
        } catch (const std::exception& e) {
            FwReportException("thread", e.what());
        } catch (...) {
            FwReportException("thread", nullptr);
        }
        return static_cast<UINT>(-1);
    }

    HANDLE m_hThread;
    DWORD m_nThreadID;
    BOOL m_bAutoDelete;    // TRUE: the object deletes itself when the thread ends
    CWnd* m_pMainWnd;      // destroying it ends the thread's message loop

protected:
    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;
    WPARAM m_quitCode;     // of the WM_QUIT that ended Run

private:
    void SetThreadMessageHandler(UINT message, std::function<void(WPARAM, LPARAM)> handler);
    static unsigned __stdcall ThreadEntry(void* startup);

    std::vector<std::pair<UINT, std::function<void(WPARAM, LPARAM)>>> m_threadHandlers;
};

// Starts a worker thread running proc(param); NULL on failure. The object deletes itself at the end.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD createFlags = 0, LPSECURITY_ATTRIBUTES security = nullptr);
// Starts a UI thread object made with new. NULL when the thread cannot start; the object is then
// deleted (through Delete, so only when m_bAutoDelete is set).
CWinThread* AfxBeginThread(CWinThread* thread, int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
                           DWORD createFlags = 0, LPSECURITY_ATTRIBUTES security = nullptr);

CWinThread* AfxGetThread();   // the calling thread's object (the application on the main thread), or NULL
CWnd* AfxGetMainWnd();        // the calling thread's main window, else the application's

// What a message loop does with a message before dispatching it: the calling thread's
// PreTranslateMessage, or the target window's chain when the thread has no object.
BOOL FwPreTranslateMessage(MSG* msg);
