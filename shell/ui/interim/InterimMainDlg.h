// "MainDlgObj" until the real main window exists: the smallest dialog that starts the client
// from its initialisation, runs the main loop modally and closes when asked.
#pragma once

#include <windows.h>

#include "fw/Dialog.h"
#include "shell/IMainDlg.h"

// Template of the main window in Tavlen.rc.
#define IDD_MAINDLG 103

// Built from the IDD_MAINDLG template; its only added behaviour is in OnInitDialog.
class CInterimMainDlg : public CDialog {
public:
    CInterimMainDlg() : CDialog(IDD_MAINDLG) {}
    BOOL OnInitDialog() override;
};

// Most IMainDlg calls do nothing here. Only the tab number, the window handle, raising the window,
// messaging, the modal run and exit have any effect.
class CInterimMainDlgObject : public IMainDlg {
public:
    INT_PTR RunModal(CWinThread* app) override;
    void CreateProcessHolder() override {}
    // SelectTab and ShowTabPage only record the number GetCurrentTab returns; no page is shown.
    void SelectTab(int tab) override { m_tab = tab; }
    void ShowTabPage(int tab) override { m_tab = tab; }
    int GetCurrentTab() override { return m_tab; }
    void NotifyWebLogin(int) override {}
    void BringToFront() override;
    void SetClientWindow(HWND) override {}
    void AttachProcessWindow(HWND) override {}
    HWND GetHwnd() override { return m_dialog.GetSafeHwnd(); }
    void ReflashAllPage() override {}
    void UnLoginAllPage() override {}
    void PostWebUnLogin() override {}
    void NavigateTab(int, CString) override {}
    void AttachClientWindow() override {}
    void SetLoginState(BOOL) override {}
    void SetLastLoginTime(CString) override {}
    void SetVersionText(CString) override {}
    void SetPageLoaded(int, char) override {}
    // Every page reads as not loaded, whatever SetPageLoaded was given.
    char IsPageLoaded(int) override { return 0; }
    LRESULT SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void ReloadTabPage(int) override {}
    BOOL IsClosing() override { return FALSE; }
    void ExitClient() override;
    void RefreshMycode() override {}
    void SetSoftwareUpdateCount(int) override {}
    void SetZixunNew(BOOL) override {}

private:
    // The dialog has a window only while DoModal runs; outside it GetHwnd gives NULL and
    // SendMessage and PostMessage return -1.
    CInterimMainDlg m_dialog;
    // MAINTAB_INDEX until a tab is selected or shown.
    int m_tab = MAINTAB_INDEX;
};
