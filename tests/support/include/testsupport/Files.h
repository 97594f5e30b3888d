// Small file and waiting helpers shared by the test programs.
// Paths are ANSI (code page 936) with backslashes; folders carry a trailing "\".
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testsupport {

// Folder of the running test program with a trailing "\"; the built modules are there.
std::string ProgramFolder();

// Removes the folder (with its trailing "\\") and everything in it, read-only files too.
void RemoveTree(const std::string& folder);
// The whole content of a file, or an empty text when it cannot be read.
std::string ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& content);
bool FileExists(const std::string& path);
// Sets the file's last write time that many seconds back from now; false when it cannot.
bool MakeWrittenAgo(const std::string& path, unsigned long long seconds);
// The names in the folder (with its trailing "\"), files and sub-folders, "." and ".." left out,
// each followed by ';', in the order the system lists them. The folder is listed, so that no name
// in it is opened: one that names a device would open the device.
std::string NamesIn(const std::string& folder);
// Makes a folder of exactly length characters, its closing "\" included, below base (in parts of
// under 100 characters; the wide road passes the ANSI functions' limit on folders); its path.
std::string MakeLongFolder(const std::string& base, size_t length);
// Makes a sparse file of that size (only its length is real); false when it cannot be made.
bool MakeSparseFile(const std::string& path, long long size);
// The most memory this process has held at once (its peak working set); 0 when the system cannot
// tell.
size_t PeakMemory();

// Polls until the predicate holds or the time is up; the result of the last test.
template <typename Predicate>
bool WaitUntil(Predicate predicate, DWORD timeoutMs = 15000) {
    DWORD start = GetTickCount();
    while (!predicate()) {
        if (GetTickCount() - start > timeoutMs) return predicate();
        Sleep(20);
    }
    return true;
}

// Waits up to timeoutMs for the file to contain text.
bool WaitForFileText(const std::string& path, const std::string& text, DWORD timeoutMs = 15000);

// How many times part stands in text, overlapping ones counted (a log read whole, say).
size_t CountOf(const std::string& text, const std::string& part);

}  // namespace testsupport
