#include "LingvarApp.h"

CLingvarApp& CLingvarApp::Instance() {
    static CLingvarApp app;
    return app;
}

BOOL CLingvarApp::InitInstance() {
    if (m_gdiplusToken) return TRUE;
    if (Gdiplus::GdiplusStartup(&m_gdiplusToken, &m_gdiplusInput, nullptr) != Gdiplus::Ok) {
        m_gdiplusToken = 0;
        return FALSE;
    }
    return TRUE;
}

int CLingvarApp::ExitInstance() {
    if (m_gdiplusToken) Gdiplus::GdiplusShutdown(m_gdiplusToken);
    m_gdiplusToken = 0;
    return 0;
}
