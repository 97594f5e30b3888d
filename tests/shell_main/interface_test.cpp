// "MainDlgObj" operation by operation, in slot order: before the window exists, while it runs,
// and after it has gone.
#include <gtest/gtest.h>

#include "MainResources.h"
#include "ProcessWindowHolder.h"
#include "main_test_support.h"
#include "shell/IMainDlg.h"
#include "shell/MainDlgMessages.h"

namespace {

using maintest::RunModally;

// Page URLs for "wealth" and "forlogin" are put in the page table before the object is built, so
// the pages can read them.
class InterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        objects.pages.table["wealth"].pageurl = "http://h/wealth.html";
        objects.pages.table["forlogin"].pageurl = "http://h/forlogin.html";
        main.reset(new CMainDlgInterfaceImpl(maintest::RecordingHooks(objects.log)));
        objects.Register("MainDlgObj", static_cast<IMainDlg*>(main.get()));
    }
    void TearDown() override { main.reset(); }

    maintest::RegisteredObjects objects;
    maintest::TrayRecorder tray;
    std::unique_ptr<CMainDlgInterfaceImpl> main;
};

// Before the window exists, CreateProcessHolder makes the holder object but no holder window. The
// queries answer the constructor's values: index tab, null handle, page not loaded, not closing.
TEST_F(InterfaceTest, BeforeTheWindowExistsTheOperationsAnswerTheirDefaults) {
    IMainDlg& object = *main;
    object.CreateProcessHolder();                               // 1: the object only
    EXPECT_NE(nullptr, main->GetDialog()->GetProcessHolder());
    EXPECT_FALSE(main->GetDialog()->GetProcessHolder()->IsWindow());
    EXPECT_EQ(MAINTAB_INDEX, object.GetCurrentTab());           // 4: the constructor's tab
    EXPECT_EQ(nullptr, object.GetHwnd());                       // 9
    EXPECT_EQ(0, object.IsPageLoaded(MAINTAB_WEALTH));          // 19
    EXPECT_EQ(FALSE, object.IsClosing());                       // 23
}

