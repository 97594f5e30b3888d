// Server-push notices: the pacing of the queue, the toast's states, and what the detail shows.
#include <condition_variable>
#include <mutex>

#include "AutoPushMsgDlg.h"
#include "AutoPushMsgMgr.h"
#include "AutoPushShowDlg.h"
#include "PushResources.h"
#include "ShellFakes.h"
#include "shell/SyncMessages.h"

using namespace webtest;

namespace {

// A clock that moves only when someone sleeps on it or the test advances it.
class FakeClock {
public:
    // Now and Advance both take the lock: the manager's worker thread moves the clock through the
    // fake sleep while the test thread reads it and moves it too.
    DWORD Now() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_now;
    }
    void Advance(DWORD ms) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_now += ms;
    }

private:
    std::mutex m_lock;
    // Starts away from zero; only differences between readings are checked.
    DWORD m_now = 100000;
};

// Builds a notice on the heap and hands the pointer to AddPushmsg. optype defaults to 1; the
// detail test passes 2 for a web page detail.
PushRecord* Notice(int bizType, int msgId, int optype = 1) {
    PushRecord* record = new PushRecord;
    record->biz_type = bizType;
    record->msg_id = msgId;
    record->optype = optype;
    record->title = "公告";
    record->content = "内容";
    return record;
}

class PushTest : public WebFixture {};

}  // namespace

// Posts must come at least 5000 ms apart and at least 2000 ms after the UI was freed. With each
// show lasting 8000 ms, the second rule is the binding one. A post at T frees the UI at T+8000, so
// the next post can come at T+10000 at the earliest, which is also more than 5000 ms after T.
TEST_F(PushTest, NoticesAreReleasedFiveSecondsApartAndTwoSecondsAfterTheToastWent) {
    FakeClock clock;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<DWORD> postTimes;
    size_t handled = 0;
    bool done = false;
    PushManagerHooks hooks;
    // The UI thread answers a post well within the worker's sleeps; the fake sleep waits until the
    // test has answered every post, so the worker never runs ahead of the "UI thread".
    hooks.sleep = [&](DWORD ms) {
        {
            std::unique_lock<std::mutex> hold(lock);
            // The 20 s bound keeps a stalled run from hanging; once it expires, the sleep goes on
            // anyway.
            changed.wait_for(hold, std::chrono::seconds(20), [&] { return done || handled == postTimes.size(); });
        }
        // The clock moves only after the wait, so the worker's own sleeps are what separate its
        // posts.
        clock.Advance(ms);
    };
    hooks.postSync = [&](UINT code) {
        // Only the push-message sync code is timestamped; other codes are ignored.
        if (code != WMU_SYNC_PUSHMSG) return;
        std::lock_guard<std::mutex> hold(lock);
        // The post is recorded under the same lock the sleep's predicate uses, so postTimes.size()
        // and handled are compared consistently.
        postTimes.push_back(clock.Now());
        changed.notify_all();
    };
    CAutoPushMsgMgr manager(hooks);
    // Sets done when the scope exits, including an early return from an ASSERT. This wakes a
    // worker blocked in the fake sleep. It is declared after manager, so it is destroyed first,
    // before the manager's destructor runs.
    struct ReleaseWorker {
        std::mutex& lock;
        std::condition_variable& changed;
        bool& done;
        ~ReleaseWorker() {
            std::lock_guard<std::mutex> hold(lock);
            done = true;
            changed.notify_all();
        }
    } releaseWorker{lock, changed, done};
    manager.AddPushmsg(Notice(1, 1));
    manager.AddPushmsg(Notice(2, 2));
    manager.AddPushmsg(Notice(16, 3));

    std::vector<DWORD> freeTimes;
    // Three rounds, one per notice, taken in the order they were added: msg_id 1, 2, then 3.
    for (size_t shown = 0; shown < 3; ++shown) {
        {
            std::unique_lock<std::mutex> hold(lock);
            ASSERT_TRUE(changed.wait_for(hold, std::chrono::seconds(20), [&] { return postTimes.size() > shown; }));
        }
        // The UI thread takes the record and shows it for eight seconds.
        PushRecord* record = manager.TakeNext();
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(int(shown) + 1, record->msg_id);
        // The UI is marked busy before handled is raised. When the worker's sleep resumes, it
        // already sees the busy UI.
        manager.SetUIBusy(true);
        {
            std::lock_guard<std::mutex> hold(lock);
            ++handled;
            changed.notify_all();
        }
        // The eight-second show is simulated only on the fake clock. freeTimes records the moment
        // the UI is freed, which the 2000 ms check measures from.
        clock.Advance(8000);
        freeTimes.push_back(clock.Now());
        manager.SetUIBusy(false);
    }
    std::vector<DWORD> posts;
    {
        std::lock_guard<std::mutex> hold(lock);
        posts = postTimes;
    }
    for (size_t i = 1; i < 3; ++i) {
        // Unsigned DWORD subtraction; each post time is at or after the one before, so the
        // difference does not wrap.
        EXPECT_GE(posts[i] - posts[i - 1], 5000u) << i;
        EXPECT_GE(posts[i] - freeTimes[i - 1], 2000u) << i;
    }
    // All three notices were taken, so nothing is left to take and the queue is empty.
    EXPECT_EQ(nullptr, manager.TakeNext());
    EXPECT_EQ(0u, manager.QueueLength());
}

