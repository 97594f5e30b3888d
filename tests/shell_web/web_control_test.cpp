// The browser control: host-UI routing, debug switches, event routing, the error page hook,
// error silencing and navigations with the run's header.
#include <docobj.h>
#include <mshtmhst.h>

#include "ShellFakes.h"
#include "TestHost.h"
#include "WebControl.h"
#include "WebAddress.h"
#include "WebSafeMon.h"

using namespace webtest;

namespace {

// Each callback records its name and returns answer. Out parameters are set to null, so Ask has
// nothing to release.
class RecordingHandler : public IWebUIHandler {
public:
    // What every callback returns; the test switches between 7 and E_NOTIMPL.
    HRESULT answer = S_OK;
    std::vector<std::string> asked;
    HRESULT Note(const char* name) {
        asked.push_back(name);
        return answer;
    }
    HRESULT OnShowContextMenu(DWORD, LPPOINT, LPUNKNOWN, LPDISPATCH) override { return Note("ShowContextMenu"); }
    HRESULT OnGetExternal(LPDISPATCH* external) override {
        if (external) *external = nullptr;
        return Note("GetExternal");
    }
    HRESULT OnGetHostInfo(DOCHOSTUIINFO*) override { return Note("GetHostInfo"); }
    HRESULT OnShowUI(DWORD, LPOLEINPLACEACTIVEOBJECT, LPOLECOMMANDTARGET, LPOLEINPLACEFRAME,
                     LPOLEINPLACEUIWINDOW) override {
        return Note("ShowUI");
    }
    HRESULT OnHideUI() override { return Note("HideUI"); }
    HRESULT OnUpdateUI() override { return Note("UpdateUI"); }
    HRESULT OnEnableModeless(BOOL) override { return Note("EnableModeless"); }
    HRESULT OnDocWindowActivate(BOOL) override { return Note("DocWindowActivate"); }
    HRESULT OnFrameWindowActivate(BOOL) override { return Note("FrameWindowActivate"); }
    HRESULT OnResizeBorder(LPCRECT, LPOLEINPLACEUIWINDOW, BOOL) override { return Note("ResizeBorder"); }
    HRESULT OnTranslateAccelerator(LPMSG, const GUID*, DWORD) override { return Note("TranslateAccelerator"); }
    HRESULT OnGetOptionKeyPath(LPOLESTR* key, DWORD) override {
        if (key) *key = nullptr;
        return Note("GetOptionKeyPath");
    }
    HRESULT OnFilterDataObject(LPDATAOBJECT, LPDATAOBJECT* out) override {
        if (out) *out = nullptr;
        return Note("FilterDataObject");
    }
    HRESULT OnTranslateUrl(DWORD, OLECHAR*, OLECHAR** out) override {
        if (out) *out = nullptr;
        return Note("TranslateUrl");
    }
    HRESULT OnGetDropTarget(LPDROPTARGET, LPDROPTARGET* out) override {
        if (out) *out = nullptr;
        return Note("GetDropTarget");
    }
};

// Records the four event kinds as strings, in the order they arrive.
class RecordingSink : public CWebEvent {
public:
    std::vector<std::string> events;
    void OnNavigateComplete2(const char* url) override { events.push_back(std::string("complete ") + url); }
    void OnNavigateError(const char* url, const char*, DWORD status, BOOL*) override {
        events.push_back(std::string("error ") + url + " " + std::to_string(status));
    }
    void OnCommandStateChange(long command, BOOL enable) override {
        events.push_back("command " + std::to_string(command) + " " + std::to_string(enable));
    }
    void OnTitleChange(const char* title) override { events.push_back(std::string("title ") + title); }
};

// Each host-UI question as the browser asks it through the site.
HRESULT Ask(IDocHostUIHandler* handler, const std::string& name) {
    POINT point = {0, 0};
    DOCHOSTUIINFO info = {sizeof(info)};
    MSG message = {};
    IDispatch* external = nullptr;
    LPOLESTR key = nullptr;
    IDataObject* data = nullptr;
    OLECHAR* url = nullptr;
    IDropTarget* drop = nullptr;
    // E_UNEXPECTED if no name matches, so a misspelled row fails instead of passing.
    HRESULT answer = E_UNEXPECTED;
    if (name == "ShowContextMenu") answer = handler->ShowContextMenu(0, &point, nullptr, nullptr);
    if (name == "GetHostInfo") answer = handler->GetHostInfo(&info);
    if (name == "ShowUI") answer = handler->ShowUI(0, nullptr, nullptr, nullptr, nullptr);
    if (name == "HideUI") answer = handler->HideUI();
    if (name == "UpdateUI") answer = handler->UpdateUI();
    if (name == "EnableModeless") answer = handler->EnableModeless(TRUE);
    if (name == "DocWindowActivate") answer = handler->OnDocWindowActivate(TRUE);
    if (name == "FrameWindowActivate") answer = handler->OnFrameWindowActivate(TRUE);
    if (name == "ResizeBorder") answer = handler->ResizeBorder(nullptr, nullptr, TRUE);
    if (name == "TranslateAccelerator") answer = handler->TranslateAccelerator(&message, nullptr, 0);
    if (name == "GetOptionKeyPath") answer = handler->GetOptionKeyPath(&key, 0);
    if (name == "GetDropTarget") answer = handler->GetDropTarget(nullptr, &drop);
    if (name == "GetExternal") answer = handler->GetExternal(&external);
    if (name == "TranslateUrl") answer = handler->TranslateUrl(0, nullptr, &url);
    if (name == "FilterDataObject") answer = handler->FilterDataObject(nullptr, &data);
    // Releases an external object if the handler handed one back.
    if (external) external->Release();
    return answer;
}

// Queries the control's client site for IDocHostUIHandler. Returns null when there is no site;
// otherwise the caller owns a reference and must release it.
IDocHostUIHandler* HandlerOf(CHtmlView& view) {
    IDocHostUIHandler* handler = nullptr;
    if (view.GetClientSite())
        view.GetClientSite()->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&handler));
    return handler;
}

