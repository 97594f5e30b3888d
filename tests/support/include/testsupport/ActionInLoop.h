// Runs an action once from inside the modal loop that the calling thread enters next (a dialog's
// DoModal, say): a timer of the thread fires it after the delay. The timer goes with the object
// when it has not fired by then.
#pragma once

#include <windows.h>

#include <functional>

namespace testsupport {

class ActionInLoop {
public:
    ActionInLoop(std::function<void()> action, UINT delayMs);
    ~ActionInLoop();
    ActionInLoop(const ActionInLoop&) = delete;
    ActionInLoop& operator=(const ActionInLoop&) = delete;

private:
    static void CALLBACK Fire(HWND, UINT, UINT_PTR timer, DWORD);

    std::function<void()> m_action;
    UINT_PTR m_timer;
};

}  // namespace testsupport
