// The start-up's progress signal. The splash checks every 200 ms whether the start-up has come
// far enough; what it waits for (the quote client's window, the middleware's answer) also says
// so when it arrives, so that the check runs at once instead of at the next tick.
#pragma once

#include <windows.h>

// The window to tell (with a posted message) while the start-up is watched; one at a time.
void WatchStartupProgress(HWND window, UINT message);
// Stops telling that window; another watcher stays.
void StopWatchingStartupProgress(HWND window);
// Posts the message to the watching window, if any; never waits for it. Any thread.
void NotifyStartupProgress();
