/*
 * Finds the running copy's window by its title and posts it one command chosen from the command
 * line. It then posts the main program window, when one was given and is still a window.
 */
#include "InstanceForwarding.h"

#include <string>

#include "ManagerLog.h"
#include "ManagerNames.h"

BOOL ForwardToRunningCopy(const ManagerCommandLine& line) {
    wchar_t title[64] = {};
    // The title is converted from the ANSI code page into at most 64 wide characters, terminator
    // included.
    MultiByteToWideChar(CP_ACP, 0, KITHARN_WINDOW_TITLE, -1, title, 64);
    HWND running = FindWindowW(nullptr, title);
    if (!running) return FALSE;
    // -kill wins over every other switch and sends nothing else, not even the main window.
    if (line.kill) {
        ManagerLog(MLOG_INFO, "收到关闭软件管家消息");
        PostMessageA(running, WMU_SOFTWARE_MANAGER_CMD, SMC_EXIT, 1);
        return TRUE;
    }
    if (line.hide) {
        // With -hideMainWindow the id is sent as a forced upgrade even when it is -1.
        ManagerLog(MLOG_INFO, "软件管家收到软件[%d]强制升级请求.", line.softId);
        PostMessageA(running, WMU_SOFTWARE_MANAGER_CMD, SMC_FORCE_UPGRADE_REQUEST, line.softId);
    } else if (line.softId < 0) {
        ManagerLog(MLOG_INFO, "显示主窗体");
        PostMessageA(running, WMU_SOFTWARE_MANAGER_CMD, SMC_SHOW_MAIN_WINDOW, 1);
    } else {
        ManagerLog(MLOG_INFO, "操作打开软件[%d].", line.softId);
        PostMessageA(running, WMU_SOFTWARE_MANAGER_CMD, SMC_OPEN_SOFTWARE, line.softId);
    }
    if (line.mainWindow && IsWindow(line.mainWindow))
        PostMessageA(running, WMU_SOFTWARE_MANAGER_MSG, SMM_MAIN_WINDOW, reinterpret_cast<LPARAM>(line.mainWindow));
    return TRUE;
}
