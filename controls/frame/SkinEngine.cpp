/*
 * Looks up the skin engine module already loaded from the program's folder and calls its exports
 * by name, returning FALSE when the module or export is absent.
 */
#include "SkinEngine.h"

#include <string>

#include <files/path_parts.h>

namespace {
HMODULE LoadedSkinEngine() {
    const std::string folder = files::ModuleFolder(nullptr);
    if (folder.empty()) return nullptr;
    return ::GetModuleHandleA((folder + "SkinSE.dll").c_str());
}
}  // namespace

BOOL SkinSubclassWindow(HWND window, const char* key) {
    typedef int(__stdcall * SubclassProc)(HWND, const char*);
    HMODULE engine = LoadedSkinEngine();
    SubclassProc subclass = engine ? reinterpret_cast<SubclassProc>(::GetProcAddress(engine, "SkinSE_SubclassWindow")) : nullptr;
    if (!subclass) return FALSE;
    // The engine's return value is ignored; TRUE means only that the call was made.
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
