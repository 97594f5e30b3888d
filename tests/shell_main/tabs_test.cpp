// The tabs: choosing each tab checks its button and shows its page (the waiting page until a web
// page has loaded), the quote and trade tabs show the client's holder, the software manager tab
// starts the software manager, the addresses follow the login state, and the tab bar collapses.
#include <gtest/gtest.h>

#include "MainResources.h"
#include "ProcessWindowHolder.h"
#include "TabCtrlMgr.h"
#include "main_test_support.h"
#include "shell/IMainDlg.h"
#include "shell/MainDlgMessages.h"
#include "shell/common/AppFolders.h"

namespace {

using maintest::Click;
using maintest::RunModally;

// The seven tab buttons CheckedButtons inspects; the more-functions and IM buttons are not among
// them.
const int kTabButtons[] = {IDC_RADIO_INDEX, IDC_RADIO_QUOTE, IDC_RADIO_TRADE, IDC_RADIO_ZIXUN,
                           IDC_RADIO_WEALTH, IDC_RADIO_PRODUCT, IDC_RADIO_SOFTWAREMGR};

// Each address embeds its gotopage. The expected addresses show it swapped for the visitor page on
// some tabs while logged out.
WebPageConfig Page(const char* pageurl, const char* visitorpage, const char* gotopage) {
    WebPageConfig config;
    config.pageurl = pageurl;
    config.visitorpage = visitorpage;
    config.gotopage = gotopage;
    return config;
}

class TabsTest : public ::testing::Test {
protected:
    // The page table is filled before the dialog exists, so every page it makes at start finds its
    // address.
    void SetUp() override {
        objects.pages.table["index"] = Page("http://h/index.html?go=member.html", "visitor.html", "member.html");
        objects.pages.table["zixun"] = Page("http://h/news.html?go=member.html&x=member.html", "guest.html", "member.html");
        objects.pages.table["wealth"] = Page("http://h/wealth.html?go=member.html", "visitor.html", "member.html");
        objects.pages.table["product"] = Page("http://h/product.html?go=member.html", "visitor.html", "member.html");
        objects.pages.table["forlogin"] = Page("http://h/forlogin.html?go=member.html", "visitor.html", "member.html");
        main.reset(new CMainDlgInterfaceImpl(maintest::RecordingHooks(objects.log)));
        objects.Register("MainDlgObj", static_cast<IMainDlg*>(main.get()));
    }
    void TearDown() override { main.reset(); }

    std::vector<int> CheckedButtons(CMainDlg& dialog) {
        std::vector<int> checked;
        for (int id : kTabButtons)
            if (IsDlgButtonChecked(dialog.m_hWnd, id) == BST_CHECKED) checked.push_back(id);
        return checked;
    }
    // A page that was never made counts as not shown.
    static bool Shown(ITabPage* page) { return page && page->PageWindow()->IsWindowVisible(); }
    // Converts to the dialog's client coordinates, so tops such as 84 and 24 are measured from the
    // dialog.
    static RECT PageRect(CMainDlg& dialog, CWnd* page) {
        RECT rect;
        page->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        return rect;
    }