// The trailing numbers are each operation's slot in IMainDlg. Slot 24, ExitClient, is called last
// because it ends the modal run.
TEST_F(InterfaceTest, EveryOperationInSlotOrderReachesTheWindow) {
    objects.login.hasCurrent = true;
    objects.login.current.type = 2;
    CWnd other;
    // A popup window of this same process that the IPC link has not checked, used to show that
    // remembering a window and adopting it are separate.
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    IMainDlg& object = *main;
    HWND window = nullptr;
    bool quitLeft = false;
    INT_PTR result = RunModally(*main, [&](CMainDlg& dialog) {
        window = dialog.m_hWnd;
        CProcessWindowHolder* holder = dialog.GetProcessHolder();
        object.CreateProcessHolder();                                                  // 1
        // A second CreateProcessHolder keeps the holder made when the window was created.
        EXPECT_EQ(holder, dialog.GetProcessHolder());
        object.SelectTab(MAINTAB_WEALTH);                                              // 2
        EXPECT_TRUE(dialog.IsWindowVisible());
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog.m_hWnd, IDC_RADIO_WEALTH));
        // Lets work queued by SelectTab run before ShowTabPage is checked.
        maintest::PumpFor(30);
        object.ShowTabPage(MAINTAB_WEALTH);                                            // 3
        EXPECT_EQ(dialog.GetTabPage(MAINTAB_WEALTH)->PageWindow(), dialog.GetCurrentPage());
        EXPECT_EQ(MAINTAB_WEALTH, object.GetCurrentTab());                             // 4
        // The log is cleared before each operation whose log lines are checked, so Has and
        // Starting see only that operation.
        objects.log.Clear();
        object.NotifyWebLogin(2);                                                      // 5
        EXPECT_TRUE(objects.log.Has("page8.SendLoginRecord(2)"));
        dialog.ShowWindow(SW_MINIMIZE);
        object.BringToFront();                                                         // 6
        EXPECT_FALSE(IsIconic(dialog.m_hWnd));
        object.SetClientWindow(other.m_hWnd);                                          // 7
        EXPECT_EQ(other.m_hWnd, dialog.GetClientWindow());
        object.AttachProcessWindow(other.m_hWnd);                                      // 8: not the link's
        EXPECT_EQ(nullptr, holder->GetHostedWindow());
        EXPECT_EQ(dialog.m_hWnd, object.GetHwnd());                                    // 9
        objects.log.Clear();
        // With no page loaded, neither reflash nor unlogin reaches any page.
        object.ReflashAllPage();                                                       // 10: nothing loaded
        object.UnLoginAllPage();                                                       // 11
        EXPECT_TRUE(objects.log.Starting("page").empty());
        object.PostWebUnLogin();                                                       // 12
        EXPECT_TRUE(maintest::PumpUntil([&] { return objects.log.Has("page8.CallWebUnLogin"); }));
        object.NavigateTab(MAINTAB_WEALTH, "http://h/wealth.html?item=1");            // 13
        EXPECT_TRUE(objects.log.Has("page5.Navigate(http://h/wealth.html?item=1)"));
        object.AttachClientWindow();                                                   // 14: the link knows none
        EXPECT_EQ(nullptr, holder->GetHostedWindow());
        object.SetLoginState(TRUE);                                                    // 15
        EXPECT_TRUE(dialog.IsLoggedLook());
        object.SetLastLoginTime("昨天");                                               // 16
        EXPECT_EQ("0\t上次登录时间：昨天",
                  maintest::SubItemOf(GetDlgItem(dialog.m_hWnd, IDC_STATIC_LOGINTIME), "static.normal"));
        object.SetVersionText("unused");                                               // 17
        EXPECT_EQ("0\t版本号：6.1.0.8",
                  maintest::SubItemOf(GetDlgItem(dialog.m_hWnd, IDC_STATIC_VERSION), "static.normal"));
        // SetPageLoaded marks the page loaded even with 0, while IsPageLoaded answers the stored
        // value. PRODUCT set to 1 answers 1, and ZIXUN, never set, answers 0.
        object.SetPageLoaded(MAINTAB_WEALTH, 0);                                       // 18
        EXPECT_TRUE(dialog.GetTabPage(MAINTAB_WEALTH)->IsLoaded());
        EXPECT_EQ(0, object.IsPageLoaded(MAINTAB_WEALTH));                             // 19
        object.SetPageLoaded(MAINTAB_PRODUCT, 1);
        EXPECT_EQ(1, object.IsPageLoaded(MAINTAB_PRODUCT));
        EXPECT_EQ(0, object.IsPageLoaded(MAINTAB_ZIXUN));
        // SendMessage goes to the dialog window, so WM_GETTEXTLENGTH equals the length of the
        // dialog's title.
        EXPECT_EQ(static_cast<LRESULT>(maintest::TextOf(dialog.m_hWnd).size()),
                  object.SendMessage(WM_GETTEXTLENGTH, 0, 0));                         // 20
        // PostMessage returns nonzero on success. The posted logout takes effect only once it is
        // pumped.
        EXPECT_NE(0, object.PostMessage(WMU_MAINDLG_CMD, MDC_LOGGED_OUT, 0));           // 21
        EXPECT_TRUE(maintest::PumpUntil([&] { return !dialog.IsLoggedLook(); }));
        objects.log.Clear();
        object.ReloadTabPage(MAINTAB_WEALTH);                                          // 22
        EXPECT_EQ(std::vector<std::string>{"page5.Reflash"}, objects.log.Starting("page"));
        EXPECT_FALSE(object.IsClosing());                                              // 23
        objects.log.Clear();
        object.RefreshMycode();                                                        // 25
        EXPECT_EQ(std::vector<std::string>{"page5.SendMycode"}, objects.log.Starting("page"));
        object.SetSoftwareUpdateCount(2);                                              // 26
        EXPECT_EQ("mainframe.radio.softwaremgr.2",
                  maintest::SkinItemOf(GetDlgItem(dialog.m_hWnd, IDC_RADIO_SOFTWAREMGR)));
        object.SetZixunNew(FALSE);                                                     // 27
        EXPECT_EQ("mainframe.radio.zixun.new", maintest::SkinItemOf(GetDlgItem(dialog.m_hWnd, IDC_RADIO_ZIXUN)));
        object.ExitClient();                                                           // 24, last: it ends the run
    }, &quitLeft);
    EXPECT_EQ(-1, result);                                                             // 0: the run's end
    EXPECT_TRUE(quitLeft);

    // The window has gone; the object stays and answers with the old handle.
    EXPECT_EQ(window, object.GetHwnd());
    EXPECT_FALSE(IsWindow(object.GetHwnd()));
    EXPECT_EQ(0, object.PostMessage(WM_NULL, 0, 0));
    EXPECT_EQ(0, object.SendMessage(WM_NULL, 0, 0));
    // The helper window is not owned by the dialog, so the test destroys it itself.
    other.DestroyWindow();
}

}  // namespace
