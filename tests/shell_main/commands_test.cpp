// The close paths with each exit option, the tray icon and its menu, the more menu, the login,
// instant-messaging and register buttons, and the forced exit.
#include <gtest/gtest.h>

#include "MainResources.h"
#include "MinPromtDlg.h"
#include "main_test_support.h"
#include "shell/IMainDlg.h"
#include "shell/MainDlgMessages.h"

namespace {

using maintest::Click;
using maintest::MenuRecorder;
using maintest::RunModally;

// EnumThreadWindows callback: the first window that has an owner and holds an IDC_RADIO_SKIN_11
// control is written through the LPARAM pointer, and returning FALSE stops the walk there. An
// unowned window is passed over even if it has that control.
BOOL CALLBACK FindSkinChooser(HWND window, LPARAM found) {
    if (GetWindow(window, GW_OWNER) && GetDlgItem(window, IDC_RADIO_SKIN_11)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// exitType is read as bit flags: the prompt test masks exitType with this value. The case table's
// "hide to the tray" row uses the same value 1.
const int kMinimizeToTray = 1;

// Each test gets a fresh CMainDlgInterfaceImpl whose hooks write to objects.log. It is registered
// as "MainDlgObj" so code that looks up that name reaches this instance. The tray recorder belongs
// to the fixture, so tray calls made as the dialog ends can still be read after RunModally
// returns.
class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        main.reset(new CMainDlgInterfaceImpl(maintest::RecordingHooks(objects.log)));
        objects.Register("MainDlgObj", static_cast<IMainDlg*>(main.get()));
    }
    void TearDown() override { main.reset(); }

    // Keeps only the message code of each recorded tray call, in call order, so a whole
    // NIM_ADD/NIM_MODIFY/NIM_DELETE sequence can be compared at once.
    std::vector<DWORD> TrayMessages() {
        std::vector<DWORD> messages;
        for (const auto& call : tray.Calls()) messages.push_back(call.message);
        return messages;
    }

    maintest::RegisteredObjects objects;
    maintest::TrayRecorder tray;
    std::unique_ptr<CMainDlgInterfaceImpl> main;
};

// ---------------------------------------------------------------- closing

TEST_F(CommandsTest, CloseButtonEndsTheProgramByEachExitOption) {
    // Per case: the exit option stored in objects.other, whether the software manager is present,
    // and the expected outcome. For example, exitType 2 with the software manager must quit and
    // log StartupSoftwareManager(2), while exitType 1 must only hide the window.
    const struct {
        const char* name;
        int exitType;
        BOOL withSoftwareManager;
        bool quits;
        bool softwareManagerTold;
    } cases[] = {
        {"exit", 0, FALSE, true, false},
        {"exit with the software manager", 2, TRUE, true, true},
        {"hide to the tray", 1, TRUE, false, false},
    };
    for (const auto& c : cases) {
        // The log is cleared for each case, so Has sees only this run's calls.
        objects.log.Clear();
        objects.other.exitType = c.exitType;
        objects.other.withSoftwareManager = c.withSoftwareManager;
        bool quitLeft = false;
        bool hidden = false;
        INT_PTR result = RunModally(*main, [&](CMainDlg& dialog) {
            dialog.ShowWindow(SW_SHOW);
            Click(dialog.m_hWnd, IDC_BTN_CLOSE);
            hidden = !dialog.IsWindowVisible();
        }, &quitLeft);
        // RunModally answers -1 when the close ended the dialog, and kEndedByTest when the body
        // returned with the dialog still up. quitLeft must match whether the close quit the
        // program.
        EXPECT_EQ(c.quits ? -1 : maintest::kEndedByTest, result) << c.name;
        EXPECT_EQ(c.quits, quitLeft) << c.name;
        EXPECT_EQ(!c.quits, hidden) << c.name;
        EXPECT_EQ(c.softwareManagerTold, objects.log.Has("app.StartupSoftwareManager(2)")) << c.name;
        // The close button path leaves IsClosing false; only WM_CLOSE, tested below, sets it.
        EXPECT_FALSE(main->IsClosing()) << c.name;
        // A dialog object runs once, so each case replaces main with a new instance and registers
        // it again before the next case.
        main.reset(new CMainDlgInterfaceImpl(maintest::RecordingHooks(objects.log)));
        objects.Register("MainDlgObj", static_cast<IMainDlg*>(main.get()));
    }
}

TEST_F(CommandsTest, HiddenToTheTrayTheIconBringsTheWindowBack) {
    objects.other.exitType = kMinimizeToTray;
    RunModally(*main, [&](CMainDlg& dialog) {
        dialog.ShowWindow(SW_SHOW);
        tray.Clear();
        Click(dialog.m_hWnd, IDC_BTN_CLOSE);
        EXPECT_FALSE(dialog.IsWindowVisible());
        // Hiding to the tray adds the icon and then modifies it: exactly two calls, in that order.
        ASSERT_EQ((std::vector<DWORD>{NIM_ADD, NIM_MODIFY}), TrayMessages());
        maintest::TrayRecorder::Call added = tray.Calls()[0];
        EXPECT_EQ(dialog.m_hWnd, added.window);
        // The id 128 and the callback message checked here are the values the later
        // WMU_TRAY_NOTIFY sends must carry to be taken as icon clicks.
        EXPECT_EQ(128u, added.id);
        EXPECT_EQ(0x17u, added.flags);
        EXPECT_EQ(static_cast<UINT>(WMU_TRAY_NOTIFY), added.callbackMessage);
        EXPECT_EQ("Tavlen测试", added.tip);

        tray.Clear();
        // A left button release on the icon while the window is hidden shows the window and
        // deletes the icon.
        dialog.SendMessage(WMU_TRAY_NOTIFY, 128, WM_LBUTTONUP);
        EXPECT_TRUE(dialog.IsWindowVisible());
        EXPECT_EQ(std::vector<DWORD>{NIM_DELETE}, TrayMessages());

        dialog.SendMessage(WMU_TRAY_NOTIFY, 128, WM_LBUTTONUP);   // a visible window hides
        EXPECT_FALSE(dialog.IsWindowVisible());
        dialog.SendMessage(WMU_TRAY_NOTIFY, 128, WM_MOUSEMOVE);   // other mouse messages: nothing
        EXPECT_FALSE(dialog.IsWindowVisible());
    });
    // When the run ends with the window hidden, the last tray call is still a delete.
    EXPECT_EQ(NIM_DELETE, tray.Calls().back().message);   // the icon goes with the window
}

TEST_F(CommandsTest, TheExitPromptDecidesAndItsAnswerIsStored) {
    // With exitConfirmation set, the close button shows the prompt first. PromptAnswerer clicks
    // the prompt's controls when it appears.
    objects.other.exitConfirmation = TRUE;
    // Cancel: nothing happens.
    {
        // Cancel leaves the window shown and posts no quit, so the run ends only when the body
        // returns.
        maintest::PromptAnswerer answer([](HWND prompt) { Click(prompt, IDCANCEL); });
        bool quitLeft = true;
        INT_PTR result = RunModally(*main, [&](CMainDlg& dialog) {
            dialog.ShowWindow(SW_SHOW);
            Click(dialog.m_hWnd, IDC_BTN_CLOSE);
            EXPECT_TRUE(dialog.IsWindowVisible());
        }, &quitLeft);
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(maintest::kEndedByTest, result);
        EXPECT_FALSE(quitLeft);
    }
    // OK with "minimize to the tray, do not ask again": stored, and the window hides.
    main.reset(new CMainDlgInterfaceImpl(maintest::RecordingHooks(objects.log)));
    // The first scenario's dialog has ended, so a new instance is registered under the same name.
    objects.Register("MainDlgObj", static_cast<IMainDlg*>(main.get()));
    {
        maintest::PromptAnswerer answer([](HWND prompt) {
            Click(prompt, IDC_RADIO_MINIMIZE);
            Click(prompt, IDC_CHECK_NO_PROMPT);
            Click(prompt, IDOK);
        });
        bool hidden = false;
        RunModally(*main, [&](CMainDlg& dialog) {
            dialog.ShowWindow(SW_SHOW);
            Click(dialog.m_hWnd, IDC_BTN_CLOSE);
            hidden = !dialog.IsWindowVisible();
        });
        EXPECT_TRUE(answer.Answered());
        EXPECT_TRUE(hidden);
        // The prompt's answer is written back to objects.other: the minimize bit is set, and "do
        // not ask again" clears exitConfirmation.
        EXPECT_EQ(kMinimizeToTray, objects.other.exitType & kMinimizeToTray);
        EXPECT_FALSE(objects.other.exitConfirmation);
    }
    // OK with "exit": the program quits.
    main.reset(new CMainDlgInterfaceImpl(maintest::RecordingHooks(objects.log)));
    objects.Register("MainDlgObj", static_cast<IMainDlg*>(main.get()));
    // The previous scenario cleared exitConfirmation, so it is set again to make the prompt
    // appear.
    objects.other.exitConfirmation = TRUE;
    {
        maintest::PromptAnswerer answer([](HWND prompt) {
            Click(prompt, IDC_RADIO_EXIT);
            Click(prompt, IDOK);
        });
        bool quitLeft = false;
        INT_PTR result = RunModally(*main, [&](CMainDlg& dialog) { Click(dialog.m_hWnd, IDC_BTN_CLOSE); }, &quitLeft);
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(-1, result);
        EXPECT_TRUE(quitLeft);
    }
}

TEST_F(CommandsTest, SystemCloseExitsEvenWithTheMinimizeOption) {
    objects.other.exitType = kMinimizeToTray;
    // WM_CLOSE quits even though the options say minimize and ask. IsClosing turns true during the
    // SendMessage and stays true after the run.
    objects.other.exitConfirmation = TRUE;   // the system close never asks
    bool quitLeft = false;
    INT_PTR result = RunModally(*main, [&](CMainDlg& dialog) {
        EXPECT_FALSE(main->IsClosing());
        dialog.SendMessage(WM_CLOSE);
        EXPECT_TRUE(main->IsClosing());
    }, &quitLeft);
    EXPECT_EQ(-1, result);
    EXPECT_TRUE(quitLeft);
    EXPECT_TRUE(main->IsClosing());
}

TEST_F(CommandsTest, WithoutTheOptionsObjectTheCloseButtonQuitsAtOnce) {
    // Without "IOTHERINTERFACE" the dialog has no exit options to read, and the close button ends
    // the run with -1.
    objects.Unregister("IOTHERINTERFACE");
    INT_PTR result = RunModally(*main, [&](CMainDlg& dialog) { Click(dialog.m_hWnd, IDC_BTN_CLOSE); });
    EXPECT_EQ(-1, result);
}

// ---------------------------------------------------------------- tray menu

TEST_F(CommandsTest, TrayMenuOffersAboutSoftwareManagerAndExit) {
    // MenuRecorder records each popup and picks the id set by the latest Answer. The three right
    // clicks give three menus, answered with about, software manager and exit, in that order.
    MenuRecorder menus;
    objects.other.exitType = kMinimizeToTray;
    objects.other.withSoftwareManager = TRUE;
    bool quitLeft = false;
    INT_PTR result = RunModally(*main, [&](CMainDlg& dialog) {
        menus.Answer(ID_TRAY_ABOUT);
        dialog.SendMessage(WMU_TRAY_NOTIFY, 128, WM_RBUTTONUP);
        maintest::PumpFor(30);
        menus.Answer(ID_TRAY_SOFTWAREMGR);
        dialog.SendMessage(WMU_TRAY_NOTIFY, 128, WM_RBUTTONUP);
        // Waits for the software manager start to be logged before the exit answer is queued, so
        // the exit does not overtake it.
        maintest::PumpUntil([&] { return objects.log.Has("app.StartupSoftwareManager(0)"); });
        menus.Answer(ID_TRAY_EXIT);
        dialog.SendMessage(WMU_TRAY_NOTIFY, 128, WM_RBUTTONUP);
        maintest::PumpFor(30);
    }, &quitLeft);

    ASSERT_EQ(3u, menus.Menus().size());
    const MenuRecorder::Menu menu = menus.Menus()[0];
    ASSERT_EQ(4u, menu.items.size());
    // Expected layout of the tray menu: ids 3001, 3002, a separator, then 3004, shown with
    // TPM_RIGHTBUTTON. Menu skinning must be enabled before it appears.
    EXPECT_EQ(3001u, menu.items[0].id);
    EXPECT_EQ("关于本软件", menu.items[0].text);
    EXPECT_EQ(3002u, menu.items[1].id);
    EXPECT_EQ("软件管家", menu.items[1].text);
    EXPECT_TRUE(menu.items[2].separator);
    EXPECT_EQ(3004u, menu.items[3].id);
    EXPECT_EQ("退出Tavlen", menu.items[3].text);
    EXPECT_EQ(static_cast<UINT>(TPM_RIGHTBUTTON), menu.flags);
    EXPECT_NE(std::string::npos, menu.skinCallsBefore.find("menu.enabled\t1\n"));

    // Exit from the tray never hides, and tells the software manager to close.
    EXPECT_EQ(-1, result);
    EXPECT_TRUE(quitLeft);
    // The menu starts the software manager with 0, and the exit then logs
    // StartupSoftwareManager(2), in that order.
    EXPECT_EQ((std::vector<std::string>{"app.StartupSoftwareManager(0)", "app.StartupSoftwareManager(2)"}),
              objects.log.Starting("app.StartupSoftwareManager"));
}

// ---------------------------------------------------------------- more menu

TEST_F(CommandsTest, MoreMenuOffersRegistrationOnlyWhileLoggedOut) {
    // The menu is opened once logged out and once logged in. Only the first has item 1058, and
    // both keep the same remaining order.
    MenuRecorder menus;
    RunModally(*main, [&](CMainDlg& dialog) {
        Click(dialog.m_hWnd, IDC_BTN_MORE);
        main->SetLoginState(TRUE);
        Click(dialog.m_hWnd, IDC_BTN_MORE);
    });
    ASSERT_EQ(2u, menus.Menus().size());
    auto ids = [](const MenuRecorder::Menu& menu) {
        std::vector<std::string> items;
        for (const auto& item : menu.items) items.push_back(item.separator ? "-" : std::to_string(item.id) + " " + item.text);
        return items;
    };
    EXPECT_EQ((std::vector<std::string>{"1001 访问官网", "1058 用户注册", "3006 系统帮助", "-", "1002 系统设置", "-",
                                        "1015 退出"}),
              ids(menus.Menus()[0]));
    EXPECT_EQ((std::vector<std::string>{"1001 访问官网", "3006 系统帮助", "-", "1002 系统设置", "-", "1015 退出"}),
              ids(menus.Menus()[1]));
    EXPECT_EQ(static_cast<UINT>(TPM_LEFTALIGN), menus.Menus()[0].flags);
    EXPECT_NE(std::string::npos, menus.Menus()[0].skinCallsBefore.find("menu.skin\tmorepopup.menu\n"));
    EXPECT_NE(std::string::npos, menus.Menus()[0].skinCallsBefore.find("menu.enabled\t1\n"));
    std::vector<std::string> calls = maintest::SkinCalls();
    // After the last popup, menu skinning is switched off again.
    EXPECT_EQ("SkinSE_Menu_EnableSkin\t0", calls.back());
}

TEST_F(CommandsTest, MoreMenuExitRunsTheCloseButton) {
    MenuRecorder menus;
    // The id returned from the more menu is IDC_BTN_CLOSE's own id, so choosing it runs the close
    // button's path and the run quits.
    menus.Answer(IDC_BTN_CLOSE);
    bool quitLeft = false;
    INT_PTR result = RunModally(*main, [&](CMainDlg& dialog) {
        Click(dialog.m_hWnd, IDC_BTN_MORE);
        maintest::PumpFor(30);
    }, &quitLeft);
    EXPECT_EQ(-1, result);
    EXPECT_TRUE(quitLeft);
}

// ---------------------------------------------------------------- buttons

TEST_F(CommandsTest, LoginButtonAsksTheClientOrConfirmsTheLogout) {
    // Every message box is answered with IDCANCEL until SetAnswer changes it.
    maintest::MessageBoxRecorder boxes(IDCANCEL);
    RunModally(*main, [&](CMainDlg& dialog) {
        Click(dialog.m_hWnd, IDC_BTN_LOGIN);
        // While logged out, the login button only sends ipc.1014 and shows no box.
        EXPECT_EQ(std::vector<std::string>{"ipc.1014"}, objects.log.Starting("ipc."));
        EXPECT_TRUE(boxes.Boxes().empty());

        main->SetLoginState(TRUE);
        Click(dialog.m_hWnd, IDC_BTN_LOGIN);   // cancelled
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ("您确定要注销Tavlen吗？", boxes.Boxes()[0].text);
        EXPECT_EQ("Tavlen测试", boxes.Boxes()[0].caption);
        EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL), boxes.Boxes()[0].type);
        EXPECT_EQ(dialog.m_hWnd, boxes.Boxes()[0].owner);
        // After a cancelled confirmation the logged look stays and no logout is logged.
        EXPECT_TRUE(dialog.IsLoggedLook());
        EXPECT_FALSE(objects.log.Has("login.Logout"));

        boxes.SetAnswer(IDOK);
        Click(dialog.m_hWnd, IDC_BTN_LOGIN);
        EXPECT_TRUE(objects.log.Has("login.Logout"));
        // After OK, the logout is logged and the button's skin item returns to the logged-out one.
        EXPECT_FALSE(dialog.IsLoggedLook());
        EXPECT_EQ("mainframe.btn.login", maintest::SkinItemOf(GetDlgItem(dialog.m_hWnd, IDC_BTN_LOGIN)));
    });
}

