// Bringing a window to the front through a short top-most stay.
#include "shell/common/WindowRaise.h"

void BringWindowToFront(HWND hwnd) {
    if (!hwnd || !IsWindow(hwnd)) return;
    HWND previous = GetForegroundWindow();
    ShowWindow(hwnd, SW_RESTORE);
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    if (previous) SetForegroundWindow(previous);
    SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}
