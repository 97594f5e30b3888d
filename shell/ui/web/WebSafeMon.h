// CWebSafeMon: the navigation-error hook "MivWebSafeMon". A browser that cannot load a page is
// sent to the local error page instead of showing the browser's own error display.
#pragma once

#include "WebInterfaces.h"
#include "fw/String.h"

class CWebSafeMon : public IWebSafeMon {
public:
    // The process's instance, handed out by name.
    static CWebSafeMon* GetInstance();
    virtual ~CWebSafeMon() {}

    // -1 without a view; otherwise cancels the navigation, opens the error page and answers 0.
    int OnNavigateError(DWORD status, CHtmlView* view, BOOL* cancel) override;
    // "<program folder>webpage\errorpage\webpage_error.html".
    static CString ErrorPagePath();
    // TRUE when url (a path or a file address) names the error page. Its own failure must not be
    // sent to it again: the error would come back at once, without end.
    static bool IsErrorPage(const char* url);
};
