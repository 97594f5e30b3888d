/*
 * Helpers for files and folders: listing, removing, reading and writing, back-dating, deep
 * folders, sparse files, peak memory and polling a file for text. Folder arguments must end in a
 * backslash, since names are appended directly.
 */
#include "testsupport/Files.h"

#include <psapi.h>

#include "files/path_parts.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace testsupport {

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return files::FolderPart(path);
}

void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            // continue in a do-while jumps to the loop test, so FindNextFileA still advances.
            if (name == "." || name == "..") continue;
            std::string path = folder + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path + "\\");
            } else {
                // Read-only files are made normal first so they can be deleted.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // The folder itself goes last, once its contents are removed.
    RemoveDirectoryA(folder.c_str());
}

std::string NamesIn(const std::string& folder) {
    std::string names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = found.cFileName;
        // Each name ends in a semicolon, e.g. "a.txt;sub;"; a missing or empty folder gives an
        // empty string.
        if (name != "." && name != "..") names += name + ";";
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool WriteWholeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool MakeWrittenAgo(const std::string& path, unsigned long long seconds) {
    // Full sharing lets the time be changed while other handles hold the file open.
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER then;
    then.LowPart = now.dwLowDateTime;
    then.HighPart = now.dwHighDateTime;
    // FILETIME counts 100-nanosecond units, so one hour back subtracts 3600 * 10,000,000.
    then.QuadPart -= seconds * 10000000ull;
    const FILETIME written = {then.LowPart, then.HighPart};
    // Only the last-write time changes; the null creation and access times are left as they are.
    const bool set = SetFileTime(file, nullptr, nullptr, &written) != FALSE;
    CloseHandle(file);
    return set;
}

std::string MakeLongFolder(const std::string& base, size_t length) {
    std::string folder = base;
    while (folder.size() < length) {
        const size_t room = length - folder.size() - 1;  // for names, past the next separator
        size_t part = std::min<size_t>(99, room);
        // With 101 to go, 99 plus a separator would leave 1, fit only for a bare separator; 98
        // leaves 2 for a one-character name and its separator.
        if (room - part == 1) --part;  // never leave room for a separator alone
        folder += std::string(part, 'd') + "\\";
        wchar_t wide[1024] = L"\\\\?\\";
        MultiByteToWideChar(CP_ACP, 0, folder.c_str(), -1, wide + 4, 1000);
        CreateDirectoryW(wide, nullptr);
    }
    return folder;
}

bool MakeSparseFile(const std::string& path, long long size) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD returned = 0;
    // The sparse flag's result is ignored: success rests only on setting the end of file.
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = size;
    bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return sized;
}

size_t PeakMemory() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    // Peak working set in bytes, or 0 if the query fails.
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.PeakWorkingSetSize : 0;
}

bool WaitForFileText(const std::string& path, const std::string& text, DWORD timeoutMs) {
    return WaitUntil([&] { return ReadWholeFile(path).find(text) != std::string::npos; }, timeoutMs);
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    // Searching resumes one past each match, so overlaps count: "aaa" holds "aa" twice.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace testsupport
