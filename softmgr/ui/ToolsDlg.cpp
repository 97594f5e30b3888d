/*
 * Runs the manager's main window: a skinned dialog whose client area below a 40-pixel title band
 * holds the catalogue page host. OnInitDialog registers the window with the core and the log,
 * makes the page, starts the worker thread and the pop-up manager, and decides between a tray icon
 * and a hidden start. WindowProc routes the core's commands, tray clicks, error boxes and the list
 * timer. The core's hideFlag and hiddenFlag are shared with the rest of the program: hideFlag
 * keeps the window from showing, and ShowMainWindow clears both. Closing hides the window while a
 * tray icon exists; otherwise ExitManager ends the dialog.
 */
#include "ToolsDlg.h"

#include <cstdio>

#include "FileVersion.h"
#include "ManagerLog.h"
#include "ManagerNames.h"
#include "PushPopups.h"
#include "SkinEngine.h"
#include "SoftwareListManager.h"
#include "SoftwareManagerCore.h"
#include "ToolsApp.h"
#include "CataloguePageHost.h"
#include "UpgradeDialogs.h"
#include "WorkerThread.h"
#include "fw/Menu.h"
#include "fw/MessageBox.h"
#include "fw/TrayIcon.h"
#include "resource.h"

namespace {

const UINT_PTR kShowListTimer = 4;
// Settable through SetStartWorker before OnInitDialog, so the worker thread can be left out.
bool g_startWorker = true;
DWORD g_closingPause = 1000;

CSoftwareManagerCore* Core() { return CSoftwareManagerCore::GetInstance(0); }
CSoftwareListManager* Catalogue() {
    CSoftwareManagerCore* core = Core();
    return core ? core->GetSoftwareList() : nullptr;
}

// The about box skins itself.
class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SkinSE_Init(m_hWnd, 1);
        return TRUE;
    }
};

}  // namespace

void CToolsDlg::SetStartWorker(bool start) { g_startWorker = start; }
void CToolsDlg::SetClosingPause(DWORD ms) { g_closingPause = ms; }
DWORD CToolsDlg::ClosingPause() { return g_closingPause; }

CToolsDlg::CToolsDlg(CWnd* parent) : CDialog(IDD_TOOLS_DIALOG, parent) {
    m_icon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    ZeroMemory(&m_trayData, sizeof m_trayData);
}

// The pop-up manager is closed first, so its thread stops before the owner window and the pages go
// away.
CToolsDlg::~CToolsDlg() {
    CAutoPushMsgMgr::GetInstance().Close();
    if (m_upgradeDialog) {
        m_upgradeDialog->DestroyWindow();
        delete m_upgradeDialog;
    }
    m_upgradeDialog = nullptr;
    delete m_settings;
    m_settings = nullptr;
    if (m_page) {
        m_page->DestroyWindow();
        delete m_page;
    }
    m_page = nullptr;
    if (m_forceUpgradeMutex) CloseHandle(m_forceUpgradeMutex);
    m_forceUpgradeMutex = nullptr;
    if (m_hWnd) DestroyWindow();
}

INT_PTR CToolsDlg::DoModal() {
    // A forced-upgrade start stays hidden: the window is shown only by its own handlers.
    CSoftwareManagerCore* core = Core();
    return RunModal(!(core && core->hideFlag));
}

