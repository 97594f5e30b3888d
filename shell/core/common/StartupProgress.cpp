/*
 * One window and message pair, shared under a lock, receives a posted message on each progress
 * notice; stopping clears it only for the window that registered, so a newer registration
 * survives.
 */
#include "shell/common/StartupProgress.h"

#include <mutex>

namespace {

std::mutex g_lock;
HWND g_window = nullptr;
UINT g_message = 0;

}  // namespace

void WatchStartupProgress(HWND window, UINT message) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_window = window;
    g_message = message;
}

void StopWatchingStartupProgress(HWND window) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_window != window) return;
    g_window = nullptr;
    g_message = 0;
}

void NotifyStartupProgress() {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_window) ::PostMessageA(g_window, g_message, 0, 0);
}