// Biz types 1, 2, 16 and 128 are shown: the toast holds the record and its slide-in timer is
// running. Types 32, 256 and 0 are not shown, yet each is still removed from the queue, as the
// final length check shows.
TEST_F(PushTest, OnlyTheFourNoticeKindsAreShown) {
    PushManagerHooks hooks;
    // A real, short sleep: the worker's pacing is not what this test checks.
    hooks.sleep = [](DWORD) { ::Sleep(5); };
    hooks.postSync = [](UINT) {};
    CAutoPushMsgMgr manager(hooks);
    const struct {
        int bizType;
        bool shown;
    } table[] = {{1, true}, {2, true}, {16, true}, {128, true}, {32, false}, {256, false}, {0, false}};
    for (const auto& row : table) {
        manager.AddPushmsg(Notice(row.bizType, row.bizType));
        manager.UI_ProcessPushmsg();
        ASSERT_NE(nullptr, manager.GetToast());
        bool shown = manager.GetToast()->GetPushRecord() && manager.GetToast()->GetPushRecord()->msg_id == row.bizType &&
                     manager.GetToast()->IsTimerRunning(TIMER_PUSH_SLIDE_IN);
        EXPECT_EQ(row.shown, shown) << row.bizType;
        // Hiding the toast after each row means a slide-in from one row cannot count as shown for
        // the next.
        manager.GetToast()->HideToast();
    }
    EXPECT_EQ(0u, manager.QueueLength());
    manager.DestroyWindows();
}

