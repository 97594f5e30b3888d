// The running program's own arguments.
#pragma once

#include <string>
#include <vector>

namespace launch {

// The arguments after the program's name, split as the system splits a command line (quotes
// group, backslashes before quotes escape) and in the ANSI code page.
std::vector<std::string> ProgramArguments();

// The same split of any command line, as a program started with it reads its arguments.
std::vector<std::string> ArgumentsOf(const wchar_t* commandLine);

}  // namespace launch
