// The one road of every message box and modal prompt in the process. Tests set a hook that
// records and answers, so that no headless run ever waits for a click; a program a test starts as
// a process of its own gets the environment FW_HEADLESS_BOXES (a file the boxes are written to).
#pragma once

#include <windows.h>
#include <functional>

// Answers in place of the box: returns the button id (IDOK, IDYES, ...) the box would have returned.
// It runs on the caller's thread and must not throw.
typedef std::function<int(HWND owner, const char* text, const char* caption, UINT type)> FwMessageBoxHook;

// Installs the hook (an empty one restores real boxes) and returns the one it replaces.
FwMessageBoxHook FwSetMessageBoxHook(FwMessageBoxHook hook);

// MessageBoxA through the hook. A NULL caption becomes the application's name.
int FwMessageBox(HWND owner, const char* text, const char* caption, UINT type);

// A box owned by the active window of the thread (or the application's main window), with the
// application's name as caption.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = 0);   // text from the resource module
