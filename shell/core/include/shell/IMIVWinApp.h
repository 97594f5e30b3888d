// The application object as other modules see it: "MIVWinApp" starts the client and its child
// programs and raises or closes the main window; "MIVMessageSync" hands work to the UI thread.
#pragma once

#include <windows.h>

#include "fw/String.h"

class IMIVWinApp {
public:
    // 0 started (or already started); -1 to -4 the STARTUP_ERR_* codes.
    virtual int StartupMIVClient() = 0;
    // Starts the quote and trade client; killFirst ends running copies first.
    virtual int StartupTavlenApplication(BOOL killFirst) = 0;
    virtual int StartupSoftwareManager(int mode) = 0;
    virtual int StartupIMApplication(CString text) = 0;
    // Brings the splash window (during start-up) or the main window to the front; 0.
    virtual int ActivateMainWindow() = 0;
    // Ends the main window's modal loop; 0.
    virtual int CloseMainWindow() = 0;
    virtual HICON GetAppIcon() = 0;
    // The splash window forgets itself here when it closes.
    virtual void ResetSplashThread() = 0;

protected:
    ~IMIVWinApp() {}
};

class IMIVMessageSync {
public:
    // SendMessage / PostMessage to the sync window; -1 while that window does not exist. The text
    // that codes 4007, 4008 and 4010 point at is copied before either returns: the caller may free
    // it at once.
    virtual LRESULT SendSyncMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual int PostSyncMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual ~IMIVMessageSync() {}
};

// Results of IMIVWinApp::StartupMIVClient.
enum {
    STARTUP_ERR_THREAD = -1,   // the splash UI thread could not be created
    STARTUP_ERR_SYNCWND = -2,  // the sync window could not be created
    STARTUP_ERR_INIT = -3,     // IPC adapter, login interface or tool interface failed
    STARTUP_ERR_NETWORK = -4,  // the middleware connection could not be built
};