class WebControlTest : public WebFixture {
protected:
    // Creates a 300 by 200 child with id 100 under the fixture's parent. An ASSERT failure here
    // returns from this helper only, not from the test.
    void MakeControl(CWebControl& control) {
        RECT rect = {0, 0, 300, 200};
        ASSERT_TRUE(control.CreateBrowser(WS_CHILD, rect, ParentWnd(), 100));
    }
};

}  // namespace

TEST_F(WebControlTest, HostUiQuestionsGoToTheHandlerFirstAndOtherwiseToTheFrameworkOrSFalse) {
    // Without a handler: the questions that start from E_FAIL get the framework's answer; the
    // others answer S_FALSE. Context menus are off by the debug switch (S_OK: no menu).
    // GetExternal gives nothing to a control without the bridge flag. A handler's negative answer lets the framework answer (HideUI and UpdateUI: S_OK).
    const struct {
        const char* name;
        HRESULT withoutHandler;
        HRESULT afterRefusal;
    } table[] = {
        {"ShowContextMenu", S_OK, S_OK},           {"GetHostInfo", S_OK, S_OK},
        {"ShowUI", S_FALSE, S_FALSE},              {"HideUI", S_FALSE, S_OK},
        {"UpdateUI", S_FALSE, S_OK},               {"EnableModeless", S_OK, S_OK},
        {"DocWindowActivate", S_OK, S_OK},         {"FrameWindowActivate", S_OK, S_OK},
        {"ResizeBorder", S_OK, S_OK},              {"TranslateAccelerator", S_FALSE, S_FALSE},
        {"GetOptionKeyPath", S_FALSE, S_FALSE},    {"GetDropTarget", S_FALSE, S_FALSE},
        {"GetExternal", S_FALSE, S_FALSE},         {"TranslateUrl", S_FALSE, S_FALSE},
        {"FilterDataObject", S_FALSE, S_FALSE},
    };
    CWebControl control;
    MakeControl(control);
    IDocHostUIHandler* handler = HandlerOf(control);
    ASSERT_NE(nullptr, handler);
    // With no handler set, every row must give its withoutHandler value.
    for (const auto& row : table) EXPECT_EQ(row.withoutHandler, Ask(handler, row.name)) << row.name;

    RecordingHandler delegate;
    control.SetUIHandler(&delegate);
    delegate.answer = 7;   // a non-negative answer is the answer
    for (const auto& row : table) EXPECT_EQ(7, Ask(handler, row.name)) << row.name;
    // All 15 questions reached the delegate, each one once.
    EXPECT_EQ(15u, delegate.asked.size());

    delegate.answer = E_NOTIMPL;
    // E_NOTIMPL is negative, so the framework answers. HideUI and UpdateUI change from S_FALSE to
    // S_OK; every other row gives the same answer as with no handler.
    for (const auto& row : table) EXPECT_EQ(row.afterRefusal, Ask(handler, row.name)) << row.name;
    // Releases the reference HandlerOf returned.
    handler->Release();
}

