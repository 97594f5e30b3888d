// The pop-up browsers: the page's "MivCallbackFunction" answers, the modal pop-up's result, the
// shared window of "method=popup" links and the pop-up page table.
#include <fstream>

#include "PopupBrowsers.h"
#include "ShellFakes.h"
#include "TestHost.h"

using namespace webtest;

namespace {

// Fixture for the pop-up tests. TearDown clears two pieces of process-wide state that the tests
// change: the shared "method=popup" window and the loaded page table. Without this, one test's
// window or table would still be there when the next test runs.
class PopupTest : public WebFixture {
protected:
    void TearDown() override {
        // This runs before the base fixture's TearDown, so the shared window is destroyed before
        // the fixture does its own cleanup.
        CPopupBrowser::DestroyShared();
        ResetPopupPageConfig();
        WebFixture::TearDown();
    }

    // Writes the page table to config\WebPagecfg.xml in the test host's folder. The folder is
    // created first; if CreateDirectoryA fails because it already exists, that is ignored. Binary
    // mode writes the text's bytes exactly as given, with no newline translation.
    static void WritePageConfig(const std::string& text) {
        ::CreateDirectoryA((testhost::Folder() + "config").c_str(), nullptr);
        std::ofstream((testhost::Folder() + "config\\WebPagecfg.xml").c_str(), std::ios::binary) << text;
    }
};

// Receives what the modal pop-up reports to its owner; a posted WM_APP has the pop-up's page
// report its result from inside the dialog's modal loop.
class OwnerWindow : public CWnd {
public:
    // Holds every WMU_POPUP_RESULT the owner receives, as (wParam, lParam). The tests expect
    // wParam to be 1 and the page's result to be in lParam.
    std::vector<std::pair<WPARAM, LPARAM>> results;
    // The pop-up whose page the WM_APP handler calls. The tests clear it between runs, so a WM_APP
    // that arrives late does nothing.
    CModelPopupBrowser* popup = nullptr;
    std::string json;
    std::string answer;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WMU_POPUP_RESULT) {
            results.push_back({wParam, lParam});
            return 0;
        }
        // Code 1001 is the result report. The page's text answer is stored in answer, where the
        // test checks it after Open returns.
        if (message == WM_APP && popup && popup->GetBrowserControl())
            CallExternal(*popup->GetBrowserControl(), "MivCallbackFunction", {Int(1001), Text(json.c_str())}, &answer);
        // Every other message, and WM_APP as well, also goes to the default handling.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

// Each row calls the page's MivCallbackFunction with (id, json) and compares the text answer. Ids
// 1 to 3 set style, size and title, and 1001 reports a result. Unknown ids (7, 1002) answer -100.
// Empty json answers -1, malformed json -2, and a wrong value type -1000.
TEST_F(PopupTest, MivCallbackFunctionAnswersWithAResultObject) {
    CModelessPopupBrowser* popup = new CModelessPopupBrowser;
    RECT rect = {0, 0, 200, 100};
    // The pop-up is a child of the fixture's parent window. The size and title rows therefore act
    // on that parent, which is checked after the loop.
    ASSERT_EQ(TRUE, popup->Open(WS_CHILD, 5, rect, ParentWnd(), nullptr));
    const struct {
        long id;
        const char* json;
        const char* answer;
    } table[] = {
        {2, "{\"width\":400,\"height\":300,\"center\":1}", "{\"result\":0}\n"},
        {3, "{\"title\":\"弹出窗口\"}", "{\"result\":0}\n"},
        {1, "{\"style\":5}", "{\"result\":0}\n"},
        {1, "", "{\"result\":-1}\n"},
        {2, "{not json", "{\"result\":-2}\n"},
        {2, "{\"width\":\"wide\",\"height\":1}", "{\"result\":-1000}\n"},
        {7, "anything", "{\"result\":-100}\n"},
        {1002, "anything", "{\"result\":-100}\n"},
        {1001, "{not json", "{\"result\":-1}\n"},   // the result cannot be read
        {1001, "{\"result\":3}", "{\"result\":0}\n"},
    };
    for (const auto& row : table) {
        std::string answer;
        EXPECT_EQ(S_OK, CallExternal(*popup, "MivCallbackFunction", {Int(row.id), Text(row.json)}, &answer));
        EXPECT_EQ(row.answer, answer) << row.id << " " << row.json;
    }
    // The {"width":400,"height":300} row should have resized the parent's outer rectangle to
    // exactly 400 by 300.
    RECT parent;
    ::GetWindowRect(Parent(), &parent);
    EXPECT_EQ(400, parent.right - parent.left);
    EXPECT_EQ(300, parent.bottom - parent.top);
    char title[64] = "";
    ::GetWindowTextA(Parent(), title, sizeof(title));
    EXPECT_STREQ("弹出窗口", title);

    // Both adapter calls return S_OK, but only the https address produces an open( call. The
    // command-line string opens nothing, so exactly one call is expected.
    EXPECT_EQ(S_OK, CallExternal(*popup, "callDating_FuncAdapter", {Int(0), Text("{\"extend\":[{\"url\":\"https://h/x\"}]}")}));
    EXPECT_EQ(S_OK, CallExternal(*popup, "callDating_FuncAdapter", {Int(0), Text("{\"extend\":[{\"url\":\"cmd.exe /c x\"}]}")}));
    std::vector<std::string> expected = {"open(https://h/x)"};
    EXPECT_EQ(expected, CallsOf("open("));
}

// Each row runs a modal pop-up until it ends. A result of 5 ends it with IDOK; a result of 0, or
// no result at all, ends it with IDCANCEL. In every case the owner gets exactly one report, (1,
// result).
TEST_F(PopupTest, TheModalPopupEndsWithThePagesResult) {
    OwnerWindow owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const struct {
        const char* json;
        INT_PTR ending;
        LPARAM reported;
    } table[] = {
        {"{\"result\":5}", IDOK, 5},
        {"{\"result\":0}", IDCANCEL, 0},
        {"{}", IDCANCEL, 0},
    };
    for (const auto& row : table) {
        owner.results.clear();
        owner.answer.clear();
        // A fresh pop-up for each row. Release after Open drops the test's reference, and
        // owner.popup is cleared so a later WM_APP cannot reach the released object.
        CModelPopupBrowser* popup = new CModelPopupBrowser(false, nullptr);
        popup->SetUrl(FirmPage("/popup.html").c_str());
        owner.popup = popup;
        owner.json = row.json;
        // Open blocks inside the modal loop, so this message is posted first. That makes the page
        // report its result from inside the loop.
        owner.PostMessage(WM_APP);
        RECT none = {0, 0, 0, 0};
        INT_PTR ending = popup->Open(WS_POPUP, 0, none, &owner, &owner);
        popup->Release();
        owner.popup = nullptr;
        EXPECT_EQ(row.ending, ending) << row.json;
        // The callback itself answers success even when the pop-up ends with IDCANCEL: how the
        // pop-up ends and what the callback answers are separate.
        EXPECT_EQ("{\"result\":0}\n", owner.answer);
        ASSERT_EQ(1u, owner.results.size()) << row.json;
        EXPECT_EQ(1u, owner.results[0].first);
        EXPECT_EQ(row.reported, owner.results[0].second);
    }
    owner.DestroyWindow();
}

// The same report, made on a modeless pop-up that has an owner. null, {} and a null result all
// report 0. Any non-object, or any result that is not an integer, answers -1000 and reports
// nothing. Malformed json answers -1 and also reports nothing.
TEST_F(PopupTest, TheResultReportReadsNullAsNoResultAndOtherShapesAsFailures) {
    OwnerWindow owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CModelessPopupBrowser* popup = new CModelessPopupBrowser;
    RECT rect = {0, 0, 200, 100};
    ASSERT_EQ(TRUE, popup->Open(WS_CHILD, 5, rect, ParentWnd(), &owner));
    const struct {
        const char* json;
        const char* answer;
        bool reported;   // (1, value) reached the owner
        LPARAM value;
    } table[] = {
        {"null", "{\"result\":0}\n", true, 0},   // an object without "result"
        {"{}", "{\"result\":0}\n", true, 0},
        {"{\"result\":null}", "{\"result\":0}\n", true, 0},
        {"{\"result\":7}", "{\"result\":0}\n", true, 7},
        {"[1]", "{\"result\":-1000}\n", false, 0},
        {"5", "{\"result\":-1000}\n", false, 0},
        {"\"5\"", "{\"result\":-1000}\n", false, 0},
        {"true", "{\"result\":-1000}\n", false, 0},
        {"{\"result\":\"5\"}", "{\"result\":-1000}\n", false, 0},
        {"{\"result\":2.5}", "{\"result\":-1000}\n", false, 0},
        {"{\"result\":true}", "{\"result\":-1000}\n", false, 0},
        {"{\"result\":[1]}", "{\"result\":-1000}\n", false, 0},
        {"{not json", "{\"result\":-1}\n", false, 0},
    };
    for (const auto& row : table) {
        owner.results.clear();
        std::string answer;
        EXPECT_EQ(S_OK, CallExternal(*popup, "MivCallbackFunction", {Int(1001), Text(row.json)}, &answer));
        EXPECT_EQ(row.answer, answer) << row.json;
        if (row.reported) {
            ASSERT_EQ(1u, owner.results.size()) << row.json;
            EXPECT_EQ(1u, owner.results[0].first);
            EXPECT_EQ(row.value, owner.results[0].second) << row.json;
        } else {
            EXPECT_TRUE(owner.results.empty()) << row.json;
        }
    }
    popup->DestroyWindow();
    owner.DestroyWindow();
}

TEST_F(PopupTest, PopupLinksShareOneWindowWhoseTitleFollowsThePage) {
    // A class named MIVSyncWindow is registered, using the default window procedure, before the
    // shared window is first requested.
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ::DefWindowProcA;
    windowClass.lpszClassName = "MIVSyncWindow";
    AfxRegisterClass(&windowClass);
    // The first call creates the window. The same object is returned again after WM_CLOSE, as the
    // EXPECT_EQ below checks.
    CPopupBrowser* first = CPopupBrowser::GetShared();
    ASSERT_NE(nullptr, first);
    first->Navigate(FirmPage("/p.html").c_str());
    // The fake browser's title event appears as the shared window's caption.
    browser.TitleChange("产品详情");
    char title[64] = "";
    ::GetWindowTextA(first->GetSafeHwnd(), title, sizeof(title));
    EXPECT_STREQ("产品详情", title);
    // Closing only hides it; the next link reuses it, and its errors go to its own sink.
    first->SendMessage(WM_CLOSE);
    EXPECT_TRUE(first->IsWindow());
    EXPECT_EQ(first, CPopupBrowser::GetShared());
    // With the hook object cleared, NavigateError returns false: the navigation is not cancelled
    // and no error page is forced.
    testhost::SetObject("MivWebSafeMon", nullptr);
    EXPECT_FALSE(browser.NavigateError(FirmPage("/gone"), 404));
}

// Two <page> records share type 1 and the first one is kept. A record of another element name
// still counts by its type and url, which is where type 2 comes from. The catcher switch is turned
// on before loading.
TEST_F(PopupTest, ThePageTableKeepsTheFirstRecordOfEachType) {
    debug.catcher = TRUE;
    WritePageConfig("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<block><config><default a=\"1\"/>"
                    "<page type=\"1\" url=\"https://www.firm.example/first\"/>"
                    "<page type=\"1\" url=\"https://www.firm.example/second\"/>"
                    "<other type=\"2\" url=\"https://www.firm.example/two\"/></config></block>");
    // 0 means loaded. The failures table expects -1 for a declaration with no root element, and -2
    // for a root whose config is missing or holds no record.
    EXPECT_EQ(0, LoadPopupPageConfig());
    EXPECT_STREQ("https://www.firm.example/first", PopupPageUrl(1));
    EXPECT_STREQ("https://www.firm.example/two", PopupPageUrl(2));
    // Type 2 has a URL but no modal pop-up is made for it; only type 1 gives an object, which the
    // test releases.
    EXPECT_EQ(nullptr, CreatePopupBrowser(2));   // only type 1 is a modal pop-up
    IPopupBrowser* popup = CreatePopupBrowser(1);
    ASSERT_NE(nullptr, popup);
    popup->Release();

    const struct {
        const char* text;
        int result;
    } failures[] = {
        {"<?xml version=\"1.0\"?>\n", -1},
        {"<block><params/></block>", -2},
        {"<block><config><default/></config></block>", -2},
    };
    for (const auto& row : failures) {
        // The table is reset before each write, so an earlier successful load cannot hide the
        // failure.
        ResetPopupPageConfig();
        WritePageConfig(row.text);
        EXPECT_EQ(row.result, LoadPopupPageConfig()) << row.text;
    }
}
