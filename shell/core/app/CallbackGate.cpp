/*
 * Admits callers while the gate is open and counts them: Enter counts a caller in, Leave counts it
 * out and wakes Close, and Close shuts the gate and then waits for the count to reach zero. All of
 * this is guarded by one mutex. ShellCallbackGate builds a single gate for the whole process on
 * its first call.
 */
#include "CallbackGate.h"

#include <chrono>

BOOL CCallbackGate::Enter() {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_closed) return FALSE;
    ++m_inside;
    return TRUE;
}

void CCallbackGate::Leave() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        --m_inside;
    }
    m_left.notify_all();
}

BOOL CCallbackGate::Close(DWORD timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> hold(m_lock);
    m_closed = true;
    while (m_inside > 0) {
        // When this gives up, the gate stays closed, so late callers are still turned away; only
        // Reopen clears it.
        if (std::chrono::steady_clock::now() >= deadline) return FALSE;
        // The wait is cut into 10 ms slices, so the deadline and any sent messages are checked
        // even when no Leave notifies.
        m_left.wait_for(hold, std::chrono::milliseconds(10));
        if (m_inside == 0) break;
        // A callback inside may be waiting on a message it sent to this thread.
        hold.unlock();
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        hold.lock();
    }
    return TRUE;
}

BOOL CCallbackGate::IsClosed() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_closed;
}

void CCallbackGate::Reopen() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_closed = false;
}

CCallbackGate& ShellCallbackGate() {
    static CCallbackGate gate;
    return gate;
}
