// Names and message codes by which the software manager, a second copy of it, the main program and
// the probe reach one another, and the command codes of the manager's own window.
#pragma once

#include <windows.h>

#define KITHARN_MUTEX_NAME "{1AB792D8-EAF2-3267-9A86-9135681127A4}"
#define KITHARN_WINDOW_TITLE "Lumora软件管家"
#define KITHARN_FORCE_UPGRADE_MUTEX "{DC1D4804-318F-4c13-A1F4-46703F4CB462}"
#define WMU_SOFTWARE_MANAGER_MSG_NAME "WMU_SOFTWARE_MANAGER_MSG--{46CB2AA1-EB38-48ab-A4EC-D7C1D5D15648}"
#define WMU_SOFTWARE_UPDATE_MSG_NAME "WMU_SOFTWARE_UPDATE_MSG--{46CB2AA1-EB38-48ab-A4EC-D7C1D5D15648}"
#define MIV_SYNC_WINDOW "MIVSyncWindow"

// The command message that other programs post to the main dialog (wParam code, lParam argument).
const UINT WMU_SOFTWARE_MANAGER_CMD = WM_USER + 100;
// Our own threads hand commands over through a queue and this message, which only says "look at
// the queue": a message forged by another program cannot carry a command in.
const UINT WMU_SOFTWARE_MANAGER_QUEUED = WM_APP + 100;
const UINT WMU_TRAY_NOTIFY = 0x8800;

// Registered at static initialisation (before the application object runs).
extern const UINT WMU_SOFTWARE_MANAGER_MSG;
extern const UINT WMU_SOFTWARE_UPDATE_MSG;

// Codes of WMU_SOFTWARE_MANAGER_MSG.
enum SoftwareManagerMsg {
    SMM_EXIT_FOR_UPGRADE = 0,
    SMM_UPGRADE_COUNT = 1,
    SMM_MAIN_WINDOW = 17,
};

// Codes of WMU_SOFTWARE_MANAGER_CMD.
enum SoftwareManagerCmd {
    SMC_SHOW_PAGE = 1,
    SMC_SOFTWARE_CHANGED = 2,
    SMC_SHOW_PROGRESS = 3,
    SMC_PROGRESS = 4,
    SMC_DOWNLOAD_FINISHED = 5,
    SMC_SHOW_MAIN_WINDOW = 6,
    SMC_RUN_OR_UPGRADE = 7,
    SMC_UPDATE_RESOURCES = 8,
    SMC_EXIT = 9,
    SMC_SETTING_GET_DIR = 10,
    SMC_SETTING_OK = 11,
    SMC_SETTING_CANCEL = 12,
    SMC_SETTING_BROWSE = 13,
    SMC_CHECK_RESOURCES = 14,
    SMC_OPEN_SOFTWARE = 15,
    SMC_NEXT_PUSH_MSG = 16,
    SMC_DISASTER_SWITCH = 18,
    SMC_NEW_VERSION = 19,
    SMC_DISABLE_BUTTONS = 20,
    SMC_UPDATE_LIST_ITEM = 21,
    SMC_FORCE_UPGRADE = 22,
    SMC_FORCE_UPGRADE_REQUEST = 23,
};

// The codes another program may ask for through WMU_SOFTWARE_MANAGER_CMD: a second copy (6, 9,
// 15, 23), the probe (9) and anyone (3, which only shows a program's progress in the page).
// Everything else is the manager's own business.
inline bool IsOutsideCommand(WPARAM code) {
    return code == SMC_SHOW_PROGRESS || code == SMC_SHOW_MAIN_WINDOW || code == SMC_EXIT ||
           code == SMC_OPEN_SOFTWARE || code == SMC_FORCE_UPGRADE_REQUEST;
}
