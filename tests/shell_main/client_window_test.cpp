// The quote and trade client's window in the main window: adopted into the holder while the
// quote or trade tab shows, sized to it, given back to its old parent when another tab shows or
// the main window goes; only the window the IPC link has checked is taken.
#include <gtest/gtest.h>

#include <thread>

#include "MainResources.h"
#include "ProcessWindowHolder.h"
#include "main_test_support.h"
#include "shell/IMainDlg.h"
#include "shell/MainDlgMessages.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/Files.h"

namespace {

using maintest::Click;
using maintest::RunModally;

const char kHelperClass[] = "ShellMainHelperWindow";

// The window's real parent: GetParent answers only for windows with the child style.
HWND ParentOf(HWND window) {
    HWND parent = GetAncestor(window, GA_PARENT);
    return parent == GetDesktopWindow() ? nullptr : parent;
}

HWND FindClient(DWORD process, const char* title) {
    HWND found = nullptr;
    testsupport::WaitUntil(
        [&] {
            for (HWND window = FindWindowExA(nullptr, nullptr, kHelperClass, nullptr); window;
                 window = FindWindowExA(nullptr, window, kHelperClass, nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == process && maintest::TextOf(window) == title) found = window;
            }
            return found != nullptr;
        },
        10000);
    return found;
}

class ClientWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        main.reset(new CMainDlgInterfaceImpl(maintest::RecordingHooks(objects.log)));
        objects.Register("MainDlgObj", static_cast<IMainDlg*>(main.get()));
    }
    void TearDown() override { main.reset(); }

    // Starts a client program and has the IPC link report its window.
    HWND StartClient(std::unique_ptr<testsupport::ChildProcess>& program, const char* title) {
        program.reset(new testsupport::ChildProcess(maintest::Folder() + "shell_main_helper.exe",
                                                    std::string("-window ") + title));
        HWND window = FindClient(program->Id(), title);
        objects.ipc.clientProcess = program->Id();
        return window;
    }

    static RECT ClientAreaOf(HWND window) {
        RECT rect;
        GetClientRect(window, &rect);
        return rect;
    }

    maintest::RegisteredObjects objects;
    maintest::TrayRecorder tray;
    std::unique_ptr<CMainDlgInterfaceImpl> main;
};

TEST_F(ClientWindowTest, TheCheckedClientWindowIsAdoptedWhileTheQuoteTabShows) {
    std::unique_ptr<testsupport::ChildProcess> program;
    HWND client = StartClient(program, "quote-client");
    ASSERT_NE(nullptr, client);
    RunModally(*main, [&](CMainDlg& dialog) {
        dialog.ShowWindow(SW_SHOW);
        objects.ipc.SetClientWindow(client);   // the link reports it; the holder has no window yet
        EXPECT_EQ(client, dialog.GetProcessHolder()->GetHostedWindow());
        EXPECT_EQ(nullptr, ParentOf(client));
        const std::string owner = std::to_string(reinterpret_cast<INT_PTR>(dialog.m_hWnd));
        EXPECT_EQ(std::vector<std::string>{"ipc.1021(" + owner + ",1)"}, objects.log.Starting("ipc.1021"));

        Click(dialog.m_hWnd, IDC_RADIO_QUOTE);
        CProcessWindowHolder* holder = dialog.GetProcessHolder();
        RECT area = ClientAreaOf(holder->m_hWnd);
        ASSERT_GT(area.right, 0);
        EXPECT_EQ(holder->m_hWnd, ParentOf(client));
        EXPECT_TRUE(IsWindowVisible(client));
        RECT placed;
        GetWindowRect(client, &placed);
        holder->ScreenToClient(&placed);
        EXPECT_EQ(0, placed.left);
        EXPECT_EQ(0, placed.top);
        EXPECT_EQ(area.right, placed.right - placed.left);
        EXPECT_EQ(area.bottom, placed.bottom - placed.top);

        // Another tab: the client goes back to its old parent, hidden.
        Click(dialog.m_hWnd, IDC_RADIO_INDEX);
        EXPECT_TRUE(maintest::PumpUntil([&] { return ParentOf(client) == nullptr; }));
        EXPECT_FALSE(IsWindowVisible(client));
        EXPECT_EQ(client, holder->GetHostedWindow());

        // Back on the quote tab it is adopted and sized again.
        Click(dialog.m_hWnd, IDC_RADIO_QUOTE);
        EXPECT_EQ(holder->m_hWnd, ParentOf(client));
        EXPECT_TRUE(IsWindowVisible(client));

        // A new size of the page area reaches the client.
        Click(dialog.m_hWnd, IDC_BTN_TABBAR);
        RECT larger = ClientAreaOf(holder->m_hWnd);
        GetWindowRect(client, &placed);
        EXPECT_EQ(larger.bottom, placed.bottom - placed.top);
        EXPECT_GT(larger.bottom, area.bottom);
    });
    // The main window has gone: the client window is its own again.
    EXPECT_EQ(nullptr, ParentOf(client));
    EXPECT_TRUE(IsWindow(client));
}

TEST_F(ClientWindowTest, AWindowTheLinkHasNotCheckedIsNotAdopted) {
    std::unique_ptr<testsupport::ChildProcess> program;
    HWND client = StartClient(program, "not-the-client");
    ASSERT_NE(nullptr, client);
    objects.ipc.clientProcess = 0;   // the link knows no client
    RunModally(*main, [&](CMainDlg& dialog) {
        Click(dialog.m_hWnd, IDC_RADIO_QUOTE);
        objects.ipc.SetClientWindow(client);   // refused by the link
        main->AttachProcessWindow(client);     // and not taken when handed over directly
        dialog.OnProcessNotice(20022, client);
        EXPECT_EQ(nullptr, dialog.GetProcessHolder()->GetHostedWindow());
        EXPECT_EQ(nullptr, ParentOf(client));
        EXPECT_TRUE(objects.log.Starting("ipc.1021").empty());
    });
}

