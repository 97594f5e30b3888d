// Window class registration for windows the framework creates.
#include "fw/Wnd.h"

#include "fw/Module.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace {
// Guards the set of generated class names.
std::mutex g_lock;
std::set<std::string>& Names() {
    static std::set<std::string> names;
    return names;
}
}  // namespace

BOOL AfxRegisterClass(WNDCLASSA* windowClass) {
    if (!windowClass || !windowClass->lpszClassName) return FALSE;
    // A null instance is filled in the caller's struct.
    if (!windowClass->hInstance) windowClass->hInstance = AfxGetInstanceHandle();
    WNDCLASSA existing;
    // A class already registered in that instance counts as success, whatever its settings.
    if (::GetClassInfoA(windowClass->hInstance, windowClass->lpszClassName, &existing)) return TRUE;
    return ::RegisterClassA(windowClass) != 0;
}

const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    char name[96];
    // The name encodes the instance, style, cursor, brush and icon, so each distinct combination
    // is registered once and then reused.
    std::snprintf(name, sizeof name, "Fw:%p:%x:%p:%p:%p", static_cast<void*>(AfxGetInstanceHandle()), classStyle,
                  static_cast<void*>(cursor), static_cast<void*>(background), static_cast<void*>(icon));
    std::lock_guard<std::mutex> lock(g_lock);
    auto known = Names().find(name);
    // The returned pointer points into a std::set element, which stays in place while the set
    // holds it.
    if (known != Names().end()) return known->c_str();

    WNDCLASSA windowClass = {};
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = ::DefWindowProcA;   // CreateEx puts the framework's procedure in front
    windowClass.hInstance = AfxGetInstanceHandle();
    windowClass.hCursor = cursor;
    windowClass.hbrBackground = background;
    windowClass.hIcon = icon;
    windowClass.lpszClassName = name;
    // On failure nullptr is returned and the name is not remembered, so a later call tries again.
    if (!AfxRegisterClass(&windowClass)) return nullptr;
    return Names().insert(name).first->c_str();
}
