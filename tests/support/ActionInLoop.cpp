#include "testsupport/ActionInLoop.h"

#include <map>
#include <utility>

namespace testsupport {

namespace {

// The thread's waiting actions by timer: a thread timer's procedure gets no data of its own.
thread_local std::map<UINT_PTR, ActionInLoop*> t_waiting;

}  // namespace

ActionInLoop::ActionInLoop(std::function<void()> action, UINT delayMs)
    : m_action(std::move(action)), m_timer(SetTimer(nullptr, 0, delayMs, &ActionInLoop::Fire)) {
    if (m_timer) t_waiting[m_timer] = this;
}

ActionInLoop::~ActionInLoop() {
    if (!m_timer) return;
    KillTimer(nullptr, m_timer);
    t_waiting.erase(m_timer);
}

void CALLBACK ActionInLoop::Fire(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    auto found = t_waiting.find(timer);
    if (found == t_waiting.end()) return;
    ActionInLoop* waiting = found->second;
    t_waiting.erase(found);
    waiting->m_timer = 0;
    waiting->m_action();
}

}  // namespace testsupport
