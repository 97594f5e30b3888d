// What the main window needs of the program around it that it cannot look up by name: the
// application's kill of the quote client, the end of the process, and how a tab page is made.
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
};