TEST_F(CommandsTest, InstantMessagingNeedsATradeAccount) {
    // With no fund account, the IM button shows an information box and starts nothing. Once
    // fundAccount is set, IDC_RADIO_IM starts IM with that account and shows no further box.
    maintest::MessageBoxRecorder boxes;
    RunModally(*main, [&](CMainDlg& dialog) {
        Click(dialog.m_hWnd, IDC_BTN_IM);
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ("请先登录交易账号后重试。", boxes.Boxes()[0].text);
        EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), boxes.Boxes()[0].type);
        EXPECT_TRUE(objects.log.Starting("app.StartupIM").empty());

        objects.login.fundAccount = "880012";
        Click(dialog.m_hWnd, IDC_RADIO_IM);
        EXPECT_EQ(std::vector<std::string>{"app.StartupIMApplication(880012)"}, objects.log.Starting("app.StartupIM"));
        EXPECT_EQ(1u, boxes.Boxes().size());
    });
}

TEST_F(CommandsTest, RegisterButtonPostsTheRegisterCommandThroughMainDlgObj) {
    RunModally(*main, [&](CMainDlg& dialog) {
        Click(dialog.m_hWnd, IDC_BTN_REGISTER);
        MSG posted;
        // The register command is posted to the dialog as WMU_MAINDLG_CMD with MDC_REGISTER and
        // lParam 1. PM_REMOVE takes it off the queue, so the second check sees only a new post.
        ASSERT_TRUE(PeekMessageA(&posted, dialog.m_hWnd, WMU_MAINDLG_CMD, WMU_MAINDLG_CMD, PM_REMOVE));
        EXPECT_EQ(static_cast<WPARAM>(MDC_REGISTER), posted.wParam);
        EXPECT_EQ(1, posted.lParam);

        // Once MainDlgObj is unregistered, the register button posts nothing.
        objects.Unregister("MainDlgObj");
        Click(dialog.m_hWnd, IDC_BTN_REGISTER);
        EXPECT_FALSE(PeekMessageA(&posted, dialog.m_hWnd, WMU_MAINDLG_CMD, WMU_MAINDLG_CMD, PM_NOREMOVE));
    });
}

