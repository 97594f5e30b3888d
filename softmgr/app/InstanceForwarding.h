// What a second copy of the software manager does: hands its request to the running copy's main
// dialog, found by its title.
#pragma once

#include "CommandLine.h"

// Posts the command (and the main program window) to the running copy: FALSE when none was found.
BOOL ForwardToRunningCopy(const ManagerCommandLine& line);
