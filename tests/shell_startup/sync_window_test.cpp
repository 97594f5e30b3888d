// The sync window: each code posted from inside the process reaches its target on the UI
// thread; messages that another process posts change nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "CallbackGate.h"
#include "HostBinding.h"
#include "TestHost.h"
#include "app_fixture.h"
#include "fw/MessageBox.h"
#include <testsupport/ScratchFolder.h>
#include <testsupport/Files.h>
#include "shell/SyncMessages.h"

namespace shelltest {
using namespace testsupport;
namespace {

// A hidden STATIC popup stands for the main window and records each WMU_MAINDLG_CMD it receives,
// and the fake main dialog is given its handle. Message boxes go to a hook that records the
// caption and text, runs whileBoxIsUp once, and answers with boxAnswer.
class SyncWindowTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        mainWindow.CreateEx(0, "STATIC", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
        mainWindow.HandleMessage(WMU_MAINDLG_CMD, [](WPARAM wParam, LPARAM lParam) -> LRESULT {
            Record("mainwindow.cmd(" + std::to_string(wParam) + "," + std::to_string(lParam) + ")");
            return 0;
        });
        mainDlg.window = mainWindow.GetSafeHwnd();
        FwSetMessageBoxHook([this](HWND, const char* text, const char* caption, UINT) {
            Record(std::string("box(") + (caption ? caption : "") + "|" + (text ? text : "") + ")");
            // The action is moved out and cleared before it runs, so a box raised by the action
            // itself finds nothing left to run.
            std::function<void()> action = std::move(whileBoxIsUp);
            whileBoxIsUp = nullptr;
            if (action) action();
            return boxAnswer;
        });
    }
    void TearDown() override {
        AppFixture::TearDown();
        mainWindow.DestroyWindow();
    }
    // The startup must return 0. Pump delivers the pending messages, and TakeCalls drops the
    // startup records so that each case sees only its own calls.
    void Start() {
        Make();
        ASSERT_EQ(app->StartupMIVClient(), 0);
        HostGetObject("MainDlgObj", "");  // made before the messages, as the real program does
        Pump();
        testhost::TakeCalls();
    }

    CWnd mainWindow;
    int boxAnswer = IDOK;
    std::function<void()> whileBoxIsUp;   // done once, by the next box before it answers
};

TEST_F(SyncWindowTest, EachCodeReachesItsTarget) {
    static const char kText[] = "2024-01-02 03:04:05";
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        int hallLogged;
        Calls calls;
    };
    // WPARAM may carry a pointer to text. For the popup page, an empty or null text gives cmd(3,1)
    // and a non-empty text gives cmd(3,0). For the login state, wParam is the state and lParam the
    // time text. The reserved, no fund account and splash-less upgrade codes reach no target.
    const Case cases[] = {
        {"push", WMU_SYNC_PUSHMSG, 0, 0, 0, {"push.UI_ProcessPushmsg"}},
        {"push detail", WMU_SYNC_PUSHMSG_DETAIL, 0, 0, 0, {"push.UI_ShowPushmsgDetail"}},
        {"reserved", WMU_SYNC_RESERVED_4003, 0, 0, 0, {}},
        {"select tab", WMU_SYNC_SELECT_TAB, 5, 0, 0, {"main.SelectTab(5)"}},
        {"no fund account", WMU_SYNC_NO_FUND_ACCOUNT, reinterpret_cast<WPARAM>(kText), 0, 0, {}},
        {"popup, empty text", WMU_SYNC_POPUP_PAGE, reinterpret_cast<WPARAM>(""), 0, 0, {"mainwindow.cmd(3,1)"}},
        {"popup, no text", WMU_SYNC_POPUP_PAGE, 0, 0, 0, {"mainwindow.cmd(3,1)"}},
        {"popup, text", WMU_SYNC_POPUP_PAGE, reinterpret_cast<WPARAM>(kText), 0, 0, {"mainwindow.cmd(3,0)"}},
        {"pending login", WMU_SYNC_PROCESS_PENDING_LOGIN, 0, 0, 0, {"login.ProcessPending"}},
        {"login state", WMU_SYNC_LOGIN_STATE, 1, reinterpret_cast<LPARAM>(kText), 1,
         {"main.SetLoginState(1)", std::string("main.SetLastLoginTime(") + kText + ")"}},
        // The state is the one the message carries, whatever the login records say.
        {"login state, logged out", WMU_SYNC_LOGIN_STATE, 0, reinterpret_cast<LPARAM>(kText), 1,
         {"main.SetLoginState(0)", std::string("main.SetLastLoginTime(") + kText + ")"}},
        {"login state, no record yet", WMU_SYNC_LOGIN_STATE, 1, reinterpret_cast<LPARAM>(kText), 0,
         {"main.SetLoginState(1)", std::string("main.SetLastLoginTime(") + kText + ")"}},
        {"my codes", WMU_SYNC_REFRESH_MYCODE, 0, 0, 0, {"main.RefreshMycode"}},
        {"news", WMU_SYNC_ZIXUN_NEW, 0, 1, 0, {"main.SetZixunNew(1)"}},
        {"force upgrade without splash", WMU_SYNC_FORCE_UPGRADE, 0, 0, 0, {}},
    };
    Start();
    for (const Case& c : cases) {
        // hallLogged is set before each post; the three login state cases show that it does not
        // change the state or time passed on.
        static_cast<FakeLogin*>(HostGetObject("ILoginInterface", ""))->hallLogged = c.hallLogged;
        // Posting only queues the code; its target runs inside Pump, so calls are taken after
        // pumping.
        EXPECT_EQ(app->PostSyncMessage(c.message, c.wParam, c.lParam), TRUE) << c.name;
        Pump();
        EXPECT_EQ(testhost::TakeCalls(), c.calls) << c.name;
    }
    // Sent codes answer 1.
    EXPECT_EQ(app->SendSyncMessage(WMU_SYNC_REFRESH_MYCODE, 0, 0), 1);
    // No Pump is needed because a sent code is handled before SendSyncMessage returns.
    EXPECT_EQ(testhost::TakeCalls(), (Calls{"main.RefreshMycode"}));
}

