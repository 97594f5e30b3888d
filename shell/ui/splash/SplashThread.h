// The splash window's own UI thread: it makes the splash window its main window and ends when
// that window goes. WMU_SPLASH_ACTIVATE (wParam 1) brings the splash to the front.
#pragma once

#include "fw/Thread.h"

class CSplashWinTHread : public CWinThread {
public:
    BOOL InitInstance() override;
    // A splash window still there (the loop was ended from outside) goes with the thread.
    int ExitInstance() override;
    // However the thread ends, the application forgets it before the object goes: the splash
    // window tells it when it goes, and a thread that never had one tells it here.
    void Delete() override;

private:
    bool m_hadWindow = false;
};

// The splash thread, created suspended for the application to resume; NULL when the thread
// cannot be created. The object deletes itself when the thread ends.
CWinThread* CreateSplashThread();
