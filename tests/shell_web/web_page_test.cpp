// The tab page browser: its addresses, its decisions before a navigation, and its script bridge
// driven as page script drives it (window.external).
#include <regex>

#include "AccountInfoBlock.h"
#include "TestHost.h"
#include "ShellFakes.h"
#include "WebAddress.h"
#include "WebPageDHTMLDialog.h"
#include "shell/IMainDlg.h"
#include "shell/MainDlgMessages.h"

using namespace webtest;

namespace {

// Each test starts with three tab pages registered with the tool and one tab page created as the
// index tab, its document loaded. Index gets a visitor address and a further address besides its
// own, while news and product get only their own. Three page script functions are recorded, and
// records left by the setup itself are dropped.
class WebPageTest : public WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        tool.AddPage("index", FirmPage("/index.html?miv_reflash=1").c_str(), FirmPage("/visitor").c_str(),
                     FirmPage("/goto").c_str(), {"/index"});
        tool.AddPage("zixun", FirmPage("/news.html").c_str(), "", "", {"/news"});
        tool.AddPage("product", FirmPage("/product.html").c_str(), "", "", {"/product"});
        RECT rect = {0, 0, 400, 300};
        // The address callback yields "/tab<n>" for tab n. The reflash test relies on it: with the
        // current address emptied, it expects ".../tab1".
        page = static_cast<CWebPageDHTMLDialog*>(
            CreateWebTabPage(ParentWnd(), 1000, rect, [](int tab) { return CString(FirmPage("/tab" + std::to_string(tab)).c_str()); }));
        ASSERT_NE(nullptr, page);
        page->SetPageId(MAINTAB_INDEX);
        browser.NavigateComplete(FirmPage("/index.html"));   // the document is handed to the script caller
        // Dropped so that the setup's own navigation is never taken for a test's last one.
        browser.calls.clear();
        // Only calls to these three script functions are kept in browser.document.script.calls,
        // which is what PageCalls returns.
        browser.document.script.SetRecording("callWeb_FuncAdapter");
        browser.document.script.SetRecording("CallWeb_SetMycode");
        browser.document.script.SetRecording("CallWebUnLogin");
    }

    std::vector<std::string> PageCalls() { return browser.document.script.calls; }
    std::string LastNavigation() {
        for (auto it = browser.calls.rbegin(); it != browser.calls.rend(); ++it)
            if (it->compare(0, 9, "Navigate(") == 0) return it->substr(9, it->find('|') - 9);
        return std::string();
    }

    CWebPageDHTMLDialog* page = nullptr;
};

}  // namespace

// With randkey 42, an address without a query gets "?randkey=42" and one with a query gets
// "&randkey=42". An existing randkey stays unless miv_reflash is in the query; then the old
// randkey is removed wherever it stood and the new one goes last. Any fragment stays at the end.
TEST(RandkeyRule, AddsOrRenewsOnlyTheRandkeyParameter) {
    const struct {
        const char* url;
        const char* expected;
    } table[] = {
        {"https://h/a.html", "https://h/a.html?randkey=42"},
        {"https://h/a.html?x=1", "https://h/a.html?x=1&randkey=42"},
        {"https://h/a.html?x=1&randkey=7", "https://h/a.html?x=1&randkey=7"},   // already there, no reload mark
        {"https://h/a.html?miv_reflash=1&randkey=7&y=2", "https://h/a.html?miv_reflash=1&y=2&randkey=42"},
        {"https://h/a.html?randkey=7&miv_reflash=1", "https://h/a.html?miv_reflash=1&randkey=42"},
        {"https://h/a.html?miv_reflash=1", "https://h/a.html?miv_reflash=1&randkey=42"},
        {"https://h/a.html#part", "https://h/a.html?randkey=42#part"},   // never glued onto the fragment
        {"https://h/a.html?miv_reflash=1#p", "https://h/a.html?miv_reflash=1&randkey=42#p"},
        // The reload mark outside a query: there is no query to renew, the parameter is added.
        {"http://h/a;miv_reflash=1", "http://h/a;miv_reflash=1?randkey=42"},
        {"http://h/a;miv_reflash=1#p", "http://h/a;miv_reflash=1?randkey=42#p"},
    };
    // The row's own address is streamed on failure so that a failing case can be told apart.
    for (const auto& row : table) EXPECT_STREQ(row.expected, BuildRandkeyUrl(row.url, 42)) << row.url;
}

