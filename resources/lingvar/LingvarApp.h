// The resource module's application object: it owns the module's GDI+ session, which the
// picture decoding needs. There is one, CLingvarApp::Instance().
#pragma once

#include <windows.h>

#include <gdiplus.h>

class CLingvarApp {
public:
    static CLingvarApp& Instance();

    // Starts GDI+ once (TRUE when it runs). Started on first use rather than at load: GDI+ must
    // not be started or shut down while the loader lock is held.
    BOOL InitInstance();
    // Shuts GDI+ down when this module started it; a later InitInstance starts it again.
    int ExitInstance();

private:
    CLingvarApp() = default;

    Gdiplus::GdiplusStartupInput m_gdiplusInput;  // version 1, no debug callback, nothing suppressed
    ULONG_PTR m_gdiplusToken = 0;
};
