/*
 * Implements a main-window tab page that hosts a web page with a script bridge. Page scripts call
 * the callDating_* methods registered in AddBridge, which forward to login, trading, IPC and
 * main-window services looked up by name; the shell calls into the page through m_script. Each
 * navigation gets a fresh randkey parameter, and OnBeforeNavigate2 routes pop-up, foreign and
 * other-tab addresses away from this page. Completion can come from the browser, from the page's
 * own call, or from a posted message when no browser exists; each of these marks the tab loaded
 * and shows it only when it is the main window's current tab.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "WebPageDHTMLDialog.h"

#include <cstdlib>
#include <ctime>

#include "HostBinding.h"
#include "JsonText.h"
#include "LogClient.h"
#include "PopupBrowsers.h"
#include "WebAddress.h"

#include "shell/IIPCInterface.h"
#include "shell/IMIVLoginInterface.h"
#include "shell/IMainDlg.h"
#include "shell/IToolInterfaces.h"
#include "shell/MainDlgMessages.h"

namespace {

// Posted to itself by a page without a browser for each navigation, in place of the document's
// completion.
const UINT WMU_PANEL_COMPLETE = WM_USER + 0x210;

template <class T>
T* Lookup(const char* name) {
    // Services are found by name through the host, and each caller tests the result for null
    // before use.
    return static_cast<T*>(HostGetObject(name, ""));
}

// An unknown id gives an empty caption.
const char* PanelCaptionOf(int tab) {
    switch (tab) {
    case MAINTAB_LOADING: return "正在加载";
    case MAINTAB_INDEX: return "首页";
    case MAINTAB_ZIXUN: return "资讯";
    case MAINTAB_WEALTH: return "我的信息";
    case MAINTAB_PRODUCT: return "产品中心";
    case MAINTAB_FORLOGIN: return "登录";
    default: return "";
    }
}

// Only the four tabs with web content have a key. The key names their WebPageConfig, and IsWebTab
// is true exactly for these tabs.
const char* PageKeyOf(int tab) {
    switch (tab) {
    case MAINTAB_INDEX: return "index";
    case MAINTAB_ZIXUN: return "zixun";
    case MAINTAB_WEALTH: return "wealth";
    case MAINTAB_PRODUCT: return "product";
    default: return nullptr;
    }
}

bool IsWebTab(int tab) { return PageKeyOf(tab) != nullptr; }

// Answers false without the login service, and true at the first listed business type that is
// logged in.
bool AnyLogged(std::initializer_list<int> types) {
    IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface");
    if (!login) return false;
    for (int type : types)
        if (login->IsLogged(type)) return true;
    return false;
}

bool Logged(int type) {
    IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface");
    return login && login->IsLogged(type);
}

void AskClientForLogin() {
    // Sends type 0 with an empty account, unlike ShowLoginDlg2, which passes the page's own type
    // and account.
    if (IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface")) ipc->SendToClientByIPC_1005(0, CString());
}

void SelectTradeTab() {
    if (IDlgMgrInterface* pages = Lookup<IDlgMgrInterface>("IDlgMgrInterface")) pages->SelectTab(MAINTAB_TRADE);
}

CString ResolveHostIp(const std::string& host) {
    if (host.empty()) return CString();
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return CString();
    char text[64] = "";
    const sockaddr_in* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&address->sin_addr);
    snprintf(text, sizeof(text), "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
    freeaddrinfo(found);
    return CString(text);
}

// Where a navigation goes; headers, cookies and queries never reach the log.
void LogNavigate(const char* url, const char* caller) {
    CLogClient* log = GetMainLogClient();
    // Nothing runs, not even the name lookup, unless info logging is on. The lookup blocks the
    // caller until it completes.
    if (!log || !log->IsEnabled(LOG_INFO)) return;
    WebAddress address;
    if (ParseWebAddress(url, address)) {
        LogLine(LOG_INFO, __LINE__, "LogNavigate", "[%s] Navigate[%s - %s] Header[]", caller, LoggableUrl(url).GetString(),
                ResolveHostIp(address.host).GetString());
    } else {
        LogLine(LOG_INFO, __LINE__, "LogNavigate", "解析URL[%s]出错, error[%d]", LoggableUrl(url).GetString(),
                static_cast<int>(GetLastError()));
    }
}

// Splits the query into its parameters, keeping each as written.
std::vector<std::string> SplitParameters(const std::string& query) {
    std::vector<std::string> parameters;
    size_t start = 0;
    // Empty pieces are dropped: "a&&b&" gives a and b, and an empty query gives no parameters. The
    // <= test lets the last piece run to the end of the string.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        if (end > start) parameters.push_back(query.substr(start, end - start));
        start = end + 1;
    }
    return parameters;
}

}  // namespace

// The fragment is set aside first and appended last, so the key always lands in the query:
// ("a.html#top", 7) gives "a.html?randkey=7#top".
CString BuildRandkeyUrl(const CString& url, int randomNumber) {
    std::string text = url.GetString();
    std::string fragment;
    size_t hash = text.find('#');
    if (hash != std::string::npos) {
        fragment = text.substr(hash);
        text = text.substr(0, hash);
    }
    char key[32];
    snprintf(key, sizeof(key), "randkey=%d", randomNumber);
    size_t question = text.find('?');
    if (question == std::string::npos) {
        // Without a query there is no parameter to keep or renew, reload mark or not.
        text += std::string("?") + key;
    } else if (text.find("miv_reflash=1") == std::string::npos) {
        // Without the reload mark, an existing randkey is kept as it is: "a?x=1" gains
        // "&randkey=7", but "a?randkey=3" stays unchanged.
        if (text.find("randkey=") == std::string::npos) text += std::string("&") + key;
    } else {
        // Only the randkey parameter is renewed; every other parameter stays.
        std::string base = text.substr(0, question);
        std::string rebuilt;
        for (const std::string& parameter : SplitParameters(text.substr(question + 1))) {
            if (parameter.compare(0, 8, "randkey=") == 0) continue;
            rebuilt += (rebuilt.empty() ? "" : "&") + parameter;
        }
        // Example: "a?miv_reflash=1&randkey=3&y=2" with 7 gives "a?miv_reflash=1&y=2&randkey=7";
        // the new key always goes last.
        text = base + "?" + rebuilt + "&" + key;
    }
    return CString((text + fragment).c_str());
}

CWebPageDHTMLDialog::CWebPageDHTMLDialog() : m_loaded(0), m_script(new CWebPage), m_pageId(0) {
    ModifyControlFlags(WCF_EXTERNAL_DISPATCH, 0);
    AddBridge();
}

CWebPageDHTMLDialog::~CWebPageDHTMLDialog() = default;

void CWebPageDHTMLDialog::AddBridge() {
    // Each entry gives the script name, its argument types and a handler that reads the arguments
    // by position and answers an empty string. The handler's accessors must match the type list,
    // so changing the list means changing the indexes in its handler too.
    AddBridgeMethod({"callDating_Register", {}, false, [this](const FwDispatchArgs&) {
                         Register();
                         return CString();
                     }});
    AddBridgeMethod({"callDating_LoginRsp", {FW_ARG_TEXT, FW_ARG_BOOL}, false, [this](const FwDispatchArgs& a) {
                         LoginRsp(a.Text(0), a.Bool(1));
                         return CString();
                     }});
    AddBridgeMethod({"callDating_UnLoginRsp", {FW_ARG_BOOL}, false, [this](const FwDispatchArgs& a) {
                         UnLoginRsp(a.Bool(0));
                         return CString();
                     }});
    AddBridgeMethod({"callDating_PageLoadComplete", {}, false, [this](const FwDispatchArgs&) {
                         PageLoadComplete();
                         return CString();
                     }});
    AddBridgeMethod({"callDating_ShowLoginDlg2", {FW_ARG_UI4, FW_ARG_TEXT}, false, [this](const FwDispatchArgs& a) {
                         ShowLoginDlg2(a.UInt(0), a.Text(1));
                         return CString();
                     }});
    AddBridgeMethod({"callDating_BuyOpenFund",
                     {FW_ARG_UI4, FW_ARG_TEXT, FW_ARG_TEXT, FW_ARG_TEXT, FW_ARG_TEXT, FW_ARG_TEXT},
                     false,
                     [this](const FwDispatchArgs& a) {
                         BuyOpenFund(a.UInt(0), a.Text(1), a.Text(2), a.Text(3), a.Text(4), a.Text(5));
                         return CString();
                     }});
    AddBridgeMethod({"callDating_BuyStock",
                     {FW_ARG_UI4, FW_ARG_TEXT, FW_ARG_UI4, FW_ARG_TEXT, FW_ARG_TEXT},
                     false,
                     [this](const FwDispatchArgs& a) {
                         BuyStock(a.UInt(0), a.Text(1), a.UInt(2), a.Text(3), a.Text(4));
                         return CString();
                     }});
    AddBridgeMethod({"callDating_BuyStock2",
                     {FW_ARG_UI4, FW_ARG_TEXT, FW_ARG_UI4, FW_ARG_TEXT, FW_ARG_UI4, FW_ARG_TEXT, FW_ARG_TEXT},
                     false,
                     [this](const FwDispatchArgs& a) {
                         BuyStock2(a.UInt(0), a.Text(1), a.UInt(2), a.Text(3), a.UInt(4), a.Text(5), a.Text(6));
                         return CString();
                     }});
    AddBridgeMethod({"callDating_FetchMycode", {}, false, [this](const FwDispatchArgs&) {
                         FetchMycode();
                         return CString();
                     }});
    AddBridgeMethod({"callDating_FuncAdapter", {FW_ARG_UI4, FW_ARG_TEXT}, false, [this](const FwDispatchArgs& a) {
                         FuncAdapter(a.UInt(0), a.Text(1));
                         return CString();
                     }});
    AddBridgeMethod({"callDating_SaveMycode", {FW_ARG_TEXT}, false, [this](const FwDispatchArgs& a) {
                         SaveMycode(a.Text(0));
                         return CString();
                     }});
}

void CWebPageDHTMLDialog::SetPageId(int id) {
    m_pageId = id;
    // The caption follows the id, so an id that is not a known tab leaves the panel without a
    // caption.
    SetPanelCaption(PanelCaptionOf(id));
}

void CWebPageDHTMLDialog::DestroyPage() {
    // With a window, PostNcDestroy deletes this object once the framework has destroyed the
    // window; without one, the object is deleted here. Either way, the pointer must not be used
    // after the call.
    if (IsWindow())
        DestroyWindow();
    else
        delete this;
}

void CWebPageDHTMLDialog::OnDestroy() {
    // Stops any loading before the base class tears the control down.
    Stop();
    CWebControl::OnDestroy();
}

void CWebPageDHTMLDialog::PostNcDestroy() { delete this; }

HRESULT CWebPageDHTMLDialog::OnGetHostInfo(DOCHOSTUIINFO* info) {
    if (!info) return E_POINTER;
    // Only these three fields are set; the rest of info keeps what the caller passed. S_OK makes
    // these values the host's answer.
    info->cbSize = 20;
    info->dwFlags = 0x40005;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

// ---------------------------------------------------------------- addresses

int CWebPageDHTMLDialog::GetPageIdOfUrl(const char* url) {
    CString text(url);
    // Two pages are recognised by fixed path pieces before any configuration is read, so they are
    // found even without the page manager. The four web tabs are then tried in fixed order, and
    // the first whose non-empty tab key occurs in the address wins; the result is -1 if none
    // matches.
    if (text.Find("site/hidehtml") >= 0) return MAINTAB_FORLOGIN;
    if (text.Find("loadpage\\loadpage.html") >= 0) return MAINTAB_LOADING;
    IDlgMgrInterface* pages = Lookup<IDlgMgrInterface>("IDlgMgrInterface");
    if (!pages) return -1;
    for (int tab : {MAINTAB_INDEX, MAINTAB_ZIXUN, MAINTAB_WEALTH, MAINTAB_PRODUCT}) {
        WebPageConfig* config = pages->GetWebPageConfig(PageKeyOf(tab));
        if (!config) continue;
        for (const CString& key : config->tabkeys)
            if (!key.IsEmpty() && text.Find(key) >= 0) return tab;
    }
    return -1;
}

bool CWebPageDHTMLDialog::IsOwnUrl(const char* url) {
    int id = GetPageIdOfUrl(url);
    // A result of -1, an address no tab claims, counts as own, so unknown addresses stay in this
    // page.
    return id == m_pageId || id == -1;
}

bool CWebPageDHTMLDialog::IsVisitorUrl(const CString& url) {
    if (url.IsEmpty() || url.Find("http") < 0 || url.Find("res://") >= 0 || !IsOwnUrl(url)) return true;
    IDlgMgrInterface* pages = Lookup<IDlgMgrInterface>("IDlgMgrInterface");
    const char* key = PageKeyOf(m_pageId);
    WebPageConfig* config = pages && key ? pages->GetWebPageConfig(key) : nullptr;
    // A tab without a visitor page has no address of its own for visitors: every address counts.
    return config && url.Find(config->visitorpage) >= 0;
}

void CWebPageDHTMLDialog::OpenInOwnerTab(const char* url) {
    // A -1 from GetPageIdOfUrl is passed on as it is.
    if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) main->NavigateTab(GetPageIdOfUrl(url), url);
}

// ---------------------------------------------------------------- navigation

CString CWebPageDHTMLDialog::WithFreshRandkey(const CString& url) {
    // Reseeds from the clock's seconds before each draw, so calls within the same second draw the
    // same number.
    srand(static_cast<unsigned>(time(nullptr)));
    return BuildRandkeyUrl(url, rand());
}

void CWebPageDHTMLDialog::NavigateImpl(const CString& url, bool byRefresh) {
    CString target = WithFreshRandkey(url);
    LogLine(LOG_INFO, __LINE__, "CWebPageDHTMLDialog::NavigateImpl", "发起页面[%s]访问动作， %s刷新发起。",
            LoggableUrl(target).GetString(), byRefresh ? "是" : "不是");
    Navigate(target, 0, nullptr, nullptr, 0);
    // Called after Navigate so that a page with no browser still reaches OnDocumentComplete.
    CompleteWithoutBrowser();
}

void CWebPageDHTMLDialog::CompleteWithoutBrowser() {
    // Posted rather than called, so completion runs from the message loop after the navigating
    // call has returned. Nothing is posted before the window exists.
    if (!GetBrowser() && IsWindow()) PostMessage(WMU_PANEL_COMPLETE);
}

LRESULT CWebPageDHTMLDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WMU_PANEL_COMPLETE) {
        // The panel's address goes where a browser would pass the loaded document's address.
        OnDocumentComplete(GetPanelUrl());
        return 0;
    }
    return CWebControl::WindowProc(message, wParam, lParam);
}

void CWebPageDHTMLDialog::NavigatePage(const CString& url) { NavigateImpl(url, false); }

void CWebPageDHTMLDialog::ReflashPage() {
    // m_strCurrentUrl is set only in OnBeforeNavigate2, and only for this tab's addresses marked
    // miv_reflash=1.
    CString url = m_strCurrentUrl;
    // An address never recorded: the tab's own address for the present login state.
    if (url.IsEmpty() && m_tabUrl && IsWebTab(m_pageId)) url = m_tabUrl(m_pageId);
    int hash = url.Find('#');
    // The fragment is cut so the reload leaves it out: "p?miv_reflash=1&randkey=5#a" becomes
    // "p?miv_reflash=1&randkey=N" with a new N.
    if (hash >= 0) url = url.Left(hash);
    Navigate(WithFreshRandkey(url), 0, nullptr, nullptr, 0);
    CompleteWithoutBrowser();
}

void CWebPageDHTMLDialog::UpdateForLoginState(const CString& url) {
    if (!IsWebTab(m_pageId)) return;
    IDlgMgrInterface* pages = Lookup<IDlgMgrInterface>("IDlgMgrInterface");
    if (!pages || !pages->GetWebPageConfig(PageKeyOf(m_pageId))) return;
    // Any of business types 1 to 4 counts. When logged in on a visitor page, the tab moves to url;
    // in every other case, including logged out, it reloads its current address.
    bool logged = AnyLogged({1, 2, 3, 4});
    if (logged && IsVisitorUrl(m_strCurrentUrl))
        NavigatePage(url);
    else
        ReflashPage();
}

void CWebPageDHTMLDialog::OnBeforeNavigate2(const char* url, DWORD, const char*, const std::vector<BYTE>&, const char*,
                                            BOOL* cancel) {
    static const char kLabel[] = "CWebPageDHTMLDialog::OnBeforeNavigate2";
    CString text(url);
    CWebTrust& trust = CWebTrust::GetInstance();
    // Pop-up requests are settled before any logging or tab routing. They are always cancelled
    // here, whether or not the shared pop-up exists.
    if (text.Find("method=popup") >= 0) {
        // Only the firm's pages open in the shell's own pop-up window, which has the bridge.
        if (trust.IsFirmUrl(url) || trust.IsLocalPage(url)) {
            if (CPopupBrowser* popup = CPopupBrowser::GetShared()) {
                popup->Navigate(url);
                popup->ShowWindow(SW_SHOW);
                popup->SetFocus();
            }
        } else {
            OpenInSystemBrowser(url);
        }
        if (cancel) *cancel = TRUE;
        return;
    }
    LogLine(LOG_INFO, __LINE__, kLabel, "WebPage打开的页面：%s", LoggableUrl(url).GetString());
    LogNavigate(url, kLabel);
    bool web = text.Find("http://") >= 0 || text.Find("https://") >= 0;
    // Only top-level events are checked here; a foreign address loaded in a frame goes on to the
    // own-tab test below.
    if (web && IsTopLevelEvent() && !trust.IsFirmUrl(url)) {
        // A foreign site never takes over a page that has the shell's bridge.
        OpenInSystemBrowser(url);
        if (cancel) *cancel = TRUE;
        return;
    }
    bool own = IsOwnUrl(url);
    // Only this tab's reload-marked addresses are remembered, and these are what ReflashPage
    // reloads.
    if (own && text.Find("miv_reflash=1") >= 0) {
        m_strCurrentUrl = text;
        LogLine(LOG_INFO, __LINE__, kLabel, "当前记录的m_strCurrentUrl为：%s", LoggableUrl(text).GetString());
    }
    if (web && !own) {
        OpenInOwnerTab(url);
        if (cancel) *cancel = TRUE;
        LogLine(LOG_INFO, __LINE__, kLabel, "[%s]不是当前页面功能，打开[%s]后本页面操作终止。",
                LoggableUrl(m_strCurrentUrl).GetString(), LoggableUrl(url).GetString());
    }
}

void CWebPageDHTMLDialog::OnNavigateComplete2(const char* url) {
    IDispatch* document = GetHtmlDocument();
    // The page's script object is pointed at each new document. The reference from GetHtmlDocument
    // is released right after, so m_script must take its own reference if it keeps the document.
    m_script->SetDocument(document);
    if (document) document->Release();
    LogLine(LOG_INFO, __LINE__, "CWebPageDHTMLDialog::OnNavigateComplete2", "NavigateComplete [%s]",
            LoggableUrl(url).GetString());
}

void CWebPageDHTMLDialog::OnDocumentComplete(const char* url) {
    static const char kLabel[] = "CWebPageDHTMLDialog::OnDocumentComplete";
    // The log shows the remembered address, while url goes to LogNavigate.
    LogLine(LOG_INFO, __LINE__, kLabel, "页面加载完成：url=%s", LoggableUrl(m_strCurrentUrl).GetString());
    LogNavigate(url, kLabel);
    IMainDlg* main = Lookup<IMainDlg>("MainDlgObj");
    // This is the same check as in PageLoadComplete: a page that finishes loading in the
    // background is not shown over the current tab.
    if (main && main->GetCurrentTab() == m_pageId) {
        main->SetPageLoaded(m_pageId, 1);
        main->ShowTabPage(m_pageId);
    }
}

void CWebPageDHTMLDialog::SetZoom(int level) {
    IWebBrowser2* browser = GetBrowser();
    if (!browser) return;
    VARIANT zoom;
    VariantInit(&zoom);
    zoom.vt = VT_I4;
    // Level 0 gives 100, 2 gives 120 and -3 gives 70. The percentage goes to the browser's ExecWB
    // without a prompt.
    zoom.lVal = 100 + 10 * level;
    browser->ExecWB(static_cast<OLECMDID>(63), OLECMDEXECOPT_DONTPROMPTUSER, &zoom, nullptr);
}

// ---------------------------------------------------------------- calls into the page

BOOL CWebPageDHTMLDialog::CallWebFuncAdapter(int id, const CString& json) {
    // Account texts carry passwords: they go only to pages the shell trusts.
    if (!IsBridgeTrusted()) {
        LogLine(LOG_ERROR, __LINE__, "CWebPageDHTMLDialog::CallWebFuncAdapter", "页面[%s]不可信，不发送 %d",
                LoggableUrl(GetLocationURL()).GetString(), id);
        return FALSE;
    }
    CString number;
    // The id travels as decimal text, for example 7 as "7", as the first of the two script
    // arguments.
    number.Format("%d", id);
    return m_script->CallJScript("callWeb_FuncAdapter", {number, json});
}

void CWebPageDHTMLDialog::SendAccountsToPage() {
    IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface");
    if (!login) return;
    CString json;
    login->GetAccountsJson(json);
    // An empty account list sends nothing.
    if (!json.IsEmpty()) CallWebFuncAdapter(WEBFUNC_ACCOUNTS, json);
}

void CWebPageDHTMLDialog::SendLoginRecordToPage(int businessType) {
    IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface");
    LoginRecord* record = login ? login->GetRecord(businessType) : nullptr;
    if (!record) return;
    Json::Value item(Json::objectValue);
    CString type;
    type.Format("%d", record->type);
    item["bussitype"] = type.GetString();
    item["account"] = record->account.GetString();
    item["password"] = record->password.GetString();
    item["clientid"] = record->clientId.GetString();
    CString text;
    // Gives {"extend":[{...}\n]}: one compact object with type, account, password and client id,
    // followed by a newline inside the brackets.
    text.Format("{\"extend\":[%s]}", (WriteCompactJson(item) + "\n").c_str());
    CallWebFuncAdapter(WEBFUNC_LOGIN, text);
}

void CWebPageDHTMLDialog::CallWebUnLogin() {
    LogLine(LOG_INFO, __LINE__, "CWebPageDHTMLDialog::CallWebUnLogin", "调用web注销接口");
    m_script->CallJScript("CallWebUnLogin");
}

void CWebPageDHTMLDialog::SendMycodeToPage() {
    IOtherInterface* other = Lookup<IOtherInterface>("IOTHERINTERFACE");
    CString codes;
    // Without the service, the page still gets a call, with empty codes.
    if (other) other->FetchMycode(codes);
    m_script->CallJScript("CallWeb_SetMycode", {codes});
}

// ---------------------------------------------------------------- the page's calls

void CWebPageDHTMLDialog::Register() {
    // Posted, so registration runs later from the main window's message loop rather than inside
    // the page's call.
    if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj"))
        main->PostMessage(WMU_MAINDLG_CMD, MDC_REGISTER, 1);
    else
        LogLine(LOG_ERROR, __LINE__, "CWebPageDHTMLDialog::callDating_Register", "无法获取到程序运行主窗口！");
}

void CWebPageDHTMLDialog::LoginRsp(const char* type, BOOL success) {
    LogLine(LOG_INFO, __LINE__, "CWebPageDHTMLDialog::callDating_LoginRsp", "登录页面登录返回：szType=%s, bSuccess=%d",
            type ? type : "", success ? 1 : 0);
    // A failed login changes nothing; success reloads every page.
    if (!success) return;
    if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) main->ReflashAllPage();
}

void CWebPageDHTMLDialog::UnLoginRsp(BOOL success) {
    LogLine(LOG_INFO, __LINE__, "CWebPageDHTMLDialog::callDating_UnLoginRsp", "注销页面登录返回： bSuccess=%d",
            success ? 1 : 0);
    if (!success) return;
    if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) main->UnLoginAllPage();
}

void CWebPageDHTMLDialog::PageLoadComplete() {
    LogLine(LOG_INFO, __LINE__, "CWebPageDHTMLDialog::callDating_PageLoadComplete", "页面加载完成：url=%s",
            LoggableUrl(m_strCurrentUrl).GetString());
    IMainDlg* main = Lookup<IMainDlg>("MainDlgObj");
    if (main && main->GetCurrentTab() == m_pageId) {
        main->SetPageLoaded(m_pageId, 1);
        main->ShowTabPage(m_pageId);
    }
}

void CWebPageDHTMLDialog::ShowLoginDlg2(unsigned int type, const char* account) {
    IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface");
    IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface");
    LoginRecord* record = login ? login->GetRecord(static_cast<int>(type)) : nullptr;
    // With no record, the login request goes out with the page's type and account, and a record
    // that is not logged in does nothing. For a logged-in record, type 1 has its record sent to
    // the page, types 2 to 4 go to the client, and any other type does nothing.
    if (!record) {
        if (ipc) ipc->SendToClientByIPC_1005(static_cast<int>(type), account);
        return;
    }
    if (!record->logged) return;
    if (type == 1)
        SendLoginRecordToPage(1);
    else if (type >= 2 && type <= 4 && ipc)
        ipc->SendToClientByIPC_1012(static_cast<int>(type), account);
}

void CWebPageDHTMLDialog::BuyOpenFund(unsigned int type, const char* funcAccount, const char* code, const char* direct,
                                      const char* transcode, const char* balance) {
    int businessType = static_cast<int>(type);
    if (Logged(businessType)) {
        SelectTradeTab();
        CString account = funcAccount;
        // An empty fund account falls back to the stored record's account for this business type.
        if (account.IsEmpty()) {
            IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface");
            if (LoginRecord* record = login ? login->GetRecord(businessType) : nullptr) account = record->account;
        }
        if (IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface"))
            ipc->SendToClientByIPC_1017Double(businessType, account, code, atoi(direct), transcode, atof(balance));
        return;
    }
    if (IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface")) {
        // When not logged in, the order's fields are stored with the login service as a pending
        // order before the client is asked to log in.
        PendingFundOrder* order = new PendingFundOrder;
        order->business_type = businessType;
        order->direct = atoi(direct);
        order->balance = atof(balance);
        order->func_account = funcAccount;
        order->code = code;
        order->transcode = transcode;
        login->SetPending(order);
    }
    AskClientForLogin();
}

void CWebPageDHTMLDialog::BuyStock(unsigned int market, const char* code, unsigned int direction, const char* price,
                                   const char* hands) {
    // Any of types 2, 3 or 4 is enough, unlike BuyStock2, which needs the given type.
    if (!AnyLogged({2, 3, 4})) {
        AskClientForLogin();
        return;
    }
    SelectTradeTab();
    // price is narrowed to float and hands is parsed as an int: "12.35" and "3" give 12.35f and 3.
    if (IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface"))
        ipc->SendToClientByIPC_1011(static_cast<int>(market), code, static_cast<int>(direction),
                                    static_cast<float>(atof(price)), atoi(hands));
}

void CWebPageDHTMLDialog::BuyStock2(unsigned int businessType, const char* funcAccount, unsigned int market,
                                    const char* code, unsigned int direction, const char* price, const char* hands) {
    if (!Logged(static_cast<int>(businessType))) {
        AskClientForLogin();
        return;
    }
    SelectTradeTab();
    if (IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface"))
        ipc->SendToClientByIPC_1024(static_cast<int>(businessType), funcAccount, static_cast<int>(market), code,
                                    static_cast<int>(direction), static_cast<float>(atof(price)), atoi(hands));
}

void CWebPageDHTMLDialog::SaveMycode(const char* json) {
    // Saves first, then tells the client, then reloads the index tab.
    if (IOtherInterface* other = Lookup<IOtherInterface>("IOTHERINTERFACE")) other->SaveMycode(json, 0);
    if (IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface")) ipc->SendToClientByIPC_SelfCode(json);
    if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) main->ReloadTabPage(MAINTAB_INDEX);
}

void CWebPageDHTMLDialog::FuncAdapter(unsigned int functionId, const char* json) {
    LogLine(LOG_INFO, __LINE__, "CWebPageDHTMLDialog::callDating_FuncAdapter", "收到web消息: nFunctionID:%d, strJson:%s",
            static_cast<int>(functionId), json ? json : "");
    // The other service sees every message before the local function runs.
    if (IOtherInterface* other = Lookup<IOtherInterface>("IOTHERINTERFACE"))
        other->OnWebMessage(static_cast<int>(functionId), json);
    try {
        // Only std::exception is caught here; anything else thrown passes on to the caller.
        RunLocalFunction(functionId, json);
    } catch (const std::exception&) {
        // A member of another type than the one expected: the call is ignored.
    }
}
