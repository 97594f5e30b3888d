// How the software manager runs the patch installer: from a copy of its own in the temporary folder
// during upgrades (so that it can replace what lies in our own folder), and waited for.
#pragma once

#include <windows.h>

#include <string>

// "upgradetemp" under the system's temporary folder with fresh copies of the installer and its
// modules from own (with a trailing "\"); the copy folder's path, or "" when no copy could be made.
std::string PrepareUpgradeFolder(const std::string& own);

// Starts the program by full path (application name and quoted command line) in the folder and
// waits for its end without a time limit: true with its exit code, false with the system's error
// code when it does not start.
bool RunInstaller(const std::string& program, const std::string& commandLine, const std::string& folder, WORD show,
                  DWORD* exitCode, DWORD* error);

// Whether a process of the patch installer (by its program name, from any folder) runs.
bool InstallerRunning();
