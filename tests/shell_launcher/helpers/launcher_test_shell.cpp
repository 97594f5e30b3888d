// A process that uses the launcher as the shell does, to see what becomes of its children when
// it ends: launcher_test_shell FLAGGED UNFLAGGED REPORT HOW
// starts FLAGGED with terminate-on-exit and UNFLAGGED without, writes "<flagged id> <unflagged id>"
// to REPORT, then ends: HOW "exitprocess" at once (as the forced exit does), "return" through
// the normal end of the program (static destruction releases the launcher).
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "ProcessPluginManager.h"

namespace {

CProcessPluginManager g_launcher;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    DWORD flagged = 0, unflagged = 0;
    if (g_launcher.RunProcess(argv[1], " wait", nullptr, &flagged, TRUE) != 0) return 3;
    if (g_launcher.RunProcess(argv[2], " wait", nullptr, &unflagged, FALSE) != 0) return 4;
    {
        std::ofstream report(argv[3]);
        report << flagged << " " << unflagged << "\n";
    }
    if (std::string(argv[4]) == "exitprocess") ExitProcess(0);
    return 0;
}
