// CMainDlg: the commands of its buttons and menus, and the ways the program ends from the window.
#include "MainDlg.h"

#include <io.h>
#include <shellapi.h>

#include "HostBinding.h"
#include "LogClient.h"
#include "MainResources.h"
#include "MenuIcon.h"
#include "MinPromtDlg.h"
#include "SkinEngine.h"
#include "fw/Menu.h"
#include "fw/MessageBox.h"
#include "shell/IIPCInterface.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/IMIVLoginInterface.h"
#include "shell/IMIVWinApp.h"
#include "shell/IMainDlg.h"
#include "shell/ISettingDlgObj.h"
#include "shell/IToolInterfaces.h"
#include "shell/MainDlgMessages.h"
#include "shell/common/AppFolders.h"

namespace {

// Settings page number passed to ShowSettingDlg by the settings button.
const int kSettingPage = 5;
// Menu skin shared by both popup menus.
const char kMoreMenuSkin[] = "morepopup.menu";

template <class T>
T* Lookup(const char* name) {
    return static_cast<T*>(HostGetObject(name, ""));
}

// The text after the configuration's Replace, or the text unchanged when no configuration is
// registered.
CString Replaced(const char* text) {
    IMIVGLobalConfig* config = Lookup<IMIVGLobalConfig>("MIVGlobalConfig");
    return config ? config->Replace(text) : CString(text);
}

// Title of the message boxes; it is empty without configuration.
CString Title() {
    IMIVGLobalConfig* config = Lookup<IMIVGLobalConfig>("MIVGlobalConfig");
    return config ? config->GetTitle() : CString();
}

}  // namespace

