// Threads: a UI thread runs its own loop, receives thread messages (also those posted before it
// runs) and ends with the quit code; its main window ends it; a worker runs its function.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Thread message id that the PingThread handler answers; it lies in the WM_APP range kept for
// private messages.
const UINT kPing = WM_APP + 11;

// Answers kPing by ending its loop with the code wParam + 1.
class PingThread : public CWinThread {
public:
    // The optional flag lets a test see that an auto-deleting object was destroyed after the
    // object itself can no longer be read, so the flag must outlive the thread.
    explicit PingThread(std::atomic<bool>* deleted = nullptr) : m_deleted(deleted) {}
    ~PingThread() override {
        if (m_deleted) *m_deleted = true;
    }

    // Runs on the new thread, so ranOn and knewItself describe that thread. The handler is
    // registered before the loop starts, so a kPing posted earlier is still answered: wParam 41 is
    // stored in received and ends the loop with code 42.
    BOOL InitInstance() override {
        ranOn = ::GetCurrentThreadId();
        knewItself = AfxGetThread() == this;
        HandleThreadMessage(kPing, [this](WPARAM wParam, LPARAM) {
            received = wParam;
            ::PostQuitMessage(static_cast<int>(wParam) + 1);
        });
        return TRUE;
    }
    // Records that the exit path ran, then lets the base class supply the exit code.
    int ExitInstance() override {
        exited = true;
        return CWinThread::ExitInstance();
    }

    // Written on the thread and read by the test only after its wait on the thread handle has
    // succeeded.
    DWORD ranOn = 0;
    bool knewItself = false;
    WPARAM received = 0;
    bool exited = false;

private:
    std::atomic<bool>* m_deleted;
};

// Makes a window as its main window; destroying the window ends the thread.
class WindowThread : public CWinThread {
public:
    // m_pMainWnd and window are set before ready is signalled, so the test may read them once its
    // wait on ready succeeds.
    BOOL InitInstance() override {
        if (!CreateHiddenWindow(m_window)) return FALSE;
        m_pMainWnd = &m_window;
        window = m_window.m_hWnd;
        ::SetEvent(ready);
        return TRUE;
    }

    // Manual-reset event made together with the object; the test closes it.
    HANDLE ready = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HWND window = nullptr;

private:
    CWnd m_window;
};

DWORD ExitCodeOf(HANDLE thread) {
    DWORD code = 0;
    ::GetExitCodeThread(thread, &code);
    return code;
}

}  // namespace

TEST(Thread, UiThreadEndsWithTheQuitCodeOfAPostedThreadMessage) {
    PingThread* thread = new PingThread;
    // Keeps the object after the thread ends, so its fields and m_hThread can still be read; the
    // test deletes it itself.
    thread->m_bAutoDelete = FALSE;
    ASSERT_EQ(thread, AfxBeginThread(thread));
    ASSERT_TRUE(thread->PostThreadMessage(kPing, 41, 0));
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread->m_hThread, 10000));
    EXPECT_EQ(42u, ExitCodeOf(thread->m_hThread));
    EXPECT_EQ(41u, thread->received);
    EXPECT_EQ(thread->m_nThreadID, thread->ranOn);
    EXPECT_TRUE(thread->knewItself);
    EXPECT_TRUE(thread->exited);
    delete thread;
}

TEST(Thread, SuspendedUiThreadGetsMessagesPostedBeforeItRunsAndDeletesItself) {
    std::atomic<bool> deleted{false};
    PingThread* thread = new PingThread(&deleted);
    // Started suspended, the thread has not yet run InitInstance when kPing is posted.
    ASSERT_EQ(thread, AfxBeginThread(thread, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    HANDLE handle = nullptr;
    // Once the thread may have deleted its object, m_hThread can no longer be read, so the test
    // waits on a duplicate of its own and closes it at the end.
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), thread->m_hThread, ::GetCurrentProcess(), &handle, 0,
                                  FALSE, DUPLICATE_SAME_ACCESS));
    ASSERT_TRUE(thread->PostThreadMessage(kPing, 6, 0));
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(handle, 0)) << "still suspended";
    thread->ResumeThread();   // the object may be gone from here on
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(handle, 10000));
    // The handler posted 6 + 1.
    EXPECT_EQ(7u, ExitCodeOf(handle));
    EXPECT_TRUE(deleted);
    ::CloseHandle(handle);
}

TEST(Thread, DestroyingTheMainWindowOfAUiThreadEndsTheThread) {
    WindowThread* thread = new WindowThread;
    thread->m_bAutoDelete = FALSE;
    ASSERT_EQ(thread, AfxBeginThread(thread));
    // Waits until InitInstance has stored window.
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread->ready, 10000));
    // The window map is the process's: this thread finds the other thread's window object.
    CWnd* window = CWnd::FromHandlePermanent(thread->window);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(thread->m_pMainWnd, window);
    // Posted from the test thread and handled on the UI thread; destroying the main window ends
    // that thread's loop.
    ASSERT_TRUE(window->PostMessage(WM_CLOSE));
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread->m_hThread, 10000));
    EXPECT_EQ(0u, ExitCodeOf(thread->m_hThread));
    EXPECT_FALSE(::IsWindow(thread->window));
    // The thread clears m_pMainWnd once its main window is gone.
    EXPECT_EQ(nullptr, thread->m_pMainWnd);
    ::CloseHandle(thread->ready);
    delete thread;
}

TEST(Thread, WorkerThreadRunsItsFunction) {
    struct Work {
        HANDLE done;
        int value;
    } work = {::CreateEventA(nullptr, TRUE, FALSE, nullptr), 0};
    // The worker sets done after its last write to work, so once the wait succeeds the stack
    // object can be read and the event closed.
    CWinThread* thread = AfxBeginThread(
        [](LPVOID param) -> UINT {
            Work* w = static_cast<Work*>(param);
            w->value = 5;
            ::SetEvent(w->done);
            return 0;
        },
        &work);
    ASSERT_NE(nullptr, thread);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(work.done, 10000));
    EXPECT_EQ(5, work.value);
    ::CloseHandle(work.done);
}
