// The window map: one for the process, so every module and thread finds the same object.
#include "WindowMap.h"

#include <mutex>
#include <unordered_map>

namespace {
std::mutex g_lock;
std::unordered_map<HWND, CWnd*>& Map() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}
}  // namespace

bool FwMapWindow(HWND handle, CWnd* wnd) {
    std::lock_guard<std::mutex> lock(g_lock);
    return Map().emplace(handle, wnd).second;
}

void FwUnmapWindow(HWND handle, CWnd* wnd) {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = Map().find(handle);
    if (it != Map().end() && it->second == wnd) Map().erase(it);
}

CWnd* FwLookupWindow(HWND handle) {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = Map().find(handle);
    return it == Map().end() ? nullptr : it->second;
}
