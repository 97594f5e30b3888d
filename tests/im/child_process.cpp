/*
 * Starts a program with CreateProcessA and keeps only its process handle and id, leaving the
 * handle null when the start fails, which Started reports. WaitForExit waits on that handle, and
 * the destructor ends a process that is still running with code 1 before closing the handle.
 */
#include "child_process.h"

#include <vector>

namespace imtest {

ChildProcess::ChildProcess(const std::string& program, const std::string& commandLine,
                           const std::string& folder) {
    // CreateProcessA may write into the command line it is given, so it gets a mutable,
    // zero-terminated copy rather than the string's own buffer.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &info)) {
        return;
    }
    // Only the process handle is needed for waiting and terminating, so the thread handle is
    // closed at once.
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    id_ = info.dwProcessId;
}

ChildProcess::~ChildProcess() {
    if (!process_) return;
    if (Running()) {
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

bool ChildProcess::WaitForExit(DWORD milliseconds) const {
    return process_ && WaitForSingleObject(process_, milliseconds) == WAIT_OBJECT_0;
}

}  // namespace imtest
