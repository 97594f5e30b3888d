// CBlankTabPage: a page of the page area that shows nothing. It stands where a tab's web page
// goes until the browser pages exist: it takes its navigations (keeping the address) and its
// script calls, and never completes a document.
#pragma once

#include "TabPage.h"

class CBlankTabPage : public CWnd, public ITabPage {
public:
    // A hidden child window id of parent over rect; NULL when it cannot be made.
    static CBlankTabPage* Create(CWnd* parent, UINT id, const RECT& rect);

    CWnd* PageWindow() override { return this; }
    void DestroyPage() override { DestroyWindow(); }
    int GetPageId() override { return m_pageId; }
    void SetPageId(int id) override { m_pageId = id; }
    void SetGotoPage(const CString& url) override { m_gotoPage = url; }
    void SetVisitorPage(const CString& url) override { m_visitorPage = url; }
    BOOL IsLoaded() override { return m_loaded; }
    void SetLoaded(BOOL loaded) override { m_loaded = loaded; }
    CString GetCurrentUrl() override { return m_currentUrl; }

    void NavigatePage(const CString& url) override { m_currentUrl = url; }
    void ReflashPage() override {}
    void UpdateForLoginState(const CString& url) override { m_currentUrl = url; }
    void SendAccountsToPage() override {}
    void SendLoginRecordToPage(int) override {}
    void CallWebUnLogin() override {}
    void SendMycodeToPage() override {}

    const CString& GetGotoPage() const { return m_gotoPage; }
    const CString& GetVisitorPage() const { return m_visitorPage; }

protected:
    CBlankTabPage() = default;
    // The window of a page made with new; FALSE when it cannot be made, the page then being deleted.
    BOOL CreatePage(CWnd* parent, UINT id, const RECT& rect);
    void PostNcDestroy() override { delete this; }

private:
    int m_pageId = 0;
    BOOL m_loaded = FALSE;
    CString m_gotoPage;
    CString m_visitorPage;
    CString m_currentUrl;
};