TEST_F(WebControlTest, ContextMenuAndMessageBoxesFollowTheDebugSwitches) {
    CWebControl control;
    MakeControl(control);
    POINT point = {0, 0};
    // S_OK means handled, so nothing is shown; S_FALSE leaves showing to the browser.
    EXPECT_EQ(S_OK, control.OnShowContextMenu(0, &point, nullptr, nullptr));   // no menu
    debug.contextMenu = TRUE;
    EXPECT_EQ(S_FALSE, control.OnShowContextMenu(0, &point, nullptr, nullptr));  // the browser's menu

    LRESULT result = 0;
    EXPECT_EQ(S_OK, control.OnShowMessage(nullptr, nullptr, nullptr, 0, nullptr, 0, &result));   // suppressed
    debug.showMessage = TRUE;
    EXPECT_EQ(S_FALSE, control.OnShowMessage(nullptr, nullptr, nullptr, 0, nullptr, 0, &result));
    testhost::SetObject("MIVDebugConfig", nullptr);   // a missing object permits
    debug.showMessage = FALSE;
    // With the debug object removed, both checks permit regardless of the cleared flag.
    EXPECT_EQ(S_FALSE, control.OnShowMessage(nullptr, nullptr, nullptr, 0, nullptr, 0, &result));
    EXPECT_EQ(S_FALSE, control.OnShowContextMenu(0, &point, nullptr, nullptr));
}

TEST_F(WebControlTest, SilencesTheBrowserAndTheDocumentsScriptErrors) {
    CWebControl control;
    MakeControl(control);
    // put_Silent(true) is called exactly once, when the control is created.
    EXPECT_EQ(1, std::count(browser.calls.begin(), browser.calls.end(), "put_Silent(true)"));
    browser.NavigateComplete(FirmPage("/a.html"));
    ASSERT_EQ(1u, browser.document.window.calls.size());
    // The injected handler returns true for every script error, so the document shows none.
    EXPECT_EQ("execScript(function fnOnError(msg, url, lineno){return true;} window.onerror=fnOnError;,JavaScript)",
              browser.document.window.calls[0]);
}

TEST_F(WebControlTest, WithoutTheCatcherOnlyTheFlagRunsTheOnErrorScript) {
    // With the catcher off, a plain control neither silences the browser nor injects the script.
    debug.catcher = FALSE;
    CWebControl plain, flagged;
    MakeControl(plain);
    browser.NavigateComplete(FirmPage("/a.html"));
    EXPECT_TRUE(browser.document.window.calls.empty());
    EXPECT_EQ(0, std::count(browser.calls.begin(), browser.calls.end(), "put_Silent(true)"));
    // The flag is set before creation, and the control it is set on injects the script even with
    // the catcher off.
    flagged.ModifyControlFlags(WCF_INJECT_ONERROR, 0);
    MakeControl(flagged);   // the fake's sink is now the flagged control's
    browser.NavigateComplete(FirmPage("/a.html"));
    EXPECT_EQ(1u, browser.document.window.calls.size());
}

TEST_F(WebControlTest, EventsGoToTheSinkWhenOneIsInstalled) {
    CWebControl control;
    MakeControl(control);
    RecordingSink sink;
    control.SetWebEvent(&sink);
    browser.NavigateComplete("https://x/y");
    browser.CommandStateChange(2, true);
    browser.TitleChange("页面标题");
    // With a sink installed, the error is passed to it and not cancelled, and no open call is
    // made.
    EXPECT_FALSE(browser.NavigateError("https://x/z", 404));
    std::vector<std::string> expected = {"complete https://x/y", "command 2 1", "title 页面标题", "error https://x/z 404"};
    EXPECT_EQ(expected, sink.events);
    EXPECT_TRUE(CallsOf("open").empty());
}

TEST_F(WebControlTest, ANavigationErrorWithoutSinkEndsOnTheLocalErrorPage) {
    CWebControl control;
    MakeControl(control);
    testhost::SetObject("MivWebSafeMon", static_cast<IWebSafeMon*>(CWebSafeMon::GetInstance()));
    // With the hook installed, the error is cancelled (true) and the control navigates to the
    // local error page under webpage\errorpage.
    EXPECT_TRUE(browser.NavigateError("https://x/missing", 404));
    ASSERT_FALSE(browser.calls.empty());
    EXPECT_EQ("Navigate2(" + testhost::Folder() + "webpage\\errorpage\\webpage_error.html|)", browser.calls.back());

    // Without the hook the framework's handling runs: no error page, nothing cancelled.
    testhost::SetObject("MivWebSafeMon", nullptr);
    size_t before = browser.calls.size();
    EXPECT_FALSE(browser.NavigateError("https://x/missing", 404));
    EXPECT_EQ(before, browser.calls.size());
    // The monitor answers -1 when called directly with null arguments.
    EXPECT_EQ(-1, CWebSafeMon::GetInstance()->OnNavigateError(404, nullptr, nullptr));
}

