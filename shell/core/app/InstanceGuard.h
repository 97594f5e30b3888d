// Whether this process may run: one running shell, no forced upgrade by the software manager,
// no running patch installer. Each check answers TRUE when the other party is there.
#pragma once

#include <windows.h>

#define MIV_INSTANCE_MUTEX "{DC1D4804-318F-4c13-A1F4-46703F4CB461}"
#define MIV_FORCE_UPGRADE_MUTEX "{DC1D4804-318F-4c13-A1F4-46703F4CB462}"
#define MIV_MENDROW_MUTEX "{DC1D4804-318F-4c13-A1F4-46703F4CB463}"

class CInstanceGuard {
public:
    CInstanceGuard() = default;
    ~CInstanceGuard() { CloseAll(); }
    CInstanceGuard(const CInstanceGuard&) = delete;
    CInstanceGuard& operator=(const CInstanceGuard&) = delete;

    // Creates and keeps the shell's own mutex; TRUE when it already existed.
    BOOL CheckMIVIsRunning();
    // Probes the mutexes the software manager and the patch installer hold. Only opened, never
    // created: a probe that created the mutex for a moment would make its real holder believe
    // it was someone else's and run without it. The handle is kept only on a hit.
    BOOL CheckForceUpdateIsRunning();
    BOOL CheckMendrowIsRunning();
    void CloseAll();

private:
    HANDLE m_instance = nullptr;
    HANDLE m_forceUpgradeProbe = nullptr;
    HANDLE m_mendrowProbe = nullptr;
};

// Sends the running shell's sync window the wake-up message (wParam 1), when there is one.
void NotifyRunningInstance();