// "?miv_reflash=1#a#b" loses everything from the first '#', then gains "&randkey=<n>". An empty
// current address makes the reload use the tab callback's address, "/tab1", which gets
// "?randkey=<n>".
TEST_F(WebPageTest, ReflashCutsAtTheFirstHashAndFallsBackToTheTabsAddress) {
    page->SetCurrentUrl(FirmPage("/index.html?miv_reflash=1#a#b").c_str());
    page->ReflashPage();
    EXPECT_TRUE(std::regex_match(LastNavigation(), std::regex(".*/index\\.html\\?miv_reflash=1&randkey=\\d+")))
        << LastNavigation();
    page->SetCurrentUrl("");
    page->ReflashPage();
    EXPECT_TRUE(std::regex_match(LastNavigation(), std::regex(".*/tab1\\?randkey=\\d+"))) << LastNavigation();
}

TEST_F(WebPageTest, FollowingTheLoginStateOpensTheTabsAddressOnlyFromAVisitorsPage) {
    // Index has a visitor page; news has none, so every address of its own counts as a visitor's.
    const std::string given = FirmPage("/given.html");
    const struct {
        int tab;
        std::string current;
        bool logged;
        std::string opened;   // the navigation's address up to its randkey
    } table[] = {
        {MAINTAB_INDEX, FirmPage("/index.html?miv_reflash=1"), true, FirmPage("/index.html?miv_reflash=1&")},
        {MAINTAB_INDEX, FirmPage("/visitor/index.html?miv_reflash=1"), true, given + "?"},
        {MAINTAB_INDEX, FirmPage("/visitor/index.html?miv_reflash=1"), false,
         FirmPage("/visitor/index.html?miv_reflash=1&")},
        {MAINTAB_ZIXUN, FirmPage("/news.html?miv_reflash=1"), true, given + "?"},
        {MAINTAB_ZIXUN, FirmPage("/news.html?miv_reflash=1"), false, FirmPage("/news.html?miv_reflash=1&")},
    };
    // Login records are reset per row, and a kind 3 record stands for being logged in. Browser
    // records are cleared so that LastNavigation sees only this row's navigation.
    for (const auto& row : table) {
        login.records.clear();
        if (row.logged) login.AddRecord(3, 1, "770001", "pw", "c");
        page->SetPageId(row.tab);
        page->SetCurrentUrl(row.current.c_str());
        browser.calls.clear();
        // The rows show the rule. Logged in on a visitor page (index's visitor address, or any
        // news address, since news has no visitor page), it opens the given address. Otherwise it
        // reloads the current address.
        page->UpdateForLoginState(given.c_str());
        const std::string opened = LastNavigation();
        // The randkey number varies, so only the prefix up to "randkey=" must match, starting at
        // position 0.
        EXPECT_EQ(0u, opened.find(row.opened + "randkey=")) << row.tab << " " << row.current << " -> " << opened;
    }
}

// BeforeNavigate returns true when it cancels. An address under the own tab's prefix or an
// unclassified one stays in this tab, and an address under another tab's prefix ("/news") is
// cancelled and handed to main.NavigateTab(4, ...). A foreign top-level address is cancelled and
// opened outside, while the same host inside a frame is let through.
TEST_F(WebPageTest, DecidesWhereEachLinkOpensBeforeTheNavigation) {
    const struct {
        std::string url;
        bool topLevel;
        bool cancelled;
        const char* call;   // the record it leaves, "" for none
    } table[] = {
        {FirmPage("/index/more.html?miv_reflash=1"), true, false, ""},        // own page
        {FirmPage("/other.html"), true, false, ""},                            // unclassified: stays here
        {FirmPage("/news/list.html"), true, true, "main.NavigateTab(4,"},      // another tab's page
        {"https://foreign.example/x", true, true, "open(https://foreign.example/x)"},
        {"https://foreign.example/frame", false, false, ""},                   // a frame of the page
        {"https://foreign.example/p?method=popup", true, true, "open(https://foreign.example/p?method=popup)"},
    };
    for (const auto& row : table) {
        Calls().clear();
        // Calls are cleared per row, so the last record, if any, comes from this navigation.
        EXPECT_EQ(row.cancelled, browser.BeforeNavigate(row.url, row.topLevel)) << row.url;
        std::string record = Calls().empty() ? "" : Calls().back();
        EXPECT_EQ(0u, record.find(row.call)) << row.url << " -> " << record;
    }
    // Only the own page's navigation was kept as the current address; the unclassified and frame
    // navigations, though not cancelled, left it as it was.
    EXPECT_STREQ(FirmPage("/index/more.html?miv_reflash=1").c_str(), page->GetCurrentUrl());
}

