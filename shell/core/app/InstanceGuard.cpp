/*
 * Holds the mutex handles that decide whether this process may run. The shell's own mutex is
 * created and kept for the life of the guard; the other two are only opened, to test whether their
 * holders are running. Every handle is closed and nulled through one helper, so CloseAll may run
 * any number of times.
 */
#include "InstanceGuard.h"

#include "shell/SyncMessages.h"

namespace {

void CloseHandleOnce(HANDLE& handle) {
    if (handle) CloseHandle(handle);
    handle = nullptr;
}

BOOL ProbeHeldElsewhere(const char* name, HANDLE& keep) {
    HANDLE probe = OpenMutexA(SYNCHRONIZE, FALSE, name);
    if (!probe) return FALSE;
    CloseHandleOnce(keep);
    keep = probe;
    return TRUE;
}

}  // namespace

BOOL CInstanceGuard::CheckMIVIsRunning() {
    CloseHandleOnce(m_instance);
    m_instance = CreateMutexA(nullptr, FALSE, MIV_INSTANCE_MUTEX);
    // GetLastError is read right after CreateMutexA, which reports ERROR_ALREADY_EXISTS when it
    // opened an existing mutex; the handle is kept in both cases.
    return m_instance && GetLastError() == ERROR_ALREADY_EXISTS;
}

BOOL CInstanceGuard::CheckForceUpdateIsRunning() { return ProbeHeldElsewhere(MIV_FORCE_UPGRADE_MUTEX, m_forceUpgradeProbe); }

BOOL CInstanceGuard::CheckMendrowIsRunning() { return ProbeHeldElsewhere(MIV_MENDROW_MUTEX, m_mendrowProbe); }

void CInstanceGuard::CloseAll() {
    CloseHandleOnce(m_instance);
    CloseHandleOnce(m_forceUpgradeProbe);
    CloseHandleOnce(m_mendrowProbe);
}

void NotifyRunningInstance() {
    HWND running = FindWindowA(MIV_SYNC_WINDOW_NAME, MIV_SYNC_WINDOW_NAME);
    // SMTO_ABORTIFHUNG with a 5000 ms limit keeps a hung running instance from blocking this
    // process's exit.
    if (running) SendMessageTimeoutA(running, ActivateInstanceMessage(), 1, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
}
