// The module state every module shares: the program's instance handle and the module whose
// resources (dialogs, strings, bitmaps) are loaded, which a plug-in switches to its own on entry.
#pragma once

#include <windows.h>

class CWinApp;

HINSTANCE AfxGetInstanceHandle();        // the program's module, or the one AfxWinMain was given
void AfxSetInstanceHandle(HINSTANCE instance);
HINSTANCE AfxGetResourceHandle();        // where resources are looked up; the instance by default
void AfxSetResourceHandle(HINSTANCE resources);
CWinApp* AfxGetApp();                    // the program's one application object, NULL before it exists

// The module whose code calls this: compiled into every module that includes the header, it
// answers that module's own handle (the linker gives each module its own image base).
extern "C" IMAGE_DOS_HEADER __ImageBase;
inline HINSTANCE FwThisModule() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

// Makes a module the resource module for as long as it lives and then restores the one before:
// what a plug-in's export does first, so its dialogs and strings come from its own file:
//     CResourceScope resources(FwThisModule());
// The resource module is process-wide: scopes on different threads must not overlap.
class CResourceScope {
public:
    explicit CResourceScope(HINSTANCE resources);
    ~CResourceScope();
    CResourceScope(const CResourceScope&) = delete;
    CResourceScope& operator=(const CResourceScope&) = delete;

private:
    HINSTANCE m_previous;
};
