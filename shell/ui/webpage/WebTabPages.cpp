#include "WebPageDHTMLDialog.h"

ITabPage* CreateWebTabPage(CWnd* parent, UINT id, const RECT& rect, std::function<CString(int tab)> tabUrl) {
    CWebPageDHTMLDialog* page = new CWebPageDHTMLDialog;
    page->SetTabUrlSource(std::move(tabUrl));
    // A page whose window cannot be made is deleted by its own PostNcDestroy.
    if (!page->CreateBrowser(WS_CHILD, rect, parent, id)) return nullptr;
    return page;
}
