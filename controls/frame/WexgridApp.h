// The library's application object: it binds the resource module Lingvar as the source of the
// library's dialog templates and releases the skin engine when the library is unloaded.
//
// The framework keeps one application object per process (the host's), so the library's object
// is a plain one. It starts at the first use of a library class rather than inside the loader's
// call at load time, where asking the host to load another module is not safe.
#pragma once

#include <windows.h>

class CWexgridApp {
public:
    CWexgridApp();
    // Asks the host for "Lingvar.dll" and keeps its handle (empty when there is no host); TRUE always.
    BOOL InitInstance();
    // Releases the skin engine (UnstallSkinSE) when the host has it loaded.
    int ExitInstance();

    BOOL IsStarted() const { return m_started; }
    HINSTANCE ResourceHandle() const { return m_resources; }

private:
    BOOL m_started;
    HINSTANCE m_resources;
};

// The one application object; started (InitInstance) on the first call.
CWexgridApp& WexgridStart();

// The module whose dialog templates the library creates (Lingvar), NULL without one.
HINSTANCE WexgridResourceHandle();