TEST_F(ClientWindowTest, ASecondClientWindowFirstGivesTheFirstBack) {
    std::unique_ptr<testsupport::ChildProcess> first, second;
    HWND firstWindow = StartClient(first, "first-client");
    RunModally(*main, [&](CMainDlg& dialog) {
        Click(dialog.m_hWnd, IDC_RADIO_QUOTE);
        objects.ipc.SetClientWindow(firstWindow);
        CProcessWindowHolder* holder = dialog.GetProcessHolder();
        EXPECT_EQ(holder->m_hWnd, ParentOf(firstWindow));

        HWND secondWindow = StartClient(second, "second-client");
        ASSERT_NE(nullptr, secondWindow);
        objects.ipc.SetClientWindow(secondWindow);
        EXPECT_EQ(nullptr, ParentOf(firstWindow));
        EXPECT_FALSE(IsWindowVisible(firstWindow));
        EXPECT_EQ(holder->m_hWnd, ParentOf(secondWindow));
        EXPECT_EQ(secondWindow, holder->GetHostedWindow());
    });
}

TEST_F(ClientWindowTest, AReportFromTheLinksThreadIsAdoptedOnTheWindowsThread) {
    std::unique_ptr<testsupport::ChildProcess> program;
    HWND client = StartClient(program, "threaded-client");
    RunModally(*main, [&](CMainDlg& dialog) {
        Click(dialog.m_hWnd, IDC_RADIO_QUOTE);
        std::thread link([&] { objects.ipc.SetClientWindow(client); });
        link.join();
        EXPECT_EQ(nullptr, dialog.GetProcessHolder()->GetHostedWindow());   // not yet: it was posted
        EXPECT_TRUE(maintest::PumpUntil([&] { return dialog.GetProcessHolder()->GetHostedWindow() == client; }));
        EXPECT_EQ(dialog.GetProcessHolder()->m_hWnd, ParentOf(client));
    });
}

TEST_F(ClientWindowTest, AClosedClientIsForgottenAndStartedAgain) {
    std::unique_ptr<testsupport::ChildProcess> program;
    HWND client = StartClient(program, "closing-client");
    RunModally(*main, [&](CMainDlg& dialog) {
        Click(dialog.m_hWnd, IDC_RADIO_QUOTE);
        objects.ipc.SetClientWindow(client);
        dialog.EnableWindow(FALSE);
        program->Kill();
        main->PostMessage(WMU_MAINDLG_CMD, MDC_CLIENT_CLOSED, 0);
        EXPECT_TRUE(maintest::PumpUntil([&] { return dialog.GetProcessHolder()->GetHostedWindow() == nullptr; }));
        EXPECT_TRUE(objects.log.Has("app.StartupTavlenApplication(1)"));
        EXPECT_TRUE(dialog.IsWindowEnabled());
    });
}

TEST_F(ClientWindowTest, TheClientWindowIsRaisedOnRequestAndOnActivation) {
    std::unique_ptr<testsupport::ChildProcess> program;
    HWND client = StartClient(program, "raised-client");
    RunModally(*main, [&](CMainDlg& dialog) {
        main->SetClientWindow(client);   // only remembered: nothing adopts it
        EXPECT_EQ(client, dialog.GetClientWindow());
        EXPECT_EQ(nullptr, ParentOf(client));
        main->PostMessage(WMU_RAISE_CLIENT, 0, 0);
        maintest::PumpFor(30);
        EXPECT_EQ(nullptr, dialog.GetProcessHolder()->GetHostedWindow());
    });
}

}  // namespace

namespace {

LRESULT CALLBACK ScreenshotClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT area;
    GetClientRect(window, &area);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextA(dc, "行情交易客户端", -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EndPaint(window, &paint);
    return 0;
}

// Not a check: keeps the main window up with a client window in its quote tab, logged in, for a
// screenshot under Xvfb. Run with --gtest_also_run_disabled_tests. The client window is made by a
// thread of this program: under a virtual desktop Wine shows another process's window elsewhere.
TEST_F(ClientWindowTest, DISABLED_StaysUpForAScreenshot) {
    std::atomic<HWND> client{nullptr};
    std::atomic<DWORD> clientThreadId{0};
    std::thread clientThread([&] {
        WNDCLASSA windowClass = {};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = ScreenshotClientProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hbrBackground = CreateSolidBrush(RGB(40, 70, 120));
        windowClass.lpszClassName = "ScreenshotClient";
        RegisterClassA(&windowClass);
        HWND window = CreateWindowExA(0, "ScreenshotClient", "行情交易客户端", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                                      40, 400, 300, nullptr, nullptr, windowClass.hInstance, nullptr);
        clientThreadId = GetCurrentThreadId();
        client = window;
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
        DestroyWindow(window);
    });
    testsupport::WaitUntil([&] { return client.load() != nullptr; }, 10000);
    objects.ipc.clientProcess = GetCurrentProcessId();
    RunModally(*main, [&](CMainDlg& dialog) {
        dialog.CenterWindow();
        dialog.ShowWindow(SW_SHOW);
        main->SetLoginState(TRUE);
        main->SetLastLoginTime("2024-05-06 09:30:00");
        main->SetSoftwareUpdateCount(3);
        objects.ipc.SetClientWindow(client);
        main->SelectTab(MAINTAB_QUOTE);
        maintest::PumpFor(8000);
    });
    PostThreadMessageA(clientThreadId, WM_QUIT, 0, 0);
    clientThread.join();
}

}  // namespace