BOOL CMainDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    // Software menu ids map to catalogue ids by offset: ID_SOFTWARE_FIRST + 3 opens id 3, and
    // ID_SOFTWARE_FIRST itself opens id 0, the more-function menu's fallback item.
    if (id >= ID_SOFTWARE_FIRST && id <= ID_SOFTWARE_LAST) {
        OpenSoftware(id - ID_SOFTWARE_FIRST);
        return TRUE;
    }
    // Each id handled here answers TRUE; any other id goes to CDialog::OnCommand.
    switch (id) {
    case IDC_BTN_CLOSE: OnBtnClose(); return TRUE;
    case IDC_BTN_MAX: ChangeWindowState(2); return TRUE;
    case IDC_BTN_MIN: ChangeWindowState(3); return TRUE;
    case IDC_BTN_HOME: OnHome(); return TRUE;
    case IDC_BTN_SETTING: OnSetting(); return TRUE;
    case IDC_BTN_REGISTER: OnBnClickedBtnRegister(); return TRUE;
    case IDC_BTN_LOGIN: OnLogin(); return TRUE;
    case IDC_BTN_TABBAR: ToggleTabBar(); return TRUE;
    case IDC_BTN_REFLASH: OnReflash(); return TRUE;
    case IDC_RADIO_INDEX: OnIndexTab(); return TRUE;
    case IDC_RADIO_QUOTE: OnQuoteTab(); return TRUE;
    case IDC_RADIO_TRADE: OnTradeTab(); return TRUE;
    case IDC_RADIO_ZIXUN: OnZixunTab(); return TRUE;
    case IDC_RADIO_WEALTH: OnWealthTab(); return TRUE;
    case IDC_RADIO_PRODUCT: OnProductTab(); return TRUE;
    case IDC_RADIO_SOFTWAREMGR: OnSoftwareMgrTab(); return TRUE;
    // Both IM controls share one handler.
    case IDC_RADIO_IM:
    case IDC_BTN_IM: OnIM(); return TRUE;
    case IDC_RADIO_MOREFUNCTION: ShowMoreFunctionMenu(); return TRUE;
    case IDC_BTN_MORE: ShowMoreMenu(); return TRUE;
    case IDC_BTN_SOFTWARE: ShowSoftwareList(); return TRUE;
    case IDC_BTN_CHANGE_SKIN: ShowChangeSkin(); return TRUE;
    // About in the tray menu is consumed and does nothing.
    case ID_TRAY_ABOUT: return TRUE;
    case ID_TRAY_SOFTWAREMGR: OnSoftwareMgrTab(); return TRUE;
    case ID_TRAY_SHOW: ShowWindow(SW_SHOWNORMAL); return TRUE;
    // Exit from the tray is forced, so it quits even when the exit type would hide.
    case ID_TRAY_EXIT: DoClose(TRUE); return TRUE;
    case ID_MORE_HELP: OpenHelp(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

// ---------------------------------------------------------------- closing

void CMainDlg::OnBtnClose() {
    IOtherInterface* other = Lookup<IOtherInterface>("IOTHERINTERFACE");
    // The prompt appears only when exit confirmation is on; any answer other than IDOK cancels the
    // close.
    if (other && other->GetEnableExitConfirmation()) {
        CMinPromtDlg prompt(this);
        if (prompt.DoModal() != IDOK) return;
    }
    // Not forced, so the exit type can still hide the window to the tray.
    DoClose(FALSE);
}

void CMainDlg::DoClose(BOOL force) {
    IOtherInterface* other = Lookup<IOtherInterface>("IOTHERINTERFACE");
    // Without IOTHERINTERFACE the type is 0 and the software manager is off, which gives a plain
    // quit.
    int type = other ? other->GetClientExitOptional() : 0;
    BOOL withSoftwareManager = other ? other->GetExitWithSoftwareManager() : FALSE;
    // Example: a type of 3 becomes 2 when forced, so bit 0 is off and the window quits instead of
    // hiding.
    if (force) type &= ~1;   // a forced close never minimizes
    if (type & 1) {
        // Hides the window and returns, so the program keeps running in the tray.
        ChangeWindowState(1);
        return;
    }
    if (withSoftwareManager) {
        // The software manager is started with 2 before the quit is posted.
        if (IMIVWinApp* app = Lookup<IMIVWinApp>("MIVWinApp")) app->StartupSoftwareManager(2);
    }
    PostMessage(WM_QUIT, 0, 0);
}

// ---------------------------------------------------------------- buttons

void CMainDlg::OnLogin() {
    // When logged out, the button only sends IPC message 1014 to the client.
    if (!m_logged) {
        if (IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface")) ipc->SendToClientByIPC_1014();
        return;
    }
    // When logged in, the logout and the switch back to the logged-out look happen only after OK.
    if (FwMessageBox(m_hWnd, Replaced("您确定要注销Lumora吗？"), Title(), MB_OKCANCEL) != IDOK) return;
    if (IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface")) login->Logout();
    SetLoginState(FALSE);
}

void CMainDlg::OnIM() {
    IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface");
    if (!login) return;
    CString account;
    login->GetFundAccount(account);
    // An empty fund account shows the notice, and no IM application starts.
    if (account.IsEmpty()) {
        FwMessageBox(m_hWnd, Replaced("请先登录交易账号后重试。"), Title(), MB_ICONINFORMATION);
        return;
    }
    if (IMIVWinApp* app = Lookup<IMIVWinApp>("MIVWinApp")) app->StartupIMApplication(account);
}

void CMainDlg::OnHome() {
    IMIVGLobalConfig* config = Lookup<IMIVGLobalConfig>("MIVGlobalConfig");
    CString homepage = config ? config->GetHomepage() : CString();
    // With no homepage configured nothing opens; otherwise the shell opens it with its default
    // handler.
    if (!homepage.IsEmpty()) ::ShellExecuteA(m_hWnd, "open", homepage, nullptr, nullptr, SW_SHOW);
}

void CMainDlg::OnSetting() {
    if (ISettingDlgObj* setting = Lookup<ISettingDlgObj>("SettingDlg.SettingDlgObj")) setting->ShowSettingDlg(kSettingPage);
}

void CMainDlg::OnBnClickedBtnRegister() {
    // Posted through "MainDlgObj" instead of being called, so registration runs later in
    // OnMainDlgCmd with argument 1; a missing object is only logged.
    if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj"))
        main->PostMessage(WMU_MAINDLG_CMD, MDC_REGISTER, 1);
    else
        LogLine(LOG_ERROR, __LINE__, "CMainDlg::OnBnClickedBtnRegister", "无法获取到程序运行主窗口！");
}

void CMainDlg::OnReflash() {
    // Only the four web tabs reload; any other tab ignores the button.
    if (m_currentTab != MAINTAB_INDEX && m_currentTab != MAINTAB_ZIXUN && m_currentTab != MAINTAB_WEALTH &&
        m_currentTab != MAINTAB_PRODUCT)
        return;
    // The page reloads its tab URL through UpdateForLoginState.
    if (ITabPage* page = GetTabPage(m_currentTab)) page->UpdateForLoginState(GetTabURL(m_currentTab));
}

void CMainDlg::OpenHelp() {
    CString help = GetAppFolder() + "Lumora用户操作手册.chm";
    // _access with mode 0 only tests that the file exists; when the manual is missing nothing
    // happens.
    if (_access(help, 0) == 0) ::ShellExecuteA(m_hWnd, nullptr, help, nullptr, nullptr, SW_SHOWNORMAL);
}

void CMainDlg::ShowSoftwareList() {
    if (!m_hooks.showSoftwareList) return;
    RECT button;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_BTN_SOFTWARE), &button);
    m_hooks.showSoftwareList(this, button);
}

void CMainDlg::ShowChangeSkin() {
    // The chooser is created once as a modeless window and kept; a failed Create deletes and
    // clears it, so the next click tries again.
    if (!m_skinChooser) {
        m_skinChooser = new CDlgChangeSkin(this, this);
        if (!m_skinChooser->Create(IDD_CHANGE_SKIN, this)) {
            delete m_skinChooser;
            m_skinChooser = nullptr;
            return;
        }
    }
    RECT button;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_BTN_CHANGE_SKIN), &button);
    // Placed at 219 by 144 with its right edge at the button's left edge and its top at the
    // button's bottom; for example, button left 800 and bottom 40 give x 581 and y 40.
    m_skinChooser->SetWindowPos(nullptr, button.left - 219, button.bottom, 219, 144, SWP_SHOWWINDOW);
}

