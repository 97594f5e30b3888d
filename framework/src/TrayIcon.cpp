// The tray icon road: a hook when one is set, else Shell_NotifyIconA.
#include "fw/TrayIcon.h"

#include <mutex>

namespace {
std::mutex g_lock;
FwNotifyIconHook& Hook() {
    static FwNotifyIconHook hook;
    return hook;
}
}  // namespace

FwNotifyIconHook FwSetNotifyIconHook(FwNotifyIconHook hook) {
    std::lock_guard<std::mutex> lock(g_lock);
    FwNotifyIconHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

BOOL FwShellNotifyIcon(DWORD message, NOTIFYICONDATAA* data) {
    FwNotifyIconHook hook;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        hook = Hook();
    }
    if (hook) return hook(message, data);
    return ::Shell_NotifyIconA(message, data);
}
