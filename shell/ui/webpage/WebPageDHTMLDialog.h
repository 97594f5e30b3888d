// CWebPageDHTMLDialog: the browser of one web tab of the main window (home, news, my information,
// product centre) and of the hidden login bridge page. Its window.external is the "callDating_"
// bridge through which the firm's pages start logins, registrations and orders in the quote and
// trade client; the shell calls the page's "CallWeb_SetMycode", "CallWebUnLogin" and
// "callWeb_FuncAdapter". Every address it opens carries a fresh "randkey" parameter.
#pragma once

#include <functional>
#include <memory>

#include "TabPage.h"
#include "WebControl.h"
#include "fw/ScriptCaller.h"

enum {
    FUNC_QUERY_ACCOUNTS = 100,
    FUNC_OPEN_ACCOUNT = 101,
    FUNC_GET_ACCOUNTS = 102,
    FUNC_LOGIN_RESULT = 103,
    FUNC_SWITCH_ACCOUNT = 104,
    FUNC_OPEN_URL = 105,
    FUNC_SEND_ACCOUNT_INFO = 106,
    FUNC_OPEN_BUSINESS = 107,
    FUNC_OPEN_BUSINESS_LOGIN = 108,
    WEBFUNC_ACCOUNTS = 201,
    WEBFUNC_LOGIN = 202,
};

class CWebPageDHTMLDialog : public CWebControl, public ITabPage {
public:
    CWebPageDHTMLDialog();
    ~CWebPageDHTMLDialog() override;

    // The address of a tab for the present login state: what a reload without a recorded address
    // opens (the main window's GetTabURL).
    void SetTabUrlSource(std::function<CString(int tab)> source) { m_tabUrl = std::move(source); }

    // ---- ITabPage
    CWnd* PageWindow() override { return this; }
    void DestroyPage() override;
    int GetPageId() override { return m_pageId; }
    void SetPageId(int id) override;
    void SetGotoPage(const CString& url) override { m_gotoPage = url; }
    void SetVisitorPage(const CString& url) override { m_visitorPage = url; }
    BOOL IsLoaded() override { return m_loaded; }
    void SetLoaded(BOOL loaded) override { m_loaded = loaded ? 1 : 0; }
    CString GetCurrentUrl() override { return m_strCurrentUrl; }
    void NavigatePage(const CString& url) override;
    void ReflashPage() override;
    void UpdateForLoginState(const CString& url) override;
    void SendAccountsToPage() override;
    void SendLoginRecordToPage(int businessType) override;
    void CallWebUnLogin() override;
    void SendMycodeToPage() override;

    const CString& GetGotoPage() const { return m_gotoPage; }
    const CString& GetVisitorPage() const { return m_visitorPage; }
    void SetCurrentUrl(const CString& url) { m_strCurrentUrl = url; }
    CWebPage* GetScriptCaller() const { return m_script.get(); }

    // ---- the page's calls (window.external)
    void Register();
    void LoginRsp(const char* type, BOOL success);
    void UnLoginRsp(BOOL success);
    void PageLoadComplete();
    void ShowLoginDlg2(unsigned int type, const char* account);
    void BuyOpenFund(unsigned int type, const char* funcAccount, const char* code, const char* direct,
                     const char* transcode, const char* balance);
    void BuyStock(unsigned int market, const char* code, unsigned int direction, const char* price, const char* hands);
    void BuyStock2(unsigned int businessType, const char* funcAccount, unsigned int market, const char* code,
                   unsigned int direction, const char* price, const char* hands);
    void FetchMycode() { SendMycodeToPage(); }
    void FuncAdapter(unsigned int functionId, const char* json);
    void SaveMycode(const char* json);

    // ---- calls into the page
    BOOL CallWebFuncAdapter(int id, const CString& json);
    void SetZoom(int level);

    // ---- address rules
    int GetPageIdOfUrl(const char* url);
    bool IsOwnUrl(const char* url);
    bool IsVisitorUrl(const CString& url);
    void OpenInOwnerTab(const char* url);

    // ---- browser
    HRESULT OnGetHostInfo(DOCHOSTUIINFO* info) override;
    void OnNavigateComplete2(const char* url) override;
    void OnBeforeNavigate2(const char* url, DWORD flags, const char* targetFrame, const std::vector<BYTE>& postedData,
                           const char* headers, BOOL* cancel) override;
    void OnDocumentComplete(const char* url) override;

protected:
    void NavigateImpl(const CString& url, bool byRefresh);
    // The randkey rule with a number drawn from a generator seeded with the time.
    static CString WithFreshRandkey(const CString& url);
    // Without a browser a navigation completes at once: the page shows its panel in its tab.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    void AddBridge();
    void CompleteWithoutBrowser();
    void RunLocalFunction(unsigned int functionId, const char* json);

    int m_loaded;
    std::unique_ptr<CWebPage> m_script;
    int m_pageId;
    CString m_gotoPage;
    CString m_visitorPage;
    CString m_strCurrentUrl;
    std::function<CString(int)> m_tabUrl;
};

// The randkey rule: an address without a query gets "?randkey=<n>"; one with a query but without
// "miv_reflash=1" gets "&randkey=<n>" unless it holds one; one with both gets its randkey
// parameter replaced. The parameter goes before any fragment.
CString BuildRandkeyUrl(const CString& url, int randomNumber);

// Makes the tab pages of the main window (its TabPageFactory); tabUrl gives a tab's address.
ITabPage* CreateWebTabPage(CWnd* parent, UINT id, const RECT& rect, std::function<CString(int tab)> tabUrl);
