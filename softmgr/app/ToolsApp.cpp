/*
 * Runs the software manager's whole startup and main dialog inside InitInstance, which returns
 * FALSE on every path. The main program window is kept in one file-scope handle, and
 * RelayUpdateMessage posts to it.
 */
#include "ToolsApp.h"

#include "CommandLine.h"
#include "InstanceForwarding.h"
#include "ManagerCrashDump.h"
#include "ManagerLog.h"
#include "ManagerNames.h"
#include "SkinEngine.h"
#include "SoftwareManagerCore.h"
#include "ToolsDlg.h"
#include "launch/program_arguments.h"

namespace {
HWND g_mainProgramWindow = nullptr;
}

void CToolsApp::SetMainProgramWindow(HWND window) { g_mainProgramWindow = window; }
HWND CToolsApp::GetMainProgramWindow() { return g_mainProgramWindow; }

void CToolsApp::RelayUpdateMessage(WPARAM wParam, LPARAM lParam) {
    HWND target = g_mainProgramWindow;
    // A window that is closed or was never set is skipped, so the relayed message is dropped.
    if (target && IsWindow(target)) PostMessageA(target, WMU_SOFTWARE_MANAGER_MSG, wParam, lParam);
}

CToolsApp::CToolsApp() : CWinApp(KITHARN_WINDOW_TITLE) {}

CToolsApp::~CToolsApp() { CSoftwareManagerCore::DestroyInstance(); }

BOOL CToolsApp::InitInstance() {
    // Installed first, so a crash during startup still leaves a dump.
    SetUnhandledExceptionFilter(&ManagerCrashDumpFilter);
    const ManagerCommandLine line = ParseManagerCommandLine(launch::ProgramArguments());
    HANDLE mutex = CreateMutexA(nullptr, FALSE, KITHARN_MUTEX_NAME);
    // Every copy opens the mutex under the same name. A second copy forwards its request and
    // leaves without touching the core.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        ForwardToRunningCopy(line);
        // The copy's one line reaches the shared log before it ends.
        CManagerLog::DestroyInstance();
        if (mutex) CloseHandle(mutex);
        return FALSE;
    }
    // A -kill with no running copy has nothing to end, so the program just exits.
    if (line.kill) {
        if (mutex) CloseHandle(mutex);
        return FALSE;
    }
    SetMainProgramWindow(line.mainWindow);
    SetRegistryKey(KITHARN_WINDOW_TITLE);
    SkinSE_LoadSkinResourceFromFolder("face\\Kitharn");

    CSoftwareManagerCore* core = CSoftwareManagerCore::GetInstance(1);
    if (line.softId >= 0) core->pendingProgramId = line.softId;
    if (line.hide) core->hideFlag = 1;
    if (core->LoadFtsLibrary() != 0) {
        if (mutex) CloseHandle(mutex);
        return FALSE;
    }
    {
        CToolsDlg dialog;
        // m_pMainWnd points at a dialog on the stack, so it is cleared before the dialog goes out
        // of scope.
        m_pMainWnd = &dialog;
        dialog.DoModal();
        m_pMainWnd = nullptr;
        core->SetMainWindow(nullptr);
    }
    // The mutex is held for the whole dialog run, so later copies forward their requests to this
    // one.
    if (mutex) CloseHandle(mutex);
    return FALSE;
}
