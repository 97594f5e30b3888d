// One lock for each INI file, shared by every thread and every process of ours that reads the file
// through the profile calls or changes it: a change replaces the file whole, so no reader of ours
// may hold it open at that moment (the replace would wait, then write into the held file in place).
#pragma once

#include <windows.h>

#include <string>

// How long a reader or a change waits for the file's lock. A change holds it for as long as a save
// waits for another program to let go of the file (some seconds at most); a process stopped while
// it holds the lock must not stop every other for good.
const DWORD kIniLockWaitMs = 10000;

// The file that the profile calls open for path: a name without a folder lies in the Windows
// folder, any other path is taken from the current folder. "" when the system cannot tell.
std::string ProfileFilePath(const char* path);

// Holds the lock of the file at path (as the profile calls find it) from construction to
// destruction. The lock is recursive within a thread, so a holder may read and change the file
// again. A lock that cannot be had within kIniLockWaitMs is not held.
class CIniFileLock {
public:
    explicit CIniFileLock(const char* path);
    ~CIniFileLock();
    CIniFileLock(const CIniFileLock&) = delete;
    CIniFileLock& operator=(const CIniFileLock&) = delete;

    bool Held() const { return m_held; }

private:
    HANDLE m_mutex;
    bool m_held;
};
