// CMainDlg: construction, start-up in OnInitDialog, the window messages, the login look, the
// status texts and badges, the window states and the client window.
#include "MainDlg.h"

#include "HostBinding.h"
#include "LogClient.h"
#include "MainResources.h"
#include "ProcessWindowHolder.h"
#include "SkinEngine.h"
#include "TabCtrlMgr.h"
#include "fw/App.h"
#include "fw/MessageBox.h"
#include "shell/IIPCInterface.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/IMIVLoginInterface.h"
#include "shell/IMIVWinApp.h"
#include "shell/IMainDlg.h"
#include "shell/IToolInterfaces.h"
#include "shell/MainDlgMessages.h"

namespace {

// Fixed outer size of the main window in pixels; OnInitDialog centres a window of this size in the
// work area.
const int kWindowWidth = 1026;
const int kWindowHeight = 711;

// The adoption of a client window handed over by another thread (wParam the window).
const UINT WMU_ATTACH_PROCESS_WINDOW = WM_APP + 0xA1;
// The only notice id OnProcessNotice acts on; every other id is ignored.
const int kProcessNoticeId = 20022;

// Texts of the start-up results -1 to -4 (entry 0 unused).
const char* const kStartupErrors[] = {
    "",
    "系统内存资源不足，请清理资源后重试。\n点击确定退出程序。",
    "系统内存资源不足，请清理资源后重试。\n点击确定退出程序。",
    "初始化基础设置信息失败，请确认安装包是否完整后重试。\n点击确定退出程序。",
    "连接网络服务器失败，请确认网络连接正常后重试。\n点击确定退出程序。",
};

// Pairs a dialog control id with the skin item that OnInitDialog subclasses it with.
struct SkinnedControl {
    int id;
    const char* item;
};

// Walked in order by OnInitDialog; the change-skin button is skinned from this table and then
// hidden straight after.
const SkinnedControl kSkinnedControls[] = {
    {IDC_BTN_CLOSE, "mainframe.btn.close"},
    {IDC_BTN_MAX, "mainframe.btn.max"},
    {IDC_BTN_MIN, "mainframe.btn.min"},
    {IDC_BTN_MORE, "mainframe.btn.more"},
    {IDC_BTN_HOME, "mainframe.btn.home"},
    {IDC_BTN_SETTING, "mainframe.btn.setting"},
    {IDC_BTN_REGISTER, "mainframe.btn.register"},
    {IDC_BTN_LOGIN, "mainframe.btn.login"},
    {IDC_BTN_TABBAR, "mainframe.btn.up"},
    {IDC_BTN_REFLASH, "mainframe.btn.reflash"},
    {IDC_RADIO_INDEX, "mainframe.radio.indexpage"},
    {IDC_RADIO_QUOTE, "mainframe.radio.quote"},
    {IDC_RADIO_TRADE, "mainframe.radio.trade"},
    {IDC_RADIO_ZIXUN, "mainframe.radio.zixun"},
    {IDC_RADIO_WEALTH, "mainframe.radio.fortunemgr"},
    {IDC_RADIO_PRODUCT, "mainframe.radio.productcenter"},
    {IDC_RADIO_SOFTWAREMGR, "mainframe.radio.softwaremgr"},
    {IDC_RADIO_IM, "mainframe.radio.im"},
    {IDC_RADIO_MOREFUNCTION, "mainframe.radio.morefunction"},
    {IDC_BTN_IM, "mainframe.btn.im"},
    {IDC_BTN_LOGO, "mainframe.btn.logo"},
    {IDC_BTN_SMALLLOGO, "mainframe.btn.smalllogo"},
    {IDC_BTN_CHANGE_SKIN, "mainframe.btn.change.skin"},
    {IDC_BTN_SOFTWARE, "mainframe.btn.software"},
};

// Fetches a host-registered object by name, cast to T; it is null when the host has none of that
// name, and every caller checks for that.
template <class T>
T* Lookup(const char* name) {
    return static_cast<T*>(HostGetObject(name, ""));
}

}  // namespace

