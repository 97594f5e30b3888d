// CMainDlgInterfaceImpl: the registry object "MainDlgObj". It owns the one main window and
// forwards the IMainDlg operations to it, keeping the tab pages' loaded flags.
#pragma once

#include <map>

#include "MainDlgHooks.h"
#include "shell/IMainDlg.h"

class CMainDlg;

class CMainDlgInterfaceImpl : public IMainDlg {
public:
    explicit CMainDlgInterfaceImpl(MainDlgHooks hooks = MainDlgHooks());
    ~CMainDlgInterfaceImpl() override;
    CMainDlgInterfaceImpl(const CMainDlgInterfaceImpl&) = delete;
    CMainDlgInterfaceImpl& operator=(const CMainDlgInterfaceImpl&) = delete;

    INT_PTR RunModal(CWinThread* app) override;
    void CreateProcessHolder() override;
    void SelectTab(int tab) override;
    void ShowTabPage(int tab) override;
    int GetCurrentTab() override;
    void NotifyWebLogin(int flag) override;
    void BringToFront() override;
    void SetClientWindow(HWND window) override;
    void AttachProcessWindow(HWND window) override;
    HWND GetHwnd() override;
    void ReflashAllPage() override;
    void UnLoginAllPage() override;
    void PostWebUnLogin() override;
    void NavigateTab(int tab, CString url) override;
    void AttachClientWindow() override;
    void SetLoginState(BOOL logged) override;
    void SetLastLoginTime(CString text) override;
    void SetVersionText(CString text) override;
    void SetPageLoaded(int tab, char flag) override;
    char IsPageLoaded(int tab) override;
    LRESULT SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void ReloadTabPage(int tab) override;
    BOOL IsClosing() override;
    void ExitClient() override;
    void RefreshMycode() override;
    void SetSoftwareUpdateCount(int count) override;
    void SetZixunNew(BOOL flag) override;

    // The window object, for the program's own wiring and tests.
    CMainDlg* GetDialog() const { return m_dialog; }

private:
    CMainDlg* m_dialog;
    std::map<int, char> m_pageLoaded;   // UI thread only
};

// "MainDlgObj" for the main program: ShellParts::createMainDlg.
IMainDlg* CreateMainDlgObject(MainDlgHooks hooks);
