// The splash thread and window: the start-up poll, the network-failure box, the tab buttons,
// banners, activation and closing, with recording stand-ins for every registry object; and the
// forced-upgrade question that the sync window asks over the splash.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "SplashThread.h"
#include "SplashWnd.h"
#include "SyncQueue.h"
#include "SyncWnd.h"
#include "WebAddress.h"
#include "TestHost.h"
#include "shell/SyncMessages.h"
#include "shell/common/StartupProgress.h"
#include "testsupport/Files.h"
#include "testsupport/PostedMessages.h"
#include "ui_test_support.h"

namespace {

using uitest::PumpUntil;
using testsupport::WaitForPostedMessages;
using testsupport::WaitUntil;

const UINT kShowMainDlg = 4011;   // the main window's "show yourself"
const UINT_PTR kPollTimer = 4096;
const UINT_PTR kBannerTimer = 4097;
const DWORD kWaitMs = 30000;

// The shipped layout with the timeout and banner interval of a test.
std::string Layout(int timeout, int bannerInterval, const std::string& firstLink = "",
                   const std::string& secondLink = "") {
    return "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<splash>\n"
           "  <timeout>" + std::to_string(timeout) + "</timeout>\n"
           "  <client l=\"0\" t=\"0\" w=\"480\" h=\"300\"/>\n"
           "  <bkimage filename=\"bkimage.png\"/>\n"
           "  <banners l=\"20\" t=\"20\" w=\"440\" h=\"110\" timeout=\"" + std::to_string(bannerInterval) + "\">\n"
           "    <banner filename=\"banner1.png\" link=\"" + firstLink + "\"/>\n"
           "    <banner filename=\"banner2.png\" link=\"" + secondLink + "\"/>\n"
           "    <banner filename=\"banner3.png\" link=\"\"/>\n"
           "  </banners>\n"
           "  <loading_gif filename=\"loading.gif\" l=\"224\" t=\"196\" w=\"32\" h=\"32\"/>\n"
           "  <tip_message text=\"正在初始化\" l=\"20\" t=\"250\" w=\"440\" h=\"30\" ftname=\"微软雅黑\" ftsize=\"14\" ftbold=\"true\"/>\n"
           "  <btnico>\n"
           "    <ico l=\"40\" t=\"180\" w=\"120\" h=\"40\" filename_normal=\"btn_index_normal.png\" filename_over=\"btn_index_over.png\" tabindex=\"1\"/>\n"
           "    <ico l=\"180\" t=\"180\" w=\"120\" h=\"40\" filename_normal=\"btn_quote_normal.png\" filename_over=\"btn_quote_over.png\" tabindex=\"2\"/>\n"
           "  </btnico>\n"
           "</splash>\n";
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

BOOL CALLBACK TakeSplashWindow(HWND window, LPARAM found) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (strcmp(name, "MIVSplashWindow") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

class SplashWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        face.CopySplashSamples();
        const char* windowClass = AfxRegisterWndClass(0);
        ASSERT_TRUE(mainWindow.CreateEx(0, windowClass, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        mainWindow.HandleMessage(kShowMainDlg, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
            shown.push_back(std::make_pair(wParam, lParam));
            return 0;
        });
        objects.main.window = mainWindow.m_hWnd;
    }

    void TearDown() override { EndSplash(); }

    // Ends a splash thread still running; a splash still up goes with its thread.
    void EndSplash() {
        if (!thread) return;
        PostThreadMessageA(threadId, WM_QUIT, 0, 0);
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, kWaitMs));
        EXPECT_FALSE(IsWindow(splash));
        CloseHandle(thread);
        thread = nullptr;
    }

    // Starts the splash thread as the application does (created suspended, then resumed) and
    // waits for its window.
    void StartSplash() {
        LaunchSplash(CreateSplashThread());
        WaitForSplashWindow();
    }

