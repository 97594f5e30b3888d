// CWinApp: the one application object of a program, and how the program runs it.
//
// A program defines one global object of a class derived from CWinApp and links the static
// library framework_main, whose WinMain calls AfxWinMain. AfxWinMain runs the object on the
// main thread: InitInstance; when that returns TRUE, Run (the message loop, until WM_QUIT);
// else ExitInstance at once. Its result is the program's exit code. A dialog program runs its
// main dialog modally inside InitInstance and returns FALSE.
#pragma once

#include "fw/Module.h"
#include "fw/String.h"
#include "fw/Thread.h"

#include <windows.h>

class CWinApp : public CWinThread {
public:
    // The name is the caption of message boxes; NULL: the program's file name without extension.
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    BOOL InitInstance() override;   // TRUE: go on to Run
    int ExitInstance() override;
    int Run() override;

    // Kept for the program's own use; the framework keeps no settings in the registry.
    void SetRegistryKey(const char* key) { m_strRegistryKey = key; }

    // The main window's placement: stored for the run only (nothing is kept between runs). Load
    // answers FALSE, leaving its arguments alone, while none is stored. A program that adjusts
    // the placement it restores defines its own Load and calls this one.
    BOOL LoadWindowPlacement(RECT& normal, int& flags, int& showCommand);
    BOOL StoreWindowPlacement(const RECT& normal, int flags, int showCommand);

    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance;
    const char* m_lpCmdLine;   // the command line after the program's name
    int m_nCmdShow;
    CString m_strAppName;
    CString m_strRegistryKey;
};

// Runs the program's application object (see above); -1 when the program has none.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
