#include "recording_fakes.h"

#include "TestHost.h"
#include "shell/SyncMessages.h"

namespace shelltest {

void Record(const std::string& call) { testhost::Record(call.c_str()); }

FakeSplashThread::FakeSplashThread() {
    m_bAutoDelete = FALSE;
    m_nThreadID = GetCurrentThreadId();
    // The application finds the splash window by its class on the splash thread.
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ::DefWindowProcA;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = MIV_SPLASH_WINDOW_CLASS;
    ::RegisterClassA(&windowClass);
    window.CreateEx(0, MIV_SPLASH_WINDOW_CLASS, "splash", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    m_pMainWnd = &window;
}

FakeSplashThread::~FakeSplashThread() {
    m_pMainWnd = nullptr;
    window.DestroyWindow();
}

}  // namespace shelltest
