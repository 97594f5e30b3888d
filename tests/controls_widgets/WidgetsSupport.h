// What the small controls' tests share: a parent window that records the notifications and
// characters its controls send it, a message pump, and skin pictures made in memory.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ControlsSupport.h"

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A shown top-level window recording WM_COMMAND, WM_HSCROLL, WM_VSCROLL and WM_CHAR.
class RecordingParent : public TestParent {
public:
    RecordingParent();
    std::vector<Received> received;
    std::vector<Received> Of(UINT message) const;
    void Clear() { received.clear(); }
};

// Dispatches what is waiting in the thread's queue (posted characters, timers that are due).
void PumpMessages();
// Pumps for at least the given time.
void PumpFor(DWORD milliseconds);
// Pumps until done() holds, at most for the given time; whether it came to hold.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds = 5000);

// A 32-bit top-down bitmap of width x height whose pixel (x, y) is colour(x, y).
HBITMAP MakeBitmap(int width, int height, COLORREF (*colour)(int x, int y));
