#include "WebPageDHTMLDialog.h"

ITabPage* CreateWebTabPage(CWnd* parent, UINT id, const RECT& rect, std::function<CString(int tab)> tabUrl) {
    CWebPageDHTMLDialog* page = new CWebPageDHTMLDialog;
    page->SetTabUrlSource(std::move(tabUrl));
    if (!page->CreateBrowser(WS_CHILD, rect, parent, id)) {
        delete page;
        return nullptr;
    }
    return page;
}
