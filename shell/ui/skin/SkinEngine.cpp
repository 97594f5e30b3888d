/*
 * Forwards each SkinSE_ function to the skin library's export of the same name. Exports binds all
 * the exports together, once per process under call_once, the first time any wrapper runs, so
 * concurrent first calls wait for a single binding. If the library is missing, every pointer stays
 * null and each wrapper returns 0 without calling anything. The library is never freed.
 */
#include "SkinEngine.h"

#include <mutex>

#include "shell/common/AppFolders.h"

namespace {

// Each type must match the __stdcall signature of its export; exports with the same shape share a
// type.
typedef int(__stdcall* InitProc)(HWND, int);
typedef int(__stdcall* TextProc)(const char*);
typedef int(__stdcall* WindowItemProc)(HWND, const char*);
typedef int(__stdcall* WindowProc)(HWND);
typedef int(__stdcall* SubItemProc)(HWND, const char*, const char*, int);
typedef int(__stdcall* EnableProc)(BOOL);
typedef int(__stdcall* ItemImageProc)(const char*, const char*, int);
typedef int(__stdcall* VoidProc)();

// Every entry starts null, so an export the library lacks turns only its own wrapper into a no-op.
struct SkinExports {
    InitProc init = nullptr;
    TextProc loadFolder = nullptr;
    WindowItemProc subclass = nullptr;
    WindowProc unsubclass = nullptr;
    SubItemProc setSubItem = nullptr;
    TextProc menuSetSkin = nullptr;
    EnableProc menuEnable = nullptr;
    ItemImageProc menuItemImage = nullptr;
    VoidProc uninstall = nullptr;
};

template <class Proc>
Proc Bind(HMODULE module, const char* name) {
    // A null module skips the lookup; the cast goes through void* because GetProcAddress yields a
    // generic function pointer.
    return module ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// Bound once per process; the library stays loaded until the process ends.
const SkinExports& Exports() {
    static SkinExports exports;
    static std::once_flag bound;
    std::call_once(bound, [] {
        // The library is loaded by full path; LOAD_WITH_ALTERED_SEARCH_PATH makes its own
        // dependencies be looked up from its folder first.
        HMODULE skin = LoadLibraryExA(GetAppFolder() + "SkinSE.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        exports.init = Bind<InitProc>(skin, "SkinSE_Init");
        exports.loadFolder = Bind<TextProc>(skin, "SkinSE_LoadSkinResourceFromFolder");
        exports.subclass = Bind<WindowItemProc>(skin, "SkinSE_SubclassWindow");
        exports.unsubclass = Bind<WindowProc>(skin, "SkinSE_UnsubclassWindow");
        exports.setSubItem = Bind<SubItemProc>(skin, "SkinSE_DirectUI_SetSubItemValue");
        exports.menuSetSkin = Bind<TextProc>(skin, "SkinSE_Menu_SetCurrentSkin");
        exports.menuEnable = Bind<EnableProc>(skin, "SkinSE_Menu_EnableSkin");
        exports.menuItemImage = Bind<ItemImageProc>(skin, "SkinSE_Menu_SetItemImage");
        exports.uninstall = Bind<VoidProc>(skin, "UnstallSkinSE");
    });
    return exports;
}

}  // namespace

int SkinSE_Init(HWND mainWindow, int flag) {
    InitProc proc = Exports().init;
    return proc ? proc(mainWindow, flag) : 0;
}

int SkinSE_LoadSkinResourceFromFolder(const char* folder) {
    TextProc proc = Exports().loadFolder;
    return proc ? proc(folder) : 0;
}

int SkinSE_SubclassWindow(HWND window, const char* item) {
    WindowItemProc proc = Exports().subclass;
    return proc ? proc(window, item) : 0;
}

int SkinSE_UnsubclassWindow(HWND window) {
    WindowProc proc = Exports().unsubclass;
    return proc ? proc(window) : 0;
}

int SkinSE_DirectUI_SetSubItemValue(HWND window, const char* subItem, const char* text, int flag) {
    SubItemProc proc = Exports().setSubItem;
    return proc ? proc(window, subItem, text, flag) : 0;
}

int SkinSE_Menu_SetCurrentSkin(const char* menuSkin) {
    TextProc proc = Exports().menuSetSkin;
    return proc ? proc(menuSkin) : 0;
}

int SkinSE_Menu_EnableSkin(BOOL enable) {
    EnableProc proc = Exports().menuEnable;
    return proc ? proc(enable) : 0;
}

int SkinSE_Menu_SetItemImage(const char* itemId, const char* picturePath, int reserved) {
    ItemImageProc proc = Exports().menuItemImage;
    return proc ? proc(itemId, picturePath, reserved) : 0;
}

// The bindings stay in place after this call, so later wrapper calls still reach the library's
// exports.
int UnstallSkinSE() {
    VoidProc proc = Exports().uninstall;
    return proc ? proc() : 0;
}
