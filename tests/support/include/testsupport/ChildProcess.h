// A program started for a test by its full path with a quoted command line, and always ended:
// killed when it is still running at the end of the test.
#pragma once

#include <windows.h>

#include <string>

namespace testsupport {

// A command line handed over exactly as written, without the quoted program name in front (as a
// parent that passes only arguments does).
struct RawCommandLine {
    std::string text;
};

class ChildProcess {
public:
    // The command line is the quoted program followed by arguments; folder "" is the program's own.
    ChildProcess(const std::string& program, const std::string& arguments = "", const std::string& folder = "");
    ChildProcess(const std::string& program, const RawCommandLine& commandLine, const std::string& folder = "");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_process != nullptr; }
    // Why it did not start (the system's error code), 0 when it did.
    DWORD StartError() const { return m_startError; }
    DWORD Id() const { return m_id; }
    HANDLE Handle() const { return m_process; }
    // TRUE when it ended within timeoutMs; its exit code in *code.
    bool WaitForExit(DWORD timeoutMs, DWORD* code = nullptr) const;
    bool Running() const { return m_process && !WaitForExit(0); }
    void Kill();

private:
    void Start(const std::string& program, std::string commandLine, const std::string& folder);

    HANDLE m_process = nullptr;
    DWORD m_id = 0;
    DWORD m_startError = 0;
};

// text as one argument of a command line by the platform's rules: in quotes, with the backslashes
// before the closing quote doubled so that they do not escape it (a folder with its closing "\").
std::string Quoted(const std::string& text);

// The top-level window of that class and title that the process owns, waiting up to timeoutMs.
HWND WaitForWindowOf(DWORD processId, const char* classAndTitle, DWORD timeoutMs);

}  // namespace testsupport
