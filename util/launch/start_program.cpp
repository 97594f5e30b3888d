/*
 * Starts a program with CreateProcessA, the program path as application name, no inherited handles
 * and the parent's environment, its window shown as asked.
 */
#include "launch/start_program.h"

namespace launch {

bool StartProgram(const std::string& program, const std::string& commandLine, const char* folder, WORD show,
                  PROCESS_INFORMATION* info, DWORD* startError) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show;
    std::string writable = commandLine;  // CreateProcessA may write into the command line
    if (CreateProcessA(program.c_str(), &writable[0], nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                       folder, &startup, info))
        return true;
    // The error is read at once, before another call can overwrite it.
    if (startError) *startError = GetLastError();
    return false;
}

}  // namespace launch
