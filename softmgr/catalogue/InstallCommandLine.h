// The patch installer's command line: the program and every value a separate argument, each
// quoted by the Windows rules (backslashes before a closing quote doubled).
#pragma once

#include <string>

// Settle: a run over an earlier download folder whose installation was cut short, from the
// upgrades' copy, waited for: no program follows it, and for the main program the installation
// mutex keeps the main program from starting meanwhile.
enum class InstallerForm { Resources, Upgrade, Settle };

// The argument in double quotes, its trailing backslashes doubled (whole characters only).
std::string QuoteArgument(const std::string& text);

// False, building nothing, when a value holds a '"' (it would end its argument early).
bool BuildInstallerCommandLine(const std::string& program, InstallerForm form, bool show, bool hallAskedToExit, int id,
                               const std::string& source, const std::string& destination, const std::string& regKey,
                               const std::string& version, std::string* line);