TEST_F(CommandsTest, LoggedOutByTheClientTheLookFollows) {
    RunModally(*main, [&](CMainDlg& dialog) {
        main->SetLoginState(TRUE);
        main->PostMessage(WMU_MAINDLG_CMD, MDC_LOGGED_OUT, 0);
        // Posted commands are handled only by the message loop, so the test pumps until the look
        // changes.
        EXPECT_TRUE(maintest::PumpUntil([&] { return !dialog.IsLoggedLook(); }));
        main->PostMessage(WMU_MAINDLG_CMD, MDC_SHOW, 0);
        EXPECT_TRUE(maintest::PumpUntil([&] { return dialog.IsWindowVisible() != FALSE; }));
    });
}

TEST_F(CommandsTest, ForcedExitKillsTheClientQuitsAndEndsTheProcess) {
    bool quitLeft = false;
    INT_PTR result = RunModally(*main, [&](CMainDlg&) { main->ExitClient(); }, &quitLeft);
    EXPECT_EQ(-1, result);
    EXPECT_TRUE(quitLeft);
    // ExitClient kills the quote client, then calls EndProcess(0), in that order. The recording
    // hooks only log these calls, so the test process lives on to check them.
    EXPECT_EQ((std::vector<std::string>{"hooks.KillQuoteClient", "hooks.EndProcess(0)"}), objects.log.Starting("hooks."));
}

TEST_F(CommandsTest, SkinChooserChangesTheBackgroundOfTheThree) {
    RunModally(*main, [&](CMainDlg& dialog) {
        // ShowChangeSkin opens a chooser owned by the dialog, found by FindSkinChooser among this
        // thread's windows.
        dialog.ShowChangeSkin();
        HWND chooser = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &FindSkinChooser, reinterpret_cast<LPARAM>(&chooser));
        ASSERT_NE(nullptr, chooser);
        EXPECT_EQ(dialog.m_hWnd, GetWindow(chooser, GW_OWNER));
        Click(chooser, IDC_RADIO_SKIN_11);
        EXPECT_EQ("mainFrame_backImg_1", maintest::SkinItemOf(dialog.m_hWnd));
        // SetSkinIndex(1) selects back image 2. SetSkinIndex(3) then leaves image 2 in place.
        dialog.SetSkinIndex(1);
        EXPECT_EQ("mainFrame_backImg_2", maintest::SkinItemOf(dialog.m_hWnd));
        dialog.SetSkinIndex(3);
        EXPECT_EQ("mainFrame_backImg_2", maintest::SkinItemOf(dialog.m_hWnd));
    });
}

}  // namespace
