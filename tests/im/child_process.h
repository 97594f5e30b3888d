// A program of ours started by its full path with a quoted command line, in a given folder, and
// terminated at the end of the test when it is still running.
#pragma once

#include <windows.h>

#include <string>

namespace imtest {

class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::string& commandLine,
                 const std::string& folder);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return process_ != nullptr; }
    DWORD Id() const { return id_; }
    // True when the process has ended within the time.
    bool WaitForExit(DWORD milliseconds) const;
    bool Running() const { return !WaitForExit(0); }

private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};

// Polls until the predicate holds or the time is up; the result of the last test.
template <typename Predicate>
bool WaitUntil(Predicate predicate, DWORD milliseconds = 15000) {
    DWORD start = GetTickCount();
    while (!predicate()) {
        if (GetTickCount() - start > milliseconds) return predicate();
        Sleep(20);
    }
    return true;
}

}  // namespace imtest