// The toast slides in, holds for 6000 ms, then slides out in 30 px steps. Hovering during the
// slide-out sends it back up, and leaving with the mouse restarts the hold.
TEST_F(PushTest, TheToastRisesHoldsSinksAndRisesAgainUnderTheMouse) {
    PushManagerHooks hooks;
    hooks.sleep = [](DWORD) { ::Sleep(5); };
    hooks.postSync = [](UINT) {};
    CAutoPushMsgMgr manager(hooks);
    manager.AddPushmsg(Notice(1, 9));
    manager.UI_ProcessPushmsg();
    CAutoPushMsgDlg* toast = manager.GetToast();
    ASSERT_NE(nullptr, toast);
    DWORD now = 5000;
    // The toast reads time from this lambda, so the hold depends only on now.
    toast->SetClock([&] { return now; });
    // Hiding and showing again restarts the slide-in with the injected clock already in place.
    toast->HideToast();
    toast->ShowToast();

    RECT window;
    toast->GetWindowRect(&window);
    int height = window.bottom - window.top;
    int ticks = 0;
    // The 100-tick cap ends the loop even if the timer never stops.
    while (toast->IsTimerRunning(TIMER_PUSH_SLIDE_IN) && ticks < 100) {
        toast->OnTimer(TIMER_PUSH_SLIDE_IN);
        ++ticks;
    }
    EXPECT_EQ(height, toast->GetShownHeight());
    // Worked example: a height of 100 gives (100+29)/30 = 4 steps of 30 px, capped at 100, plus
    // one more tick, so 5 ticks in all.
    EXPECT_EQ((height + 29) / 30 + 1, ticks);
    // Risen, the toast lies whole within the work area, at its lower right.
    RECT work = {};
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    toast->GetWindowRect(&window);
    EXPECT_LE(window.right, work.right);
    EXPECT_LE(window.bottom, work.bottom);
    EXPECT_GE(window.left, work.left);
    EXPECT_GE(window.top, work.top);
    // The risen toast sits within 32 px of the work area's right and bottom edges.
    EXPECT_GT(window.right, work.right - 32);
    EXPECT_GT(window.bottom, work.bottom - 32);
    EXPECT_TRUE(toast->IsTimerRunning(TIMER_PUSH_HOLD));

    // At 5999 ms into the hold it is still holding; at exactly 6000 ms it switches to sliding out.
    now += 5999;
    toast->OnTimer(TIMER_PUSH_HOLD);
    EXPECT_TRUE(toast->IsTimerRunning(TIMER_PUSH_HOLD));
    now += 1;
    toast->OnTimer(TIMER_PUSH_HOLD);
    EXPECT_FALSE(toast->IsTimerRunning(TIMER_PUSH_HOLD));
    EXPECT_TRUE(toast->IsTimerRunning(TIMER_PUSH_SLIDE_OUT));
    toast->OnTimer(TIMER_PUSH_SLIDE_OUT);
    // One slide-out tick lowers the shown height by 30 px.
    EXPECT_EQ(height - 30, toast->GetShownHeight());

    // Hover while sinking: it rises again, and a new hold begins once it is up.
    toast->OnMouseHover(0, CPoint(1, 1));
    EXPECT_FALSE(toast->IsTimerRunning(TIMER_PUSH_SLIDE_OUT));
    EXPECT_TRUE(toast->IsTimerRunning(TIMER_PUSH_SLIDE_IN));
    while (toast->IsTimerRunning(TIMER_PUSH_SLIDE_IN)) toast->OnTimer(TIMER_PUSH_SLIDE_IN);
    EXPECT_TRUE(toast->IsTimerRunning(TIMER_PUSH_HOLD));
    now += 3000;
    toast->OnMouseLeave();   // leaving restarts the hold
    // The hold started before the 3000 ms hover. Because leaving restarted it, the toast still
    // holds 5999 ms after leaving, 8999 ms after the hold first began.
    now += 5999;
    toast->OnTimer(TIMER_PUSH_HOLD);
    EXPECT_TRUE(toast->IsTimerRunning(TIMER_PUSH_HOLD));

    // Sinking below the bottom hides it and frees the UI.
    now += 1;
    toast->OnTimer(TIMER_PUSH_HOLD);
    while (toast->IsTimerRunning(TIMER_PUSH_SLIDE_OUT)) toast->OnTimer(TIMER_PUSH_SLIDE_OUT);
    EXPECT_FALSE(toast->IsWindowVisible());
    EXPECT_EQ(0, toast->GetShownHeight());
    manager.DestroyWindows();
}

// The first notice (optype 2) is clicked, so detail is requested for msg 41 only. The second
// notice (optype 1) then goes onto the toast. The detail is still shown as optype 2, the type of
// the notice that asked for it.
TEST_F(PushTest, TheDetailIsShownTheWayTheNoticeThatAskedForItSays) {
    // Gives the fake main object the fixture's parent window.
    main.window = Parent();
    std::vector<int> asked;
    PushManagerHooks hooks;
    hooks.sleep = [](DWORD) { ::Sleep(5); };
    hooks.postSync = [](UINT) {};
    hooks.requestDetail = [&](int msgId) { asked.push_back(msgId); };
    CAutoPushMsgMgr manager(hooks);
    manager.AddPushmsg(Notice(1, 41, 2));   // a web page detail
    manager.AddPushmsg(Notice(2, 42, 1));   // a text detail, shown after the first was clicked
    manager.UI_ProcessPushmsg();
    manager.GetToast()->RequestDetail();
    manager.UI_ProcessPushmsg();
    EXPECT_EQ(std::vector<int>{41}, asked);

    // The detail arrives separately from the request: it is stored first and shown later by
    // UI_ShowPushmsgDetail.
    manager.SetPushmsgDetail("https://www.firm.example/detail?id=41");
    manager.UI_ShowPushmsgDetail();
    ASSERT_NE(nullptr, manager.GetDetailDialog());
    EXPECT_EQ(2, manager.GetDetailDialog()->GetShownOptype());
    // Optype 2 navigates to the address with an empty headers part after the bar.
    EXPECT_EQ("Navigate2(https://www.firm.example/detail?id=41|)", browser.calls.back());

    // Optype 1 puts the text in the dialog's text control instead of navigating.
    manager.GetDetailDialog()->ShowDetail(1, "文字内容");
    char shown[64] = "";
    ::GetDlgItemTextA(manager.GetDetailDialog()->GetSafeHwnd(), IDC_PUSH_DETAIL_TEXT, shown, sizeof(shown));
    EXPECT_STREQ("文字内容", shown);
    manager.DestroyWindows();
}

