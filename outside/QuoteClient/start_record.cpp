#include "start_record.h"

#include <windows.h>

#include <cstdlib>

#include <string>

#include <files/path_parts.h>

namespace standin {

void RecordStart() {
    const std::string file = files::ModuleFolder(nullptr) + "command_line.txt";

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);

    // One write per record, so that a reader never sees half of one.
    // The C runtime's own first word too: what a program that reads argv takes for its name.
    const char* first = (__argc > 0 && __argv && __argv[0]) ? __argv[0] : "";
    std::string record = std::to_string(GetCurrentProcessId()) + "\t" + std::to_string(show) + "\t" +
                         GetCommandLineA() + "\t" + folder + "\t" + first;
    record += '\0';
    HANDLE out = CreateFileA(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(out, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(out);
}

}  // namespace standin
