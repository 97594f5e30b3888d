#include "WebSafeMon.h"

#include "fw/HtmlView.h"
#include "shell/common/AppFolders.h"

CWebSafeMon* CWebSafeMon::GetInstance() {
    static CWebSafeMon instance;
    return &instance;
}

CString CWebSafeMon::ErrorPagePath() {
    CString path;
    path.Format("%swebpage\\errorpage\\webpage_error.html", GetAppFolder().GetString());
    return path;
}

int CWebSafeMon::OnNavigateError(DWORD, CHtmlView* view, BOOL* cancel) {
    if (!view) return -1;
    if (cancel) *cancel = TRUE;
    view->Navigate2(ErrorPagePath());
    return 0;
}