    // Resumes a splash thread made suspended; the object may be gone once this returns.
    void LaunchSplash(CWinThread* splashThread) {
        ASSERT_NE(nullptr, splashThread);
        threadId = splashThread->m_nThreadID;
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), splashThread->m_hThread, GetCurrentProcess(), &thread, 0, FALSE,
                                    DUPLICATE_SAME_ACCESS));
        splashThread->ResumeThread();
    }

    void WaitForSplashWindow() {
        ASSERT_TRUE(WaitUntil([&] { return (splash = FindSplash()) != nullptr; }));
        // The window is found while it is still being made; a sent message is only taken once
        // the thread waits for messages, after the creation.
        SendMessageA(splash, WM_NULL, 0, 0);
    }

    HWND FindSplash() const {
        HWND found = nullptr;
        EnumThreadWindows(threadId, &TakeSplashWindow, reinterpret_cast<LPARAM>(&found));
        return found;
    }

    // The splash object, read right after a message sent to its thread has been handled.
    CSplashWnd* Splash() {
        SendMessageA(splash, WM_NULL, 0, 0);
        return dynamic_cast<CSplashWnd*>(CWnd::FromHandlePermanent(splash));
    }

    bool IsStarted() { return IsWindow(splash) && Splash()->IsStarted(); }

    bool Ended() {
        bool ended = WaitForSingleObject(thread, kWaitMs) == WAIT_OBJECT_0;
        CloseHandle(thread);
        thread = nullptr;
        return ended;
    }

    // The client is up and the middleware registered without upgrade (in that order for a poll
    // that sees the client's window).
    void Connect() {
        objects.other.versionState = 2;
        objects.ipc.clientWindow = mainWindow.m_hWnd;
    }

    uitest::RegisteredObjects objects;
    uitest::FaceFolder face;
    CWnd mainWindow;
    std::vector<std::pair<WPARAM, LPARAM>> shown;
    HANDLE thread = nullptr;
    DWORD threadId = 0;
    HWND splash = nullptr;
};

TEST_F(SplashWindowTest, ShowsTheMainWindowOnceConnectedAndEnds) {
    face.Write("splash\\config.xml", Layout(30000, 2000));
    StartSplash();
    EXPECT_EQ("初始化中... ...", uitest::TextOf(splash));
    EXPECT_TRUE(IsWindowVisible(splash));
    RECT rect;
    GetWindowRect(splash, &rect);
    EXPECT_EQ(480, rect.right - rect.left);
    EXPECT_EQ(300, rect.bottom - rect.top);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(splash, 100)));   // the loading animation

    Connect();
    ASSERT_TRUE(PumpUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(1u, shown[0].first);
    EXPECT_EQ(0, shown[0].second);
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(IsWindow(splash));
    EXPECT_TRUE(objects.log.Has("app.ResetSplashThread"));
    EXPECT_FALSE(objects.log.Has("main.ExitClient"));
}

TEST_F(SplashWindowTest, ReportsNetworkFailureAndExitsWhenNotRegisteredInTime) {
    const struct {
        const char* name;
        int timeout;
        bool clientKnown;
    } cases[] = {
        {"timeout passed", 300, false},
        {"client window known first", 30000, true},
    };
    int exits = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uitest::MessageBoxRecorder boxes;
        face.Write("splash\\config.xml", Layout(c.timeout, 2000));
        objects.ipc.clientWindow = c.clientKnown ? mainWindow.m_hWnd : nullptr;
        StartSplash();
        ++exits;
        ASSERT_TRUE(WaitUntil([&] { return objects.log.Count("main.ExitClient") == exits; }));
        auto seen = boxes.Boxes();
        ASSERT_EQ(1u, seen.size());
        EXPECT_EQ(splash, seen[0].owner);
        EXPECT_EQ("网络连接失败，请检查您的网络连接情况后重试！", seen[0].text);
        EXPECT_EQ("网络连接失败", seen[0].caption);
        EXPECT_EQ(static_cast<UINT>(MB_OK), seen[0].type);
        EXPECT_TRUE(shown.empty());
        EXPECT_FALSE(IsStarted());
        EndSplash();
    }
}

