// The main window itself: created hidden while the client starts, shown by the splash's message,
// the fatal box of a failed start-up, its skin items and toolbar type, the login look, the status
// texts and badges, the window states and the keys it filters.
#include <gtest/gtest.h>

#include "MainResources.h"
#include "ProcessWindowHolder.h"
#include "main_test_support.h"
#include "shell/IMainDlg.h"
#include "shell/MainDlgMessages.h"

namespace {

using maintest::Click;
using maintest::RunModally;
using maintest::SkinItemOf;
using maintest::SubItemOf;

// Each test gets a fresh set of fakes and a fresh window object, registered as "MainDlgObj" so
// that FakeIPC can hand it the client window. Members are destroyed in reverse order, so main goes
// first, then the tray recorder, then the fakes.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hooks capture objects.log by reference; objects is declared before main, so the log
        // outlives the window object.
        main.reset(new CMainDlgInterfaceImpl(maintest::RecordingHooks(objects.log)));
        objects.Register("MainDlgObj", static_cast<IMainDlg*>(main.get()));
    }
    void TearDown() override { main.reset(); }

    HWND Item(CMainDlg& dialog, int id) { return GetDlgItem(dialog.m_hWnd, id); }
    // Reads WS_VISIBLE from the style instead of calling IsWindowVisible, so a control counts as
    // shown even while its hidden parent keeps it off screen.
    bool Visible(CMainDlg& dialog, int id) { return (GetWindowLongPtrA(Item(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0; }

    maintest::RegisteredObjects objects;
    maintest::TrayRecorder tray;
    std::unique_ptr<CMainDlgInterfaceImpl> main;
};

TEST_F(MainWindowTest, StartsTheClientHiddenAndShowsOnTheSplashMessage) {
    INT_PTR result = RunModally(*main, [&](CMainDlg& dialog) {
        // Only the lines starting "app." are compared, so calls made on other fakes do not matter
        // here.
        EXPECT_EQ((std::vector<std::string>{"app.StartupMIVClient"}), objects.log.Starting("app."));
        // The window has to stay hidden through 200 ms of idle pumping; only WMU_SHOW_MAINDLG
        // shows it.
        maintest::PumpFor(200);   // an idle queue does not show it
        EXPECT_FALSE(dialog.IsWindowVisible());
        RECT window;
        dialog.GetWindowRect(&window);
        EXPECT_EQ(1026, window.right - window.left);
        EXPECT_EQ(711, window.bottom - window.top);
        EXPECT_EQ("Tavlen-Rowan证券", maintest::TextOf(dialog.m_hWnd));
        EXPECT_EQ(dialog.m_hWnd, main->GetHwnd());

        // Posted, not sent, so the window is shown only when the modal loop dispatches the message
        // during PumpUntil.
        PostMessageA(main->GetHwnd(), WMU_SHOW_MAINDLG, 1, 0);
        EXPECT_TRUE(maintest::PumpUntil([&] { return dialog.IsWindowVisible() != FALSE; }));
    });
    EXPECT_EQ(maintest::kEndedByTest, result);
    // After the run, GetHwnd still returns the old handle, but that window no longer exists.
    EXPECT_FALSE(IsWindow(main->GetHwnd()));   // the old handle stays with the object
}

TEST_F(MainWindowTest, SkinsTheWindowAndEveryControl) {
    RunModally(*main, [&](CMainDlg& dialog) {
        EXPECT_EQ("mainFrame_backImg_1", SkinItemOf(dialog.m_hWnd));
        EXPECT_EQ("1\tTavlen客户端", SubItemOf(dialog.m_hWnd, "title.text"));
        const std::pair<int, const char*> items[] = {
            {IDC_BTN_CLOSE, "mainframe.btn.close"},           {IDC_BTN_MAX, "mainframe.btn.max"},
            {IDC_BTN_MIN, "mainframe.btn.min"},               {IDC_BTN_MORE, "mainframe.btn.more"},
            {IDC_BTN_HOME, "mainframe.btn.home"},             {IDC_BTN_SETTING, "mainframe.btn.setting"},
            {IDC_BTN_REGISTER, "mainframe.btn.register"},     {IDC_BTN_LOGIN, "mainframe.btn.login"},
            {IDC_BTN_TABBAR, "mainframe.btn.up"},             {IDC_BTN_REFLASH, "mainframe.btn.reflash"},
            {IDC_RADIO_INDEX, "mainframe.radio.indexpage"},   {IDC_RADIO_QUOTE, "mainframe.radio.quote"},
            {IDC_RADIO_TRADE, "mainframe.radio.trade"},       {IDC_RADIO_ZIXUN, "mainframe.radio.zixun"},
            {IDC_RADIO_WEALTH, "mainframe.radio.fortunemgr"}, {IDC_RADIO_PRODUCT, "mainframe.radio.productcenter"},
            {IDC_RADIO_SOFTWAREMGR, "mainframe.radio.softwaremgr"}, {IDC_RADIO_IM, "mainframe.radio.im"},
            {IDC_RADIO_MOREFUNCTION, "mainframe.radio.morefunction"}, {IDC_BTN_IM, "mainframe.btn.im"},
            {IDC_BTN_LOGO, "mainframe.btn.logo"},             {IDC_BTN_SMALLLOGO, "mainframe.btn.smalllogo"},
            {IDC_BTN_CHANGE_SKIN, "mainframe.btn.change.skin"}, {IDC_BTN_SOFTWARE, "mainframe.btn.software"},
            {IDC_STATIC_LOGINTIME, "static_logintime"},       {IDC_STATIC_VERSION, "static_version"},
        };
        // The control id is printed on failure to tell which entry differs.
        for (const auto& item : items) EXPECT_EQ(item.second, SkinItemOf(Item(dialog, item.first))) << item.first;
        // These three controls get a skin item yet stay hidden.
        EXPECT_FALSE(Visible(dialog, IDC_BTN_CHANGE_SKIN));
        EXPECT_FALSE(Visible(dialog, IDC_BTN_HOME));
        EXPECT_FALSE(Visible(dialog, IDC_BTN_SETTING));
        const std::pair<int, const char*> radios[] = {
            {IDC_RADIO_INDEX, "平台首页"}, {IDC_RADIO_QUOTE, "快速行情"}, {IDC_RADIO_TRADE, "网上交易"},
            {IDC_RADIO_ZIXUN, "综合资讯"}, {IDC_RADIO_WEALTH, "我的信息"}, {IDC_RADIO_PRODUCT, "产品中心"},
        };
        for (const auto& radio : radios) EXPECT_EQ(radio.second, maintest::TextOf(Item(dialog, radio.first)));
        // With the config's default index left at its initial value, the index radio starts
        // checked.
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog.m_hWnd, IDC_RADIO_INDEX));
        // Sub-item values are "<flag>\t<text>"; the version text is the fixed prefix followed by
        // FakeOther's version.
        EXPECT_EQ("0\t上次登录时间：", SubItemOf(Item(dialog, IDC_STATIC_LOGINTIME), "static.normal"));
        EXPECT_EQ("0\t版本号：6.1.0.8", SubItemOf(Item(dialog, IDC_STATIC_VERSION), "static.over"));
    });
}