// With neither the tool interface nor the main dialog made, the codes still answer 1, but no
// target records anything.
TEST_F(SyncWindowTest, CodeWithoutItsTargetDoesNothing) {
    ShellParts parts = RecordingParts();
    parts.createToolInterface = nullptr;
    parts.createMainDlg = nullptr;
    Make(parts);
    ASSERT_EQ(app->StartupMIVClient(), 0);
    testhost::TakeCalls();
    for (UINT code : {WMU_SYNC_PUSHMSG, WMU_SYNC_SELECT_TAB, WMU_SYNC_LOGIN_STATE, WMU_SYNC_ZIXUN_NEW})
        EXPECT_EQ(app->SendSyncMessage(code, 0, 0), 1) << code;
    Pump();
    EXPECT_TRUE(testhost::TakeCalls().empty());
}

// The one answer can arrive twice (from the middleware, and from a splash that found it when its
// window was made): the question is asked once, also when the second code comes while it is up.
TEST_F(SyncWindowTest, ForcedUpgradeAsksOnceThenEndsTheShellEitherWay) {
    const std::string box = "box(Title|[系统检测到您必须升级后才能正常使用Lumora，请点击确定开始升级？])";
    struct Case {
        int answer;
        bool secondWhileAsking;
        Calls calls;
    };
    const Case cases[] = {
        {IDOK, false, {box, "launcher.StartSoftwareManager(3)", "main.ExitClient"}},
        {IDCANCEL, false, {box, "main.ExitClient"}},
        {IDOK, true, {box, "launcher.StartSoftwareManager(3)", "main.ExitClient"}},
    };
    // Each case builds a fresh app with a splash and starts it from inside the main dialog's modal
    // loop, through whileModal, so InitInstance returns FALSE once that loop ends.
    withSplash = true;
    for (const Case& c : cases) {
        Make();
        mainDlg.whileModal = [this] { ASSERT_EQ(app->StartupMIVClient(), 0); };
        ASSERT_FALSE(app->InitInstance());  // with the global configuration, as the program runs
        SetUnhandledExceptionFilter(nullptr);
        testhost::TakeCalls();
        boxAnswer = c.answer;
        // The second post arrives while the box is up and is pumped there; the expected calls
        // still hold a single box, one StartSoftwareManager(3) and one ExitClient.
        if (c.secondWhileAsking) {
            whileBoxIsUp = [this] {
                app->PostSyncMessage(WMU_SYNC_FORCE_UPGRADE, 0, 0);
                Pump();   // as the box's own loop would
            };
        }
        app->PostSyncMessage(WMU_SYNC_FORCE_UPGRADE, 0, 0);
        Pump();
        // A second code after the question was answered must not ask again either.
        app->PostSyncMessage(WMU_SYNC_FORCE_UPGRADE, 0, 0);
        Pump();
        EXPECT_EQ(testhost::TakeCalls(), c.calls) << c.answer << (c.secondWhileAsking ? ", second while asking" : "");
        // Teardown for each case: drop any unused action, exit and destroy the app and splash, and
        // reopen the callback gate so the next case's callbacks get through.
        whileBoxIsUp = nullptr;
        app->ExitInstance();
        app.reset();
        splash.reset();
        ShellCallbackGate().Reopen();
    }
    exited = true;
}

