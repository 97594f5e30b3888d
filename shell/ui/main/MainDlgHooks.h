// What the main window needs of the program around it that it cannot look up by name: the
// application's kill of the quote client, the end of the process, how a tab page is made and the
// browser windows it opens.
#pragma once

#include <windows.h>

#include <functional>

#include "TabPage.h"

struct MainDlgHooks {
    // Ends every running quote client (the forced exit's first step); empty: nothing.
    std::function<void()> killQuoteClient;
    // Ends the process at once; empty: ExitProcess.
    std::function<void(UINT exitCode)> endProcess;
    // Makes the pages of the page area; empty: pages that show nothing (CBlankTabPage).
    TabPageFactory createTabPage;
    // The browser windows of the main window's commands; an empty entry does nothing.
    std::function<void(CWnd* main, int mode)> runRegister;             // MDC_REGISTER, after its wait
    std::function<void(CWnd* main)> runPopupPage;                      // MDC_POPUP_PAGE
    std::function<void(CWnd* main, const RECT& button)> showSoftwareList;
    // Ends the browser windows made on the main window's behalf while the browser engine is loaded.
    std::function<void()> destroyBrowsers;
};
