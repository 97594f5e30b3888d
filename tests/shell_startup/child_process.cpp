/*
 * Starts a program in its own folder and owns its process handle, so waiting, killing and the
 * final close all go through that one handle. The destructor kills a process that is still running
 * and then closes the handle. Two free helpers poll every 50 ms until a deadline. One looks for a
 * top-level window the process owns whose class and title both equal one name; the other looks for
 * text in a file.
 */
#include "child_process.h"

#include "scratch_folder.h"

namespace shelltest {

ChildProcess::ChildProcess(const std::string& program, const std::string& arguments) {
    // The program path is quoted so that a path with spaces stays one argument. The command is a
    // mutable string because CreateProcessA may write into its command-line buffer.
    std::string command = "\"" + program + "\"";
    if (!arguments.empty()) command += " " + arguments;
    // Keeps everything up to and including the last backslash, e.g. "C:\a\b.exe" gives "C:\a\".
    std::string folder = program.substr(0, program.find_last_of('\\') + 1);
    STARTUPINFOA startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    // On failure m_process stays null, so Started() is false and WaitForExit and Kill do nothing.
    if (!CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process))
        return;
    // Only the process handle is kept; the thread handle is closed at once so it does not leak.
    CloseHandle(process.hThread);
    m_process = process.hProcess;
    m_id = process.dwProcessId;
}

ChildProcess::~ChildProcess() {
    Kill();
    if (m_process) CloseHandle(m_process);
}

bool ChildProcess::WaitForExit(DWORD timeoutMs, DWORD* code) {
    // Returns false both for a process that never started and for a wait that did not end in time.
    if (!m_process || WaitForSingleObject(m_process, timeoutMs) != WAIT_OBJECT_0) return false;
    if (code) GetExitCodeProcess(m_process, code);
    return true;
}

void ChildProcess::Kill() {
    // Only a process still running (the zero-time wait times out) is terminated, with exit code
    // 99. The following wait lets it actually end before the caller goes on.
    if (m_process && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT) {
        TerminateProcess(m_process, 99);
        WaitForSingleObject(m_process, 10000);
    }
}

namespace {

struct WindowSearch {
    DWORD processId;
    const char* name;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId) return TRUE;
    char className[64] = {};
    char title[64] = {};
    GetClassNameA(window, className, sizeof(className));
    GetWindowTextA(window, title, sizeof(title));
    // Both class and title must equal the name. The 64-byte buffers mean a name longer than 63
    // characters can never match.
    if (strcmp(className, search->name) != 0 || strcmp(title, search->name) != 0) return TRUE;
    search->found = window;
    // FALSE stops EnumWindows once a match is found.
    return FALSE;
}

}  // namespace

HWND WaitForWindowOf(DWORD processId, const char* classAndTitle, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        WindowSearch search = {processId, classAndTitle, nullptr};
        EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap. At least
        // one search runs even with a zero timeout.
        if (GetTickCount() - start > timeoutMs) return nullptr;
        Sleep(50);
    }
}

bool WaitForFileText(const std::string& path, const std::string& text, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (ReadWholeFile(path).find(text) != std::string::npos) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(50);
    }
}

}  // namespace shelltest