TEST_F(SyncWindowTest, RegisteredMessagesActOnlyOnTheirKnownValues) {
    withSplash = true;
    Start();
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        Calls calls;
    };
    // The software manager message acts only on SMM_UPGRADE_COUNT, passing lParam 11 as the count;
    // value 2 is ignored. The activate message forwards WMU_SPLASH_ACTIVATE(1) only for wParam 1.
    // Each SendMessageA returns 0.
    const Case cases[] = {
        {"upgrade count", SoftwareManagerMessage(), SMM_UPGRADE_COUNT, 11, {"main.SetSoftwareUpdateCount(11)"}},
        {"unknown software manager value", SoftwareManagerMessage(), 2, 5, {}},
        {"wake up", ActivateInstanceMessage(), 1, 0, {"thread." + std::to_string(WMU_SPLASH_ACTIVATE) + "(1)"}},
        {"wake up with 0", ActivateInstanceMessage(), 0, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessageA(SyncWindow(), c.message, c.wParam, c.lParam), 0) << c.name;
        Pump();
        EXPECT_EQ(testhost::TakeCalls(), c.calls) << c.name;
    }
}

// Runs the helper program to post messages to "MIVSyncWindow" from another process; each entry
// is "<message> <wParam> <lParam>".
void PostFromAnotherProcess(const std::vector<std::string>& messages) {
    // The helper is looked for in the folder above the program's own folder.
    std::string helper = ProgramFolder() + "..\\shell_startup_helper.exe";
    std::string command = "\"" + helper + "\" post";
    for (const std::string& message : messages) command += " " + message;
    STARTUPINFOA startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    // The command line is passed as a writable buffer because CreateProcessA may modify it.
    ASSERT_TRUE(CreateProcessA(helper.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process))
        << helper;
    // Waits up to 30 seconds and ends the helper with code 9 on timeout. code starts at 9, so a
    // failed GetExitCodeProcess also fails the check.
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 9);
    DWORD code = 9;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u) << command;
}

TEST_F(SyncWindowTest, MessagesForgedByAnotherProcessChangeNothing) {
    withSplash = true;
    Start();
    static_cast<FakeLogin*>(HostGetObject("ILoginInterface", ""))->hallLogged = 1;
    // Pointers that mean nothing here, and guesses at tickets.
    std::vector<std::string> forged;
    // Codes 4001 to 4018, each with four parameter pairs: 18 × 4 = 72 posted messages, and none
    // may reach a target.
    for (unsigned code = 4001; code <= 4018; ++code) {
        for (const char* parameters : {" 0x0BADF00D 0x0BADF00D", " 1 1", " 0 2", " 0 3"})
            forged.push_back(std::to_string(code) + parameters);
    }
    PostFromAnotherProcess(forged);
    Pump();
    EXPECT_TRUE(testhost::TakeCalls().empty());
    ASSERT_NE(SyncWindow(), nullptr);
    // The window still works for the process itself.
    app->PostSyncMessage(WMU_SYNC_REFRESH_MYCODE, 0, 0);
    Pump();
    EXPECT_EQ(testhost::TakeCalls(), (Calls{"main.RefreshMycode"}));
    // And the software manager's message, which carries only numbers, still works from outside.
    PostFromAnotherProcess({"softmgr 1 7"});
    Pump();
    EXPECT_EQ(testhost::TakeCalls(), (Calls{"main.SetSoftwareUpdateCount(7)"}));
}

}  // namespace
}  // namespace shelltest