// Every pointer starts null and every flag FALSE except full-window drag, which OnInitDialog
// overwrites with the system setting; m_currentTab holds initialTab until SelectTab picks the
// configured default.
CMainDlg::CMainDlg(CWnd* parent, int initialTab, MainDlgHooks hooks)
    : CDialog(IDD_MAIN_DIALOG, parent), m_hooks(std::move(hooks)), m_icon(nullptr), m_tabBarCollapsed(FALSE),
      m_maximized(FALSE), m_closing(FALSE), m_clientWindow(nullptr), m_logged(FALSE), m_fullWindowDrag(TRUE),
      m_currentTab(initialTab), m_currentPage(nullptr), m_skinChooser(nullptr), m_processHolder(nullptr),
      m_indexPage(nullptr), m_zixunPage(nullptr), m_wealthPage(nullptr), m_productPage(nullptr),
      m_loginPage(nullptr), m_loadingPage(nullptr), m_maximizeRect{0, 0, 0, 0}, m_trayIcon{},
      m_keyDownSeen(FALSE), m_keyUpSeen(FALSE), m_lastHwnd(nullptr) {
    // A background skin is current before the window exists, because OnInitDialog subclasses the
    // dialog with it.
    m_background.SetCurrent("mainFrame_backImg_1");
    // Without a registered application object m_icon stays null, and OnInitDialog then sets a null
    // icon.
    if (IMIVWinApp* app = Lookup<IMIVWinApp>("MIVWinApp")) m_icon = app->GetAppIcon();
}

// The skin chooser and the process holder are owned and deleted here; the tab pages are not
// deleted here, since OnDestroy destroys their windows.
CMainDlg::~CMainDlg() {
    delete m_skinChooser;
    delete m_processHolder;
    m_processHolder = nullptr;
    // Clears the shared tab manager's entries.
    CTabCtrlMgr::GetInstance().RemoveAll();
    m_softwareEntries.clear();
    // Only when the window still exists at this point.
    if (m_hWnd) DestroyWindow();
}

INT_PTR CMainDlg::DoModal() { return RunModal(false); }

