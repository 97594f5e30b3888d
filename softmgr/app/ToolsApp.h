// CToolsApp: the software manager's application object: command line, single instance and the
// hand-over of a second copy's request, crash dumps, the file transfer library, then the main
// dialog run modally until the user or a command ends it.
#pragma once

#include <windows.h>

#include "fw/App.h"

class CToolsApp : public CWinApp {
public:
    CToolsApp();
    ~CToolsApp() override;
    BOOL InitInstance() override;

    // The main program's sync window, to which upgrade counts are relayed.
    static void SetMainProgramWindow(HWND window);
    static HWND GetMainProgramWindow();
    // Relays WMU_SOFTWARE_UPDATE_MSG as WMU_SOFTWARE_MANAGER_MSG to a live main program window.
    static void RelayUpdateMessage(WPARAM wParam, LPARAM lParam);
};