// DocumentComplete tells main nothing while another tab is current. When its own tab is current,
// it marks the page loaded before showing it, in that order.
TEST_F(WebPageTest, DocumentCompleteShowsThePageOnlyWhenItsTabIsCurrent) {
    main.currentTab = MAINTAB_ZIXUN;
    browser.DocumentComplete(FirmPage("/index.html"));
    EXPECT_TRUE(CallsOf("main.").empty());
    main.currentTab = MAINTAB_INDEX;
    browser.DocumentComplete(FirmPage("/index.html"));
    std::vector<std::string> expected = {"main.SetPageLoaded(1,1)", "main.ShowTabPage(1)"};
    EXPECT_EQ(expected, CallsOf("main."));
}

// Seven bridge calls give nine records, in order. ShowLoginDlg2 for an account with a record sends
// ipc 1012, and for one without sends 1005. A successful LoginRsp reloads all pages, and
// UnLoginRsp(false) leaves nothing. BuyStock selects tab 3 and then sends 1011 with the price
// "10.5" written as "10.50". SaveMycode saves, passes the text to the other process and reloads
// tab 1.
TEST_F(WebPageTest, PageScriptReachesTheShellThroughWindowExternal) {
    login.AddRecord(1, 1, "13800000001", "密码", "c1");
    login.AddRecord(2, 1, "880001", "pw2", "c2");
    EXPECT_EQ(S_OK, CallExternal(*page, "callDating_ShowLoginDlg2", {Int(2), Text("880001")}));
    EXPECT_EQ(S_OK, CallExternal(*page, "callDating_ShowLoginDlg2", {Int(3), Text("990001")}));
    EXPECT_EQ(S_OK, CallExternal(*page, "callDating_LoginRsp", {Text("1"), Bool(true)}));
    EXPECT_EQ(S_OK, CallExternal(*page, "callDating_UnLoginRsp", {Bool(false)}));
    EXPECT_EQ(S_OK, CallExternal(*page, "callDating_Register", {}));
    EXPECT_EQ(S_OK, CallExternal(*page, "callDating_BuyStock", {Int(1), Text("600000"), Int(1), Text("10.5"), Text("200")}));
    EXPECT_EQ(S_OK, CallExternal(*page, "callDating_SaveMycode", {Text("{\"extend\":[]}")}));
    std::vector<std::string> expected = {
        "ipc.1012(2,880001)",
        "ipc.1005(3,990001)",
        "main.ReflashAllPage()",
        "main.PostMessage(" + std::to_string(WMU_MAINDLG_CMD) + "," + std::to_string(MDC_REGISTER) + ",1)",
        "tool.SelectTab(3)",
        "ipc.1011(1,600000,1,10.50,200)",
        "tool.SaveMycode({\"extend\":[]},0)",
        "ipc.SelfCode({\"extend\":[]})",
        "main.ReloadTabPage(1)",
    };
    EXPECT_EQ(expected, Calls());

    // The hall login record goes to the page as 202 with its texts as they are, ending in a line feed.
    Calls().clear();
    // The JSON has its keys in alphabetical order (account, bussitype, clientid, password) and the
    // password in its original characters.
    EXPECT_EQ(S_OK, CallExternal(*page, "callDating_ShowLoginDlg2", {Int(1), Text("13800000001")}));
    ASSERT_EQ(1u, PageCalls().size());
    EXPECT_EQ("callWeb_FuncAdapter(202,{\"extend\":[{\"account\":\"13800000001\",\"bussitype\":\"1\",\"clientid\":\"c1\","
              "\"password\":\"密码\"}\n]})",
              PageCalls()[0]);
}

