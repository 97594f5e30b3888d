// CMainDlg: the main window of the program. A skinned dialog that runs modally as the program's
// main loop but stays hidden while the client starts, holds the tab buttons, the command buttons,
// the login button and two status texts, shows one page of its page area at a time (a tab's page,
// the waiting page, or the holder of the quote and trade client's window) and lives on in the
// tray when hidden. Other modules reach it through "MainDlgObj" (CMainDlgInterfaceImpl).
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <vector>

#include "DlgChangeSkin.h"
#include "MainBackgroundSkin.h"
#include "MainDlgHooks.h"
#include "SoftwareCatalogue.h"
#include "TabPage.h"
#include "fw/Dialog.h"

class CProcessWindowHolder;

class CMainDlg : public CDialog, public ISkinIndexOwner {
public:
    CMainDlg(CWnd* parent, int initialTab, MainDlgHooks hooks = MainDlgHooks());
    ~CMainDlg() override;

    // ---- framework operations
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The framework's modal run, except that the window is never shown because the queue went
    // idle: it stays hidden until the splash, MDC_SHOW or a tab selection shows it.
    INT_PTR DoModal() override;
    // Starts the client; on failure ends the dialog before it is ever shown, with the fatal box.
    BOOL OnInitDialog() override;
    void OnOK() override {}       // Enter does not close the main window
    void OnCancel() override {}   // nor does Escape
    // A notice of id 20022 carries the client window in its parameter "processWnd": it is handed
    // to the IPC link, which checks it and has it adopted. Nothing in the program calls it.
    virtual void OnProcessNotice(int noticeId, HWND processWnd);

    // ---- display
    void SetLoginState(BOOL logged);
    BOOL IsLoggedLook() const { return m_logged; }
    void SetLastLoginTime(const CString& text);
    void SetVersionText(const CString& text);   // the argument is not used
    void SetSoftwareUpdateCount(int count);
    void SetZixunNew(BOOL flag);                // the argument is not used
    // ISkinIndexOwner: the background choice of the skin chooser (0 to 2).
    void SetSkinIndex(int index) override;
    const CString& GetBackgroundSkin() const { return m_background.GetCurrent(); }

    // ---- window
    void SetClientWindow(HWND window) { m_clientWindow = window; }
    HWND GetClientWindow() const { return m_clientWindow; }
    int GetCurrentTab() const { return m_currentTab; }
    BOOL IsClosing() const { return m_closing; }
    BOOL IsMaximized() const { return m_maximized; }
    BOOL IsTabBarCollapsed() const { return m_tabBarCollapsed; }
    // 1 hide (to the tray), 2 toggle maximize, 3 minimize; other values nothing.
    void ChangeWindowState(int how);
    // The handle of the window, kept after the window has gone.
    HWND GetLastHwnd() const { return m_lastHwnd; }

    // ---- the client window
    void CreateProcessHolder();
    CProcessWindowHolder* GetProcessHolder() const { return m_processHolder; }
    // Adopts window into the quote and trade tabs, only when it is the window the IPC link has
    // checked; called from another thread it is handed to the UI thread.
    void AttachProcessWindow(HWND window);
    void AttachClientWindow();

    // ---- tabs and pages
    void SelectTab(int tab, BOOL show);
    void ActivateTab(int tab);
    void ShowTabPage(int tab);
    void NavigateTab(int tab, const CString& url);
    void ReloadTabPage(int tab);
    void MarkPageLoaded(int tab);
    void RefreshMycode();
    void ReflashAllPage();
    void UnLoginAllPage();
    CString GetTabURL(int tab);
    BOOL IsVisitorPageUrl(const CString& url, int tab);
    void LayoutPages(CWnd* extraPage = nullptr);
    void ToggleTabBar();
    // The page of a tab (1, 4, 5, 6, 0 loading, 8 login bridge); NULL when not made.
    ITabPage* GetTabPage(int tab) const;
    CWnd* GetCurrentPage() const { return m_currentPage; }

    // ---- commands
    void OnIndexTab();
    void OnQuoteTab();
    void OnTradeTab();
    void OnZixunTab();
    void OnWealthTab();
    void OnProductTab();
    void OnSoftwareMgrTab();
    void OnBtnClose();
    void OnLogin();
    void OnIM();
    void OnHome();
    void OnSetting();
    void OnBnClickedBtnRegister();
    void OnReflash();
    void OpenHelp();
    void ShowMoreMenu();
    void ShowMoreFunctionMenu();
    void ShowSoftwareList();
    void ShowChangeSkin();
    int GetSoftwareInfo();
    void OpenSoftware(int id);
    const std::vector<SoftwareEntry>& GetSoftwareEntries() const { return m_softwareEntries; }
    // The end of every close path: hides to the tray when the exit type says so (never when
    // forced), else asks the software manager to close when that option is set and quits.
    void DoClose(BOOL force);
    // Kills the quote client, quits, waits a second and ends the process; any thread.
    void ExitClient();

    // ---- tray
    void AddTrayIcon();
    void RemoveTrayIcon();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;
    void OnDestroy() override;
    void OnSize(UINT type, int width, int height) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
    void OnTimer(UINT_PTR id) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnSysCommand(UINT id, LPARAM lParam) override;

private:
    LRESULT OnMainDlgCmd(WPARAM command, LPARAM argument);
    LRESULT OnTrayNotify(WPARAM id, LPARAM mouseMessage);
    void OnSwitchPage(CWnd* pageWindow, int tab);
    void OnWebLogin();
    void OnWebLogout();
    void OnWebUnLogin();
    void AdoptCheckedWindow(HWND window);

    void SkinControl(int id, const char* item);
    void ShowControl(int id, int command);
    void ApplyToolbarType();
    void ShowTabBarButtons(int command);
    // Clears the checks of the seven tab buttons.
    void ClearTabChecks();
    ITabPage* MakePage(UINT id, int pageId);
    void CreateTabPage(int tab);
    void CreateHiddenPages();
    void SwitchPage(ITabPage* page, int tab);
    void ShowLoadingPage();
    void HidePage(CWnd* page);
    void ShowHolderTab(int tab, const char* key);
    void RegisterHolderTab(const char* key);
    RECT PageCreationRect() const;
    int PageTop() const;
    ITabPage*& PageSlot(int tab);
    void DestroyPage(ITabPage*& page);
    BOOL AnyTradeLogin();
    // Answers 1 for a key message that goes to its window without the dialog's translation.
    BOOL FilterKeys(const MSG* msg);

    MainDlgHooks m_hooks;
    HICON m_icon;
    BOOL m_tabBarCollapsed;
    BOOL m_maximized;
    BOOL m_closing;
    std::atomic<HWND> m_clientWindow;
    BOOL m_logged;
    BOOL m_fullWindowDrag;
    int m_currentTab;
    CWnd* m_currentPage;
    CDlgChangeSkin* m_skinChooser;
    CProcessWindowHolder* m_processHolder;
    ITabPage* m_indexPage;
    ITabPage* m_zixunPage;
    ITabPage* m_wealthPage;
    ITabPage* m_productPage;
    ITabPage* m_loginPage;
    ITabPage* m_loadingPage;
    CMainBackgroundSkin m_background;
    RECT m_maximizeRect;
    NOTIFYICONDATAA m_trayIcon;
    std::vector<SoftwareEntry> m_softwareEntries;
    BOOL m_keyDownSeen;
    BOOL m_keyUpSeen;
    std::atomic<HWND> m_lastHwnd;
};
