#include "SkinEngine.h"

#include <string>

namespace {
HMODULE LoadedSkinEngine() {
    char path[MAX_PATH] = {};
    DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    std::string folder(path, length);
    folder.erase(folder.find_last_of('\\') + 1);
    return ::GetModuleHandleA((folder + "SkinSE.dll").c_str());
}
}  // namespace

BOOL SkinSubclassWindow(HWND window, const char* key) {
    typedef int(__stdcall * SubclassProc)(HWND, const char*);
    HMODULE engine = LoadedSkinEngine();
    SubclassProc subclass = engine ? reinterpret_cast<SubclassProc>(::GetProcAddress(engine, "SkinSE_SubclassWindow")) : nullptr;
    if (!subclass) return FALSE;
    subclass(window, key);
    return TRUE;
}

BOOL SkinUninstall() {
    typedef int(__stdcall * UninstallProc)();
    HMODULE engine = LoadedSkinEngine();
    UninstallProc uninstall = engine ? reinterpret_cast<UninstallProc>(::GetProcAddress(engine, "UnstallSkinSE")) : nullptr;
    if (!uninstall) return FALSE;
    uninstall();
    return TRUE;
}
