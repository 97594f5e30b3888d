// CAutoPushShowDlg: the detail of a server-push notice, shown as text or as a web page in its
// browser (CAutoPushDHTMLDialog). Made once and reused; closing only hides it.
#pragma once

#include "WebControl.h"
#include "fw/Dialog.h"

class CAutoPushDHTMLDialog : public CWebControl {
public:
    CAutoPushDHTMLDialog();
    HRESULT OnGetHostInfo(DOCHOSTUIINFO* info) override;
    void OnNavigateComplete2(const char*) override {}
    void OnBeforeNavigate2(const char*, DWORD, const char*, const std::vector<BYTE>&, const char*, BOOL*) override {}

protected:
    void OnDestroy() override;
    void PostNcDestroy() override { delete this; }
};

// The address a web-page detail opens, from the text without the white space around it (blanks,
// tabs, line breaks, full-width spaces): the text itself when it is an http or https address,
// the text after "http://" when it starts with a host "www." or "www3."; empty for any other
// text, so that no other scheme (script, local file) is ever opened.
CString PushDetailAddress(const CString& text);

class CAutoPushShowDlg : public CDialog {
public:
    CAutoPushShowDlg();

    BOOL OnInitDialog() override;
    // Optype 1 shows the text; optype 2 opens the text's web address (PushDetailAddress), if any.
    void ShowDetail(int optype, const CString& text);
    int GetShownOptype() const { return m_shownOptype; }
    CAutoPushDHTMLDialog* GetBrowserControl() const { return m_browser; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;

private:
    CAutoPushDHTMLDialog* m_browser;
    int m_shownOptype;
};