TEST_F(MainWindowTest, FailedStartUpEndsWithTheFatalBoxBeforeTheWindowShows) {
    const char kMemory[] = "系统内存资源不足，请清理资源后重试。\n点击确定退出程序。";
    const struct {
        int result;
        const char* text;
    } cases[] = {
        {-1, kMemory},
        {-2, kMemory},
        {-3, "初始化基础设置信息失败，请确认安装包是否完整后重试。\n点击确定退出程序。"},
        {-4, "连接网络服务器失败，请确认网络连接正常后重试。\n点击确定退出程序。"},
    };
    // Each case gets its own box recorder, and a fresh window object is built and registered at
    // its end for the next case.
    for (const auto& c : cases) {
        maintest::MessageBoxRecorder boxes;
        // -1 and -2 share the memory text; each of the other results has its own message.
        objects.app.startupResult = c.result;
        bool actionRan = false;
        INT_PTR result = RunModally(*main, [&](CMainDlg&) { actionRan = true; });
        // The run ends with 1 and the action never runs, so the fatal box comes up before the loop
        // calls the action.
        EXPECT_EQ(1, result) << c.result;
        EXPECT_FALSE(actionRan) << c.result;
        ASSERT_EQ(1u, boxes.Boxes().size()) << c.result;
        EXPECT_EQ(c.text, boxes.Boxes()[0].text);
        EXPECT_EQ("致命错误", boxes.Boxes()[0].caption);
        EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), boxes.Boxes()[0].type);
        // The box is owned by the desktop window, since the main window is not shown yet.
        EXPECT_EQ(GetDesktopWindow(), boxes.Boxes()[0].owner);
        main.reset(new CMainDlgInterfaceImpl(maintest::RecordingHooks(objects.log)));
        objects.Register("MainDlgObj", static_cast<IMainDlg*>(main.get()));
    }
}

