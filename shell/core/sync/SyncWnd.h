// CMIVSyncWnd: the hidden window of the UI thread ("MIVSyncWindow") through which other threads
// and other processes have work done on the UI thread. Its handlers look their target objects up
// by name at each message and do nothing when a target is missing.
#pragma once

#include <windows.h>

#include <functional>

#include "SyncQueue.h"
#include "fw/Wnd.h"

class CMIVSyncWnd : public CWnd {
public:
    // queue: where the in-process senders leave their items (owned by the caller, outlives the
    // window); splashWindow: the splash thread's window, NULL when there is none.
    CMIVSyncWnd(CSyncQueue& queue, std::function<HWND()> splashWindow);

    // Creates the hidden window; FALSE when this object already has one or creation fails.
    BOOL Create();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The handlers: each numbered code answers 1, the two registered messages 0.
    LRESULT OnSyncItem(const SyncItem& item);
    LRESULT OnForceUpgrade();
    LRESULT OnSoftwareManagerNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnActivateInstance(WPARAM wParam, LPARAM lParam);

private:
    CSyncQueue& m_queue;
    std::function<HWND()> m_splashWindow;
    // The forced-upgrade question has been put: the one answer may arrive twice, from the
    // middleware and from a splash window that found it on its own, and is asked once.
    BOOL m_upgradeAsked = FALSE;
};