BOOL CToolsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CSoftwareManagerCore* core = Core();
    // The core and the log need this window's handle before any posted command or error box can
    // reach it.
    if (core) core->SetMainWindow(m_hWnd);
    CManagerLog::SetBoxWindow(m_hWnd);

    char about[128] = {};
    // The About entry is added only when the resource string loads.
    if (LoadStringA(AfxGetResourceHandle(), IDS_ABOUTBOX, about, sizeof about) > 0) {
        if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) {
            ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            ::AppendMenuA(menu, MF_STRING, IDM_ABOUTBOX, about);
        }
    }
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);
    SetWindowText(KITHARN_WINDOW_TITLE);
    SkinSE_SubclassWindow(m_hWnd, "mainFrame");
    SkinSE_SubclassWindow(::GetDlgItem(m_hWnd, IDC_BTN_CLOSE), "btn.close");
    SkinSE_SubclassWindow(::GetDlgItem(m_hWnd, IDC_BTN_MIN), "btn.min");
    SkinSE_SubclassWindow(::GetDlgItem(m_hWnd, IDC_BTN_MENU), "btn.menu");

    if (core) {
        core->SetVersion(GetFileVersionText(core->ProgramFolder() + "Kitharn.exe").c_str());
        if (!m_page) {
            RECT client = {0, 0, 0, 0};
            ::GetClientRect(m_hWnd, &client);
            // The page covers the client area below the 40-pixel band that holds the skinned
            // caption buttons.
            client.top += 40;
            m_page = new CDHTMLDialogDlg(0);
            if (m_page->CreateHost(this, client)) {
                // A page that fails to create is deleted, leaving m_page null; LoadWaitPage and
                // LoadIndexPage then do nothing.
                core->GetSoftwareList()->SetPage(m_page);
            } else {
                delete m_page;
                m_page = nullptr;
            }
        }
        if (g_startWorker) {
            HANDLE worker = CreateThread(nullptr, 0, &WorkerThreadProc, nullptr, 0, nullptr);
            // Closing the handle drops only this reference; the worker thread keeps running.
            if (worker) CloseHandle(worker);
        }
    }
    LoadWaitPage();
    CAutoPushMsgMgr::GetInstance().SetOwner(this);
    CenterWindow();
    if (core) {
        core->hiddenFlag = 0;
        // A hidden start records itself as hidden and adds no tray icon, so a later close box
        // exits instead of hiding.
        if (core->hideFlag) core->hiddenFlag = 1;
        else AddTrayIcon();
    } else {
        AddTrayIcon();
    }
    return TRUE;
}

void CToolsDlg::LoadWaitPage() {
    if (m_shownPage) m_shownPage->ShowWindow(SW_HIDE);
    if (!m_page) return;
    m_page->ShowTemplate("loadpage.html");
    m_shownPage = m_page;
    m_page->ShowWindow(SW_SHOW);
}

void CToolsDlg::LoadIndexPage() {
    if (m_page) m_page->ShowTemplate("index.html");
}

void CToolsDlg::OnCancel() { ShowWindow(SW_HIDE); }

