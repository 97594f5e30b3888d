// ITabPage: a child of the main window's page area as the main window drives it: the web page of
// a tab, the waiting page and the hidden login bridge page. A page owns itself: DestroyPage ends
// its window and the object with it.
#pragma once

#include <windows.h>

#include <functional>

#include "fw/String.h"
#include "fw/Wnd.h"

class ITabPage {
public:
    virtual CWnd* PageWindow() = 0;
    virtual void DestroyPage() = 0;

    virtual int GetPageId() = 0;              // a MAINTAB_* id
    virtual void SetPageId(int id) = 0;
    // The page key's goto and visitor pages: what a logged-out address carries in place of the
    // logged-in one.
    virtual void SetGotoPage(const CString& url) = 0;
    virtual void SetVisitorPage(const CString& url) = 0;
    // Set once the page's document has completed (or by the main window for its hidden pages).
    virtual BOOL IsLoaded() = 0;
    virtual void SetLoaded(BOOL loaded) = 0;
    virtual CString GetCurrentUrl() = 0;

    // Navigations and calls into the page's script.
    virtual void NavigatePage(const CString& url) = 0;
    virtual void ReflashPage() = 0;
    virtual void UpdateForLoginState(const CString& url) = 0;
    virtual void SendAccountsToPage() = 0;
    virtual void SendLoginRecordToPage(int businessType) = 0;
    virtual void CallWebUnLogin() = 0;
    virtual void SendMycodeToPage() = 0;

protected:
    ~ITabPage() {}
};

// Makes a hidden page (child style only) as child id of parent over rect; NULL when its window
// cannot be made.
typedef std::function<ITabPage*(CWnd* parent, UINT id, const RECT& rect)> TabPageFactory;
