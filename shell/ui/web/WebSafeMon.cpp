/*
 * Sends a failed navigation to the error page under the program folder, and recognises that page
 * by its local path, ignoring case.
 */
#include "WebSafeMon.h"

#include "WebAddress.h"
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

bool CWebSafeMon::IsErrorPage(const char* url) {
    return url && *url && LocalPathOfUrl(url).CompareNoCase(ErrorPagePath()) == 0;
}

int CWebSafeMon::OnNavigateError(DWORD, CHtmlView* view, BOOL* cancel) {
    if (!view) return -1;
    if (cancel) *cancel = TRUE;
    view->Navigate2(ErrorPagePath());
    return 0;
}
