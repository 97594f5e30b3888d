#include "WexgridApp.h"

#include "GdiObjCache.h"
#include "HostBinding.h"
#include "SkinEngine.h"

namespace {
// Built at load, destroyed at unload: the application object, then the drawing object cache
// (which is destroyed first and so deletes its objects before the application goes).
CWexgridApp g_app;
}  // namespace

CGdiObjCache g_GdiObjCache;

CWexgridApp::CWexgridApp() : m_started(FALSE), m_resources(nullptr) {}

BOOL CWexgridApp::InitInstance() {
    m_started = TRUE;
    // Whatever the answer, it becomes the library's resource module; no host means no templates.
    m_resources = HostGetModuleHandle("Lingvar.dll");
    return TRUE;
}

int CWexgridApp::ExitInstance() {
    SkinUninstall();
    return 0;
}

CWexgridApp& WexgridStart() {
    if (!g_app.IsStarted()) g_app.InitInstance();
    return g_app;
}

HINSTANCE WexgridResourceHandle() { return WexgridStart().ResourceHandle(); }

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    // reserved is set when the process is ending: the skin engine may already be detached or
    // gone, and the process releases everything anyway. Only an unload releases the engine.
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        try {
            g_app.ExitInstance();
        } catch (...) {
        }
    }
    return TRUE;
}
