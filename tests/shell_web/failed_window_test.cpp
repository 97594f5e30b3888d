// Browsers whose window cannot be made: every browser of the shell deletes itself when its window
// goes (also when the window fails while being made), so its creator reports the failure and
// never deletes it again; the window that would have shown it carries on without it.
#include <functional>

#include "AutoPushMsgDlg.h"
#include "AutoPushMsgMgr.h"
#include "AutoPushShowDlg.h"
#include "DlgSoftwareList.h"
#include "FailedWindows.h"
#include "PopupBrowsers.h"
#include "PushResources.h"
#include "RegisterDlg.h"
#include "ShellFakes.h"
#include "SoftwareResources.h"
#include "WebPageDHTMLDialog.h"
#include "shell/SyncMessages.h"
#include "testsupport/ActionInLoop.h"

using namespace webtest;

namespace {

// Besides the base teardown, the shared popup and the software list are destroyed, so no test
// leaves them for the next one.
class FailedWindowTest : public WebFixture {
protected:
    void TearDown() override {
        CPopupBrowser::DestroyShared();
        DestroySoftwareList();
        WebFixture::TearDown();
    }

    // Ends the dialog from inside the modal loop it is run in next, once it stands.
    static std::function<void()> Ending(CDialog& dialog) {
        // The dialog is captured by reference and must outlive the loop; when its window never
        // stood, nothing is done.
        return [&dialog] {
            if (dialog.IsWindow()) dialog.EndDialog(IDCANCEL);
        };
    }

    // Runs the dialog modally; it is ended from inside its loop once it stands.
    static INT_PTR RunAndEnd(CDialog& dialog) {
        testsupport::ActionInLoop end(Ending(dialog), 20);
        return dialog.DoModal();
    }

    // The class name looked for and the number of windows found with it.
    struct ClassCount {
        const char* name;
        int found;
    };

    // Returns TRUE so the enumeration goes on through every window.
    static BOOL CALLBACK CountWindow(HWND window, LPARAM param) {
        ClassCount* count = reinterpret_cast<ClassCount*>(param);
        char name[64] = {};
        ::GetClassNameA(window, name, sizeof name);
        if (lstrcmpiA(name, count->name) == 0) ++count->found;
        return TRUE;
    }

    // Counts top-level windows of the calling thread whose class name matches, without regard to
    // case.
    static int WindowsOfClass(const char* className) {
        ClassCount count = {className, 0};
        ::EnumThreadWindows(::GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&count));
        return count.found;
    }

    // The class uses DefWindowProcA only, so windows of it can be made and counted.
    static void RegisterSyncWindowClass() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = ::DefWindowProcA;
        windowClass.lpszClassName = MIV_SYNC_WINDOW_NAME;
        AfxRegisterClass(&windowClass);
    }
};

}  // namespace

// The watch is declared before the refusal, so the refusal is destroyed and unhooked first and the
// watch still sees every delete made until then.
TEST_F(FailedWindowTest, TheTabPageFactoryAnswersNothing) {
    DeleteWatch watch;
    WindowRefusal refusal(1001u);
    RECT rect = {0, 0, 400, 300};
    // The tab page's window, child id 1001, is refused, so the factory answers null.
    EXPECT_EQ(nullptr, CreateWebTabPage(ParentWnd(), 1001, rect, nullptr));
    EXPECT_EQ(1, refusal.Refused());
    EXPECT_EQ(0, watch.DoubleDeletes());
}

