// The main window as every other module reaches it: the registry object "MainDlgObj".
// Callers look it up at each use and skip their action when it is missing.
#pragma once

#include <windows.h>

#include "fw/String.h"

class CWinThread;

// Tab ids of the main window.
enum {
    MAINTAB_LOADING = 0,
    MAINTAB_INDEX = 1,
    MAINTAB_QUOTE = 2,
    MAINTAB_TRADE = 3,
    MAINTAB_ZIXUN = 4,
    MAINTAB_WEALTH = 5,
    MAINTAB_PRODUCT = 6,
    MAINTAB_SOFTWARE = 7,
    MAINTAB_FORLOGIN = 8,
};

class IMainDlg {
public:
    // Makes the dialog the main window of app and runs it modally; returns when it closes.
    virtual INT_PTR RunModal(CWinThread* app) = 0;
    virtual void CreateProcessHolder() = 0;
    virtual void SelectTab(int tab) = 0;
    virtual void ShowTabPage(int tab) = 0;
    virtual int GetCurrentTab() = 0;
    virtual void NotifyWebLogin(int flag) = 0;
    virtual void BringToFront() = 0;
    virtual void SetClientWindow(HWND window) = 0;
    virtual void AttachProcessWindow(HWND window) = 0;
    virtual HWND GetHwnd() = 0;
    virtual void ReflashAllPage() = 0;
    virtual void UnLoginAllPage() = 0;
    virtual void PostWebUnLogin() = 0;
    virtual void NavigateTab(int tab, CString url) = 0;
    virtual void AttachClientWindow() = 0;
    virtual void SetLoginState(BOOL logged) = 0;
    virtual void SetLastLoginTime(CString text) = 0;
    virtual void SetVersionText(CString text) = 0;
    virtual void SetPageLoaded(int tab, char flag) = 0;
    virtual char IsPageLoaded(int tab) = 0;
    // -1 without a window, otherwise the system call's result.
    virtual LRESULT SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual LRESULT PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual void ReloadTabPage(int tab) = 0;
    virtual BOOL IsClosing() = 0;
    // Kills the quote client, quits, waits a second and ends the process.
    virtual void ExitClient() = 0;
    virtual void RefreshMycode() = 0;
    virtual void SetSoftwareUpdateCount(int count) = 0;
    virtual void SetZixunNew(BOOL flag) = 0;
    virtual ~IMainDlg() {}
};