// A failure of the error page itself is not redirected, so the error page failing does not lead
// back to the error page. Plain path, file address and upper-case address are all recognized.
TEST_F(WebControlTest, TheErrorPagesOwnFailureIsLeftToTheBrowser) {
    CWebControl control;
    MakeControl(control);
    testhost::SetObject("MivWebSafeMon", static_cast<IWebSafeMon*>(CWebSafeMon::GetInstance()));
    std::string path = testhost::Folder() + "webpage\\errorpage\\webpage_error.html";
    std::string url = "file:///" + path;
    // Turns the plain path into a file address with forward slashes.
    for (char& ch : url)
        if (ch == '\\') ch = '/';
    std::string upper = url;
    // An upper-cased copy, to show that the match ignores letter case.
    for (char& ch : upper) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    for (const std::string& failing : {path, url, upper}) {
        size_t before = browser.calls.size();
        EXPECT_FALSE(browser.NavigateError(failing, 404)) << failing;
        EXPECT_EQ(before, browser.calls.size()) << failing;
    }
    // Any other local page still ends on the error page.
    EXPECT_TRUE(browser.NavigateError("file:///" + testhost::Folder() + "webpage/errorpage/other.html", 404));
    EXPECT_EQ("Navigate2(" + path + "|)", browser.calls.back());
}

TEST_F(WebControlTest, AFolderWhoseNameHoldsAHashKeepsItInTheLocalPath) {
    // The error page, and a local page, of a program folder named with a "#": a file address
    // writes it as %23, a plain path as it is; a "#" or "?" of the file address itself still ends
    // the path.
    const std::string folder = "C:\\程序#1\\webpage\\";
    const std::string errorPage = folder + "errorpage\\webpage_error.html";
    const struct {
        const char* url;
        std::string path;
        bool local;  // a page of the folder
    } table[] = {
        {"file:///C:/程序%231/webpage/errorpage/webpage_error.html", errorPage, true},
        {"FILE:///c:/程序%231/webpage/errorpage/webpage_error.html",
         "c:\\程序#1\\webpage\\errorpage\\webpage_error.html", true},
        {"file://C:\\程序%231\\webpage\\errorpage\\webpage_error.html", errorPage, true},
        {"file:///C:/程序%231/webpage/errorpage/webpage_error.html#top", errorPage, true},
        {"file:///C:/程序%231/webpage/errorpage/webpage_error.html?code=404#top", errorPage, true},
        {"C:\\程序#1\\webpage\\errorpage\\webpage_error.html", errorPage, true},
        {"C:/程序#1/webpage/errorpage/webpage_error.html", errorPage, true},
        {"C:\\程序#1\\webpage\\errorpage\\webpage_error.html?code=404", errorPage, true},
        {"file:///C:/程序#1/webpage/errorpage/webpage_error.html", "C:\\程序", false},
    };
    // IsLocalPage compares each address against this folder.
    CWebTrust::GetInstance().SetLocalPageFolder(folder.c_str());
    for (const auto& row : table) {
        // "%23" is decoded to "#", and "?" or "#" after a file address ends the path. A plain path
        // keeps its "#" but drops "?code=404". A raw "#" in a file address cuts the path to
        // "C:\程序", which is why the last row is not local.
        EXPECT_EQ(row.path, LocalPathOfUrl(row.url).GetString()) << row.url;
        EXPECT_EQ(row.local, CWebTrust::GetInstance().IsLocalPage(row.url)) << row.url;
    }
}

