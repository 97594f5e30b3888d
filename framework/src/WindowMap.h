// The process-wide map from window handles to the objects that own them.
#pragma once

#include <windows.h>

class CWnd;

bool FwMapWindow(HWND handle, CWnd* wnd);      // false when the handle already has an object
void FwUnmapWindow(HWND handle, CWnd* wnd);    // only while the handle still maps to wnd
CWnd* FwLookupWindow(HWND handle);
