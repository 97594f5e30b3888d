// CPsapiHelper: the process enumeration of the system's PSAPI library, bound at run time, and
// the termination of a process by its id. Used to end every process of one executable.
#pragma once

#include <windows.h>

#include <functional>

#include "fw/String.h"

class CPsapiHelper {
public:
    // Called for each process whose main module can be read: its handle (open only during the
    // call), its id and its executable's full path.
    typedef std::function<void(HANDLE process, DWORD processId, const CString& path)> Predicate;

    // PSAPI.DLL is loaded from the system folder when first needed. firstCapacity: process ids
    // asked for at first; the list is asked for again, larger, while it fills the buffer. One
    // thread at a time.
    explicit CPsapiHelper(DWORD firstCapacity = 1024);
    ~CPsapiHelper();
    CPsapiHelper(const CPsapiHelper&) = delete;
    CPsapiHelper& operator=(const CPsapiHelper&) = delete;

    // 0; -1 without the library; -2 when the process list cannot be read. Processes that cannot
    // be opened for query (another user's, protected ones) are skipped.
    int ForEachProcess(const Predicate& predicate);
    // The same for the other processes whose executable has this file name (no case), found in
    // one snapshot of the process list: only those are opened, and never the calling process
    // (the shell and its quote client share a file name). -3 when no snapshot can be taken; -1
    // when a namesake is found but the library is missing.
    int ForEachProcessNamed(const CString& fileName, const Predicate& predicate);

    static void TerminateProcessById(DWORD processId, UINT exitCode);

private:
    // Loads and binds the library on the first call; whether it is usable.
    bool Bind();
    // Calls the predicate with the process's executable path when it can be opened and read.
    void VisitProcess(DWORD processId, const Predicate& predicate);

    typedef BOOL(WINAPI* EnumProcessesProc)(DWORD*, DWORD, DWORD*);
    typedef BOOL(WINAPI* EnumProcessModulesProc)(HANDLE, HMODULE*, DWORD, DWORD*);
    typedef DWORD(WINAPI* GetModuleFileNameExAProc)(HANDLE, HMODULE, LPSTR, DWORD);
    typedef DWORD(WINAPI* GetModuleFileNameExWProc)(HANDLE, HMODULE, LPWSTR, DWORD);

    DWORD m_firstCapacity;
    bool m_bindTried = false;
    HMODULE m_library = nullptr;
    EnumProcessesProc m_enumProcesses = nullptr;
    EnumProcessModulesProc m_enumProcessModules = nullptr;
    GetModuleFileNameExAProc m_getModuleFileNameExA = nullptr;
    GetModuleFileNameExWProc m_getModuleFileNameExW = nullptr;  // bound, not used
};