BOOL CMainDlg::OnInitDialog() {
    // Label of the log lines written during start-up.
    static const char kLabel[] = "CMainDlg::OnInitDialog";
    // Kept so other threads and ExitClient can still reach the window by its handle.
    m_lastHwnd = m_hWnd;
    BOOL dragFull = TRUE;
    // Saves the user's full-window-drag setting: OnLButtonDown turns it off for an outline drag
    // and WM_EXITSIZEMOVE puts this value back; if the query fails, the constructor's TRUE stays.
    if (::SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &dragFull, 0)) m_fullWindowDrag = dragFull;
    LogLine(LOG_INFO, __LINE__, kLabel, "MainDlg SystemParametersInfo begin");

    IMIVWinApp* app = Lookup<IMIVWinApp>("MIVWinApp");
    // A missing application object counts as success (0), so start-up goes on.
    int result = app ? app->StartupMIVClient() : 0;
    // Any non-zero result ends start-up before CDialog::OnInitDialog runs, so the controls are
    // never set up and the fatal box is owned by the desktop.
    if (result != 0) {
        SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_SHOWWINDOW);
        EndDialog(1);
        // Only -1 to -4 pick a text: result -3 gives entry 3, while 2 or -7 give entry 0, an empty
        // text.
        int entry = result < 0 && result >= -4 ? -result : 0;
        FwMessageBox(::GetDesktopWindow(), kStartupErrors[entry], "致命错误", MB_ICONERROR);
        // The dialog has already been ended, so FALSE is returned without further set-up.
        return FALSE;
    }

    // The base initialisation runs only after the client has started.
    CDialog::OnInitDialog();
    // The same icon serves as both the large and the small icon.
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);

    RECT work = {0, 0, 0, 0};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Example: a 1920 by 1040 work area gives x = (1920 - 1026) / 2 = 447 and y = (1040 - 711) / 2
    // = 164; if the query fails, work stays zero and both come out negative.
    int x = (work.right - work.left - kWindowWidth) / 2;
    int y = (work.bottom - work.top - kWindowHeight) / 2;
    // Without SWP_SHOWWINDOW the window is moved and sized but stays hidden, and SWP_NOACTIVATE
    // keeps it inactive.
    SetWindowPos(nullptr, x, y, kWindowWidth, kWindowHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    LogLine(LOG_INFO, __LINE__, kLabel, "MainDlg SystemParametersInfo end");
    LogLine(LOG_INFO, __LINE__, kLabel, "MainDlg SkinSE_SubclassWindow begin");

    IMIVGLobalConfig* config = Lookup<IMIVGLobalConfig>("MIVGlobalConfig");
    // The title goes through the configuration's Replace before the skin subclasses the dialog;
    // without configuration the resource title stays.
    if (config) SetWindowText(config->Replace(GetWindowText()));
    // Skins the dialog with whatever background is current at this point.
    SkinSE_SubclassWindow(m_hWnd, m_background.GetCurrent());
    if (config) SkinSE_DirectUI_SetSubItemValue(m_hWnd, "title.text", config->Replace("Lumora客户端"), 1);
    for (const SkinnedControl& control : kSkinnedControls) SkinControl(control.id, control.item);
    ShowControl(IDC_BTN_CHANGE_SKIN, SW_HIDE);
    // Runs after the skinning loop, so the buttons it hides stay hidden.
    ApplyToolbarType();
    LogLine(LOG_INFO, __LINE__, kLabel, "MainDlg SkinSE_SubclassWindow end");

    // With an empty text the label shows only its prefix.
    SetLastLoginTime(CString());
    // The index tab button starts checked, whatever tab is selected next.
    CheckDlgButton(IDC_RADIO_INDEX, BST_CHECKED);
    // The holder exists before the hidden pages are made and before a tab is selected.
    CreateProcessHolder();
    CreateHiddenPages();
    // Selects the configured default tab with show FALSE, so the window stays hidden.
    if (config) SelectTab(config->GetDefaultIndex(), FALSE);

    // This second title replaces the one set before skinning.
    if (config) SetWindowText(config->Replace("Lumora-Rowan证券"));
    // Registers this dialog as the application's main window.
    if (CWinApp* application = AfxGetApp()) application->m_pMainWnd = this;
    // The argument is ignored; SetVersionText reads the version from IOTHERINTERFACE.
    SetVersionText(CString());
    Invalidate();
    return TRUE;
}

// ---------------------------------------------------------------- messages

