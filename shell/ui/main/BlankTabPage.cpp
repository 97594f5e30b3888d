/*
 * Makes a blank page: Create allocates it with new and returns it only when its hidden child
 * window is created, otherwise null.
 */
#include "BlankTabPage.h"

CBlankTabPage* CBlankTabPage::Create(CWnd* parent, UINT id, const RECT& rect) {
    CBlankTabPage* page = new CBlankTabPage;
    return page->CreatePage(parent, id, rect) ? page : nullptr;
}

BOOL CBlankTabPage::CreatePage(CWnd* parent, UINT id, const RECT& rect) {
    // A window class with the arrow cursor and the system window colour as background, given as
    // COLOR_WINDOW + 1 as Windows expects.
    const char* windowClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                                  reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    // A failed creation has deleted the page already (PostNcDestroy).
    return CreateEx(0, windowClass, "", WS_CHILD | WS_CLIPCHILDREN, rect, parent, id);
}
