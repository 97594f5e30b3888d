/*
 * Prepares and runs the patch installer and tells whether one is running. PrepareUpgradeFolder
 * copies the installer and its modules into a folder under the temp path and returns that folder,
 * ending in a separator, or an empty string on failure. A caller starts the copied program from
 * the returned folder. RunInstaller starts a program, blocks until it ends and hands back its exit
 * code. InstallerRunning scans the process list for the installer's file name.
 */
#include "InstallerRun.h"

#include <tlhelp32.h>

#include <cstdio>

#include "PathFunctions.h"
#include "files/path_parts.h"
#include "launch/start_program.h"

namespace {

const char kInstaller[] = "Mendrow.exe";
const char* const kInstallerModules[] = {kInstaller, "SkinSE.dll", "framework.dll"};

// Stops at the first module that fails to copy. FALSE lets existing files be overwritten, so a
// copy fails only where a file cannot be replaced.
bool CopyInstaller(const std::string& own, const std::string& folder) {
    for (const char* module : kInstallerModules) {
        if (!CopyFileA((own + module).c_str(), (folder + module).c_str(), FALSE)) return false;
    }
    return true;
}

}  // namespace

// While an installer of an earlier upgrade still runs from "upgradetemp", this upgrade gets a folder
// of its own; such folders are removed by a later upgrade once nothing runs from them.
std::string PrepareUpgradeFolder(const std::string& own) {
    char temp[MAX_PATH] = {};
    DWORD length = GetTempPathA(MAX_PATH, temp);
    // A length of 0 (an error) or one of MAX_PATH or more (the buffer is too small) yields an
    // empty base, and the preparation fails.
    std::string base(temp, length < MAX_PATH ? length : 0);
    if (base.empty()) return std::string();
    base = files::WithClosingSeparator(base);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((base + "upgradetemp-*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveFolder(base + found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    const std::string shared = base + "upgradetemp\\";
    CreateFolders(shared, false);
    if (CopyInstaller(own, shared)) return shared;
    // Each name carries the process id, the tick count and the attempt number. Up to 100 names are
    // tried while a folder cannot be created. The first folder created ends the search, whether
    // its copy works or not.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[64];
        snprintf(name, sizeof name, "upgradetemp-%lu-%lu-%d\\", GetCurrentProcessId(), GetTickCount(), attempt);
        if (!CreateDirectoryA((base + name).c_str(), nullptr)) continue;
        if (CopyInstaller(own, base + name)) return base + name;
        RemoveFolder(base + name);
        break;
    }
    return std::string();
}

bool RunInstaller(const std::string& program, const std::string& commandLine, const std::string& folder, WORD show,
                  DWORD* exitCode, DWORD* error) {
    PROCESS_INFORMATION process = {};
    if (!launch::StartProgram(program, commandLine, folder.empty() ? nullptr : folder.c_str(), show, &process, error))
        return false;
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    *exitCode = 1;
    GetExitCodeProcess(process.hProcess, exitCode);
    CloseHandle(process.hProcess);
    return true;
}

bool InstallerRunning() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    bool found = false;
    PROCESSENTRY32 process;
    process.dwSize = sizeof process;
    // The scan stops at the first process whose file name matches the installer's, compared
    // without case. If the snapshot cannot be taken, the function reports false.
    for (BOOL more = Process32First(snapshot, &process); more && !found; more = Process32Next(snapshot, &process))
        found = lstrcmpiA(process.szExeFile, kInstaller) == 0;
    CloseHandle(snapshot);
    return found;
}
