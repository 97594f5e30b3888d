// Message numbers of the hidden sync window "MIVSyncWindow": the codes other threads post to
// have work done on the UI thread, and the registered messages other processes use.
#pragma once

#include <windows.h>

#include "shell/MainDlgMessages.h"

enum {
    WMU_SYNC_PUSHMSG = 4001,
    WMU_SYNC_PUSHMSG_DETAIL = 4002,
    WMU_SYNC_RESERVED_4003 = 4003,
    WMU_SYNC_SELECT_TAB = 4006,
    WMU_SYNC_NO_FUND_ACCOUNT = 4007,
    WMU_SYNC_POPUP_PAGE = 4008,
    WMU_SYNC_PROCESS_PENDING_LOGIN = 4009,
    WMU_SYNC_LOGIN_STATE = 4010,
    WMU_SYNC_REFRESH_MYCODE = 4012,
    WMU_SYNC_ZIXUN_NEW = 4013,
    WMU_SYNC_FORCE_UPGRADE = 4018,
};

// Thread message to the splash thread: bring the splash window to the front.
enum { WMU_SPLASH_ACTIVATE = 3024 };


// wParam of WMU_SOFTWARE_MANAGER_MSG as the software manager sends it.
enum { SMM_EXIT_FOR_UPGRADE = 0, SMM_UPGRADE_COUNT = 1 };

// Class and title of the sync window; other processes find it by both.
#define MIV_SYNC_WINDOW_NAME "MIVSyncWindow"
// Class of the splash window, the one top-level window of that class on the splash thread.
#define MIV_SPLASH_WINDOW_CLASS "MIVSplashWindow"

// The registered messages (registered on first use; the same number in every process).
UINT SoftwareManagerMessage();   // "WMU_SOFTWARE_MANAGER_MSG--{46CB2AA1-...}"
UINT ActivateInstanceMessage();  // "{45C81975-C3E0-48e3-89CC-55A11531156F}"
UINT CustomNotifyMessage();      // "CustomNotify"
