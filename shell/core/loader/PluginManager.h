// Turns loaded modules into plug-ins: binds their entity entry points, initialises each once,
// answers dotted registry names ("module.object") and unloads all of them in reverse order.
#pragma once

#include <windows.h>

#include <mutex>

#include "ModuleLoader.h"
#include "fw/Collections.h"
#include "fw/String.h"

// Entry points of a plug-in; all callee-cleans.
typedef int(__stdcall* InitEntityProc)();
typedef void(__stdcall* UninitEntityProc)();
typedef int(__stdcall* GetEntityInstanceProc)(const char* name, int arg);
typedef void*(__stdcall* GetServiceObjectProc)(const char* objectName, const char* param);
typedef void(__stdcall* OnMenuMessageProc)(const char* command);
typedef void(__stdcall* OnFrameNotifyProc)(int code);

struct ModulePlugin {
    CString name;  // the plug-in file name, "Corvane.dll" for instance
    HMODULE module = nullptr;
    // Each NULL when the module does not export it.
    InitEntityProc InitEntity = nullptr;
    UninitEntityProc UninitEntity = nullptr;
    GetEntityInstanceProc GetEntityInstance = nullptr;
    GetServiceObjectProc GetServiceObject = nullptr;
    OnMenuMessageProc OnMenuMessage = nullptr;
    OnFrameNotifyProc OnFrameNotify = nullptr;
};

class CModulePluginMgr {
public:
    // folder: where modules are searched, with a trailing "\"; empty means the program folder.
    explicit CModulePluginMgr(CString folder = CString());
    ~CModulePluginMgr();
    CModulePluginMgr(const CModulePluginMgr&) = delete;
    CModulePluginMgr& operator=(const CModulePluginMgr&) = delete;

    // The plug-in, loaded and initialised on first use; NULL when the module cannot be loaded
    // (nothing is remembered then, so a later call tries again).
    ModulePlugin* LoadPlugin(CString fileName);
    // "a.b.c": plug-in "a.dll" asked for "b.c"; NULL when the plug-in, its export or the object is missing.
    void* GetServiceObject(CString dottedName, CString param);
    // The module of that file name, loaded from the search folders when needed (QvtGetModuleHandle).
    HMODULE GetModuleHandle(CString fileName);
    int GetEntityInstance(CString dottedName, int arg);
    void OnMenuMessage(CString dottedCommand);
    // Passes code to every loaded plug-in that takes it, in loading order; 1.
    int OnFrameNotify(int code);
    // Loads the plug-ins listed under SysConfig/InitLoadPlugin of a layout file.
    BOOL LoadLayout(CString path);
    // Unloads every plug-in, the last loaded first, each after its UninitEntity.
    void FreePlugin();

private:
    ModulePlugin* FindPlugin(const CString& fileName);
    ModulePlugin* PluginOfDottedName(const CString& dottedName, CString* objectName);

    // Loading and initialising a plug-in is serialised; a plug-in's InitEntity may itself resolve
    // another dotted name on the same thread, hence recursive.
    std::recursive_mutex m_loadLock;
    // Guards the list and the map, which any thread may read; never held while calling a plug-in.
    std::mutex m_listLock;
    CPtrList m_plugins;           // ModulePlugin*, owned, in loading order
    CMapStringToPtr m_byName;     // file name (exact) -> ModulePlugin*
    CModuleLoader m_loader;
};