LRESULT CToolsDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Update messages are relayed and then still pass through the switch below.
    if (message == WMU_SOFTWARE_UPDATE_MSG) CToolsApp::RelayUpdateMessage(wParam, lParam);
    CSoftwareManagerCore* core = Core();
    switch (message) {
    case WMU_SOFTWARE_MANAGER_CMD:
        // Other programs may only ask for what a second copy and the probe ask for.
        if (IsOutsideCommand(wParam)) OnSoftwareManagerCmd(wParam, lParam);
        return 0;
    // The core's queued commands are run in order on this thread, which is how posts from other
    // threads reach OnSoftwareManagerCmd.
    case WMU_SOFTWARE_MANAGER_QUEUED:
        if (core) {
            for (const auto& command : core->TakeCommands()) OnSoftwareManagerCmd(command.first, command.second);
        }
        return 0;
    case WM_DESTROY:
        CManagerLog::SetBoxWindow(nullptr);
        break;
    case WMU_SHOW_ERROR_BOXES:
        for (const std::string& text : CManagerLog::TakeBoxTexts()) FwMessageBox(nullptr, text.c_str(), "错误", MB_ICONERROR);
        return 0;
    case WMU_TRAY_NOTIFY:
        OnTrayNotify(lParam);
        return 0;
    case WM_TIMER:
        // The timer keeps asking the catalogue to show its list until the page is ready and
        // listed, then stops itself.
        if (wParam == kShowListTimer) {
            CSoftwareListManager* catalogue = Catalogue();
            if (catalogue && catalogue->IsPageReady()) {
                if (catalogue->IsListed()) {
                    ManagerLog(MLOG_INFO, "界面已显示，关闭显示内容时钟.");
                    KillTimer(kShowListTimer);
                } else {
                    ManagerLog(MLOG_INFO, "时钟检测界面未显示，进行显示内容.");
                    catalogue->ShowList();
                }
            }
            return 0;
        }
        break;
    case WM_WINDOWPOSCHANGING: {
        LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        // The show flag is stripped after the base handler runs, so while hideFlag is set no call
        // can make the window visible.
        if (core && core->hideFlag) reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_SHOWWINDOW;
        return result;
    }
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == IDM_ABOUTBOX) {
            CAboutDlg about(this);
            about.DoModal();
            return 0;
        }
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            // With a tray icon, closing only hides; the tray menu still offers exit.
            if (m_trayIcon) ShowWindow(SW_HIDE);
            else ExitManager();
            return 0;
        }
        break;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(m_icon);
    case WM_PAINT:
        if (::IsIconic(m_hWnd)) {
            // Minimised: the icon, centred in the client area.
            PAINTSTRUCT paint;
            HDC dc = ::BeginPaint(m_hWnd, &paint);
            ::SendMessageA(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            RECT client;
            ::GetClientRect(m_hWnd, &client);
            // Centres the icon; for example a 40-pixel client and a 32-pixel icon give (40-32+1)/2
            // = 4.
            const int x = (client.right - client.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
            const int y = (client.bottom - client.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
            ::DrawIcon(dc, x, y, m_icon);
            ::EndPaint(m_hWnd, &paint);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        // A press anywhere in the client area is turned into a caption press, so the window can be
        // dragged by its body.
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, lParam);
        break;
    default:
        if (message == WMU_SOFTWARE_MANAGER_MSG) {
            if (wParam == SMM_MAIN_WINDOW) CToolsApp::SetMainProgramWindow(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CToolsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_BTN_CLOSE:
        if (m_trayIcon) ShowWindow(SW_HIDE);
        else ExitManager();
        return TRUE;
    case IDC_BTN_MAX:
        if (m_maximized) Restore();
        else Maximize();
        return TRUE;
    case IDC_BTN_MIN:
        // The hidden flag is set before minimising so the rest of the program sees the window as
        // hidden.
        if (CSoftwareManagerCore* core = Core()) core->hiddenFlag = 1;
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return TRUE;
    case IDC_BTN_MENU:
        OpenSettings();
        return TRUE;
    case IDC_SHOW_SOFT_LIST:
        if (CSoftwareListManager* catalogue = Catalogue()) catalogue->ShowList();
        return TRUE;
    case IDM_TRAY_OPEN:
        ShowMainWindow();
        return TRUE;
    case IDM_TRAY_EXIT:
        ExitManager();
        return TRUE;
    default:
        break;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CToolsDlg::ShowMainWindow() {
    if (CSoftwareManagerCore* core = Core()) {
        core->hiddenFlag = 0;
        // Clearing hideFlag first is needed, or WM_WINDOWPOSCHANGING would strip the show below.
        core->hideFlag = 0;
    }
    ShowWindow(SW_SHOW);
    SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    HWND foreground = ::GetForegroundWindow();
    DWORD own = GetCurrentThreadId();
    DWORD other = foreground ? GetWindowThreadProcessId(foreground, nullptr) : own;
    // Sharing input with the foreground window's thread allows this window to take the foreground;
    // the link is undone right after.
    if (other != own) AttachThreadInput(own, other, TRUE);
    ::SetForegroundWindow(m_hWnd);
    ::SetFocus(m_hWnd);
    if (other != own) AttachThreadInput(own, other, FALSE);
    ::BringWindowToTop(m_hWnd);
}

void CToolsDlg::HideMainWindow() {
    if (CSoftwareManagerCore* core = Core()) core->hiddenFlag = 1;
    ShowWindow(SW_HIDE);
}

void CToolsDlg::Maximize() {
    if (m_maximized) return;
    SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    ::GetWindowRect(m_hWnd, &m_savedRect);
    RECT work = {0, 0, 0, 0};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The frame reaches 2 pixels past each work-area edge; a 0,0,1920,1040 area gives -2,-2 with a
    // size of 1924 by 1044.
    m_maximized = 1;
    SkinSE_SubclassWindow(::GetDlgItem(m_hWnd, IDC_BTN_MAX), "btn.restore");
    ::LockWindowUpdate(m_hWnd);
    ::SetWindowPos(m_hWnd, nullptr, work.left - 2, work.top - 2, work.right - work.left + 4, work.bottom - work.top + 4,
                   SWP_NOZORDER);
    ::LockWindowUpdate(nullptr);
}

void CToolsDlg::Restore() {
    if (!m_maximized) return;
    m_maximized = 0;
    SkinSE_SubclassWindow(::GetDlgItem(m_hWnd, IDC_BTN_MAX), "btn.max");
    ::SetWindowPos(m_hWnd, nullptr, m_savedRect.left, m_savedRect.top, m_savedRect.right - m_savedRect.left,
                   m_savedRect.bottom - m_savedRect.top, SWP_NOZORDER);
}

void CToolsDlg::AddTrayIcon() {
    ZeroMemory(&m_trayData, sizeof m_trayData);
    m_trayData.cbSize = sizeof m_trayData;
    m_trayData.hWnd = m_hWnd;
    m_trayData.uID = IDR_MAINFRAME;
    m_trayData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO;
    m_trayData.uCallbackMessage = WMU_TRAY_NOTIFY;
    m_trayData.hIcon = m_icon;
    lstrcpynA(m_trayData.szTip, KITHARN_WINDOW_TITLE, sizeof m_trayData.szTip);
    FwShellNotifyIcon(NIM_ADD, &m_trayData);
    // m_trayIcon makes the close box and the close button hide rather than exit.
    FwShellNotifyIcon(NIM_MODIFY, &m_trayData);
    m_trayIcon = 1;
}

void CToolsDlg::OnTrayNotify(LPARAM mouseMessage) {
    switch (mouseMessage) {
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        ShowMainWindow();
        break;
    case WM_RBUTTONUP: {
        CMenu menu;
        if (!menu.CreatePopupMenu()) break;
        menu.AppendMenu(MF_STRING, IDM_TRAY_OPEN, " 打开主面板");
        menu.AppendMenu(MF_STRING, IDM_TRAY_EXIT, " 退 出");
        POINT cursor = {0, 0};
        ::GetCursorPos(&cursor);
        ::SetForegroundWindow(m_hWnd);
        menu.TrackPopupMenu(TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
        break;
    }
    default:
        break;
    }
}

void CToolsDlg::ExitManager() {
    CSoftwareManagerCore* core = Core();
    CSoftwareListManager* catalogue = Catalogue();
    // Only when m_askBeforeExit is set: entry 0's running task is stopped with operation 4, and
    // any task still running makes the user confirm.
    if (m_askBeforeExit && catalogue) {
        CSoftwareEntry* hall = catalogue->FindSoftware(0);
        if (hall && hall->IsTaskRunning()) {
            ManagerLog(MLOG_INFO, "[%s]升级任务未做，用户退出", hall->Info()->name.c_str());
            catalogue->Operate(0, 4, hall->taskKind);
        }
        if (catalogue->HasRunningTask()) {
            // The question box needs a visible owner, so a hidden window is shown first.
            if (!IsWindowVisible() || (core && core->hiddenFlag)) ShowMainWindow();
            if (FwMessageBox(m_hWnd, "软件管家有下载任务，是否退出程序?", "升级提示", MB_YESNO | MB_ICONINFORMATION) == IDNO)
                return;
        }
    }
    // The core is marked closing before the tray icon is removed and the dialog ends with 1.
    if (core) core->closing = true;
    NOTIFYICONDATAA data = {};
    data.cbSize = sizeof data;
    data.hWnd = m_hWnd;
    data.uID = IDR_MAINFRAME;
    FwShellNotifyIcon(NIM_DELETE, &data);
    m_trayIcon = 0;
    ManagerLog(MLOG_INFO, "用户操作[退出]软件管家");
    EndDialog(1);
}

void CToolsDlg::OpenSettings() {
    // The settings dialog is made once and reused for every later opening; the destructor deletes
    // it.
    if (!m_settings) m_settings = new CDialogSetting();
    m_settings->DoModal();
}
