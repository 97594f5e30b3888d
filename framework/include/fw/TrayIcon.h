// The one road of the tray icon calls (Shell_NotifyIconA), which tests take over as they take
// message boxes: a headless run has no tray to put an icon in.
#pragma once

#include <windows.h>
#include <shellapi.h>
#include <functional>

// Answers in place of Shell_NotifyIconA (NIM_ADD, NIM_MODIFY, NIM_DELETE, ...) with its result.
// It runs on the caller's thread and must not throw.
typedef std::function<BOOL(DWORD message, const NOTIFYICONDATAA* data)> FwNotifyIconHook;

// Installs the hook (an empty one restores the system's tray) and returns the one it replaces.
FwNotifyIconHook FwSetNotifyIconHook(FwNotifyIconHook hook);

// Shell_NotifyIconA through the hook.
BOOL FwShellNotifyIcon(DWORD message, NOTIFYICONDATAA* data);
