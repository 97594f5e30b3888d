#include "lzma_tool.h"

#include <vector>

#include "library_state.h"

namespace ferrix {

std::string LzmaToolPath() { return ModuleFolder() + "lzma.exe"; }

bool RunLzmaDecoder(const std::string& input, const std::string& output, DWORD* exitCode,
                    DWORD* startError) {
    std::string tool = LzmaToolPath();
    std::string commandLine = "\"" + tool + "\" d \"" + input + "\" \"" + output + "\"";
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(tool.c_str(), writable.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                        nullptr, nullptr, &startup, &process)) {
        *startError = GetLastError();
        return false;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    if (!GetExitCodeProcess(process.hProcess, &code)) code = 1;
    CloseHandle(process.hProcess);
    *exitCode = code;
    return true;
}

}  // namespace ferrix
