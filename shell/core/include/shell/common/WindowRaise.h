// Raising a window above the others without keeping it top-most.
#pragma once

#include <windows.h>

// Restores the window and shows it above all windows, then gives the foreground back to the
// window that had it and drops the top-most state. Nothing for NULL or a dead handle.
void BringWindowToFront(HWND hwnd);