LRESULT CMainDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Cases that break fall through to CDialog::WindowProc after their own steps; the others
    // answer directly.
    switch (message) {
    case WM_QUIT:
        // The holder's window goes with the object, giving the client window back.
        if (m_currentPage == m_processHolder) m_currentPage = nullptr;
        delete m_processHolder;
        m_processHolder = nullptr;
        break;
    case WMU_MAINDLG_CMD:
        return OnMainDlgCmd(wParam, lParam);
    case WMU_POPUP_RESULT:
        // Every page is refreshed only when wParam is 1 and lParam is non-zero.
        if (wParam == 1 && lParam != 0) ReflashAllPage();
        return 0;
    case WMU_RAISE_CLIENT:
        // The atomic member is read once into a local before it is used.
        if (HWND client = m_clientWindow) ::BringWindowToTop(client);
        return 0;
    case WMU_WEB_LOGOUT:
        OnWebLogout();
        return 0;
    case WMU_WEB_UNLOGIN:
        OnWebUnLogin();
        return 0;
    case WMU_WEB_LOGIN:
        OnWebLogin();
        return 0;
    case WMU_SHOW_MAINDLG:
        ShowWindow(SW_SHOW);
        return 0;
    case WMU_SWITCH_PAGE:
        // wParam carries the page's window handle and lParam the tab; FromHandlePermanent gives
        // null for a handle that has no permanent MFC wrapper.
        OnSwitchPage(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam)), static_cast<int>(lParam));
        return 0;
    case WMU_TRAY_NOTIFY:
        return OnTrayNotify(wParam, lParam);
    case WMU_ATTACH_PROCESS_WINDOW:
        // The hand-over that AttachProcessWindow posts from another thread; the window is checked
        // again here on the UI thread.
        AdoptCheckedWindow(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_EXITSIZEMOVE:
        // The outline drag of a move ends: the system's own setting comes back.
        ::SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, m_fullWindowDrag, nullptr, 0);
        break;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CMainDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_SYSCOMMAND) {
        // The system uses the low four bits of a system command, so they are masked off before
        // comparing.
        UINT command = static_cast<UINT>(msg->wParam & 0xFFF0);
        // Tracks maximization from the system commands that pass through the loop;
        // ChangeWindowState also flips this flag.
        if (command == SC_MAXIMIZE) m_maximized = TRUE;
        if (command == SC_RESTORE || command == SC_MINIMIZE) m_maximized = FALSE;
    }
    // F12 anywhere in the window switches to the trade tab and is consumed.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F12) {
        OnTradeTab();
        return TRUE;
    }
    // When FilterKeys answers TRUE, FALSE is returned, so the message is dispatched without
    // CDialog's dialog-key translation.
    if (FilterKeys(msg)) return FALSE;
    return CDialog::PreTranslateMessage(msg);
}

BOOL CMainDlg::FilterKeys(const MSG* msg) {
    // Two WM_KEYDOWN messages in a row: the first finds the flag FALSE, sets it and answers FALSE;
    // the second finds it set, clears it and answers TRUE. WM_KEYUP pairs go the same way with
    // m_keyUpSeen.
    if (msg->message == WM_KEYDOWN && m_keyDownSeen) {
        m_keyDownSeen = FALSE;
        return TRUE;
    }
    // Any message not answered above sets this flag, so a non-key message in between arms it
    // again.
    m_keyDownSeen = TRUE;
    if (msg->message == WM_KEYUP && m_keyUpSeen) {
        m_keyUpSeen = FALSE;
        return TRUE;
    }
    m_keyUpSeen = TRUE;
    return FALSE;
}

// Answers 0 for every command; unknown commands do nothing.
LRESULT CMainDlg::OnMainDlgCmd(WPARAM command, LPARAM argument) {
    switch (command) {
    case MDC_SHOW:
        EnableWindow(TRUE);
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        break;
    case MDC_REGISTER:
        // The argument goes to the hook as an int; nothing happens when the hook is empty.
        if (m_hooks.runRegister) m_hooks.runRegister(this, static_cast<int>(argument));
        break;
    case MDC_POPUP_PAGE:
        // Only a non-zero argument opens the popup.
        if (argument != 0 && m_hooks.runPopupPage) m_hooks.runPopupPage(this);
        break;
    case MDC_CLIENT_CLOSED:
        // The holder is reset and the client application started again with TRUE before the window
        // is re-enabled.
        if (m_processHolder) m_processHolder->Reset();
        if (IMIVWinApp* app = Lookup<IMIVWinApp>("MIVWinApp")) app->StartupTavlenApplication(TRUE);
        EnableWindow(TRUE);
        break;
    case MDC_LOGGED_OUT:
        SetLoginState(FALSE);
        break;
    default:
        break;
    }
    return 0;
}

void CMainDlg::OnWebLogin() {
    // Each of the three web handlers does nothing until the login page exists and is marked
    // loaded.
    if (!m_loginPage || !m_loginPage->IsLoaded()) return;
    IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface");
    LoginRecord* record = login ? login->GetCurrentRecord() : nullptr;
    // Only the record's type goes to the page, and the current type is set to 0 whether or not a
    // record existed.
    if (record) m_loginPage->SendLoginRecordToPage(record->type);
    if (login) login->SetCurrentType(0);
}

