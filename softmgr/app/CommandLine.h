// The software manager's command line: "-main_window <handle>" (any case), "-softid <id>",
// "-hideMainWindow" and "-kill", examined left to right; anything else is ignored.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct ManagerCommandLine {
    int softId = -1;          // -1: none (a value below 0 counts as none)
    bool hide = false;
    bool kill = false;
    HWND mainWindow = nullptr;
};

// The arguments after the program's name.
ManagerCommandLine ParseManagerCommandLine(const std::vector<std::string>& arguments);
