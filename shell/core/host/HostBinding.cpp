/*
 * Finds the host program already loaded from the running program's own folder and calls two of its
 * exports, each bound on first use. GetHostModule keeps the handle once found and searches again
 * while it is missing. BindOnce resolves an export only once the host is present and then keeps
 * the result, even a null one, so a missing export is not looked up again. Calls made before the
 * host is loaded return null and retry next time.
 */
#include "HostBinding.h"

#include <atomic>

namespace {

typedef void*(__stdcall* QvtGetObjectProc)(const char* objectName, const char* param);
typedef HMODULE(__stdcall* QvtGetModuleHandleProc)(const char* moduleFileName);

// Module-wide: the host handle once found, and each export looked up at most once.
std::atomic<HMODULE> g_host{nullptr};
std::atomic<bool> g_getObjectLooked{false};
std::atomic<QvtGetObjectProc> g_getObject{nullptr};
std::atomic<bool> g_getModuleHandleLooked{false};
std::atomic<QvtGetModuleHandleProc> g_getModuleHandle{nullptr};

CString ProgramFolder() {
    char path[1024] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
    if (length == 0 || length >= sizeof(path)) return CString();
    CString file(path);
    // The folder keeps its trailing backslash; a path without one gives Left(0), an empty text
    // that GetHostModule treats as failure.
    return file.Left(file.ReverseFind('\\') + 1);
}

template <class Proc>
Proc BindOnce(std::atomic<bool>& looked, std::atomic<Proc>& proc, const char* exportName) {
    if (!looked.load()) {
        HMODULE host = GetHostModule();
        if (!host) return nullptr;  // no host yet: not an attempt, try again next time
        proc.store(reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(host, exportName))));
        looked.store(true);
    }
    return proc.load();
}

}  // namespace

HMODULE GetHostModule() {
    HMODULE host = g_host.load();
    if (host) return host;
    CString folder = ProgramFolder();
    if (folder.IsEmpty()) return nullptr;
    host = GetModuleHandleA(folder + "Tavlen.exe");
    if (host) g_host.store(host);
    return host;
}

void* HostGetObject(CString name, CString param) {
    QvtGetObjectProc getObject = BindOnce(g_getObjectLooked, g_getObject, "QvtGetObject");
    return getObject ? getObject(name, param) : nullptr;
}

HMODULE HostGetModuleHandle(CString moduleFileName) {
    QvtGetModuleHandleProc getModuleHandle = BindOnce(g_getModuleHandleLooked, g_getModuleHandle, "QvtGetModuleHandle");
    return getModuleHandle ? getModuleHandle(moduleFileName) : nullptr;
}
