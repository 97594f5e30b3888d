// Starting a program by its full path: the path is also the application name, so neither the
// search path nor the current folder can pick what runs.
#pragma once

#include <windows.h>

#include <string>

namespace launch {

// Starts program with commandLine (which begins with the quoted program path) in folder (NULL:
// this process's current folder), its window shown as show, at normal priority. On success the
// caller owns both handles in *info; on failure false and the system's error number in
// *startError when given.
bool StartProgram(const std::string& program, const std::string& commandLine, const char* folder, WORD show,
                  PROCESS_INFORMATION* info, DWORD* startError = nullptr);

}  // namespace launch
