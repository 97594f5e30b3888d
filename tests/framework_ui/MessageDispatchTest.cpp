// Message dispatch: the common messages reach the handlers named for them, commands from
// controls and menus reach OnCommand with their id, registered messages reach the handler set
// for their id, and exceptions from handlers stay inside the window procedure.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Logs each named handler it reaches as text; a timer id of 13 makes OnTimer throw.
class DispatchWnd : public CWnd {
public:
    std::vector<std::string> log;

    void OnTimer(UINT_PTR id) override {
        if (id == 13) throw std::runtime_error("handler failed");
        log.push_back("timer " + std::to_string(id));
    }
    void OnSize(UINT type, int width, int height) override {
        log.push_back("size " + std::to_string(type) + " " + std::to_string(width) + "x" + std::to_string(height));
    }
    void OnLButtonDown(UINT flags, CPoint point) override {
        log.push_back("lbutton " + std::to_string(flags) + " " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    void OnShowWindow(BOOL show, UINT) override { log.push_back(show ? "show" : "hide"); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        log.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)) +
                      (lParam ? " control" : " menu"));
        return TRUE;
    }
};

}  // namespace

TEST(MessageDispatch, CommonMessagesReachTheHandlersNamedForThem) {
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* logged;
    };
    // WM_SIZE packs width and height into lParam; WM_LBUTTONDOWN's coordinates are signed, so -3
    // must come back as -3.
    const Case cases[] = {
        {WM_TIMER, 7, 0, "timer 7"},
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 80), "size 0 120x80"},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-3, 4), "lbutton 1 -3,4"},
        {WM_SHOWWINDOW, TRUE, 0, "show"},
        {WM_COMMAND, MAKEWPARAM(2001, 0), 0, "command 2001 0 menu"},
    };
    DispatchWnd wnd;
    ASSERT_TRUE(CreateHiddenWindow(wnd));
    for (const Case& c : cases) {
        wnd.log.clear();
        // SendMessage calls the window procedure directly, so the log is complete when it returns.
        wnd.SendMessage(c.message, c.wParam, c.lParam);
        EXPECT_EQ(std::vector<std::string>{c.logged}, wnd.log) << "message " << c.message;
    }
}

TEST(MessageDispatch, TimerMessagesArriveThroughTheMessageLoop) {
    DispatchWnd wnd;
    ASSERT_TRUE(CreateHiddenWindow(wnd));
    // A nonzero return means the 10 ms timer was set; its messages come only through the queue.
    ASSERT_NE(0u, wnd.SetTimer(3, 10));
    EXPECT_TRUE(PumpUntil([&] { return !wnd.log.empty(); }));
    // More timer messages may have arrived, so only the first entry is checked.
    wnd.KillTimer(3);
    ASSERT_FALSE(wnd.log.empty());
    EXPECT_EQ("timer 3", wnd.log.front());
}

TEST(MessageDispatch, CommandsFromControlsAndMenusReachOnCommandWithTheirId) {
    DispatchWnd parent;
    ASSERT_TRUE(CreateHiddenWindow(parent));
    CWnd button;
    ASSERT_TRUE(button.Create("BUTTON", "OK", BS_PUSHBUTTON | WS_VISIBLE, CRect(10, 10, 90, 40), &parent, 1234));
    EXPECT_EQ(1234, button.GetDlgCtrlID());
    EXPECT_EQ(&button, parent.GetDlgItem(1234));

    // A button tells its parent of a click with WM_COMMAND (BN_CLICKED, its id, its handle).
    button.SendMessage(BM_CLICK);
    parent.PostMessage(WM_COMMAND, MAKEWPARAM(2002, 0), 0);   // as a menu does
    EXPECT_TRUE(PumpUntil([&] { return parent.log.size() >= 2; }));
    EXPECT_EQ((std::vector<std::string>{"command 1234 0 control", "command 2002 0 menu"}), parent.log);
}

TEST(MessageDispatch, RegisteredMessageReachesTheHandlerSetForIt) {
    UINT registered = ::RegisterWindowMessageA("FwUiTest.Registered");
    ASSERT_NE(0u, registered);
    DispatchWnd wnd;
    ASSERT_TRUE(CreateHiddenWindow(wnd));
    std::vector<WPARAM> received;
    wnd.HandleMessage(registered, [&](WPARAM wParam, LPARAM) -> LRESULT {
        received.push_back(wParam);
        return 77;
    });
    // A sent message returns the handler's 77; a posted one only adds its wParam once pumped.
    EXPECT_EQ(77, wnd.SendMessage(registered, 1));
    ASSERT_TRUE(wnd.PostMessage(registered, 2));
    EXPECT_TRUE(PumpUntil([&] { return received.size() == 2; }));
    EXPECT_EQ((std::vector<WPARAM>{1, 2}), received);
}

TEST(MessageDispatch, HandlerSetForAnIdGoesBeforeTheNamedHandlerUntilRemoved) {
    DispatchWnd wnd;
    ASSERT_TRUE(CreateHiddenWindow(wnd));
    wnd.HandleMessage(WM_TIMER, [](WPARAM, LPARAM) -> LRESULT { return 1; });
    // The second handler replaces the first, and while set it keeps OnTimer from being called.
    wnd.HandleMessage(WM_TIMER, [](WPARAM, LPARAM) -> LRESULT { return 2; });   // replaces the first
    EXPECT_EQ(2, wnd.SendMessage(WM_TIMER, 5));
    EXPECT_TRUE(wnd.log.empty());
    // Once removed, WM_TIMER reaches the named OnTimer again.
    wnd.RemoveMessageHandler(WM_TIMER);
    wnd.SendMessage(WM_TIMER, 5);
    EXPECT_EQ(std::vector<std::string>{"timer 5"}, wnd.log);
}

TEST(MessageDispatch, ExceptionsFromHandlersStayInTheWindowProcedure) {
    DispatchWnd wnd;
    ASSERT_TRUE(CreateHiddenWindow(wnd));
    // The throwing handler yields 0 and logs nothing.
    EXPECT_EQ(0, wnd.SendMessage(WM_TIMER, 13));   // OnTimer throws
    wnd.HandleMessage(WM_APP + 5, [](WPARAM, LPARAM) -> LRESULT { throw 42; });
    EXPECT_EQ(0, wnd.SendMessage(WM_APP + 5));
    wnd.SendMessage(WM_TIMER, 14);   // the window goes on working
    EXPECT_EQ(std::vector<std::string>{"timer 14"}, wnd.log);
}

TEST(MessageDispatch, UnhandledMessagesGoToTheDefaultProcedure) {
    DispatchWnd wnd;
    ASSERT_TRUE(CreateHiddenWindow(wnd, "title"));
    wnd.SetWindowText("行情中心");   // WM_SETTEXT, handled by DefWindowProc
    EXPECT_EQ(CString("行情中心"), wnd.GetWindowText());
    // Default handling of WM_CLOSE destroys the window, and the test expects the framework to
    // clear m_hWnd.
    wnd.SendMessage(WM_CLOSE);   // DefWindowProc destroys the window
    EXPECT_EQ(nullptr, wnd.m_hWnd);
}