// The first order finds no type 2 login, so it is kept pending with "1000.5" read as 1000.50, and
// ipc.1005(0,) is sent. Once a record exists, the second order goes out at once: it selects tab 3
// and sends 1017. There the unreadable "x" and "abc" become 0 and 0.00, and the empty fund company
// field is not sent.
TEST_F(WebPageTest, AFundOrderWaitsForTheTradeLoginOrGoesOutAtOnce) {
    EXPECT_EQ(S_OK, CallExternal(*page, "callDating_BuyOpenFund",
                                 {Int(2), Text("F01"), Text("000001"), Text("1"), Text("022"), Text("1000.5")}));
    login.AddRecord(2, 1, "880001", "pw", "c");
    EXPECT_EQ(S_OK, CallExternal(*page, "callDating_BuyOpenFund",
                                 {Int(2), Text(""), Text("000001"), Text("x"), Text("022"), Text("abc")}));
    std::vector<std::string> expected = {"login.SetPending(2,1,1000.50,F01,000001,022)", "ipc.1005(0,)",
                                         "tool.SelectTab(3)", "ipc.1017(2,880001,000001,0,022,0.00)"};
    EXPECT_EQ(expected, Calls());
}

TEST_F(WebPageTest, AFundOrdersBalanceKeepsEveryDigitOfThePagesText) {
    // A float would make the first 300000.0 and lose the cents (and whole yuan above 2^24) of the second.
    const struct {
        const char* text;
        double balance;
    } table[] = {{"300000.01", 300000.01}, {"123456789.12", 123456789.12}};
    // Each text is run twice: once without a login, to check the pending balance, and once with
    // one, to check the balance sent out.
    for (const auto& row : table) {
        login.records.clear();
        EXPECT_EQ(S_OK, CallExternal(*page, "callDating_BuyOpenFund",
                                     {Int(2), Text("F01"), Text("000001"), Text("1"), Text("022"), Text(row.text)}));
        // Exact equality holds only if the text is read straight into a double, since the literal
        // is the same decimal read as a double.
        EXPECT_EQ(row.balance, login.pendingBalance) << row.text;
        login.AddRecord(2, 1, "880001", "pw", "c");
        Calls().clear();
        EXPECT_EQ(S_OK, CallExternal(*page, "callDating_BuyOpenFund",
                                     {Int(2), Text("F01"), Text("000001"), Text("1"), Text("022"), Text(row.text)}));
        // With a record present, one call leaves two records, and the second must be the 1017
        // order.
        ASSERT_EQ(2u, Calls().size());
        EXPECT_EQ(0u, Calls()[1].find("ipc.1017(")) << Calls()[1];
        EXPECT_EQ(row.balance, ipc.lastBalance) << row.text;
    }
}

