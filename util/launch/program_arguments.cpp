/*
 * Splits a command line with CommandLineToArgvW, drops its first entry (the program name) and
 * converts each argument from UTF-16 to the ANSI code page.
 */
#include "launch/program_arguments.h"

#include <windows.h>

#include <shellapi.h>

namespace launch {

std::vector<std::string> ProgramArguments() { return ArgumentsOf(GetCommandLineW()); }

std::vector<std::string> ArgumentsOf(const wchar_t* commandLine) {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(commandLine, &count);
    if (!wide) return arguments;
    for (int i = 1; i < count; ++i) {
        int length = WideCharToMultiByte(CP_ACP, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(length > 0 ? length : 1, '\0');
        if (length > 0) WideCharToMultiByte(CP_ACP, 0, wide[i], -1, &text[0], length, nullptr, nullptr);
        // The length counted the terminating 0, which this cut removes; a failed conversion leaves
        // an empty argument.
        text.resize(text.size() - 1);
        arguments.push_back(text);
    }
    LocalFree(wide);
    return arguments;
}

}  // namespace launch