void CMainDlg::OnWebLogout() {
    if (!m_loginPage || !m_loginPage->IsLoaded()) return;
    LogLine(LOG_INFO, __LINE__, "CMainDlg::WindowProc", "发起web注销动作");
    m_loginPage->SendAccountsToPage();
}

void CMainDlg::OnWebUnLogin() {
    if (m_loginPage && m_loginPage->IsLoaded()) m_loginPage->CallWebUnLogin();
}

void CMainDlg::OnClose() {
    // Closing is marked first so that IsClosing answers TRUE during the close; force TRUE means a
    // window close never hides to the tray.
    m_closing = TRUE;
    DoClose(TRUE);
}

void CMainDlg::OnDestroy() {
    // The tray icon goes before the browsers and pages are destroyed.
    RemoveTrayIcon();
    if (m_hooks.destroyBrowsers) m_hooks.destroyBrowsers();
    // DestroyPage nulls each slot before its page window goes.
    for (ITabPage** page : {&m_indexPage, &m_zixunPage, &m_wealthPage, &m_productPage, &m_loginPage, &m_loadingPage})
        DestroyPage(*page);
    // The holder is not a page that owns itself: its window goes now and the object with it.
    delete m_processHolder;
    m_processHolder = nullptr;
    // No page stays current once the dialog is destroyed.
    m_currentPage = nullptr;
    CDialog::OnDestroy();
}

void CMainDlg::DestroyPage(ITabPage*& page) {
    if (!page) return;
    // The slot is cleared before DestroyPage because a page may delete itself during it
    // (CBlankTabPage does in PostNcDestroy), so going is not touched afterwards.
    ITabPage* going = page;
    page = nullptr;
    // Compared by page window, since m_currentPage holds a CWnd and not the interface.
    if (m_currentPage == going->PageWindow()) m_currentPage = nullptr;
    going->DestroyPage();
}

void CMainDlg::OnSize(UINT type, int width, int height) {
    CDialog::OnSize(type, width, height);
    // The pages are laid out again after every size change.
    LayoutPages();
}

void CMainDlg::OnShowWindow(BOOL show, UINT status) {
    CDialog::OnShowWindow(show, status);
    // Hidden, the program lives on in the tray.
    if (show)
        RemoveTrayIcon();
    else
        AddTrayIcon();
}

void CMainDlg::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CDialog::OnActivate(state, other, minimized);
    if (state != WA_ACTIVE) return;
    // An adopted client window that is still alive is raised in place of the dialog; otherwise the
    // dialog takes the foreground and focus.
    HWND client = m_clientWindow;
    if (client && ::IsWindow(client)) {
        ::BringWindowToTop(client);
    } else {
        SetForegroundWindow();
        SetFocus();
        BringWindowToTop();
    }
}

// Timer messages are ignored.
void CMainDlg::OnTimer(UINT_PTR) {}

void CMainDlg::OnLButtonDown(UINT flags, CPoint point) {
    CDialog::OnLButtonDown(flags, point);
    // A maximized window is not dragged.
    if (m_maximized) return;
    // Dragged by any free spot, with an outline; WM_EXITSIZEMOVE restores the setting.
    ::SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, FALSE, nullptr, 0);
    // WM_NCLBUTTONDOWN with HTCAPTION makes the system start a move as if the caption had been
    // pressed.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CMainDlg::OnLButtonDblClk(UINT flags, CPoint point) {
    CDialog::OnLButtonDblClk(flags, point);
    // A double click on any free spot toggles maximize.
    ChangeWindowState(2);
}

void CMainDlg::OnSysCommand(UINT id, LPARAM lParam) {
    UINT command = id & 0xFFF0;
    // The window rectangle is captured before the system maximizes or restores, so it holds the
    // size from before the change.
    if (command == SC_MAXIMIZE || command == SC_RESTORE) GetWindowRect(&m_maximizeRect);
    CDialog::OnSysCommand(id, lParam);
}

// ---------------------------------------------------------------- display

void CMainDlg::SkinControl(int id, const char* item) { SkinSE_SubclassWindow(::GetDlgItem(m_hWnd, id), item); }

