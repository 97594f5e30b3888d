// CMainDlg: the page area. One child is shown at a time: a tab's page, the waiting page or the
// holder of the client window; tab choices switch between them with the waiting page between a
// choice and the completion of its page.
#include "MainDlg.h"

#include "BlankTabPage.h"
#include "HostBinding.h"
#include "LogClient.h"
#include "MainResources.h"
#include "ProcessWindowHolder.h"
#include "SkinEngine.h"
#include "TabCtrlMgr.h"
#include "shell/IIPCInterface.h"
#include "shell/IMIVLoginInterface.h"
#include "shell/IMIVWinApp.h"
#include "shell/IMainDlg.h"
#include "shell/IToolInterfaces.h"
#include "shell/MainDlgMessages.h"
#include "shell/common/AppFolders.h"

namespace {

// The tab buttons that ClearTabChecks unchecks; unlike kTabBarButtons, the list has no IM,
// more-function or logo button.
const int kTabButtons[] = {IDC_RADIO_INDEX, IDC_RADIO_QUOTE, IDC_RADIO_TRADE, IDC_RADIO_WEALTH,
                           IDC_RADIO_ZIXUN, IDC_RADIO_PRODUCT, IDC_RADIO_SOFTWAREMGR};
// The buttons that go with the tab bar when it collapses.
const int kTabBarButtons[] = {IDC_RADIO_INDEX,   IDC_RADIO_QUOTE,   IDC_RADIO_TRADE,       IDC_RADIO_ZIXUN,
                              IDC_RADIO_WEALTH,  IDC_RADIO_PRODUCT, IDC_RADIO_SOFTWAREMGR, IDC_RADIO_IM,
                              IDC_RADIO_MOREFUNCTION, IDC_BTN_LOGO};

// Gets a named object from the host, passing an empty second argument, and casts it without a
// check; the name must belong to an object of type T, and a null result goes straight back to the
// caller.
template <class T>
T* Lookup(const char* name) {
    return static_cast<T*>(HostGetObject(name, ""));
}

bool IsLive(CWnd* window) { return window && ::IsWindow(window->GetSafeHwnd()); }

// The tab button of a tab, 0 for tabs without one.
int ButtonOf(int tab) {
    switch (tab) {
    case MAINTAB_INDEX: return IDC_RADIO_INDEX;
    case MAINTAB_QUOTE: return IDC_RADIO_QUOTE;
    case MAINTAB_TRADE: return IDC_RADIO_TRADE;
    case MAINTAB_ZIXUN: return IDC_RADIO_ZIXUN;
    case MAINTAB_WEALTH: return IDC_RADIO_WEALTH;
    case MAINTAB_PRODUCT: return IDC_RADIO_PRODUCT;
    case MAINTAB_SOFTWAREMGR: return IDC_RADIO_SOFTWAREMGR;
    // Callers fall back to the index button when this returns 0.
    default: return 0;
    }
}

// The page key of a web tab in the page table, NULL for other tabs.
const char* PageKeyOf(int tab) {
    switch (tab) {
    case MAINTAB_INDEX: return "index";
    case MAINTAB_ZIXUN: return "zixun";
    case MAINTAB_WEALTH: return "wealth";
    case MAINTAB_PRODUCT: return "product";
    case MAINTAB_FORLOGIN: return "forlogin";
    default: return nullptr;
    }
}

// Gives the child control id for a page; a tab without a page of its own, MAINTAB_LOADING
// included, gets the waiting page's id.
UINT PageControlOf(int tab) {
    switch (tab) {
    case MAINTAB_INDEX: return IDC_PAGE_INDEX;
    case MAINTAB_ZIXUN: return IDC_PAGE_ZIXUN;
    case MAINTAB_WEALTH: return IDC_PAGE_WEALTH;
    case MAINTAB_PRODUCT: return IDC_PAGE_PRODUCT;
    case MAINTAB_FORLOGIN: return IDC_PAGE_FORLOGIN;
    default: return IDC_PAGE_LOADING;
    }
}

// These four tabs get pages made on demand and kept in PageSlot; the login page has a slot but is
// not a web tab, so tab switching never shows it.
bool IsWebTab(int tab) {
    return tab == MAINTAB_INDEX || tab == MAINTAB_ZIXUN || tab == MAINTAB_WEALTH || tab == MAINTAB_PRODUCT;
}

// Returns null when the tab has no key or the page table object is missing.
WebPageConfig* PageConfigOf(int tab) {
    const char* key = PageKeyOf(tab);
    IDlgMgrInterface* pages = Lookup<IDlgMgrInterface>("IDlgMgrInterface");
    return key && pages ? pages->GetWebPageConfig(key) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- pages

ITabPage*& CMainDlg::PageSlot(int tab) {
    // An unknown tab gets a reference to a static null that is reset on every call, so whatever a
    // caller writes through it is gone at the next call.
    static ITabPage* none = nullptr;
    switch (tab) {
    case MAINTAB_INDEX: return m_indexPage;
    case MAINTAB_ZIXUN: return m_zixunPage;
    case MAINTAB_WEALTH: return m_wealthPage;
    case MAINTAB_PRODUCT: return m_productPage;
    case MAINTAB_FORLOGIN: return m_loginPage;
    case MAINTAB_LOADING: return m_loadingPage;
    default:
        none = nullptr;
        return none;
    }
}

// const is cast away only to reuse PageSlot; the slot is only read here.
ITabPage* CMainDlg::GetTabPage(int tab) const { return const_cast<CMainDlg*>(this)->PageSlot(tab); }

// The pages start 84 px down when the tab bar is shown and 24 px when it is collapsed.
int CMainDlg::PageTop() const { return m_tabBarCollapsed ? 24 : 84; }

RECT CMainDlg::PageCreationRect() const {
    RECT window;
    GetWindowRect(&window);
    int width = window.right - window.left, height = window.bottom - window.top;
    // Example: a 1000×700 window with the bar shown gives {-1, 84, 999, 590}; with the bar
    // collapsed it gives {-1, 24, 999, 650}.
    RECT rect = {-1, PageTop(), width - 1, height - (m_tabBarCollapsed ? 50 : 110)};
    return rect;
}

// Uses the hook's factory when it is set and a blank page otherwise; a null page is returned as it
// is, and the page id is set only on a page that was made.
ITabPage* CMainDlg::MakePage(UINT id, int pageId) {
    RECT rect = PageCreationRect();
    ITabPage* page = m_hooks.createTabPage ? m_hooks.createTabPage(this, id, rect)
                                           : CBlankTabPage::Create(this, id, rect);
    if (page) page->SetPageId(pageId);
    return page;
}

void CMainDlg::HidePage(CWnd* page) {
    if (IsLive(page)) page->ShowWindow(SW_HIDE);
}

// Each page is made only once, so a second call is harmless. The login page is navigated and
// marked loaded at once, so it never goes through the waiting page, and then hidden.
void CMainDlg::CreateHiddenPages() {
    if (!m_loginPage) m_loginPage = MakePage(IDC_PAGE_FORLOGIN, MAINTAB_FORLOGIN);
    if (!m_loadingPage) m_loadingPage = MakePage(IDC_PAGE_LOADING, MAINTAB_LOADING);
    if (m_loginPage && !m_loginPage->IsLoaded()) {
        m_loginPage->NavigatePage(GetTabURL(MAINTAB_FORLOGIN));
        m_loginPage->SetLoaded(TRUE);
        HidePage(m_loginPage->PageWindow());
    }
}

// Makes a web tab's page only once; a second call or a non-web tab does nothing.
void CMainDlg::CreateTabPage(int tab) {
    if (!IsWebTab(tab)) return;
    ITabPage*& slot = PageSlot(tab);
    if (slot) return;
    ITabPage* page = MakePage(PageControlOf(tab), tab);
    if (!page) return;
    // The goto and visitor names come from the page table, the same pair that GetTabURL and
    // IsVisitorPageUrl use.
    if (WebPageConfig* config = PageConfigOf(tab)) {
        page->SetGotoPage(config->gotopage);
        page->SetVisitorPage(config->visitorpage);
    }
    // The new page becomes the current page while hidden and the old current page is hidden, so
    // the later switch decides whether this page or the waiting page is shown.
    slot = page;
    HidePage(page->PageWindow());
    HidePage(m_currentPage);
    m_currentPage = page->PageWindow();
}

// Sizes the page now but leaves the showing to WMU_SWITCH_PAGE, which carries the page's HWND in
// wParam and the tab in lParam; a null page posts a null handle, which OnSwitchPage matches to no
// page.
void CMainDlg::SwitchPage(ITabPage* page, int tab) {
    CWnd* window = page ? page->PageWindow() : nullptr;
    LayoutPages(window);
    PostMessage(WMU_SWITCH_PAGE, reinterpret_cast<WPARAM>(window ? window->GetSafeHwnd() : nullptr), tab);
}

void CMainDlg::OnSwitchPage(CWnd* pageWindow, int tab) {
    ITabPage* page = nullptr;
    // The window is mapped back to one of the four web pages; a window that is not one of them, or
    // that has died since the post, changes nothing except the focus.
    for (ITabPage* candidate : {m_indexPage, m_zixunPage, m_wealthPage, m_productPage})
        if (candidate && candidate->PageWindow() == pageWindow) page = candidate;
    if (page && IsLive(pageWindow)) {
        // A loaded page replaces the current one at once. An unloaded page starts navigating and
        // stays hidden behind the waiting page, while m_currentTab already names the chosen tab.
        if (page->IsLoaded()) {
            HidePage(m_currentPage);
            m_currentPage = pageWindow;
            m_currentTab = tab;
            pageWindow->ShowWindow(SW_SHOW);
        } else {
            page->NavigatePage(GetTabURL(tab));
            HidePage(pageWindow);
            m_currentTab = tab;
            ShowLoadingPage();
        }
    }
    if (IsLive(m_currentPage)) m_currentPage->SetFocus();
}

// The waiting page is navigated only the first time and then stays marked loaded. If it was never
// made, the current page is only hidden and m_currentPage still holds that hidden window.
void CMainDlg::ShowLoadingPage() {
    HidePage(m_currentPage);
    if (!m_loadingPage) return;
    if (!m_loadingPage->IsLoaded()) m_loadingPage->NavigatePage(GetTabURL(MAINTAB_LOADING));
    m_loadingPage->SetLoaded(TRUE);
    m_currentPage = m_loadingPage->PageWindow();
    if (IsLive(m_currentPage)) m_currentPage->ShowWindow(SW_SHOW);
}

// Sizes the current page, plus one more page if given, to the width minus 1, from PageTop down to
// 25 px above the bottom. Nothing happens before the dialog has a window or while the current page
// is dead. Example: a 1000×700 window with the bar shown gives x -1, y 84, 999 wide and 591 high.
void CMainDlg::LayoutPages(CWnd* extraPage) {
    if (!IsLive(m_currentPage) || !m_hWnd) return;
    RECT window;
    GetWindowRect(&window);
    int width = window.right - window.left, height = window.bottom - window.top;
    int top = PageTop();
    for (CWnd* page : {m_currentPage, extraPage}) {
        if (IsLive(page)) page->SetWindowPos(nullptr, -1, top, width - 1, height - 25 - top, SWP_NOZORDER);
    }
}

// ---------------------------------------------------------------- tabs

void CMainDlg::ClearTabChecks() {
    for (int id : kTabButtons) CheckDlgButton(id, BST_UNCHECKED);
}

// Unlike ActivateTab, this runs the tab's full handler, so web tabs also go through the deferred
// switch; a tab without a button gets the index button checked.
void CMainDlg::SelectTab(int tab, BOOL show) {
    if (show) ShowWindow(SW_SHOW);
    ClearTabChecks();
    int button = ButtonOf(tab);
    CheckDlgButton(button ? button : IDC_RADIO_INDEX, BST_CHECKED);
    switch (tab) {
    case MAINTAB_INDEX: OnIndexTab(); break;
    case MAINTAB_QUOTE: OnQuoteTab(); break;
    case MAINTAB_TRADE: OnTradeTab(); break;
    case MAINTAB_ZIXUN: OnZixunTab(); break;
    case MAINTAB_WEALTH: OnWealthTab(); break;
    case MAINTAB_PRODUCT: OnProductTab(); break;
    case MAINTAB_SOFTWAREMGR: OnSoftwareMgrTab(); break;
    default: break;
    }
}

// Marks the tab as current and makes a web tab's page without showing it; quote, trade and the
// software manager run their handlers at once.
void CMainDlg::ActivateTab(int tab) {
    ClearTabChecks();
    m_currentTab = tab;
    int button = ButtonOf(tab);
    CheckDlgButton(button ? button : IDC_RADIO_INDEX, BST_CHECKED);
    if (IsWebTab(tab))
        CreateTabPage(tab);
    else if (tab == MAINTAB_QUOTE)
        OnQuoteTab();
    else if (tab == MAINTAB_TRADE)
        OnTradeTab();
    else if (tab == MAINTAB_SOFTWAREMGR)
        OnSoftwareMgrTab();
}

// Shows an existing web page directly, without the waiting page, and does nothing if the page was
// never made. Quote and trade go through ActivateTab; other tabs are ignored.
void CMainDlg::ShowTabPage(int tab) {
    if (IsWebTab(tab)) {
        ITabPage* page = PageSlot(tab);
        if (!page) return;
        HidePage(m_currentPage);
        m_currentPage = page->PageWindow();
        if (IsLive(m_currentPage)) m_currentPage->ShowWindow(SW_SHOW);
    } else if (tab == MAINTAB_QUOTE || tab == MAINTAB_TRADE) {
        ActivateTab(tab);
    }
}

void CMainDlg::NavigateTab(int tab, const CString& url) {
    // Activation comes first so that the page exists before its address is set; for a non-web tab
    // only the activation happens.
    ActivateTab(tab);
    if (!IsWebTab(tab)) return;
    if (ITabPage* page = PageSlot(tab)) page->NavigatePage(url);
    LayoutPages();
}

void CMainDlg::ReloadTabPage(int tab) {
    if (!IsWebTab(tab)) return;
    if (ITabPage* page = PageSlot(tab)) page->ReflashPage();
}

// Sets the page's own loaded mark, which OnSwitchPage reads; the wrapper's flag map is kept apart
// from it.
void CMainDlg::MarkPageLoaded(int tab) {
    if (!IsWebTab(tab)) return;
    if (ITabPage* page = PageSlot(tab)) page->SetLoaded(TRUE);
}

void CMainDlg::RefreshMycode() {
    // Only the index and wealth pages are sent the code list, and only once they are loaded.
    for (ITabPage* page : {m_indexPage, m_wealthPage})
        if (page && page->IsLoaded()) page->SendMycodeToPage();
}

void CMainDlg::OnIndexTab() {
    CreateTabPage(MAINTAB_INDEX);
    SwitchPage(m_indexPage, MAINTAB_INDEX);
}

void CMainDlg::OnZixunTab() {
    CreateTabPage(MAINTAB_ZIXUN);
    SkinControl(IDC_RADIO_ZIXUN, "mainframe.radio.zixun");
    SwitchPage(m_zixunPage, MAINTAB_ZIXUN);
}

void CMainDlg::OnWealthTab() {
    CreateTabPage(MAINTAB_WEALTH);
    SwitchPage(m_wealthPage, MAINTAB_WEALTH);
}

void CMainDlg::OnProductTab() {
    CreateTabPage(MAINTAB_PRODUCT);
    SwitchPage(m_productPage, MAINTAB_PRODUCT);
}

// Makes the holder window only once, with a zero size that LayoutPages sets later. The tab manager
// is given a key only on that first call, so only the key of whichever of quote or trade comes
// first is added.
void CMainDlg::RegisterHolderTab(const char* key) {
    if (!m_processHolder || m_processHolder->IsWindow()) return;
    RECT empty = {0, 0, 0, 0};
    m_processHolder->Create(this, IDC_PROCESS_HOLDER, empty, WS_CHILD | WS_VISIBLE);
    CTabCtrlMgr::GetInstance().AddTab(1, key, nullptr, key, nullptr);
}

BOOL CMainDlg::AnyTradeLogin() {
    IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface");
    if (!login) return FALSE;
    // Returns TRUE as soon as any of login types 2, 3 or 4 reports logged in; with no login object
    // the result is FALSE.
    for (int type : {2, 3, 4})
        if (login->IsLogged(type)) return TRUE;
    return FALSE;
}

// The order matters: the holder is made, the client window attached and the old page hidden, and
// only then does the holder become the current page, so LayoutPages sizes it before it is shown.
void CMainDlg::OnQuoteTab() {
    RegisterHolderTab("quote");
    AttachClientWindow();
    HidePage(m_currentPage);
    m_currentTab = MAINTAB_QUOTE;
    if (AnyTradeLogin()) {
        if (IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface")) ipc->SendToClientByIPC_1015(2);
    }
    m_currentPage = m_processHolder;
    LayoutPages();
    if (IsLive(m_processHolder)) m_processHolder->ShowWindow(SW_SHOW);
}

void CMainDlg::OnTradeTab() {
    RegisterHolderTab("trade");
    // Without the login object the holder is made but nothing is shown and the current tab does
    // not change.
    if (!Lookup<IMIVLoginInterface>("ILoginInterface")) return;
    AttachClientWindow();
    HidePage(m_currentPage);
    m_currentPage = m_processHolder;
    m_currentTab = MAINTAB_TRADE;
    if (IsLive(m_processHolder)) m_processHolder->ShowWindow(SW_SHOW);
    if (IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface")) {
        // Unlike the quote tab, the client is sent a message even without a trade login, a
        // different one with 0 and an empty text.
        if (AnyTradeLogin())
            ipc->SendToClientByIPC_1015(1);
        else
            ipc->SendToClientByIPC_1005(0, CString());
    }
    LayoutPages();
}

void CMainDlg::OnSoftwareMgrTab() {
    if (IMIVWinApp* app = Lookup<IMIVWinApp>("MIVWinApp")) app->StartupSoftwareManager(0);
}

// ---------------------------------------------------------------- addresses

CString CMainDlg::GetTabURL(int tab) {
    // The waiting page is a local file under the application folder, so it needs no page config.
    if (tab == MAINTAB_LOADING) return GetAppFolder() + "webpage\\loadpage\\loadpage.html";
    WebPageConfig* config = PageConfigOf(tab);
    if (!config) return CString();
    // The product and login pages always use their configured address, whatever the login state.
    if (tab == MAINTAB_PRODUCT || tab == MAINTAB_FORLOGIN) return config->pageurl;
    if (tab != MAINTAB_INDEX && tab != MAINTAB_ZIXUN && tab != MAINTAB_WEALTH) return CString();

    IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface");
    bool logged = false;
    // Any of login types 1 to 4 counts here, one more than AnyTradeLogin checks; the loop stops at
    // the first type that is logged in.
    for (int type = 1; login && type <= 4 && !logged; ++type) logged = login->IsLogged(type) != 0;
    if (logged) return config->pageurl;
    CString url = config->pageurl;
    // The visitor address swaps every occurrence of the goto name for the visitor name; for
    // example a.html?p=home with goto home and visitor guest becomes a.html?p=guest. An empty goto
    // name leaves the address unchanged.
    if (!config->gotopage.IsEmpty()) url.Replace(config->gotopage, config->visitorpage);
    return url;
}

BOOL CMainDlg::IsVisitorPageUrl(const CString& url, int tab) {
    // An empty address or about:blank counts as a visitor address for every tab; for a web tab,
    // any other address counts only if it contains the configured visitor name.
    if (url.IsEmpty() || url == "about:blank") return TRUE;
    if (!IsWebTab(tab)) return FALSE;
    WebPageConfig* config = PageConfigOf(tab);
    if (!config) return FALSE;
    return url.Find(config->visitorpage) >= 0;
}

void CMainDlg::ReflashAllPage() {
    static const char kLabel[] = "CMainDlg::ReflashAllPage";
    // Only loaded pages are reloaded. Index and wealth go back to the tab's own address when they
    // are on a visitor address; zixun and product keep their current address unless none was
    // recorded.
    if (m_indexPage && m_indexPage->IsLoaded()) {
        CString url = m_indexPage->GetCurrentUrl();
        if (IsVisitorPageUrl(url, MAINTAB_INDEX)) url = GetTabURL(MAINTAB_INDEX);
        m_indexPage->NavigatePage(url);
        LogLine(LOG_INFO, __LINE__, kLabel, "重新访问主页主页面：url=%s", url.GetString());
    }
    if (m_zixunPage && m_zixunPage->IsLoaded()) {
        CString url = m_zixunPage->GetCurrentUrl();
        if (url.IsEmpty()) url = GetTabURL(MAINTAB_ZIXUN);   // never recorded: the tab's own address
        m_zixunPage->NavigatePage(url);
        LogLine(LOG_INFO, __LINE__, kLabel, "重新访问资讯主页面：url=%s", url.GetString());
    }
    if (m_wealthPage && m_wealthPage->IsLoaded()) {
        CString url = m_wealthPage->GetCurrentUrl();
        if (IsVisitorPageUrl(url, MAINTAB_WEALTH)) url = GetTabURL(MAINTAB_WEALTH);
        m_wealthPage->NavigatePage(url);
        LogLine(LOG_INFO, __LINE__, kLabel, "重新访问我的信息主页面：url=%s", url.GetString());
    }
    if (m_productPage && m_productPage->IsLoaded()) {
        CString url = m_productPage->GetCurrentUrl();
        if (url.IsEmpty()) url = GetTabURL(MAINTAB_PRODUCT);
        m_productPage->NavigatePage(url);
        LogLine(LOG_INFO, __LINE__, kLabel, "重新访问产品主页面：url=%s", url.GetString());
    }
}

void CMainDlg::UnLoginAllPage() {
    static const char kLabel[] = "CMainDlg::UnLoginAllPage";
    const struct {
        ITabPage* page;
        int tab;
        const char* text;
    } pages[] = {
        {m_indexPage, MAINTAB_INDEX, "刷新主页主页面：url=%s"},
        {m_zixunPage, MAINTAB_ZIXUN, "刷新资讯主页面：url=%s"},
        {m_wealthPage, MAINTAB_WEALTH, "刷新我的信息主页面：url=%s"},
        {m_productPage, MAINTAB_PRODUCT, "刷新产品主页面：url=%s"},
    };
    // Unlike ReflashAllPage, every loaded page is sent to GetTabURL's address, which is the
    // visitor form whenever no login type reports logged in.
    for (const auto& entry : pages) {
        if (!entry.page || !entry.page->IsLoaded()) continue;
        CString url = GetTabURL(entry.tab);
        entry.page->NavigatePage(url);
        LogLine(LOG_INFO, __LINE__, kLabel, entry.text, url.GetString());
    }
}

// ---------------------------------------------------------------- tab bar

void CMainDlg::ShowTabBarButtons(int command) {
    for (int id : kTabBarButtons) ShowControl(id, command);
}

void CMainDlg::ToggleTabBar() {
    const char* pageItem;
    // ApplyToolbarType runs only when the bar is expanded. Each page window is then given the skin
    // item for the new size, and the login page is not among them.
    if (m_tabBarCollapsed) {
        m_tabBarCollapsed = FALSE;
        SkinControl(IDC_BTN_TABBAR, "mainframe.btn.up");
        ShowTabBarButtons(SW_SHOWNORMAL);
        ApplyToolbarType();
        pageItem = "mainframe.dlg.item";
    } else {
        m_tabBarCollapsed = TRUE;
        SkinControl(IDC_BTN_TABBAR, "mainframe.btn.down");
        ShowTabBarButtons(SW_HIDE);
        pageItem = "mainframe.dlg.item.max";
    }
    for (ITabPage* page : {m_loadingPage, m_indexPage, m_zixunPage, m_wealthPage, m_productPage})
        if (page && page->PageWindow()) SkinSE_SubclassWindow(page->PageWindow()->GetSafeHwnd(), pageItem);
    // The message is sent, not posted, so the resize handler runs before ToggleTabBar returns.
    SendMessage(WM_SIZE, 0, 0);
}