TEST_F(MainWindowTest, ToolbarTypeHidesTheRowsMarkedZero) {
    // Rows 0 to 8 of the toolbar type and their buttons.
    const std::vector<std::vector<int>> rows = {
        {IDC_RADIO_INDEX}, {IDC_RADIO_WEALTH}, {IDC_RADIO_PRODUCT},      {IDC_RADIO_QUOTE},
        {IDC_RADIO_TRADE}, {IDC_RADIO_ZIXUN},  {IDC_RADIO_SOFTWAREMGR}, {IDC_RADIO_IM, IDC_BTN_IM},
        {IDC_RADIO_MOREFUNCTION},
    };
    const struct {
        const char* type;
        int hiddenRows;   // rows 0 .. hiddenRows - 1 are hidden
    } cases[] = {{"0000000", 7}, {"000000000000", 9}, {"1", 0}, {"", 0}};
    for (const auto& c : cases) {
        objects.config.toolbarType = c.type;
        RunModally(*main, [&](CMainDlg& dialog) {
            // Row 7 holds both the IM radio and the IM button, which hide together.
            for (size_t row = 0; row < rows.size(); ++row)
                for (int id : rows[row])
                    EXPECT_EQ(static_cast<int>(row) >= c.hiddenRows, Visible(dialog, id)) << c.type << " row " << row;
        });
    }
}

TEST_F(MainWindowTest, EnterAndEscapeNeverClose) {
    INT_PTR result = RunModally(*main, [&](CMainDlg& dialog) {
        // IDOK and IDCANCEL are the commands a dialog gets from Enter and Escape; the window must
        // survive both.
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
        maintest::PumpFor(50);
        EXPECT_TRUE(dialog.IsWindow());
    });
    // Only the test's own EndDialog ends the run.
    EXPECT_EQ(maintest::kEndedByTest, result);
}

TEST_F(MainWindowTest, LoginLookSwitchesTheButtonAndTheRegisterButton) {
    RunModally(*main, [&](CMainDlg& dialog) {
        // Logged in, the login button takes the unlogin skin and register is disabled; logging out
        // puts both back.
        main->SetLoginState(TRUE);
        EXPECT_EQ("mainframe.btn.unlogin", SkinItemOf(Item(dialog, IDC_BTN_LOGIN)));
        EXPECT_FALSE(IsWindowEnabled(Item(dialog, IDC_BTN_REGISTER)));
        main->SetLoginState(FALSE);
        EXPECT_EQ("mainframe.btn.login", SkinItemOf(Item(dialog, IDC_BTN_LOGIN)));
        EXPECT_TRUE(IsWindowEnabled(Item(dialog, IDC_BTN_REGISTER)));
    });
}

TEST_F(MainWindowTest, StatusTextsShowTheLastLoginAndTheInstalledVersion) {
    RunModally(*main, [&](CMainDlg& dialog) {
        main->SetLastLoginTime("2024-05-06 09:30:00");
        HWND loginTime = Item(dialog, IDC_STATIC_LOGINTIME);
        // The same text is set for both the normal and the over state of the static.
        EXPECT_EQ("0\t上次登录时间：2024-05-06 09:30:00", SubItemOf(loginTime, "static.normal"));
        EXPECT_EQ("0\t上次登录时间：2024-05-06 09:30:00", SubItemOf(loginTime, "static.over"));

        HWND version = Item(dialog, IDC_STATIC_VERSION);
        objects.other.version = "";
        // The argument is not what is shown: the text comes from IOTHERINTERFACE's GetVersion, so
        // an empty version leaves only the prefix.
        main->SetVersionText("not shown");
        EXPECT_EQ("0\t版本号：", SubItemOf(version, "static.normal"));
        // With the object unregistered the text is not updated, so version 9.9 never appears.
        objects.Unregister("IOTHERINTERFACE");
        objects.other.version = "9.9";
        main->SetVersionText("not shown");
        EXPECT_EQ("0\t版本号：", SubItemOf(version, "static.normal"));   // unchanged without the object
    });
}