TEST_F(FailedWindowTest, WithoutTheSharedPopupWindowPopupLinksOpenNothing) {
    RegisterSyncWindowClass();
    {
        // In a block of their own, so the refusal is gone before the tab page below is made.
        DeleteWatch watch;
        WindowRefusal refusal(MIV_SYNC_WINDOW_NAME);
        EXPECT_EQ(nullptr, CPopupBrowser::GetShared());
        EXPECT_EQ(1, refusal.Refused());
        EXPECT_EQ(0, watch.DoubleDeletes());
    }
    // Later links are cancelled; no window is tried again.
    RECT rect = {0, 0, 400, 300};
    // With no refusal in place, the tab page is made.
    ITabPage* tab = CreateWebTabPage(ParentWnd(), 1001, rect, nullptr);
    ASSERT_NE(nullptr, tab);
    auto* page = static_cast<CWebPageDHTMLDialog*>(tab);
    BOOL cancel = FALSE;
    std::vector<BYTE> none;
    // A link asking for the popup method is cancelled instead of opening the shared popup.
    page->OnBeforeNavigate2(FirmPage("/detail.html?method=popup").c_str(), 0, nullptr, none, nullptr, &cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(nullptr, CPopupBrowser::GetShared());
    EXPECT_EQ(0, WindowsOfClass(MIV_SYNC_WINDOW_NAME));
    // The page deletes itself when its window goes, so it is not deleted here.
    page->DestroyWindow();
}

TEST_F(FailedWindowTest, TheSharedPopupWindowGoesWhenItsBrowserCannotBeMade) {
    RegisterSyncWindowClass();
    DeleteWatch watch;
    // Here only the browser inside the shared popup, child id 100, is refused; the popup's own
    // window must then go too.
    WindowRefusal refusal(100u);
    EXPECT_EQ(nullptr, CPopupBrowser::GetShared());
    EXPECT_EQ(1, refusal.Refused());
    EXPECT_EQ(0, watch.DoubleDeletes());
    EXPECT_EQ(0, WindowsOfClass(MIV_SYNC_WINDOW_NAME));
}

TEST_F(FailedWindowTest, TheModalPopupRunsAndEndsWithoutItsBrowser) {
    DeleteWatch watch;
    WindowRefusal refusal(1000u);
    // Made with new and ended with Release, not delete.
    CModelPopupBrowser* popup = new CModelPopupBrowser(false, nullptr);
    popup->SetUrl(FirmPage("/popup.html").c_str());
    RECT none = {0, 0, 0, 0};
    {
        testsupport::ActionInLoop end(Ending(*popup), 20);
        // Ended from inside its loop, so Open answers IDCANCEL.
        EXPECT_EQ(IDCANCEL, popup->Open(WS_POPUP, 0, none, ParentWnd(), ParentWnd()));
    }
    EXPECT_EQ(nullptr, popup->GetBrowserControl());
    popup->Release();
    EXPECT_EQ(1, refusal.Refused());
    EXPECT_EQ(0, watch.DoubleDeletes());
}

TEST_F(FailedWindowTest, TheSoftwareListShowsWithoutItsPage) {
    DeleteWatch watch;
    WindowRefusal refusal(static_cast<UINT>(IDD_SOFTWARE_PAGE));
    RECT button = {500, 400, 540, 420};
    ShowSoftwareListUnder(ParentWnd(), button);
    DestroySoftwareList();
    EXPECT_EQ(1, refusal.Refused());
    EXPECT_EQ(0, watch.DoubleDeletes());
}

TEST_F(FailedWindowTest, ThePushDetailShowsWithoutItsBrowser) {
    DeleteWatch watch;
    WindowRefusal refusal(3001u);
    CAutoPushShowDlg* detail = new CAutoPushShowDlg;
    // The dialog's own window is made; only its browser, child id 3001, is refused.
    ASSERT_TRUE(detail->Create(IDD_PUSH_DETAIL, ParentWnd()));
    detail->ShowDetail(2, FirmPage("/detail?id=1").c_str());
    detail->DestroyWindow();
    // The dialog itself is deleted by the test; only its browser deletes itself.
    delete detail;
    EXPECT_EQ(1, refusal.Refused());
    EXPECT_EQ(0, watch.DoubleDeletes());
}

TEST_F(FailedWindowTest, APushToastThatCannotBeMadeIsDeletedOnceAndTheNextNoticeMakesOne) {
    PushManagerHooks hooks;
    // Waits are cut to 5 ms and sync messages are dropped, so the manager runs within the test.
    hooks.sleep = [](DWORD) { ::Sleep(5); };
    hooks.postSync = [](UINT) {};
    CAutoPushMsgMgr manager(hooks);
    PushRecord* first = new PushRecord;
    first->biz_type = 1;
    first->msg_id = 1;
    manager.AddPushmsg(first);
    {
        DeleteWatch watch;
        // "#32770" is the system's dialog class, so every top-level dialog made while the refusal
        // lives is refused, the toast among them.
        WindowRefusal refusal("#32770");
        manager.UI_ProcessPushmsg();
        EXPECT_EQ(1, refusal.Refused());
        EXPECT_EQ(0, watch.DoubleDeletes());
    }
    EXPECT_EQ(nullptr, manager.GetToast());
    EXPECT_EQ(0u, manager.QueueLength()) << "the notice was taken without a toast to show it";

    PushRecord* second = new PushRecord(*first);
    second->msg_id = 2;
    // The second notice is shown once no refusal is in place.
    manager.AddPushmsg(second);
    manager.UI_ProcessPushmsg();
    ASSERT_NE(nullptr, manager.GetToast());
    ASSERT_NE(nullptr, manager.GetToast()->GetPushRecord());
    EXPECT_EQ(2, manager.GetToast()->GetPushRecord()->msg_id);
    manager.DestroyWindows();
}

TEST_F(FailedWindowTest, TheRegistrationWindowRunsWithoutItsBrowser) {
    DeleteWatch watch;
    WindowRefusal refusal(2001u);
    {
        // In a block, so the dialog is destroyed before the counts are checked.
        CRegisterDlg dialog(&main, ParentWnd());
        dialog.SetMode(1);
        EXPECT_EQ(IDCANCEL, RunAndEnd(dialog));
    }
    EXPECT_EQ(1, refusal.Refused());
    EXPECT_EQ(0, watch.DoubleDeletes());
}
