// A program started for a test: by full path, with a quoted command line, and always ended
// (killed when it is still running at the end of the test).
#pragma once

#include <windows.h>

#include <string>

namespace shelltest {

class ChildProcess {
public:
    // program: full path; arguments follow the quoted program name. Starts in the program's folder.
    ChildProcess(const std::string& program, const std::string& arguments = "");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_process != nullptr; }
    DWORD Id() const { return m_id; }
    // TRUE when it ended within timeoutMs; its exit code in *code.
    bool WaitForExit(DWORD timeoutMs, DWORD* code = nullptr);
    void Kill();

private:
    HANDLE m_process = nullptr;
    DWORD m_id = 0;
};

// The top-level window of that class and title that the process owns, waiting up to timeoutMs.
HWND WaitForWindowOf(DWORD processId, const char* classAndTitle, DWORD timeoutMs);

// Waits up to timeoutMs for the file to contain text.
bool WaitForFileText(const std::string& path, const std::string& text, DWORD timeoutMs);

}  // namespace shelltest
