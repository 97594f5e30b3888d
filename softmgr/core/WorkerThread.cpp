/*
 * Drives the worker: WorkerThreadProc connects the channel once, then calls Tick until the core is
 * gone or closing is set. Tick carries out each step through the WorkerActions that
 * CoreWorkerActions binds to the live core and the log.
 */
#include "WorkerThread.h"

#include "ManagerLog.h"
#include "ManagerNames.h"
#include "SoftwareListManager.h"
#include "SoftwareManagerCore.h"

void CWorkerSchedule::Tick() {
    m_actions.scanStates();
    int kind = 0;
    const int id = m_actions.popPushQueue(&kind);
    if (id >= 0) {
        // Only kinds 32 and 512 become commands; a popped record of any other kind is dropped.
        if (kind == 32) m_actions.post(SMC_NEW_VERSION, id);
        else if (kind == 512) m_actions.post(SMC_UPDATE_LIST_ITEM, id);
    }
    // m_reminder counts from 0 to 300 and fires on the call after that, so the reminder comes once
    // every 301 ticks.
    if (m_reminder >= 300) {
        m_actions.remindNotInstalled();
        m_reminder = 0;
    } else {
        ++m_reminder;
    }
    m_actions.sleep(2000);
    // This is tested before m_tick advances, so the very first tick already flushes and beats.
    // m_tick cycles through 301 = 7 × 43 values, so the reset keeps the seven-tick spacing.
    if (m_tick % 7 == 0) {
        m_actions.flushLog();
        m_actions.heartbeat();
    }
    if (m_tick >= 300) {
        m_actions.logRunning();
        m_tick = 0;
    } else {
        ++m_tick;
    }
}

WorkerActions CoreWorkerActions() {
    // Each action fetches the instance again without creating one, so once it is destroyed the
    // actions do nothing.
    auto core = [] { return CSoftwareManagerCore::GetInstance(0); };
    WorkerActions actions;
    actions.scanStates = [core] {
        if (CSoftwareManagerCore* c = core()) c->GetSoftwareList()->ScanStates();
    };
    actions.popPushQueue = [core](int* kind) {
        CSoftwareManagerCore* c = core();
        return c ? c->GetSoftwareList()->PopPushQueue(kind) : -1;
    };
    actions.post = [core](int code, int id) {
        CSoftwareManagerCore* c = core();
        if (c && c->MainWindowExists()) c->PostCommand(code, id);
    };
    actions.remindNotInstalled = [core] {
        if (CSoftwareManagerCore* c = core()) c->GetSoftwareList()->RemindNotInstalled();
    };
    actions.sleep = [](DWORD ms) { Sleep(ms); };
    actions.flushLog = [] { CManagerLog::GetInstance()->Flush(); };
    actions.heartbeat = [core] {
        if (CSoftwareManagerCore* c = core()) c->SendPacket_HeartPacket();
    };
    actions.logRunning = [] { ManagerLog(MLOG_INFO, "[%d]程序运行中...", static_cast<int>(GetCurrentProcessId())); };
    return actions;
}

DWORD WINAPI WorkerThreadProc(void*) {
    try {
        CSoftwareManagerCore* core = CSoftwareManagerCore::GetInstance(0);
        if (!core) return 0;
        core->workerRunning = true;
        core->ConnectAll();
        CWorkerSchedule schedule(CoreWorkerActions());
        while ((core = CSoftwareManagerCore::GetInstance(0)) != nullptr && !core->closing) schedule.Tick();
        if (core) core->workerRunning = false;
    } catch (...) {
    }
    return 0;
}
