/*
 * Starts a program as a child process and owns its process handle: it waits for the exit and reads
 * its code, and on destruction ends the child if it still runs. Quoted wraps an argument for a
 * command line, and WaitForWindowOf searches top-level windows for one owned by a given process.
 */
#include "testsupport/ChildProcess.h"

#include <cstring>

#include "files/path_parts.h"
#include "testsupport/Files.h"

namespace testsupport {

std::string Quoted(const std::string& text) {
    size_t trailing = 0;
    while (trailing < text.size() && text[text.size() - 1 - trailing] == '\\') ++trailing;
    return "\"" + text + std::string(trailing, '\\') + "\"";
}

ChildProcess::ChildProcess(const std::string& program, const std::string& arguments, const std::string& folder) {
    // The quoted program leads the command line as its first token; the RawCommandLine form passes
    // its text as given.
    std::string command = "\"" + program + "\"";
    if (!arguments.empty()) command += " " + arguments;
    Start(program, command, folder);
}

ChildProcess::ChildProcess(const std::string& program, const RawCommandLine& commandLine, const std::string& folder) {
    Start(program, commandLine.text, folder);
}

void ChildProcess::Start(const std::string& program, std::string command, const std::string& folder) {
    // An empty folder runs the child in the program's own folder.
    std::string workFolder = folder.empty() ? files::FolderPart(program) : folder;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, workFolder.c_str(),
                        &startup, &process)) {
        // On failure only the error code is kept and no process handle is stored.
        m_startError = GetLastError();
        return;
    }
    // The thread handle is not needed; only the process handle is kept.
    CloseHandle(process.hThread);
    m_process = process.hProcess;
    m_id = process.dwProcessId;
}

ChildProcess::~ChildProcess() {
    Kill();
    if (m_process) CloseHandle(m_process);
}

bool ChildProcess::WaitForExit(DWORD timeoutMs, DWORD* code) const {
    if (!m_process || WaitForSingleObject(m_process, timeoutMs) != WAIT_OBJECT_0) return false;
    if (code) GetExitCodeProcess(m_process, code);
    return true;
}

void ChildProcess::Kill() {
    if (m_process && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT) {
        // Only a child still running is ended, with exit code 99, then given up to 10 seconds to
        // finish.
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
    // Both the class name and the title must equal the searched name; returning FALSE stops
    // EnumWindows at the first match.
    if (strcmp(className, search->name) != 0 || strcmp(title, search->name) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

HWND WaitForWindowOf(DWORD processId, const char* classAndTitle, DWORD timeoutMs) {
    WindowSearch search = {processId, classAndTitle, nullptr};
    WaitUntil(
        [&] {
            EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeoutMs);
    return search.found;
}

}  // namespace testsupport
