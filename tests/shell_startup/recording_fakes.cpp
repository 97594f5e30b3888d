#include "recording_fakes.h"

#include "TestHost.h"

namespace shelltest {

void Record(const std::string& call) { testhost::Record(call.c_str()); }

FakeSplashThread::FakeSplashThread() {
    m_bAutoDelete = FALSE;
    m_nThreadID = GetCurrentThreadId();
    window.CreateEx(0, "STATIC", "splash", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    m_pMainWnd = &window;
}

FakeSplashThread::~FakeSplashThread() {
    m_pMainWnd = nullptr;
    window.DestroyWindow();
}

}  // namespace shelltest