void CMainDlg::ShowControl(int id, int command) {
    // A control that is missing from the dialog is skipped.
    if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, command);
}

void CMainDlg::ApplyToolbarType() {
    IMIVGLobalConfig* config = Lookup<IMIVGLobalConfig>("MIVGlobalConfig");
    if (!config) return;
    // Position i of the toolbar type, when "0", hides the buttons of row i.
    static const int kRows[][2] = {
        {IDC_RADIO_INDEX, 0},  {IDC_RADIO_WEALTH, 0},       {IDC_RADIO_PRODUCT, 0},
        {IDC_RADIO_QUOTE, 0},  {IDC_RADIO_TRADE, 0},        {IDC_RADIO_ZIXUN, 0},
        {IDC_RADIO_SOFTWAREMGR, 0}, {IDC_RADIO_IM, IDC_BTN_IM}, {IDC_RADIO_MOREFUNCTION, 0},
    };
    CString type = config->GetToolbarType();
    int rows = static_cast<int>(sizeof kRows / sizeof kRows[0]);
    // Example: type "101" keeps the index row, hides the wealth row and keeps the product row;
    // rows past the type's length stay shown, and characters past the ninth are ignored.
    for (int i = 0; i < type.GetLength() && i < rows; ++i) {
        // Only '0' hides a row; any other character keeps it.
        if (type[i] != '0') continue;
        // A 0 in a row means no second control, so only the IM row hides two controls.
        for (int id : kRows[i])
            if (id) ShowControl(id, SW_HIDE);
    }
}

void CMainDlg::SetLoginState(BOOL logged) {
    m_logged = logged;
    // While logged in, the login button wears the unlogin skin and the register button is
    // disabled.
    SkinControl(IDC_BTN_LOGIN, logged ? "mainframe.btn.unlogin" : "mainframe.btn.login");
    if (HWND registerButton = ::GetDlgItem(m_hWnd, IDC_BTN_REGISTER)) ::EnableWindow(registerButton, !logged);
}

void CMainDlg::SetLastLoginTime(const CString& text) {
    CString shown = "上次登录时间：" + text;
    HWND status = ::GetDlgItem(m_hWnd, IDC_STATIC_LOGINTIME);
    SkinSE_SubclassWindow(status, "static_logintime");
    // The same text goes to the normal and the hover states, so hovering does not change it.
    SkinSE_DirectUI_SetSubItemValue(status, "static.normal", shown, 0);
    SkinSE_DirectUI_SetSubItemValue(status, "static.over", shown, 0);
}

void CMainDlg::SetVersionText(const CString&) {
    IOtherInterface* other = Lookup<IOtherInterface>("IOTHERINTERFACE");
    if (!other) return;
    char version[24] = {};
    // The buffer is zero-filled and its last byte is forced to zero, so at most 23 characters are
    // shown even when GetVersion fills it.
    other->GetVersion(version, sizeof version);
    version[sizeof version - 1] = '\0';
    CString shown = CString("版本号：") + version;
    HWND status = ::GetDlgItem(m_hWnd, IDC_STATIC_VERSION);
    SkinSE_SubclassWindow(status, "static_version");
    SkinSE_DirectUI_SetSubItemValue(status, "static.normal", shown, 0);
    SkinSE_DirectUI_SetSubItemValue(status, "static.over", shown, 0);
}

void CMainDlg::SetSoftwareUpdateCount(int count) {
    // A count of zero restores the plain skin.
    if (count == 0) {
        SkinControl(IDC_RADIO_SOFTWAREMGR, "mainframe.radio.softwaremgr");
        return;
    }
    CString item;
    // Example: a count of 3 gives the item "mainframe.radio.softwaremgr.3".
    item.Format("%s%d", "mainframe.radio.softwaremgr.", count);
    SkinControl(IDC_RADIO_SOFTWAREMGR, item);
    // Above 10 the numbered skin is replaced straight away, so a count of 12 ends on the "10+"
    // item.
    if (count > 10) SkinControl(IDC_RADIO_SOFTWAREMGR, "mainframe.radio.softwaremgr.10+");
}

