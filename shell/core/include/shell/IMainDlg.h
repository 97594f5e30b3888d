// The main window as every other module reaches it: the registry object "MainDlgObj".
// Callers look it up at each use and skip their action when it is missing.
#pragma once

#include <windows.h>

#include "fw/String.h"

class CWinThread;

// Tab ids of the main window.
enum {
    MAINTAB_LOADING = 0,      // the local waiting page
    MAINTAB_INDEX = 1,
    MAINTAB_QUOTE = 2,        // the quote and trade client's window
    MAINTAB_TRADE = 3,        // the same window, trade view
    MAINTAB_ZIXUN = 4,
    MAINTAB_WEALTH = 5,
    MAINTAB_PRODUCT = 6,
    MAINTAB_SOFTWAREMGR = 7,  // shows nothing: starts the software manager
    MAINTAB_FORLOGIN = 8,     // never shown: the hidden login bridge page
};

// Other threads use only PostMessage, GetHwnd, SetClientWindow, AttachProcessWindow and
// ExitClient; every other operation runs on the UI thread. Without a window (its creation
// failed) each operation does nothing or answers the value its line gives.
class IMainDlg {
public:
    // Makes the dialog the main window of app and runs it modally; returns when it closes
    // (-1 when the loop ended through the quit message).
    virtual INT_PTR RunModal(CWinThread* app) = 0;
    // Makes the holder of the client window (its window comes with the first quote or trade tab).
    virtual void CreateProcessHolder() = 0;
    // Chooses a tab as its button does, showing the window first.
    virtual void SelectTab(int tab) = 0;
    virtual void ShowTabPage(int tab) = 0;
    // 1 without a window.
    virtual int GetCurrentTab() = 0;
    // Sends the web login (flag non-zero) or logout (0) message and waits for it.
    virtual void NotifyWebLogin(int flag) = 0;
    virtual void BringToFront() = 0;
    // Remembers the client's top window for raising it; nothing else is done with it here.
    virtual void SetClientWindow(HWND window) = 0;
    // Adopts the client window into the quote and trade tabs. Only the window that the IPC link
    // has checked (IIPCInterface::GetClientWindow) is taken; from another thread the adoption is
    // handed to the UI thread.
    virtual void AttachProcessWindow(HWND window) = 0;
    // NULL without a window; the old handle after the window has gone.
    virtual HWND GetHwnd() = 0;
    virtual void ReflashAllPage() = 0;
    virtual void UnLoginAllPage() = 0;
    virtual void PostWebUnLogin() = 0;
    virtual void NavigateTab(int tab, CString url) = 0;
    // Adopts the client window the IPC link knows, when it knows one.
    virtual void AttachClientWindow() = 0;
    virtual void SetLoginState(BOOL logged) = 0;
    virtual void SetLastLoginTime(CString text) = 0;
    // Shows the installed version; the argument is not used.
    virtual void SetVersionText(CString text) = 0;
    virtual void SetPageLoaded(int tab, char flag) = 0;
    // 0 for a tab never stored.
    virtual char IsPageLoaded(int tab) = 0;
    // -1 without a window, otherwise the system call's result.
    virtual LRESULT SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual LRESULT PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual void ReloadTabPage(int tab) = 0;
    // TRUE once the system close has come; TRUE without a window.
    virtual BOOL IsClosing() = 0;
    // Kills the quote client, quits, waits a second and ends the process.
    virtual void ExitClient() = 0;
    virtual void RefreshMycode() = 0;
    virtual void SetSoftwareUpdateCount(int count) = 0;
    // Marks the news tab as having news; the argument is not used.
    virtual void SetZixunNew(BOOL flag) = 0;
    virtual ~IMainDlg() {}
};
