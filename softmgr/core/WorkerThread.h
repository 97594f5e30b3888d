// The worker thread: connects the channel, then every two seconds scans the catalogue's states,
// hands one push record to the window, reminds of programs not installed (about every ten
// minutes), and every seventh tick flushes the log and sends the heartbeat.
#pragma once

#include <windows.h>

#include <functional>

// One tick's work, each step a call the tests can replace.
struct WorkerActions {
    std::function<void()> scanStates;
    std::function<int(int* kind)> popPushQueue;   // the program id, or negative
    std::function<void(int code, int id)> post;
    std::function<void()> remindNotInstalled;
    std::function<void(DWORD ms)> sleep;
    std::function<void()> flushLog;
    std::function<void()> heartbeat;
    std::function<void()> logRunning;
};

class CWorkerSchedule {
public:
    explicit CWorkerSchedule(WorkerActions actions) : m_actions(std::move(actions)) {}
    void Tick();
    int TickCounter() const { return m_tick; }

private:
    WorkerActions m_actions;
    int m_tick = 0;
    int m_reminder = 0;
};

// The actions on the process's core and log.
WorkerActions CoreWorkerActions();
// The thread procedure (started by the main dialog).
DWORD WINAPI WorkerThreadProc(void* parameter);
