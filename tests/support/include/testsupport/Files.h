// Small file and waiting helpers shared by the test programs.
// Paths are ANSI (code page 936) with backslashes; folders carry a trailing "\".
#pragma once

#include <windows.h>

#include <string>

namespace testsupport {

// Folder of the running test program with a trailing "\"; the built modules are there.
std::string ProgramFolder();

// Removes the folder (with its trailing "\\") and everything in it, read-only files too.
void RemoveTree(const std::string& folder);
// The whole content of a file, or an empty text when it cannot be read.
std::string ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& content);
bool FileExists(const std::string& path);
// Makes a sparse file of that size (only its length is real); false when it cannot be made.
bool MakeSparseFile(const std::string& path, long long size);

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