TEST_F(SplashWindowTest, LeavesTheProgramToTheUpgradeQuestionWhenUpgradeIsRequired) {
    uitest::MessageBoxRecorder boxes;
    face.Write("splash\\config.xml", Layout(30000, 2000));
    objects.ipc.clientWindow = mainWindow.m_hWnd;
    objects.other.versionState = 1;
    StartSplash();
    // Made after the answer, the window asks the sync window for the question itself.
    EXPECT_EQ(1, objects.log.Count("sync.Post(4018,0,0)"));
    ASSERT_TRUE(WaitUntil([&] { return objects.other.stateQueries > 1; }));   // that look and the poll's
    Sleep(600);   // three more ticks, if the poll were still running
    PumpUntil([] { return true; });
    EXPECT_EQ(2, objects.other.stateQueries);
    EXPECT_EQ(1, objects.log.Count("sync.Post(4018,0,0)"));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(objects.log.Has("main.ExitClient"));
    EXPECT_TRUE(IsWindow(splash));
    EXPECT_FALSE(IsStarted());

    // A later word of progress does not take the check up again: the question owns the program.
    objects.other.versionState = 2;
    NotifyStartupProgress();
    ASSERT_TRUE(WaitForPostedMessages(threadId));
    PumpUntil([] { return true; });
    EXPECT_EQ(2, objects.other.stateQueries);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(IsStarted());
}

// A splash thread that makes its window only once the gate is open.
class GatedSplashThread : public CSplashWinTHread {
public:
    explicit GatedSplashThread(HANDLE gate) : m_gate(gate) {}
    BOOL InitInstance() override {
        WaitForSingleObject(m_gate, kWaitMs);
        return CSplashWinTHread::InitInstance();
    }

    // Made suspended, as the application makes the splash thread.
    static CWinThread* Create(HANDLE gate) {
        GatedSplashThread* thread = new GatedSplashThread(gate);
        if (thread->CreateThread(CREATE_SUSPENDED)) return thread;
        delete thread;
        return nullptr;
    }

private:
    HANDLE m_gate;
};

// The splash with a real sync window on this thread, which stands for the UI thread: the
// forced-upgrade question comes once, over the splash, whenever the middleware's answer arrives
// before the splash has gone, and never after.
class SplashUpgradeQuestionTest : public SplashWindowTest {
protected:
    enum Moment { kBeforeTheWindow, kAsTheWindowIsMade, kWhileTheWindowIsUp, kAfterTheSplashClosed };

    void SetUp() override {
        SplashWindowTest::SetUp();
        face.Write("splash\\config.xml", Layout(30000, 2000));
        gate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        ASSERT_NE(nullptr, gate);
    }
    void TearDown() override {
        EndCase();
        CloseHandle(gate);
    }

    // A fresh sync window, and a splash thread that waits at the gate before it makes its window.
    void BeginCase() {
        objects.log.Clear();
        objects.other.versionState = 0;
        objects.ipc.clientWindow = nullptr;
        shown.clear();
        syncWindow.reset(new CMIVSyncWnd(queue, [this] { return FindSplash(); }));
        ASSERT_TRUE(syncWindow->Create());
        HWND sync = syncWindow->GetSafeHwnd();
        objects.app.deliverSync = [this, sync](UINT msg, WPARAM wParam, LPARAM lParam) {
            PostMessageA(sync, msg, 0, queue.Put(msg, wParam, lParam));
        };
        ResetEvent(gate);
        LaunchSplash(GatedSplashThread::Create(gate));
    }
    void EndCase() {
        SetEvent(gate);
        EndSplash();
        objects.app.deliverSync = nullptr;
        if (syncWindow) syncWindow->DestroyWindow();
        syncWindow.reset();
        queue.Clear();
    }

    // The middleware's answer that requires an upgrade, as the dispatch gives it.
    void AnswerUpgradeRequired() {
        objects.other.versionState = 1;
        objects.app.PostSyncMessage(WMU_SYNC_FORCE_UPGRADE, 0, 0);
    }

    // Handles what has been posted to this thread so far, the sync window's codes among it.
    static void HandleWaiting() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }

    HANDLE gate = nullptr;
    CSyncQueue queue;
    std::unique_ptr<CMIVSyncWnd> syncWindow;
};

