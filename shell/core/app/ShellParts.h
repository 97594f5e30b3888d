// The parts that the application object creates during start-up and releases at shut-down,
// each supplied by the module that implements it. An entry left empty is skipped: the step
// succeeds without the part, as a missing named object is skipped (tests fill in recording fakes).
#pragma once

#include <windows.h>

#include <functional>

#include "fw/String.h"

class CWinThread;
class IMainDlg;
class IMIVGlobalConfigObject;
class IIPCAdapterObject;
class IMIVLoginInterface;
class IMIVToolObject;

struct ShellParts {
    // Global configuration, created and loaded by InitInstance, deleted by ExitInstance.
    std::function<IMIVGlobalConfigObject*()> createGlobalConfig;
    // "MainDlgObj": created on the first request, kept to the end of the process.
    std::function<IMainDlg*()> createMainDlg;
    // The splash UI thread, created suspended; NULL when it cannot be created.
    std::function<CWinThread*()> createSplashThread;
    std::function<IIPCAdapterObject*()> createIPCAdapter;
    std::function<IMIVLoginInterface*()> createLoginInterface;
    std::function<IMIVToolObject*()> createToolInterface;
    // Builds the middleware connection: negative on failure.
    std::function<int()> buildNet;

    // The child-process launcher.
    std::function<void(const CString& executable)> killProcessByPath;
    std::function<int(BOOL killFirst)> startQuoteClient;
    std::function<int(int mode)> startSoftwareManager;
    std::function<int(const CString& text)> startIMApplication;
    // Stops the launcher's monitor thread.
    std::function<void()> shutdownLauncher;

    // Function-level single instances handed out by name, NULL when absent.
    std::function<void*()> webSafeMon;     // "MivWebSafeMon"
    std::function<void*()> debugConfig;    // "MIVDebugConfig" (loaded at each lookup)
};
