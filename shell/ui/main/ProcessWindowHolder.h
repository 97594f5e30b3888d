// CProcessWindowHolder: the page of the quote and trade tabs. A plain child window of the main
// window that makes the quote and trade client's top window its child while it is shown, gives
// it back to its old parent while hidden, and keeps it sized to its client area; while no client
// window is known it shows the local waiting page over its whole area.
#pragma once

#include "fw/Wnd.h"

class CWaitingBrowser;

class CProcessWindowHolder : public CWnd {
public:
    CProcessWindowHolder();
    ~CProcessWindowHolder() override;

    // The window of class "ProcessWindowHolder" with an empty title as child id of parent; FALSE
    // without doing anything when the holder is a window already.
    BOOL Create(CWnd* parent, UINT id, const RECT& rect, DWORD style);
    // Attach and Detach act on the hosted client window (they hide the window map's operations of
    // the same names). Attach adopts a client window after giving back the one hosted so far; a
    // handle that is not a live window leaves the holder empty.
    void Attach(HWND window);
    // Hides the hosted window, gives it back to its old parent and forgets both.
    void Detach();
    // Forgets the hosted window and its old parent without touching them (the client has gone).
    void Reset();

    HWND GetHostedWindow() const { return m_hosted; }
    HWND GetOldParent() const { return m_oldParent; }
    // The waiting page's browser, NULL before its first need and after the holder's window went.
    CWaitingBrowser* GetWaitingBrowser() const { return m_waiting; }

protected:
    int OnCreate(LPCREATESTRUCTA create) override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnSize(UINT type, int width, int height) override;
    void OnSetFocus(CWnd* previous) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;

private:
    // With show: the hosted window becomes the holder's child and is shown and focused; without:
    // it is hidden and goes back to its old parent.
    void Adopt(bool show);
    // Places the hosted window over the whole client area, shown, unless that area is empty.
    void FitHosted();
    // Shows the local waiting page over the client area, making its browser on first need.
    void ShowWaitingPage();

    HWND m_hosted;
    HWND m_oldParent;
    CWaitingBrowser* m_waiting;   // deletes itself with its window
};