TEST_F(SplashUpgradeQuestionTest, IsAskedOnceOverTheSplashWhenTheAnswerComesBeforeTheSplashHasGone) {
    const struct {
        const char* name;
        Moment answer;
        int codes;   // forced-upgrade codes posted: the answer's, and the new window's own
        int boxes;
    } cases[] = {
        {"answer before the splash window exists", kBeforeTheWindow, 2, 1},
        {"answer as the window is made, seen by the window too", kAsTheWindowIsMade, 2, 1},
        {"answer while the window is up", kWhileTheWindowIsUp, 1, 1},
        {"answer after the splash closed", kAfterTheSplashClosed, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uitest::MessageBoxRecorder boxes(IDOK);
        BeginCase();
        if (c.answer == kBeforeTheWindow) {
            AnswerUpgradeRequired();
            HandleWaiting();
            EXPECT_TRUE(boxes.Boxes().empty()) << "no window to own the question yet";
        }
        if (c.answer == kAsTheWindowIsMade) objects.other.versionState = 1;
        SetEvent(gate);
        WaitForSplashWindow();
        if (c.answer == kAsTheWindowIsMade || c.answer == kWhileTheWindowIsUp) AnswerUpgradeRequired();
        if (c.answer == kAfterTheSplashClosed) {
            Connect();
            ASSERT_TRUE(PumpUntil([&] { return !shown.empty(); }));
            ASSERT_TRUE(Ended());
            AnswerUpgradeRequired();
        }
        if (c.boxes > 0) {
            EXPECT_TRUE(PumpUntil([&] { return !boxes.Boxes().empty(); }, kWaitMs));
        }
        HandleWaiting();   // a code still waiting would ask again here

        EXPECT_EQ(c.codes, objects.log.Count("sync.Post(4018,0,0)"));
        auto seen = boxes.Boxes();
        EXPECT_EQ(static_cast<size_t>(c.boxes), seen.size());
        for (const auto& box : seen) {
            EXPECT_EQ(splash, box.owner);
            EXPECT_EQ("系统检测到您必须升级后才能正常使用Lumora，请点击确定开始升级？", box.text);
            EXPECT_EQ("Lumora测试", box.caption);
            EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL), box.type);
        }
        EXPECT_EQ(c.boxes, objects.log.Count("app.StartupSoftwareManager(3)"));   // OK was the answer
        EXPECT_EQ(c.boxes, objects.log.Count("main.ExitClient"));
        EndCase();
    }
}

// Takes the poll timer's ticks away from the splash thread: what the splash does then, it does
// without its tick.
class PollTicksMuted {
public:
    explicit PollTicksMuted(DWORD thread) { m_hook = SetWindowsHookExA(WH_GETMESSAGE, &Hook, nullptr, thread); }
    ~PollTicksMuted() { UnhookWindowsHookEx(m_hook); }
    bool Active() const { return m_hook != nullptr; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM removal, LPARAM param) {
        MSG* msg = reinterpret_cast<MSG*>(param);
        if (code == HC_ACTION && msg->message == WM_TIMER && msg->wParam == kPollTimer) msg->message = WM_NULL;
        return CallNextHookEx(nullptr, code, removal, param);
    }
    HHOOK m_hook;
};

// What the splash waits for says so when it arrives; the check does not wait for its tick.
TEST_F(SplashWindowTest, ChecksAtOnceWhenToldOfProgress) {
    face.Write("splash\\config.xml", Layout(30000, 2000));
    StartSplash();
    PollTicksMuted muted(threadId);
    ASSERT_TRUE(muted.Active());
    EXPECT_EQ(1, objects.other.stateQueries);   // only the window's look when it was made
    Connect();
    NotifyStartupProgress();
    ASSERT_TRUE(PumpUntil([&] { return !shown.empty(); }));
    EXPECT_TRUE(Ended());
    EXPECT_EQ(2, objects.other.stateQueries);
}