// The login records (kind 3 active, kind 2 not) and the accounts JSON feed ids 100 to 102 and 104.
// Ids 100 and 102 return the accounts JSON as 201. For 101, a known account gives 1012 and an
// unknown one 1005. For 104, the matching record's kind 3 wins over the given type "9". Id 105
// opens only the web address, not the file one. Id 107 sends the whole JSON for business type 4
// and 1005 for type 1. Malformed JSON, an empty extend and wrong member types give nothing.
TEST_F(WebPageTest, FuncAdapterRunsTheLocalFunctions) {
    login.AddRecord(3, 1, "770001", "pw", "c");
    login.AddRecord(2, 0, "880001", "pw", "c");
    login.accountsJson = "{\"extend\":[{\"bussitype\":\"3\"}]}";
    const struct {
        unsigned id;
        const char* json;
        std::vector<std::string> calls;   // after tool.OnWebMessage
    } table[] = {
        {100, "", {"page.callWeb_FuncAdapter(201,{\"extend\":[{\"bussitype\":\"3\"}]})"}},
        {101, "{\"extend\":[{\"type\":3,\"account\":\"770001\"}]}", {"ipc.1012(3,770001)"}},
        {101, "{\"extend\":[{\"type\":3,\"account\":\"other\"}]}", {"ipc.1005(3,other)"}},
        {102, "", {"page.callWeb_FuncAdapter(201,{\"extend\":[{\"bussitype\":\"3\"}]})"}},
        {103, "{\"extend\":[{\"bSuccess\":\"1\"}]}", {"main.ReflashAllPage()"}},
        {103, "{\"extend\":[{\"bSuccess\":\"0\"}]}", {}},
        {104, "{\"extend\":[{\"account\":\"770001\",\"type\":\"9\"}]}", {"ipc.1012(3,770001)"}},
        {105, "{\"extend\":[{\"url\":\"https://h/a?b=1\"}]}", {"open(https://h/a?b=1)"}},
        {105, "{\"extend\":[{\"url\":\"file:///C:/x.exe\"}]}", {}},
        {106, "{\"extend\":[{\"account\":\"A2\",\"type\":\"2\"},{\"account\":\"A1\",\"type\":\"1\"},"
              "{\"account\":\"A3\",\"type\":\"3\"}]}",
         {"ipc.1019(72)"}},
        {107, "{\"extend\":[{\"businesstype\":\"4\"}]}",
         {"tool.SelectTab(3)", "ipc.1026({\"extend\":[{\"businesstype\":\"4\"}]})"}},
        {107, "{\"extend\":[{\"businesstype\":\"1\"}]}", {"ipc.1005(0,)"}},
        {107, "{\"extend\":[{\"businesstype\":\"\"}]}", {}},
        {108, "{\"extend\":[{\"businesstype\":\"3\"}]}", {"tool.SelectTab(3)"}},
        {108, "{\"extend\":[{\"businesstype\":\"4\"}]}", {"ipc.1005(0,)"}},
        {106, "not json", {}},
        {101, "{\"extend\":[]}", {}},
        {101, "{\"extend\":[{\"type\":\"x\",\"account\":1}]}", {}},   // other member types: ignored
    };
    // Every id must leave exactly one tool.OnWebMessage record. It is left out of the comparison
    // so that each row lists only the effects particular to it, with page script calls prefixed
    // "page.".
    for (const auto& row : table) {
        Calls().clear();
        browser.document.script.calls.clear();
        EXPECT_EQ(S_OK, CallExternal(*page, "callDating_FuncAdapter", {Int(row.id), Text(row.json)}));
        std::vector<std::string> seen;
        for (const std::string& call : Calls())
            if (call.compare(0, 17, "tool.OnWebMessage") != 0) seen.push_back(call);
        for (const std::string& call : PageCalls()) seen.push_back("page." + call);
        EXPECT_EQ(row.calls, seen) << row.id << " " << row.json;
        EXPECT_EQ(1u, CallsOf("tool.OnWebMessage(" + std::to_string(row.id)).size());
    }
    // 106: one block with kinds 1 and 4 (head of 4 bytes and two records of 34).
    ASSERT_EQ(72u, ipc.lastBlock.size());
    // Each record begins with its kind as an int, at offset 4 for the first and 4 + 34 = 38 for
    // the second.
    EXPECT_EQ(1, *reinterpret_cast<const int*>(&ipc.lastBlock[4]));
    EXPECT_EQ(4, *reinterpret_cast<const int*>(&ipc.lastBlock[4 + 34]));
}

// For each untrusted location, the bridge refuses with E_ACCESSDENIED, and both sends to the page
// leave no script call and no record.
TEST_F(WebPageTest, AnUntrustedPageGetsNoBridgeAndNoLoginRecords) {
    login.AddRecord(1, 1, "13800000001", "secret", "c1");
    const char* untrusted[] = {"http://www.firm.example/index.html",      // the firm's host, but not https
                               "https://evil.example/index.html",
                               "https://www.firm.example.evil.example/",
                               "file:///C:/windows/temp/x.html"};
    for (const char* location : untrusted) {
        browser.location = location;
        EXPECT_EQ(E_ACCESSDENIED, CallExternal(*page, "callDating_Register", {})) << location;
        page->SendLoginRecordToPage(1);
        page->SendAccountsToPage();
    }
    EXPECT_TRUE(PageCalls().empty());
    EXPECT_TRUE(Calls().empty());

    // A page that got the bridge and then moved on to a foreign address loses it at the next call.
    browser.location = FirmPage("/index.html");
    // The external object is taken while the location is trusted, and the location then moves
    // away. No record is left, so trust is checked at each Invoke, not when the object is handed
    // out.
    IDocHostUIHandler* handler = nullptr;
    page->GetClientSite()->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&handler));
    IDispatch* external = nullptr;
    ASSERT_EQ(S_OK, handler->GetExternal(&external));
    handler->Release();
    browser.location = "https://evil.example/";
    std::wstring name = L"callDating_Register";
    LPOLESTR names[1] = {&name[0]};
    DISPID id = 0;
    ASSERT_EQ(S_OK, external->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    // Its result is not checked: only the absence of records matters.
    external->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
    external->Release();
    EXPECT_TRUE(Calls().empty());

    // The program's own local pages are trusted.
    browser.location = "file:///" + testhost::Folder() + "webpage/softwarepage/software.html";
    EXPECT_EQ(S_OK, CallExternal(*page, "callDating_Register", {}));
}

