// The door through which the threads of outside libraries (middleware and IPC callbacks) reach
// the login and tool objects. Shut-down closes it and waits for the calls inside to leave before
// those objects are deleted; a callback that finds it closed does nothing.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <mutex>

class CCallbackGate {
public:
    // TRUE when the caller may go on; it must call Leave afterwards. FALSE once closed.
    BOOL Enter();
    void Leave();
    // Lets no one in any more and waits up to timeoutMs for those inside, answering messages sent
    // to this thread meanwhile (a callback may be sending to the UI thread). TRUE when all left.
    BOOL Close(DWORD timeoutMs);
    BOOL IsClosed();
    // Opens it again (tests; a new start-up).
    void Reopen();

private:
    std::mutex m_lock;
    std::condition_variable m_left;
    bool m_closed = false;
    int m_inside = 0;
};

// The gate of the process's callbacks.
CCallbackGate& ShellCallbackGate();

// Enters the gate for one scope: if (CCallbackScope scope; scope.Entered()) { ... }
class CCallbackScope {
public:
    CCallbackScope() : m_entered(ShellCallbackGate().Enter()) {}
    ~CCallbackScope() {
        if (m_entered) ShellCallbackGate().Leave();
    }
    CCallbackScope(const CCallbackScope&) = delete;
    CCallbackScope& operator=(const CCallbackScope&) = delete;
    BOOL Entered() const { return m_entered; }

private:
    BOOL m_entered;
};