TEST_F(SplashWindowTest, WaitsForATabChoiceWhenConfiguredTo) {
    face.Write("splash\\config.xml", Layout(30000, 2000));
    objects.config.splashWait = TRUE;
    StartSplash();
    Connect();
    ASSERT_TRUE(WaitUntil([&] { return IsStarted(); }));
    EXPECT_EQ("Lumora测试", uitest::TextOf(splash));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(splash, 100)));
    EXPECT_TRUE(shown.empty());

    SendMessageA(splash, WM_MOUSEMOVE, 0, At(200, 200));   // over the second button
    EXPECT_FALSE(Splash()->IsTabButtonHovered(0));
    EXPECT_TRUE(Splash()->IsTabButtonHovered(1));
    SendMessageA(splash, WM_MOUSEMOVE, 0, At(5, 5));
    EXPECT_FALSE(Splash()->IsTabButtonHovered(1));

    SendMessageA(splash, WM_LBUTTONDOWN, MK_LBUTTON, At(200, 200));
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(objects.log.Has("sync.Post(4006,2,0)"));
    EXPECT_TRUE(objects.log.Has("app.ResetSplashThread"));
    EXPECT_TRUE(shown.empty());   // the sync window shows the main window with the tab
}

TEST_F(SplashWindowTest, CloseIsRefusedUntilTheStartUpIsThrough) {
    face.Write("splash\\config.xml", Layout(30000, 2000));
    objects.config.splashWait = TRUE;
    StartSplash();
    SendMessageA(splash, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(splash));
    EXPECT_FALSE(objects.log.Has("app.CloseMainWindow"));

    Connect();
    ASSERT_TRUE(WaitUntil([&] { return IsStarted(); }));
    SendMessageA(splash, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Ended());
    std::vector<std::string> calls = objects.log.Calls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("app.CloseMainWindow", calls[0]);
    EXPECT_EQ("app.ResetSplashThread", calls[1]);
}

TEST_F(SplashWindowTest, BannersCycleInFileOrderAndAnEmptyLinkDoesNothing) {
    face.Write("splash\\config.xml", Layout(30000, 600000));
    StartSplash();
    EXPECT_EQ(0, Splash()->GetBannerIndex());
    for (int expected : {1, 2, 0, 1}) {
        SendMessageA(splash, WM_TIMER, kBannerTimer, 0);
        EXPECT_EQ(expected, Splash()->GetBannerIndex());
    }
    SendMessageA(splash, WM_LBUTTONDOWN, MK_LBUTTON, At(100, 50));
    EXPECT_TRUE(IsWindow(splash));
    EXPECT_TRUE(objects.log.Calls().empty());
}

TEST_F(SplashWindowTest, ABannerLinkOpensOnlyAnHttpAddressInTheSystemBrowser) {
    std::mutex lock;
    std::vector<std::string> opened;
    SetSystemBrowserOpener([&](const CString& url) {
        std::lock_guard<std::mutex> hold(lock);
        opened.push_back(url.GetString());
    });
    face.Write("splash\\config.xml",
               Layout(30000, 600000, "file:///C:/windows/system32/calc.exe", "https://www.firm.example/a?b=1"));
    StartSplash();
    SendMessageA(splash, WM_LBUTTONDOWN, MK_LBUTTON, At(100, 50));
    SendMessageA(splash, WM_TIMER, kBannerTimer, 0);
    SendMessageA(splash, WM_LBUTTONDOWN, MK_LBUTTON, At(100, 50));
    SetSystemBrowserOpener(nullptr);
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_EQ(std::vector<std::string>{"https://www.firm.example/a?b=1"}, opened);
}

TEST_F(SplashWindowTest, ActivationWithOneBringsTheSplashBack) {
    face.Write("splash\\config.xml", Layout(30000, 2000));
    StartSplash();
    ShowWindow(splash, SW_HIDE);
    ASSERT_FALSE(IsWindowVisible(splash));
    PostThreadMessageA(threadId, WMU_SPLASH_ACTIVATE, 0, 0);
    ASSERT_TRUE(WaitForPostedMessages(threadId));
    EXPECT_FALSE(IsWindowVisible(splash));
    PostThreadMessageA(threadId, WMU_SPLASH_ACTIVATE, 1, 0);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(splash) != FALSE; }));
}