// ---------------------------------------------------------------- menus

void CMainDlg::ShowMoreMenu() {
    SkinSE_Menu_SetCurrentSkin(kMoreMenuSkin);
    // The menu skin is on only while the menu tracks and is switched off afterwards.
    SkinSE_Menu_EnableSkin(TRUE);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, IDC_BTN_HOME, "访问官网");
    // The register item appears only while logged out.
    if (!m_logged) menu.AppendMenu(MF_STRING, IDC_BTN_REGISTER, "用户注册");
    menu.AppendMenu(MF_STRING, ID_MORE_HELP, "系统帮助");
    menu.AppendMenu(MF_SEPARATOR, 0, "seperator");
    menu.AppendMenu(MF_STRING, IDC_BTN_SETTING, "系统设置");
    menu.AppendMenu(MF_SEPARATOR, 0, "seperator");
    menu.AppendMenu(MF_STRING, IDC_BTN_CLOSE, "退出");
    RECT button;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_BTN_MORE), &button);
    // Without TPM_RETURNCMD, the chosen id arrives at this window as WM_COMMAND, so OnCommand
    // handles it.
    menu.TrackPopupMenu(TPM_LEFTALIGN, button.left, button.bottom, this);
    SkinSE_Menu_EnableSkin(FALSE);
    menu.DestroyMenu();
}

void CMainDlg::ShowMoreFunctionMenu() {
    SkinSE_Menu_SetCurrentSkin(kMoreMenuSkin);
    SkinSE_Menu_EnableSkin(TRUE);
    // The catalogue is read again into m_softwareEntries each time the menu opens; the result is
    // not checked.
    GetSoftwareInfo();
    CMenu menu;
    menu.CreatePopupMenu();
    CString resources = SoftwareResourceFolder();
    bool listed = false;
    for (const SoftwareEntry& entry : m_softwareEntries) {
        // The catalogue comes from outside: an id beyond the menu's range would become
        // another command of the window (a negative one even the close button).
        if (entry.id <= 0 || entry.id > ID_SOFTWARE_LAST - ID_SOFTWARE_FIRST) continue;
        UINT id = ID_SOFTWARE_FIRST + entry.id;
        menu.AppendMenu(MF_STRING, id, entry.name);
        listed = true;
        CString icon = SoftwareIconPath(resources, entry.ico);
        CString copy = MenuIconCopyPath(icon);
        // An entry whose icon copy cannot be written keeps a plain item.
        if (!WriteMenuIconCopy(icon, copy)) continue;
        CString itemId;
        // The skin engine keys item images by the decimal command id.
        itemId.Format("%u", id);
        SkinSE_Menu_SetItemImage(itemId, copy, 0);
    }
    // Nothing to list (no entry, or none with an id of the menu's range): the software manager itself.
    if (!listed) menu.AppendMenu(MF_STRING, ID_SOFTWARE_FIRST, "更多功能");
    RECT button;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_RADIO_MOREFUNCTION), &button);
    menu.TrackPopupMenu(TPM_LEFTALIGN, button.left, button.bottom, this);
    SkinSE_Menu_EnableSkin(FALSE);
    menu.DestroyMenu();
}

int CMainDlg::GetSoftwareInfo() {
    // Fills m_softwareEntries from the catalogue file and returns the reader's result.
    return ReadSoftwareCatalogue(SoftwareCataloguePath(), m_softwareEntries, "CMainDlg::GetSoftwareInfo");
}

// The catalogue id goes to the software manager along with this method's label.
void CMainDlg::OpenSoftware(int id) { OpenSoftwareManagerFor(id, "CMainDlg::OpenSoftware"); }
