// The application object: AfxWinMain runs InitInstance, then the loop or ExitInstance; a dialog
// program runs its main dialog inside InitInstance, and the closed main window ends the program.
#include "TestResources.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class MainDialog : public CDialog {
public:
    MainDialog() : CDialog(IDD_FW_HIDDEN) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        sawItselfAsMainWindow = AfxGetMainWnd() == this;
        // Posted rather than sent, so the click is handled once the modal loop runs and ends
        // DoModal with IDOK.
        PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
        return TRUE;
    }
    bool sawItselfAsMainWindow = false;
};

}  // namespace

TEST(App, TheProgramHasOneApplicationObjectForItsMainThread) {
    // The one application object is expected to serve both as the application and as the main
    // thread's thread object.
    EXPECT_EQ(&TestApp(), AfxGetApp());
    EXPECT_EQ(&TestApp(), AfxGetThread());
    EXPECT_EQ(CString("FwUiTest"), TestApp().m_strAppName);
}

TEST(App, WinMainRunsTheMessageLoopAndReturnsTheQuitCode) {
    CTestApp& app = TestApp();
    // The application object is shared by every test, so its counter is reset here and its onInit
    // cleared at the end.
    app.exits = 0;
    // WM_QUIT is queued before InitInstance returns TRUE, so the loop stops at its first message
    // and AfxWinMain returns that code, 7.
    app.onInit = [] {
        ::PostQuitMessage(7);
        return TRUE;
    };
    char commandLine[] = "-softid 5";
    EXPECT_EQ(7, AfxWinMain(::GetModuleHandleA(nullptr), nullptr, commandLine, SW_HIDE));
    EXPECT_EQ(1, app.exits);
    EXPECT_STREQ("-softid 5", app.m_lpCmdLine);
    EXPECT_EQ(::GetModuleHandleA(nullptr), app.m_hInstance);
    app.onInit = nullptr;
}

TEST(App, DialogProgramRunsItsMainDialogInsideInitInstance) {
    CTestApp& app = TestApp();
    app.exits = 0;
    MainDialog dialog;
    INT_PTR result = 0;
    app.onInit = [&] {
        // Set before DoModal so that OnInitDialog already finds the dialog as the main window.
        app.m_pMainWnd = &dialog;
        result = dialog.DoModal();
        // FALSE after the run: the test expects ExitInstance all the same, m_pMainWnd cleared and
        // a WM_QUIT left in the queue.
        return FALSE;
    };
    AfxWinMain(::GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(dialog.sawItselfAsMainWindow);
    EXPECT_EQ(1, app.exits) << "ExitInstance follows a FALSE InitInstance";
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    // Taking the WM_QUIT also keeps it from stopping a later test's message loop.
    EXPECT_TRUE(TakeQuitMessage()) << "the closed main window ends the thread's loop";
    app.onInit = nullptr;
}
