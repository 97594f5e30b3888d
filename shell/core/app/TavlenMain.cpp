// The main program's process-wide objects, built in this order before the application runs and
// destroyed in the reverse order (the logging client first), and its two exports.
#include <windows.h>

#include "LogClient.h"
#include "ObjectManager.h"
#include "PluginManager.h"
#include "TavlenApp.h"
#include "TavlenParts.h"

extern CModulePluginMgr g_pluginManager;

CObjectManager g_objectManager(g_pluginManager, &GetAppObject);
CModulePluginMgr g_pluginManager;
CTavlenApp theApp(g_objectManager, g_pluginManager, MakeTavlenParts());
CMainLogClient g_logClient("Tavlen");

extern "C" {

// Ordinal 1: the module of that file name, loaded from the program's folders when needed.
HMODULE __stdcall QvtGetModuleHandle(const char* moduleFileName) {
    try {
        return g_pluginManager.GetModuleHandle(moduleFileName);
    } catch (...) {
        return nullptr;
    }
}

// Ordinal 2: the named object; NULL when nothing answers.
void* __stdcall QvtGetObject(const char* objectName, const char* param) {
    try {
        return g_objectManager.GetObject(objectName, param);
    } catch (...) {
        return nullptr;
    }
}

}  // extern "C"