    maintest::RegisteredObjects objects;
    maintest::TrayRecorder tray;
    std::unique_ptr<CMainDlgInterfaceImpl> main;
};

// SelectTab also shows the dialog. The page is made and navigated, but the loading page covers it
// until SetPageLoaded and ShowTabPage are called.
TEST_F(TabsTest, SelectingAWebTabShowsTheWindowChecksItsButtonAndWaitsForThePage) {
    RunModally(*main, [&](CMainDlg& dialog) {
        main->SelectTab(MAINTAB_WEALTH);
        EXPECT_TRUE(dialog.IsWindowVisible());
        EXPECT_EQ(std::vector<int>{IDC_RADIO_WEALTH}, CheckedButtons(dialog));
        ITabPage* wealth = dialog.GetTabPage(MAINTAB_WEALTH);
        ASSERT_NE(nullptr, wealth);
        EXPECT_EQ(IDC_PAGE_WEALTH, wealth->PageWindow()->GetDlgCtrlID());
        EXPECT_EQ(MAINTAB_WEALTH, wealth->GetPageId());
        EXPECT_EQ("visitor.html", std::string(static_cast<CBlankTabPage*>(wealth)->GetVisitorPage()));
        EXPECT_EQ("member.html", std::string(static_cast<CBlankTabPage*>(wealth)->GetGotoPage()));

        // Not loaded yet: it is navigated (the visitor address, logged out) and the waiting page shows.
        EXPECT_TRUE(maintest::PumpUntil([&] { return dialog.GetCurrentTab() == MAINTAB_WEALTH; }));
        // Logged out, member.html in the address is replaced by the visitor page.
        EXPECT_TRUE(objects.log.Has("page5.Navigate(http://h/wealth.html?go=visitor.html)"));
        ITabPage* loading = dialog.GetTabPage(MAINTAB_LOADING);
        EXPECT_TRUE(Shown(loading));
        EXPECT_FALSE(Shown(wealth));
        // The loading page is local, under the application folder.
        EXPECT_TRUE(objects.log.Has("page0.Navigate(" + std::string(GetAppFolder()) + "webpage\\loadpage\\loadpage.html)"));

        // The page completes its document: it reports itself loaded and asks to be shown.
        main->SetPageLoaded(MAINTAB_WEALTH, 1);
        main->ShowTabPage(MAINTAB_WEALTH);
        EXPECT_TRUE(Shown(wealth));
        EXPECT_FALSE(Shown(loading));
        RECT rect = PageRect(dialog, wealth->PageWindow());
        EXPECT_EQ(84, rect.top);
    });
}

// Once a page is marked loaded, choosing its tab again shows it directly, without navigating it a
// second time.
TEST_F(TabsTest, ALoadedPageIsShownAtOnceTheSecondTime) {
    RunModally(*main, [&](CMainDlg& dialog) {
        dialog.ShowWindow(SW_SHOW);
        Click(dialog.m_hWnd, IDC_RADIO_ZIXUN);
        EXPECT_TRUE(maintest::PumpUntil([&] { return dialog.GetCurrentTab() == MAINTAB_ZIXUN; }));
        ITabPage* news = dialog.GetTabPage(MAINTAB_ZIXUN);
        ASSERT_NE(nullptr, news);
        EXPECT_FALSE(Shown(news));
        main->SetPageLoaded(MAINTAB_ZIXUN, 1);

        Click(dialog.m_hWnd, IDC_RADIO_INDEX);
        EXPECT_TRUE(maintest::PumpUntil([&] { return dialog.GetCurrentTab() == MAINTAB_INDEX; }));
        objects.log.Clear();
        Click(dialog.m_hWnd, IDC_RADIO_ZIXUN);
        EXPECT_TRUE(maintest::PumpUntil([&] { return Shown(news); }));
        EXPECT_EQ(news->PageWindow(), dialog.GetCurrentPage());
        EXPECT_FALSE(Shown(dialog.GetTabPage(MAINTAB_INDEX)));
        // The log was cleared before the second click, so any page4 navigation would be from it.
        EXPECT_TRUE(objects.log.Starting("page4.Navigate").empty());
    });
}

// ShowTabPage does not create a missing page. NavigateTab creates it, selects its tab and
// navigates to the given address unchanged.
TEST_F(TabsTest, ShowTabPageBeforeThePageExistsDoesNothingAndNavigateTabMakesIt) {
    RunModally(*main, [&](CMainDlg& dialog) {
        main->ShowTabPage(MAINTAB_ZIXUN);
        EXPECT_EQ(nullptr, dialog.GetTabPage(MAINTAB_ZIXUN));
        main->NavigateTab(MAINTAB_ZIXUN, "http://h/special.html");
        ASSERT_NE(nullptr, dialog.GetTabPage(MAINTAB_ZIXUN));
        EXPECT_EQ(std::vector<int>{IDC_RADIO_ZIXUN}, CheckedButtons(dialog));
        EXPECT_EQ(MAINTAB_ZIXUN, main->GetCurrentTab());
        EXPECT_TRUE(objects.log.Has("page4.Navigate(http://h/special.html)"));
    });
}

// With login {1}, the quote view is not requested. Adding login 3 makes the same click send
// ipc.1015(2). The holder sits at top 84 and left -1 in the dialog.
TEST_F(TabsTest, QuoteTabShowsTheHolderAndAsksTheClientForItsQuoteView) {
    objects.login.logged = {1};
    RunModally(*main, [&](CMainDlg& dialog) {
        Click(dialog.m_hWnd, IDC_RADIO_QUOTE);
        CProcessWindowHolder* holder = dialog.GetProcessHolder();
        ASSERT_TRUE(holder && holder->IsWindow());
        EXPECT_EQ(IDC_PROCESS_HOLDER, holder->GetDlgCtrlID());
        EXPECT_EQ(dialog.m_hWnd, ::GetParent(holder->m_hWnd));
        EXPECT_EQ(holder, dialog.GetCurrentPage());
        EXPECT_EQ(MAINTAB_QUOTE, dialog.GetCurrentTab());
        EXPECT_NE(nullptr, CTabCtrlMgr::GetInstance().Find("quote"));
        EXPECT_TRUE(objects.log.Starting("ipc.1015").empty());   // a hall login alone is no trade login

        objects.login.logged = {1, 3};
        Click(dialog.m_hWnd, IDC_RADIO_QUOTE);
        EXPECT_EQ(std::vector<std::string>{"ipc.1015(2)"}, objects.log.Starting("ipc.1015"));
        RECT rect = PageRect(dialog, holder);
        EXPECT_EQ(84, rect.top);
        EXPECT_EQ(-1, rect.left);
    });
}

// Without any login the trade tab asks with ipc.1005(0,). With login {4} it asks for the view with
// ipc.1015(1).
TEST_F(TabsTest, TradeTabAsksForATradeLoginOrTheTradeView) {
    RunModally(*main, [&](CMainDlg& dialog) {
        Click(dialog.m_hWnd, IDC_RADIO_TRADE);
        EXPECT_EQ(MAINTAB_TRADE, dialog.GetCurrentTab());
        EXPECT_EQ(dialog.GetProcessHolder(), dialog.GetCurrentPage());
        EXPECT_EQ(std::vector<std::string>{"ipc.1005(0,)"}, objects.log.Starting("ipc."));
        objects.log.Clear();
        objects.login.logged = {4};
        Click(dialog.m_hWnd, IDC_RADIO_TRADE);
        EXPECT_EQ(std::vector<std::string>{"ipc.1015(1)"}, objects.log.Starting("ipc."));
    });
}

// Without ILoginInterface the holder is still made, but the tab does not change and nothing is
// sent.
TEST_F(TabsTest, TradeTabWithoutTheLoginObjectOnlyMakesTheHolder) {
    objects.Unregister("ILoginInterface");
    RunModally(*main, [&](CMainDlg& dialog) {
        Click(dialog.m_hWnd, IDC_RADIO_TRADE);
        EXPECT_TRUE(dialog.GetProcessHolder()->IsWindow());
        EXPECT_NE(MAINTAB_TRADE, dialog.GetCurrentTab());
        EXPECT_TRUE(objects.log.Starting("ipc.").empty());
    });
}

// Choosing the software manager only starts it. The current page and tab stay as they were, and no
// button keeps a check.
TEST_F(TabsTest, SoftwareManagerTabStartsTheSoftwareManagerAndLeavesThePageArea) {
    objects.config.defaultIndex = MAINTAB_INDEX;
    RunModally(*main, [&](CMainDlg& dialog) {
        maintest::PumpFor(50);
        CWnd* before = dialog.GetCurrentPage();
        int tab = dialog.GetCurrentTab();
        main->SelectTab(MAINTAB_SOFTWAREMGR);
        EXPECT_EQ(std::vector<std::string>{"app.StartupSoftwareManager(0)"}, objects.log.Starting("app.StartupSoftware"));
        EXPECT_EQ(before, dialog.GetCurrentPage());
        EXPECT_EQ(tab, dialog.GetCurrentTab());
        EXPECT_TRUE(CheckedButtons(dialog).empty());   // a push button: the skin shows its check
    });
}

// Tab 42 falls back to checking the index button, but no index page is created.
TEST_F(TabsTest, AnUnknownTabOnlyChecksTheIndexButton) {
    RunModally(*main, [&](CMainDlg& dialog) {
        main->SelectTab(42);
        EXPECT_EQ(std::vector<int>{IDC_RADIO_INDEX}, CheckedButtons(dialog));
        EXPECT_EQ(nullptr, dialog.GetTabPage(MAINTAB_INDEX));
    });
}

// Each case sets the login state before asking for the address. An empty expected string means the
// tab has no web address.
TEST_F(TabsTest, AddressesFollowTheLoginState) {
    const std::string loading = std::string(GetAppFolder()) + "webpage\\loadpage\\loadpage.html";
    const struct {
        std::set<int> logged;
        int tab;
        std::string url;
    } cases[] = {
        {{}, MAINTAB_INDEX, "http://h/index.html?go=visitor.html"},
        {{}, MAINTAB_ZIXUN, "http://h/news.html?go=guest.html&x=guest.html"},
        {{2}, MAINTAB_ZIXUN, "http://h/news.html?go=member.html&x=member.html"},
        {{4}, MAINTAB_WEALTH, "http://h/wealth.html?go=member.html"},
        {{}, MAINTAB_PRODUCT, "http://h/product.html?go=member.html"},
        {{1}, MAINTAB_FORLOGIN, "http://h/forlogin.html?go=member.html"},
        {{}, MAINTAB_LOADING, loading},
        {{}, MAINTAB_QUOTE, ""},
        {{}, MAINTAB_SOFTWAREMGR, ""},
    };
    RunModally(*main, [&](CMainDlg& dialog) {
        for (const auto& c : cases) {
            objects.login.logged = c.logged;
            EXPECT_EQ(c.url, std::string(dialog.GetTabURL(c.tab))) << c.tab;
        }
        // Without its table entry, or without IDlgMgrInterface, a tab has no address. The loading
        // page's local path does not depend on either.
        objects.pages.table.erase("index");
        EXPECT_EQ("", std::string(dialog.GetTabURL(MAINTAB_INDEX)));
        objects.Unregister("IDlgMgrInterface");
        EXPECT_EQ("", std::string(dialog.GetTabURL(MAINTAB_PRODUCT)));
        EXPECT_EQ(loading, std::string(dialog.GetTabURL(MAINTAB_LOADING)));
    });
}

// Only pages already made react: index as page1 and product as page6. Wealth was never made.
TEST_F(TabsTest, AfterALoginVisitorPagesMoveToTheMemberAddressAndOthersReload) {
    objects.config.defaultIndex = MAINTAB_INDEX;
    RunModally(*main, [&](CMainDlg& dialog) {
        main->SelectTab(MAINTAB_PRODUCT);
        maintest::PumpFor(50);
        main->SetPageLoaded(MAINTAB_INDEX, 1);
        main->SetPageLoaded(MAINTAB_PRODUCT, 1);
        objects.log.Clear();
        // After a login, both loaded pages are navigated to their member addresses.
        objects.login.logged = {1};
        main->ReflashAllPage();
        EXPECT_EQ((std::vector<std::string>{"page1.Navigate(http://h/index.html?go=member.html)",
                                            "page6.Navigate(http://h/product.html?go=member.html)"}),
                  objects.log.Starting("page"));

        objects.log.Clear();
        objects.login.logged = {};
        // On logout index goes back to its visitor address, while product is navigated to its
        // member address again.
        main->UnLoginAllPage();
        EXPECT_EQ((std::vector<std::string>{"page1.Navigate(http://h/index.html?go=visitor.html)",
                                            "page6.Navigate(http://h/product.html?go=member.html)"}),
                  objects.log.Starting("page"));

        objects.log.Clear();
        // RefreshMycode reaches only the index page, and ReloadTabPage refreshes product in place.
        main->RefreshMycode();
        main->ReloadTabPage(MAINTAB_PRODUCT);
        main->ReloadTabPage(MAINTAB_WEALTH);   // never made: nothing
        EXPECT_EQ((std::vector<std::string>{"page1.SendMycode", "page6.Reflash"}), objects.log.Starting("page"));
    });
}

// Collapsing moves the page top from 84 to 24, switches the toggle and page skins, and hides the
// tab bar controls. Expanding restores all of them, but the more-functions button stays hidden as
// the configuration asks.
TEST_F(TabsTest, CollapsingTheTabBarMovesThePageUpAndHidesTenButtons) {
    objects.config.toolbarType = "1111111101";   // row 8, the more-functions button, hidden
    objects.config.defaultIndex = MAINTAB_INDEX;
    // The nine tab bar controls whose visibility must follow the collapse.
    const int tabBar[] = {IDC_RADIO_INDEX, IDC_RADIO_QUOTE,       IDC_RADIO_TRADE, IDC_RADIO_ZIXUN, IDC_RADIO_WEALTH,
                          IDC_RADIO_PRODUCT, IDC_RADIO_SOFTWAREMGR, IDC_RADIO_IM,    IDC_BTN_LOGO};
    RunModally(*main, [&](CMainDlg& dialog) {
        maintest::PumpFor(50);
        CWnd* page = dialog.GetCurrentPage();
        ASSERT_NE(nullptr, page);
        EXPECT_EQ(84, PageRect(dialog, page).top);

        Click(dialog.m_hWnd, IDC_BTN_TABBAR);
        EXPECT_TRUE(dialog.IsTabBarCollapsed());
        EXPECT_EQ(24, PageRect(dialog, page).top);
        EXPECT_EQ("mainframe.btn.down", maintest::SkinItemOf(GetDlgItem(dialog.m_hWnd, IDC_BTN_TABBAR)));
        EXPECT_EQ("mainframe.dlg.item.max", maintest::SkinItemOf(page->m_hWnd));
        for (int id : tabBar)
            EXPECT_FALSE((GetWindowLongPtrA(GetDlgItem(dialog.m_hWnd, id), GWL_STYLE) & WS_VISIBLE) != 0) << id;

        Click(dialog.m_hWnd, IDC_BTN_TABBAR);
        EXPECT_FALSE(dialog.IsTabBarCollapsed());
        EXPECT_EQ(84, PageRect(dialog, page).top);
        EXPECT_EQ("mainframe.dlg.item", maintest::SkinItemOf(page->m_hWnd));
        for (int id : tabBar)
            EXPECT_TRUE((GetWindowLongPtrA(GetDlgItem(dialog.m_hWnd, id), GWL_STYLE) & WS_VISIBLE) != 0) << id;
        EXPECT_FALSE((GetWindowLongPtrA(GetDlgItem(dialog.m_hWnd, IDC_RADIO_MOREFUNCTION), GWL_STYLE) & WS_VISIBLE) != 0);
    });
}

// The bridge page is made at start, marked loaded and kept hidden. PostWebUnLogin is posted, so
// the pump lets its CallWebUnLogin land before the last NotifyWebLogin. The expected list fixes
// the exact order of all five calls.
TEST_F(TabsTest, TheLoginBridgePageCarriesTheWebLoginAndLogout) {
    objects.login.hasCurrent = true;
    objects.login.current.type = 2;
    RunModally(*main, [&](CMainDlg& dialog) {
        ITabPage* bridge = dialog.GetTabPage(MAINTAB_FORLOGIN);
        ASSERT_NE(nullptr, bridge);
        EXPECT_EQ(IDC_PAGE_FORLOGIN, bridge->PageWindow()->GetDlgCtrlID());
        EXPECT_TRUE(bridge->IsLoaded());
        EXPECT_FALSE(bridge->PageWindow()->IsWindowVisible());
        EXPECT_TRUE(objects.log.Has("page8.Navigate(http://h/forlogin.html?go=member.html)"));

        objects.log.Clear();
        main->NotifyWebLogin(2);
        main->NotifyWebLogin(0);
        main->PostWebUnLogin();
        maintest::PumpFor(50);
        objects.login.hasCurrent = false;
        main->NotifyWebLogin(1);
        EXPECT_EQ((std::vector<std::string>{"page8.SendLoginRecord(2)", "login.SetCurrentType(0)", "page8.SendAccounts",
                                            "page8.CallWebUnLogin", "login.SetCurrentType(0)"}),
                  objects.log.Calls());
    });
}

}  // namespace
