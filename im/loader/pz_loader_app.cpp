// PZLoader.exe: started by the shell with the account encrypted by PZEncrypt; one loader per
// account. Every failure before the dialog ends the program silently.
#include <windows.h>

#include <string>

#include "PZEncrypt.h"
#include "command_line.h"
#include "loader_dialog.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    std::string argument = pzloader::ArgumentAfterProgramName(GetCommandLineA());
    if (argument.empty()) return 0;

    char account[pzloader::kAccountBuffer] = {};
    if (Decrypt(argument.c_str(), account, sizeof account) < 0) return 0;

    // Creating the event is also the test for a running loader, so two loaders started at the
    // same moment cannot both pass.
    HANDLE running = CreateEventA(nullptr, FALSE, FALSE, account);
    if (running && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(running);
        return 0;
    }
    pzloader::RunLoaderDialog(instance, account);
    if (running) CloseHandle(running);
    return 0;
}
