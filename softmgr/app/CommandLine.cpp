/*
 * Scans the arguments once into a ManagerCommandLine. A switch given twice keeps its last value.
 */
#include "CommandLine.h"

#include <cstdlib>

ManagerCommandLine ParseManagerCommandLine(const std::vector<std::string>& arguments) {
    ManagerCommandLine line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // Only this switch is matched without regard to case. Its handle is read as a decimal
        // number, and the value is then skipped.
        if (lstrcmpiA(argument.c_str(), "-main_window") == 0) {
            if (hasValue) {
                line.mainWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(atoi(arguments[i + 1].c_str())));
                ++i;
            }
        } else if (argument == "-softid") {
            // The value is then examined as a switch of its own.
            if (hasValue) line.softId = atoi(arguments[i + 1].c_str());
        } else if (argument == "-hideMainWindow") {
            line.hide = true;
        } else if (argument == "-kill") {
            line.kill = true;
        }
    }
    // Any negative id, as from "-softid -5", becomes -1.
    if (line.softId < 0) line.softId = -1;
    return line;
}
