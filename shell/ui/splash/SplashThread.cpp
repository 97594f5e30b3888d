/*
 * Runs the splash window on its own UI thread. InitInstance registers the activate handler and
 * creates a CSplashWnd. On success the window becomes the thread's main window and m_hadWindow is
 * set. Delete later reads that flag to decide whether it must tell the application itself that the
 * splash is gone.
 */
#include "SplashThread.h"

#include "HostBinding.h"
#include "SplashWnd.h"
#include "shell/IMIVWinApp.h"
#include "fw/Wnd.h"
#include "shell/SyncMessages.h"
#include "shell/common/WindowRaise.h"

BOOL CSplashWinTHread::InitInstance() {
    // Only wParam 1 acts, and only while a main window exists; at any other time the message is
    // ignored.
    HandleThreadMessage(WMU_SPLASH_ACTIVATE, [this](WPARAM wParam, LPARAM) {
        if (wParam == 1 && m_pMainWnd && m_pMainWnd->IsWindow()) BringWindowToFront(m_pMainWnd->GetSafeHwnd());
    });
    CSplashWnd* window = new CSplashWnd;
    // CreateSplash has already deleted the object when it fails, so window is not touched again on
    // that path.
    if (window->CreateSplash()) {
        m_pMainWnd = window;
        m_hadWindow = true;
    }
    return TRUE;
}

int CSplashWinTHread::ExitInstance() {
    // m_pMainWnd is cleared before the window is destroyed, so nothing reaches the window through
    // it while it goes.
    CWnd* window = m_pMainWnd;
    m_pMainWnd = nullptr;
    if (window && window->IsWindow()) window->DestroyWindow();
    return CWinThread::ExitInstance();
}

void CSplashWinTHread::Delete() {
    // When a window existed, its OnDestroy already called ResetSplashThread through ForgetSplash,
    // so only a thread without a window does it here.
    if (!m_hadWindow) {
        if (IMIVWinApp* app = static_cast<IMIVWinApp*>(HostGetObject("MIVWinApp", ""))) app->ResetSplashThread();
    }
    CWinThread::Delete();
}

CWinThread* CreateSplashThread() {
    CSplashWinTHread* thread = new CSplashWinTHread;
    if (!thread->CreateThread(CREATE_SUSPENDED)) {
        delete thread;
        return nullptr;
    }
    return thread;
}