// Any group other than docHost answers unknown-group. In docHost, a command other than 40, or the
// catcher being off, answers not-supported. Only command 40 with the catcher on is handled.
TEST_F(WebControlTest, OnExecHandlesOnlyTheScriptErrorCommandOfTheDocHostGroup) {
    const GUID docHost = {0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};
    const GUID other = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    CWebControl control;
    MakeControl(control);
    // The fake document answers errorLine with 12, so the handler has a line to read.
    browser.document.event.Set("errorLine", [](WORD, const std::vector<std::string>&, VARIANT* r) {
        r->vt = VT_I4; r->lVal = 12; return S_OK; });
    VARIANT document;
    VariantInit(&document);
    document.vt = VT_DISPATCH;
    document.pdispVal = static_cast<IHTMLDocument*>(&browser.document);
    const struct {
        const GUID* group;
        DWORD command;
        BOOL catcher;
        HRESULT expected;
    } table[] = {
        {nullptr, 40, TRUE, OLECMDERR_E_UNKNOWNGROUP},
        {&other, 40, TRUE, OLECMDERR_E_UNKNOWNGROUP},
        {&docHost, 39, TRUE, OLECMDERR_E_NOTSUPPORTED},
        {&docHost, 40, FALSE, OLECMDERR_E_NOTSUPPORTED},
    };
    for (const auto& row : table) {
        debug.catcher = row.catcher;
        VARIANT output;
        VariantInit(&output);
        EXPECT_EQ(row.expected, control.OnExec(row.group, row.command, 0, &document, &output));
    }
    debug.catcher = TRUE;
    VARIANT output;
    VariantInit(&output);
    // When handled, output becomes a VT_BOOL set to VARIANT_FALSE, and errorLine is read once.
    control.OnExec(&docHost, 40, 0, &document, &output);
    EXPECT_EQ(VT_BOOL, output.vt);
    EXPECT_EQ(VARIANT_FALSE, output.boolVal);
    EXPECT_EQ(1, std::count(browser.document.event.calls.begin(), browser.document.event.calls.end(), "errorLine()"));
    // Without a document the catcher never gets as far as the document.
    VARIANT none;
    VariantInit(&none);
    EXPECT_EQ(OLECMDERR_E_NOTSUPPORTED, control.OnExec(&docHost, 40, 0, &none, &output));
}

// Only the firm's host receives the run's header. The first navigation keeps flags 0 and the post
// data "k=v", and its headers start with "SESSION_ID:". The other host gets empty post data and
// empty headers.
TEST_F(WebControlTest, NavigateCarriesTheRunsHeaderOnlyToTheFirmsHosts) {
    CWebControl control;
    MakeControl(control);
    control.Navigate(FirmPage("/p.html?a=1").c_str(), 0, nullptr, "k=v", 0);
    control.Navigate("https://elsewhere.example/p.html");
    std::vector<std::string> navigations;
    for (const std::string& call : browser.calls)
        if (call.compare(0, 9, "Navigate(") == 0) navigations.push_back(call);
    ASSERT_EQ(2u, navigations.size());
    // url | flags | target | post | headers
    EXPECT_EQ(0u, navigations[0].find("Navigate(" + FirmPage("/p.html?a=1") + "|0||k=v|SESSION_ID:"))
        << navigations[0];
    // The last character of the call is ")", so size - 2 is the headers' final character, a
    // newline.
    EXPECT_EQ('\n', navigations[0][navigations[0].size() - 2]);
    EXPECT_EQ("Navigate(https://elsewhere.example/p.html|0|||)", navigations[1]);
}

TEST_F(WebControlTest, WithoutAnHtmlEngineTheViewIsAQuietPanelWithTheAddress) {
    // No HTML engine: GetBrowser and GetClientSite return null, and Navigate only stores the
    // address for the panel to show.
    UseFakeBrowser(nullptr);
    CWebControl control;
    MakeControl(control);
    EXPECT_EQ(nullptr, control.GetBrowser());
    EXPECT_EQ(nullptr, control.GetClientSite());
    control.SetPanelCaption("首页");
    control.Navigate("https://www.firm.example/index.html?randkey=1");
    EXPECT_STREQ("https://www.firm.example/index.html?randkey=1", control.GetPanelUrl());
    control.UpdateWindow();   // painting the panel must not fail
}

TEST_F(WebControlTest, F1AndF5AreSwallowedWhileTheirSwitchesAreOff) {
    CWebControl control;
    MakeControl(control);
    // Fields in order: window, message, wParam (the key), lParam.
    MSG f1 = {control.GetSafeHwnd(), WM_KEYDOWN, VK_F1, 0};
    MSG f5 = {control.GetSafeHwnd(), WM_KEYDOWN, VK_F5, 0};
    // true means swallowed: with the switches off, F1 and F5 never reach the browser. With them
    // on, both pass through.
    EXPECT_TRUE(control.PreTranslateMessage(&f1));
    EXPECT_TRUE(control.PreTranslateMessage(&f5));
    debug.f1 = TRUE;
    debug.f5 = TRUE;
    EXPECT_FALSE(control.PreTranslateMessage(&f1));
    EXPECT_FALSE(control.PreTranslateMessage(&f5));
}
