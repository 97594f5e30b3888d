// CMainDlg: the tray icon that stands for the hidden window, and its menu.
#include "MainDlg.h"

#include "HostBinding.h"
#include "MainResources.h"
#include "SkinEngine.h"
#include "fw/Menu.h"
#include "fw/Module.h"
#include "fw/TrayIcon.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/MainDlgMessages.h"

namespace {

// NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO
const UINT kTrayFlags = 0x17;

IMIVGLobalConfig* GlobalConfig() { return static_cast<IMIVGLobalConfig*>(HostGetObject("MIVGlobalConfig", "")); }

}  // namespace

void CMainDlg::AddTrayIcon() {
    // The struct is zeroed first, so the balloon fields are empty. The tip is the configured title
    // cut to the tip buffer, or empty without the config, and the same data is used to add the
    // icon and then to modify it.
    m_trayIcon = NOTIFYICONDATAA{};
    m_trayIcon.cbSize = sizeof m_trayIcon;
    m_trayIcon.hWnd = m_hWnd;
    m_trayIcon.uID = ID_TRAY_ICON;
    m_trayIcon.uFlags = kTrayFlags;
    m_trayIcon.uCallbackMessage = WMU_TRAY_NOTIFY;
    IMIVGLobalConfig* config = GlobalConfig();
    CString tip = config ? config->GetTitle() : CString();
    lstrcpynA(m_trayIcon.szTip, tip, sizeof m_trayIcon.szTip);
    m_trayIcon.hIcon = ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDI_TRAY_ICON));
    FwShellNotifyIcon(NIM_ADD, &m_trayIcon);
    FwShellNotifyIcon(NIM_MODIFY, &m_trayIcon);
}

void CMainDlg::RemoveTrayIcon() {
    // Only the fields the shell uses to find the icon are set again; the rest of m_trayIcon is
    // left as AddTrayIcon set it.
    m_trayIcon.cbSize = sizeof m_trayIcon;
    m_trayIcon.hWnd = m_hWnd;
    m_trayIcon.uID = ID_TRAY_ICON;
    FwShellNotifyIcon(NIM_DELETE, &m_trayIcon);
}

LRESULT CMainDlg::OnTrayNotify(WPARAM, LPARAM mouseMessage) {
    // A left click toggles the window between hidden and shown in front; a right click opens the
    // menu at the cursor.
    if (mouseMessage == WM_LBUTTONUP) {
        if (IsWindowVisible()) {
            ShowWindow(SW_HIDE);
        } else {
            ShowWindow(SW_SHOWNORMAL);
            BringWindowToTop();
            SetForegroundWindow();
        }
    } else if (mouseMessage == WM_RBUTTONUP) {
        // The window is made foreground before tracking, which Windows needs for the popup menu to
        // close when the user clicks elsewhere.
        SetForegroundWindow();
        POINT cursor = {0, 0};
        ::GetCursorPos(&cursor);
        IMIVGLobalConfig* config = GlobalConfig();
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, ID_TRAY_ABOUT, "关于本软件");
        menu.AppendMenu(MF_STRING, ID_TRAY_SOFTWAREMGR, "软件管家");
        menu.AppendMenu(MF_SEPARATOR, 0, "seperator");
        // The exit label goes through the config's Replace when the config exists and is used as
        // written otherwise.
        menu.AppendMenu(MF_STRING, ID_TRAY_EXIT, config ? config->Replace("退出Lumora") : CString("退出Lumora"));
        SetForegroundWindow();
        // Menu skinning is on only while the menu is being tracked, and the chosen command goes to
        // this window.
        SkinSE_Menu_EnableSkin(TRUE);
        menu.TrackPopupMenu(TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
        SkinSE_Menu_EnableSkin(FALSE);
        menu.DestroyMenu();
    }
    return 0;
}