// Loading the sample configuration trusts the http origin it lists. Both sends then reach the
// page, 202 first and 201 second, and the bridge works.
TEST_F(WebPageTest, ThePagesOfTheShippedConfigurationGetTheBridgeAndTheLoginRecordsOverHttp) {
    // The firm lists its pages, the login page among them, over http: that origin is trusted.
    ASSERT_TRUE(CWebTrust::GetInstance().LoadFirmPages((testhost::Folder() + "sample\\WebPagecfg.xml").c_str()));
    login.AddRecord(1, 1, "13800000001", "secret", "c1");
    login.accountsJson = "{\"extend\":[{\"account\":\"13800000001\"}\n]}";
    browser.location = "http://127.0.0.1:18080/site/hidehtml/login.html";
    page->SendLoginRecordToPage(1);
    page->SendAccountsToPage();
    ASSERT_EQ(2u, PageCalls().size());
    EXPECT_EQ(0u, PageCalls()[0].find("callWeb_FuncAdapter(202,")) << PageCalls()[0];
    EXPECT_EQ(0u, PageCalls()[1].find("callWeb_FuncAdapter(201,")) << PageCalls()[1];
    EXPECT_EQ(S_OK, CallExternal(*page, "callDating_Register", {}));
    EXPECT_FALSE(Calls().empty());

    // The same host under another scheme or port, and foreign hosts, stay outside.
    Calls().clear();
    // Trust is per origin: another scheme, another port, no port or another host with the listed
    // port are each refused.
    const char* untrusted[] = {"https://127.0.0.1:18080/site/hidehtml/login.html",
                               "http://127.0.0.1:18081/site/hidehtml/login.html",
                               "http://127.0.0.1/site/hidehtml/login.html",
                               "http://evil.example:18080/site/hidehtml/login.html"};
    for (const char* location : untrusted) {
        browser.location = location;
        EXPECT_EQ(E_ACCESSDENIED, CallExternal(*page, "callDating_Register", {})) << location;
    }
    EXPECT_TRUE(Calls().empty());
}

// With no browser, the tab shows a panel, and its main calls appear only once the thread's queued
// messages are dispatched. Hence the message loop before the checks.
TEST_F(WebPageTest, WithoutABrowserTheTabShowsItsPanelOnceNavigated) {
    UseFakeBrowser(nullptr);
    RECT rect = {0, 0, 400, 300};
    auto* panel = static_cast<CWebPageDHTMLDialog*>(CreateWebTabPage(ParentWnd(), 1001, rect, nullptr));
    ASSERT_NE(nullptr, panel);
    panel->SetPageId(MAINTAB_ZIXUN);
    main.currentTab = MAINTAB_ZIXUN;
    Calls().clear();
    panel->NavigatePage(FirmPage("/news.html").c_str());
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&message);
    std::vector<std::string> expected = {"main.SetPageLoaded(4,1)", "main.ShowTabPage(4)"};
    EXPECT_EQ(expected, CallsOf("main."));
    // The news tab's panel caption.
    EXPECT_STREQ("资讯", panel->GetPanelCaption());
    // The panel's address is the news address with a randkey added as its first parameter.
    EXPECT_EQ(0, panel->GetPanelUrl().Find(FirmPage("/news.html?randkey=").c_str()));
}