TEST_F(PushTest, AWebPageDetailOpensOnlyAnHttpAddress) {
    main.window = Parent();
    PushManagerHooks hooks;
    hooks.sleep = [](DWORD) { ::Sleep(5); };
    hooks.postSync = [](UINT) {};
    CAutoPushMsgMgr manager(hooks);
    // An empty detail still creates the dialog without navigating, so every case below can reuse
    // it.
    manager.SetPushmsgDetail("");
    manager.UI_ShowPushmsgDetail();
    CAutoPushShowDlg* detail = manager.GetDetailDialog();
    ASSERT_NE(nullptr, detail);
    const struct {
        const char* text;
        const char* opened;   // nullptr: nothing is opened or shown
    } cases[] = {
        {"http://www.firm.example/notice/1", "http://www.firm.example/notice/1"},
        {"HTTPS://www.firm.example/notice/2", "HTTPS://www.firm.example/notice/2"},
        {"www.firm.com/notice/1", "http://www.firm.com/notice/1"},
        {"www3.firm.com/notice/3", "http://www3.firm.com/notice/3"},
        {"WWW.Firm.com", "http://WWW.Firm.com"},
        {"javascript:alert('http://www.firm.com')", nullptr},
        {"file:///C:/a.html", nullptr},
        {"ftp://www.firm.com/a", nullptr},
        {"wwwfirm.com", nullptr},
        {"请看 www.firm.com", nullptr},
        {"", nullptr},
        // White space around the address, full-width spaces (A1 A1) among it, is not part of it.
        {" http://www.firm.example/notice/4 ", "http://www.firm.example/notice/4"},
        {"\thttps://www.firm.example/notice/5\r\n", "https://www.firm.example/notice/5"},
        {"\r\n\r\nwww.firm.com/notice/6\n", "http://www.firm.com/notice/6"},
        {"\xA1\xA1www3.firm.com/notice/7\xA1\xA1", "http://www3.firm.com/notice/7"},
        {" \xA1\xA1\t HTTP://www.firm.example/8 \xA1\xA1 ", "HTTP://www.firm.example/8"},
        // A1 as the trail of the last character (啊 is B0 A1) stays: only a whole full-width
        // space is trimmed.
        {"http://www.firm.example/啊", "http://www.firm.example/啊"},
        {"http://www.firm.example/啊\xA1\xA1", "http://www.firm.example/啊"},
        {" \xA1\xA1\r\n\t", nullptr},
    };
    for (const auto& c : cases) {
        browser.calls.clear();
        // The dialog is hidden before each case, so its visibility reflects that case alone.
        detail->ShowWindow(SW_HIDE);
        detail->ShowDetail(2, c.text);
        std::vector<std::string> navigations;
        for (const std::string& call : browser.calls) {
            // Only Navigate calls are compared; other browser calls made while showing are
            // ignored.
            if (call.compare(0, 8, "Navigate") == 0) navigations.push_back(call);
        }
        std::vector<std::string> expected;
        if (c.opened) expected.push_back("Navigate2(" + std::string(c.opened) + "|)");
        EXPECT_EQ(expected, navigations) << c.text;
        EXPECT_EQ(c.opened != nullptr, detail->IsWindowVisible() != FALSE) << c.text;
        // The trimmed and normalized address, or an empty string wherever nothing is opened.
        EXPECT_EQ(CString(c.opened ? c.opened : ""), PushDetailAddress(c.text)) << c.text;
    }
    manager.DestroyWindows();
}