// A start-up that fails after the splash exists sends it WM_DESTROY from the UI thread: the splash
// stops polling and lets the application forget it; the window itself goes with the thread.
TEST_F(SplashWindowTest, StopsOnTheDestroyMessageOfAFailedStartUp) {
    uitest::MessageBoxRecorder boxes;
    face.Write("splash\\config.xml", Layout(200, 2000));
    StartSplash();
    SendMessageA(splash, WM_DESTROY, 0, 0);
    EXPECT_TRUE(objects.log.Has("app.ResetSplashThread"));
    EXPECT_EQ(nullptr, GetDlgItem(splash, 100));   // the animation is gone
    int queries = objects.other.stateQueries;
    Sleep(1000);   // the timeout has passed: a running poll would put up the failure box
    EXPECT_EQ(queries, objects.other.stateQueries);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(IsWindow(splash));
}

// Refuses the splash window's creation on one thread, and says when it has.
class SplashWindowRefusal {
public:
    explicit SplashWindowRefusal(DWORD thread) {
        s_refused = false;
        m_hook = SetWindowsHookExA(WH_CBT, &Hook, nullptr, thread);
    }
    ~SplashWindowRefusal() { UnhookWindowsHookEx(m_hook); }
    bool Refused() const { return s_refused; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            char name[64] = {};
            GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
            if (strcmp(name, MIV_SPLASH_WINDOW_CLASS) == 0) {
                s_refused = true;
                return 1;
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK m_hook;
    static std::atomic<bool> s_refused;
};
std::atomic<bool> SplashWindowRefusal::s_refused{false};

// Without its window the thread waits until it is ended; its object then goes, and the
// application must not be left holding it.
TEST_F(SplashWindowTest, ThreadEndingWithoutItsWindowIsForgottenToo) {
    CWinThread* splashThread = CreateSplashThread();
    ASSERT_NE(nullptr, splashThread);
    threadId = splashThread->m_nThreadID;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), splashThread->m_hThread, GetCurrentProcess(), &thread, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    SplashWindowRefusal refusal(threadId);
    splashThread->ResumeThread();
    ASSERT_TRUE(WaitUntil([&] { return refusal.Refused(); }, kWaitMs));
    EXPECT_EQ(nullptr, FindSplash());
    EXPECT_FALSE(objects.log.Has("app.ResetSplashThread"));
    // The thread has a message queue once it has tried to make its window.
    ASSERT_TRUE(WaitUntil([&] { return PostThreadMessageA(threadId, WM_QUIT, 0, 0) != FALSE; }, kWaitMs));
    ASSERT_TRUE(Ended());
    EXPECT_TRUE(objects.log.Has("app.ResetSplashThread"));
}

TEST_F(SplashWindowTest, UnusableLayoutStillShowsASplashThatBringsUpTheMainWindow) {
    const struct {
        const char* name;
        const char* content;   // NULL: no file
    } cases[] = {
        {"no file", nullptr},
        {"broken file", "<splash><timeout>"},
        {"no animation or banners", "<?xml version=\"1.0\"?><splash><timeout>30000</timeout></splash>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA((face.Path() + "splash\\config.xml").c_str());
        if (c.content) face.Write("splash\\config.xml", c.content);
        objects.ipc.clientWindow = nullptr;
        objects.other.versionState = 0;
        shown.clear();
        StartSplash();
        EXPECT_TRUE(IsWindowVisible(splash));
        RECT rect;
        GetWindowRect(splash, &rect);
        EXPECT_EQ(480, rect.right - rect.left);
        EXPECT_EQ(300, rect.bottom - rect.top);
        SendMessageA(splash, WM_TIMER, kBannerTimer, 0);   // no banners to turn
        EXPECT_EQ(0, Splash()->GetBannerIndex());

        Connect();
        ASSERT_TRUE(PumpUntil([&] { return !shown.empty(); }));
        EXPECT_TRUE(Ended());
    }
}

}  // namespace

namespace {

// Not a check: keeps the shipped splash up for a screenshot under Xvfb, first polling, then
// with its tab buttons (one hovered). Run with --gtest_also_run_disabled_tests.
TEST_F(SplashWindowTest, DISABLED_StaysUpForAScreenshot) {
    objects.config.splashWait = TRUE;
    StartSplash();
    Sleep(5000);
    Connect();
    ASSERT_TRUE(WaitUntil([&] { return IsStarted(); }));
    SendMessageA(splash, WM_MOUSEMOVE, 0, At(60, 190));
    Sleep(5000);
}

}  // namespace
