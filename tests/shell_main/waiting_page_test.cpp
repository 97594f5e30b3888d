// The local waiting page of the quote and trade tabs: made on first need over the holder's whole
// area, hidden while a client window is hosted, back after the client has gone, moved with the
// holder while no client window is there, and gone with the holder's window.
#include <windows.h>

#include <gtest/gtest.h>

#include "BrowserFakes.h"
#include "ProcessWindowHolder.h"
#include "WaitingBrowser.h"
#include "shell/common/AppFolders.h"

namespace {

using webtest::FakeBrowser;
using webtest::UseFakeBrowser;

class WaitingPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        OleInitialize(nullptr);
        UseFakeBrowser(&browser);
        parent = ::CreateWindowExA(0, "STATIC", "tabs", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        client = ::CreateWindowExA(0, "STATIC", "client", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        if (holder.IsWindow()) holder.DestroyWindow();
        ::DestroyWindow(client);
        ::DestroyWindow(parent);
        FwSetBrowserFactory(FwBrowserFactory());
        OleUninitialize();
    }

    void MakeHolder() {
        RECT empty = {0, 0, 0, 0};
        ASSERT_TRUE(holder.Create(CWnd::FromHandle(parent), 3005, empty, WS_CHILD | WS_VISIBLE));
    }

    static bool Shown(CWnd* window) { return (window->GetStyle() & WS_VISIBLE) != 0; }

    static SIZE SizeOf(HWND window) {
        RECT rect;
        ::GetWindowRect(window, &rect);
        return SIZE{rect.right - rect.left, rect.bottom - rect.top};
    }

    std::vector<std::string> Navigations() const {
        std::vector<std::string> found;
        for (const std::string& call : browser.calls)
            if (call.compare(0, 9, "Navigate2") == 0) found.push_back(call);
        return found;
    }

    static std::string LoadPage() { return std::string(GetAppFolder()) + "webpage\\loadpage\\loadpage.html"; }

    FakeBrowser browser;
    HWND parent = nullptr;
    HWND client = nullptr;
    CProcessWindowHolder holder;
};

TEST_F(WaitingPageTest, ShowsTheLoadingPageWhileNoClientWindowIsHosted) {
    MakeHolder();
    CWaitingBrowser* waiting = holder.GetWaitingBrowser();
    ASSERT_NE(nullptr, waiting);
    EXPECT_EQ(1000, ::GetDlgCtrlID(waiting->GetSafeHwnd()));
    EXPECT_EQ(holder.GetSafeHwnd(), ::GetParent(waiting->GetSafeHwnd()));
    EXPECT_TRUE(Shown(waiting));
    EXPECT_EQ(std::vector<std::string>{"Navigate2(" + LoadPage() + "|)"}, Navigations());
    EXPECT_TRUE(waiting->GetControlFlags() & WCF_INJECT_ONERROR);
    DOCHOSTUIINFO info = {sizeof info};
    EXPECT_EQ(S_OK, waiting->OnGetHostInfo(&info));
    EXPECT_EQ(0x4100Fu, info.dwFlags);
    EXPECT_EQ(static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT), info.dwDoubleClick);

    // Without a client window the page follows the holder's size.
    holder.MoveWindow(0, 0, 400, 300);
    EXPECT_EQ(400, SizeOf(waiting->GetSafeHwnd()).cx);
    EXPECT_EQ(300, SizeOf(waiting->GetSafeHwnd()).cy);

    // A client window hides it and takes the whole area.
    holder.Attach(client);
    EXPECT_FALSE(Shown(waiting));
    holder.MoveWindow(0, 0, 500, 350);
    EXPECT_EQ(500, SizeOf(client).cx);
    EXPECT_EQ(400, SizeOf(waiting->GetSafeHwnd()).cx);

    // The client has gone: the same page comes back and follows the size again.
    holder.Reset();
    EXPECT_EQ(waiting, holder.GetWaitingBrowser());
    EXPECT_TRUE(Shown(waiting));
    EXPECT_EQ(500, SizeOf(waiting->GetSafeHwnd()).cx);
    holder.MoveWindow(0, 0, 640, 480);
    EXPECT_EQ(640, SizeOf(waiting->GetSafeHwnd()).cx);
    EXPECT_EQ(480, SizeOf(waiting->GetSafeHwnd()).cy);
    EXPECT_EQ(1u, Navigations().size()) << "made and navigated once";

    // It goes with the holder's window.
    HWND page = waiting->GetSafeHwnd();
    holder.DestroyWindow();
    EXPECT_EQ(nullptr, holder.GetWaitingBrowser());
    EXPECT_FALSE(::IsWindow(page));
}

TEST_F(WaitingPageTest, NoPageBeforeTheHoldersWindowAndAPanelWithoutAnHtmlEngine) {
    holder.Reset();
    EXPECT_EQ(nullptr, holder.GetWaitingBrowser());

    UseFakeBrowser(nullptr);
    MakeHolder();
    CWaitingBrowser* waiting = holder.GetWaitingBrowser();
    ASSERT_NE(nullptr, waiting);
    EXPECT_EQ(nullptr, waiting->GetBrowser());
    EXPECT_EQ(LoadPage(), std::string(waiting->GetPanelUrl()));
    EXPECT_TRUE(Shown(waiting));
}

}  // namespace