TEST_F(MainWindowTest, BadgesOfTheSoftwareManagerAndTheNewsTab) {
    const struct {
        int count;
        const char* item;
    } cases[] = {{0, "mainframe.radio.softwaremgr"},
                 {3, "mainframe.radio.softwaremgr.3"},
                 {10, "mainframe.radio.softwaremgr.10"},
                 {11, "mainframe.radio.softwaremgr.10+"}};
    RunModally(*main, [&](CMainDlg& dialog) {
        for (const auto& c : cases) {
            main->SetSoftwareUpdateCount(c.count);
            EXPECT_EQ(c.item, SkinItemOf(Item(dialog, IDC_RADIO_SOFTWAREMGR))) << c.count;
        }
        // Passing FALSE still gives the ".new" item here; clicking the tab turns it back to the
        // plain item.
        main->SetZixunNew(FALSE);
        EXPECT_EQ("mainframe.radio.zixun.new", SkinItemOf(Item(dialog, IDC_RADIO_ZIXUN)));
        Click(dialog.m_hWnd, IDC_RADIO_ZIXUN);
        EXPECT_EQ("mainframe.radio.zixun", SkinItemOf(Item(dialog, IDC_RADIO_ZIXUN)));
    });
}

TEST_F(MainWindowTest, MaximizeButtonTogglesAndTheButtonFollows) {
    RunModally(*main, [&](CMainDlg& dialog) {
        // Shown first, because maximizing and minimizing are checked through the window's real
        // state.
        dialog.ShowWindow(SW_SHOW);
        Click(dialog.m_hWnd, IDC_BTN_MAX);
        EXPECT_TRUE(maintest::PumpUntil([&] { return IsZoomed(dialog.m_hWnd) != FALSE; }));
        EXPECT_TRUE(dialog.IsMaximized());
        EXPECT_EQ("mainframe.btn.restore", SkinItemOf(Item(dialog, IDC_BTN_MAX)));

        // A press on a free spot of the maximized window starts no move.
        dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(500, 300));
        MSG move;
        // PM_NOREMOVE only looks; a started move would appear as a queued WM_NCLBUTTONDOWN.
        EXPECT_FALSE(PeekMessageA(&move, dialog.m_hWnd, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_NOREMOVE));

        Click(dialog.m_hWnd, IDC_BTN_MAX);
        EXPECT_TRUE(maintest::PumpUntil([&] { return IsZoomed(dialog.m_hWnd) == FALSE; }));
        EXPECT_FALSE(dialog.IsMaximized());
        EXPECT_EQ("mainframe.btn.max", SkinItemOf(Item(dialog, IDC_BTN_MAX)));

        Click(dialog.m_hWnd, IDC_BTN_MIN);
        EXPECT_TRUE(maintest::PumpUntil([&] { return IsIconic(dialog.m_hWnd) != FALSE; }));
    });
}

TEST_F(MainWindowTest, F12InAPageSelectsTheTradeTabAndNeverReachesThePage) {
    // With the index tab as the default, its page exists to receive the key.
    objects.config.defaultIndex = MAINTAB_INDEX;
    RunModally(*main, [&](CMainDlg& dialog) {
        // Pumping first lets the default page be created before it is looked up.
        maintest::PumpFor(50);
        ITabPage* index = dialog.GetTabPage(MAINTAB_INDEX);
        ASSERT_NE(nullptr, index);
        bool pageSawKey = false;
        // The handler on the page's window records whether WM_KEYDOWN ever reaches it.
        index->PageWindow()->HandleMessage(WM_KEYDOWN, [&](WPARAM, LPARAM) -> LRESULT {
            pageSawKey = true;
            return 0;
        });
        // Posted to the page's window, so the key passes through the modal loop instead of going
        // straight to the page's window procedure.
        PostMessageA(index->PageWindow()->GetSafeHwnd(), WM_KEYDOWN, VK_F12, 0);
        EXPECT_TRUE(maintest::PumpUntil([&] { return dialog.GetCurrentTab() == MAINTAB_TRADE; }));
        EXPECT_FALSE(pageSawKey);
        // After the switch, the current page is the process holder, not a tab page.
        EXPECT_EQ(dialog.GetProcessHolder(), dialog.GetCurrentPage());
    });
}

}  // namespace
