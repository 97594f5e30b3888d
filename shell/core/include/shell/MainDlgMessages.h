// The main window's own messages, which other modules and threads post or send to it by number
// (IMainDlg::GetHwnd, IMainDlg::PostMessage), and the commands of WMU_MAINDLG_CMD.
#pragma once

#include <windows.h>

enum {
    WMU_MAINDLG_CMD = WM_USER + 1,     // wParam an MDC_* command, lParam its argument
    WMU_POPUP_RESULT = WM_USER + 12,   // wParam 1, lParam non-zero: reload the tab pages
    WMU_RAISE_CLIENT = 2004,           // bring the quote and trade client's window to the top
    WMU_WEB_LOGOUT = 2005,
    WMU_WEB_UNLOGIN = 2007,
    WMU_WEB_LOGIN = 2008,
    WMU_SHOW_MAINDLG = 4011,           // wParam 1: show the window (the splash, once start-up is done)
    WMU_SWITCH_PAGE = 111222,          // wParam the page window, lParam the tab
    WMU_TRAY_NOTIFY = 0x8800,          // the tray icon's callback: wParam icon id, lParam mouse message
};

// Commands of WMU_MAINDLG_CMD; other values do nothing.
enum {
    MDC_SHOW = 1,
    MDC_REGISTER = 2,        // lParam 1 register, 2 find the password
    MDC_POPUP_PAGE = 3,      // lParam non-zero: open the pop-up page of type 1
    MDC_CLIENT_CLOSED = 5,   // the quote and trade client went: forget its window and restart it
    MDC_LOGGED_OUT = 6,
};
