#include "IniFileLock.h"

#include <cstdio>

#include <files/path_parts.h>

namespace {

// The mutex of a file is named after its full path as the system tells files apart (wide
// characters, case ignored): a name no longer than a mutex's, since a path may be longer.
std::string MutexNameOf(const std::string& fullPath) {
    std::wstring wide = files::WideOfAnsi(fullPath);
    if (wide.empty()) return std::string();
    const int length = static_cast<int>(wide.size());
    if (LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide.data(), length, &wide[0], length) != length)
        return std::string();
    unsigned long long hash = 14695981039346656037ull;  // FNV-1a
    for (wchar_t c : wide) {
        hash ^= static_cast<unsigned short>(c);
        hash *= 1099511628211ull;
    }
    char name[64];
    std::snprintf(name, sizeof name, "Local\\TavlenIniFile-%08lX%08lX", static_cast<unsigned long>(hash >> 32),
                  static_cast<unsigned long>(hash & 0xFFFFFFFFu));
    return name;
}

}  // namespace

std::string ProfileFilePath(const char* path) {
    if (!path || !*path) return std::string();
    const std::string given(path);
    if (files::FindCharacter(given, "\\/") == std::string::npos) {
        char windows[MAX_PATH];
        const UINT length = GetWindowsDirectoryA(windows, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return std::string();
        return files::WithClosingSeparator(std::string(windows, length)) + given;
    }
    return files::FullPath(given);
}

// Taking and letting go of the lock leaves the caller's last error as it was: the profile call
// that the lock is taken around tells the caller why it failed.
CIniFileLock::CIniFileLock(const char* path) : m_mutex(nullptr), m_held(false) {
    const DWORD callerError = GetLastError();
    const std::string name = MutexNameOf(ProfileFilePath(path));
    if (!name.empty()) m_mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    if (m_mutex) {
        // An abandoned lock is had all the same: its holder ended, and the file was replaced
        // whole or not at all.
        const DWORD waited = WaitForSingleObject(m_mutex, kIniLockWaitMs);
        m_held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    SetLastError(callerError);
}

CIniFileLock::~CIniFileLock() {
    const DWORD callerError = GetLastError();
    if (m_held) ReleaseMutex(m_mutex);
    if (m_mutex) CloseHandle(m_mutex);
    SetLastError(callerError);
}
