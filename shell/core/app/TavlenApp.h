// CTavlenApp: the main program's one application object. It decides whether this process may
// run, runs the main window modally, starts the client proper when the main window asks for it
// (StartupMIVClient) and tears the core down in a fixed order. Reached as "MIVWinApp" and
// "MIVMessageSync".
#pragma once

#include <windows.h>

#include <mutex>

#include "InstanceGuard.h"
#include "ShellParts.h"
#include "SyncQueue.h"
#include "fw/App.h"
#include "shell/IMIVWinApp.h"

class CObjectManager;
class CModulePluginMgr;
class CMIVSyncWnd;

class CTavlenApp : public CWinApp, public IMIVWinApp, public IMIVMessageSync {
public:
    CTavlenApp(CObjectManager& registry, CModulePluginMgr& plugins, ShellParts parts);
    ~CTavlenApp() override;

    // The application object of the process, NULL when there is none.
    static CTavlenApp* Instance();

    BOOL InitInstance() override;
    int ExitInstance() override;
    // The stored placement, but a rectangle at most 100 pixels wide or high (nothing useful to
    // restore) becomes an empty one shown maximised; the show command becomes the program's.
    BOOL LoadWindowPlacement(RECT& normal, int& flags, int& showCommand);

    // IMIVWinApp
    int StartupMIVClient() override;
    int StartupTavlenApplication(BOOL killFirst) override;
    int StartupSoftwareManager(int mode) override;
    int StartupIMApplication(CString text) override;
    int ActivateMainWindow() override;
    int CloseMainWindow() override;
    HICON GetAppIcon() override;
    void ResetSplashThread() override;

    // IMIVMessageSync: the numbered sync codes leave their parameters in the in-process queue.
    LRESULT SendSyncMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int PostSyncMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    BOOL CheckMIVIsRunning() { return m_guard.CheckMIVIsRunning(); }
    BOOL CheckForceUpdateIsRunning() { return m_guard.CheckForceUpdateIsRunning(); }
    BOOL CheckMendrowIsRunning() { return m_guard.CheckMendrowIsRunning(); }
    void KillQuoteClient();
    int CreateIPCInterface();
    int CreateLoginInterface();
    int CreateToolInterface();
    // The rest of the object table (names compared without case); NULL for other names.
    void* GetObject(const CString& name);
    // The splash thread's main window; NULL without splash thread or window.
    HWND GetSplashWindow();

private:
    int FailStartup(int code);
    void DeleteOwnedParts(BOOL callbacksStopped);
    void DestroySyncWindow();

    CObjectManager& m_registry;
    CModulePluginMgr& m_plugins;
    ShellParts m_parts;

    BOOL m_started = FALSE;
    ULONG_PTR m_gdiplusToken = 0;
    BOOL m_oleInitialized = FALSE;
    CInstanceGuard m_guard;

    // The sync window and its queue; the lock lets any thread post while the UI thread creates
    // or destroys the window.
    std::mutex m_syncLock;
    CMIVSyncWnd* m_syncWnd = nullptr;
    CSyncQueue m_syncQueue;

    // The parts handed out by name; set and cleared on the UI thread under this lock.
    std::mutex m_partsLock;
    IMIVLoginInterface* m_login = nullptr;
    IIPCAdapterObject* m_ipc = nullptr;
    IMIVToolObject* m_tool = nullptr;
    IMainDlg* m_mainDlg = nullptr;
    IMIVGlobalConfigObject* m_globalConfig = nullptr;
    CWinThread* m_splash = nullptr;  // not owned
};

// The application's object table behind names without a dot.
void* GetAppObject(const CString& name);