void CMainDlg::SetZixunNew(BOOL) {
    // The "new" skin is always set; the zixun page reloads its tab URL only when it has been made
    // and is loaded.
    SkinControl(IDC_RADIO_ZIXUN, "mainframe.radio.zixun.new");
    if (m_zixunPage && m_zixunPage->IsLoaded()) m_zixunPage->UpdateForLoginState(GetTabURL(MAINTAB_ZIXUN));
}

void CMainDlg::SetSkinIndex(int index) {
    // Ignored before the window exists.
    if (m_hWnd) m_background.SetSkinIndex(m_hWnd, index);
}

void CMainDlg::ChangeWindowState(int how) {
    switch (how) {
    case 1:
        ShowWindow(SW_HIDE);
        break;
    case 2:
        PostMessage(WM_SYSCOMMAND, m_maximized ? SC_RESTORE : SC_MAXIMIZE, 0);
        // The skin is chosen from the state before the toggle, and then the flag is flipped: from
        // normal, SC_MAXIMIZE is posted and the button shows "restore".
        SkinControl(IDC_BTN_MAX, m_maximized ? "mainframe.btn.max" : "mainframe.btn.restore");
        m_maximized = !m_maximized;
        break;
    case 3:
        PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- the client window

void CMainDlg::CreateProcessHolder() {
    // Made once; later calls keep the existing holder.
    if (!m_processHolder) m_processHolder = new CProcessWindowHolder;
}

void CMainDlg::AttachProcessWindow(HWND window) {
    // The holder's state belongs to the UI thread; the IPC link reports from its own.
    HWND own = m_lastHwnd;
    // When the handle belongs to another thread, the window is posted to the UI thread; on the UI
    // thread, or when the handle is no longer a window, it is adopted at once.
    if (own && ::IsWindow(own) && ::GetWindowThreadProcessId(own, nullptr) != ::GetCurrentThreadId()) {
        ::PostMessageA(own, WMU_ATTACH_PROCESS_WINDOW, reinterpret_cast<WPARAM>(window), 0);
        return;
    }
    AdoptCheckedWindow(window);
}

void CMainDlg::AdoptCheckedWindow(HWND window) {
    if (!m_processHolder) return;
    // Another program's window is re-parented into this one: only the client's own window, as
    // the IPC link has checked it, is taken.
    IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface");
    // Refused when there is no IPC link, when the window is null, or when it is not the window
    // that the link reports.
    if (!ipc || !window || ipc->GetClientWindow() != window) return;
    // The dialog handle goes to the client as an int, with 1, before the holder takes the window.
    ipc->SendToClientByIPC_1021(static_cast<int>(reinterpret_cast<INT_PTR>(m_hWnd)), 1);
    m_processHolder->Attach(window);
}

void CMainDlg::AttachClientWindow() {
    IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface");
    HWND window = ipc ? ipc->GetClientWindow() : nullptr;
    // Nothing happens when the link reports no window.
    if (window) AttachProcessWindow(window);
}

void CMainDlg::OnProcessNotice(int noticeId, HWND processWnd) {
    if (noticeId != kProcessNoticeId) return;
    // Only registers the window with the link; adoption goes through AttachClientWindow.
    if (IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface")) ipc->SetClientWindow(processWnd);
}

void CMainDlg::ExitClient() {
    if (m_hooks.killQuoteClient) m_hooks.killQuoteClient();
    // WM_QUIT is posted to the handle kept at start-up, so this works from any thread.
    if (HWND window = m_lastHwnd) ::PostMessageA(window, WM_QUIT, 0, 0);
    ::Sleep(1000);
    // After the one-second wait the process ends with code 0, through the hook when it is set and
    // otherwise through ExitProcess.
    if (m_hooks.endProcess)
        m_hooks.endProcess(0);
    else
        ::ExitProcess(0);
}
