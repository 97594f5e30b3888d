// The application object: start-up results, the object table, the sync channel and the order
// of shut-down, with recording fakes for every part it creates.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "CallbackGate.h"
#include "HostBinding.h"
#include "ObjectManager.h"
#include "TestHost.h"
#include "app_fixture.h"
#include "fw/GlobalData.h"
#include "fw/Dialog.h"
#include "fw/MessageBox.h"
#include "main_window_resource.h"
#include "shell/SyncMessages.h"
#include "testsupport/Files.h"

#include <algorithm>

namespace shelltest {
namespace {

class StartupTest : public AppFixture {};

// Makes window creation fail for the sync window class while it lives (on this thread).
class SyncWindowBlocker {
public:
    // The hook is installed for the current thread only, so windows on other threads are not
    // affected.
    SyncWindowBlocker() { m_hook = SetWindowsHookExA(WH_CBT, &Hook, nullptr, GetCurrentThreadId()); }
    ~SyncWindowBlocker() { UnhookWindowsHookEx(m_hook); }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        // A CBT hook that returns nonzero for HCBT_CREATEWND stops that window from being created.
        // Windows of every other class go on to the next hook.
        if (code == HCBT_CREATEWND) {
            char name[64] = {};
            GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof(name));
            if (strcmp(name, MIV_SYNC_WINDOW_NAME) == 0) return 1;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK m_hook;
};

// Each case builds a fresh application with one failing part. The recorded calls show that startup
// stops at that step and goes no further.
TEST_F(StartupTest, EachFailingStepGivesItsCodeAndStopsThere) {
    struct Case {
        const char* name;
        bool splashFails;
        bool blockSyncWindow;
        BOOL ipcInit;
        int toolLoad;
        int netResult;
        int expected;
        Calls calls;
    };
    // In the "sync window" case nothing is recorded, because there is no splash factory and the
    // failure comes before IPC. In the "tool" case IPC and login creation have already run when
    // the tool load fails, and it gives the same STARTUP_ERR_INIT as an IPC failure.
    const Case cases[] = {
        {"splash", true, false, TRUE, 1, 0, STARTUP_ERR_THREAD, {"splash.create"}},
        {"sync window", false, true, TRUE, 1, 0, STARTUP_ERR_SYNCWND, {}},
        {"ipc", false, false, FALSE, 1, 0, STARTUP_ERR_INIT, {"ipc.InitIPCService"}},
        {"tool", false, false, TRUE, 0, 0, STARTUP_ERR_INIT,
         {"ipc.InitIPCService", "login.create", "tool.LoadWebPageConfig"}},
        {"network", false, false, TRUE, 1, -1, STARTUP_ERR_NETWORK,
         {"ipc.InitIPCService", "login.create", "tool.LoadWebPageConfig", "net.BuildNet"}},
        {"none", false, false, TRUE, 1, 0, 0,
         {"ipc.InitIPCService", "login.create", "tool.LoadWebPageConfig", "net.BuildNet",
          "launcher.StartQuoteClient(0)"}},
    };
    for (const Case& c : cases) {
        splashFails = c.splashFails;
        ipcInit = c.ipcInit;
        toolLoad = c.toolLoad;
        netResult = c.netResult;
        Make();
        int result = 0;
        {
            // The blocker exists only for this one StartupMIVClient call, so its hook can't stop
            // windows that are created later.
            std::unique_ptr<SyncWindowBlocker> blocker(c.blockSyncWindow ? new SyncWindowBlocker : nullptr);
            result = app->StartupMIVClient();
        }
        EXPECT_EQ(result, c.expected) << c.name;
        EXPECT_EQ(testhost::TakeCalls(), c.calls) << c.name;
        // The sync window exists after startup exactly when the failure came later than its
        // creation. Splash and sync-window failures happen before it exists.
        EXPECT_EQ(SyncWindow() != nullptr, c.expected != STARTUP_ERR_THREAD && c.expected != STARTUP_ERR_SYNCWND)
            << c.name;
        app->ExitInstance();
        EXPECT_EQ(SyncWindow(), nullptr) << c.name;
        app.reset();
        // After ExitInstance the gate is shut, so it is reopened before the next case builds its
        // application.
        ShellCallbackGate().Reopen();
        testhost::TakeCalls();
    }
    exited = true;
}

TEST_F(StartupTest, SecondStartupReturnsZeroAndCreatesNothing) {
    Make();
    ASSERT_EQ(app->StartupMIVClient(), 0);
    HWND window = SyncWindow();
    testhost::TakeCalls();
    // A second startup on the same application records no call and keeps the same sync window.
    EXPECT_EQ(app->StartupMIVClient(), 0);
    EXPECT_TRUE(testhost::TakeCalls().empty());
    EXPECT_EQ(SyncWindow(), window);
}

TEST_F(StartupTest, SkinResourcesComeFromTheFaceFolder) {
    Make();
    ASSERT_EQ(app->StartupMIVClient(), 0);
    HMODULE skin = GetModuleHandleA((testhost::Folder() + "SkinSE.dll").c_str());
    ASSERT_NE(skin, nullptr);
    typedef int(__stdcall * DumpProc)(char*, int);
    DumpProc dump = reinterpret_cast<DumpProc>(reinterpret_cast<void*>(GetProcAddress(skin, "SkinSE_Test_Dump")));
    ASSERT_NE(dump, nullptr);
    // The first call, with no buffer, is used for the length. One more character leaves room for
    // the terminator.
    std::string text(dump(nullptr, 0) + 1, '\0');
    dump(&text[0], static_cast<int>(text.size()));
    EXPECT_NE(text.find("folder\tface\n"), std::string::npos) << text;
}

TEST_F(StartupTest, MenusTakeTheIconTitleFont) {
    LOGFONTA iconTitle = {};
    // The system's icon-title font is read first, so the menu font can be compared with it field
    // by field.
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof iconTitle, &iconTitle, 0));
    Make();
    ASSERT_EQ(app->StartupMIVClient(), 0);
    LOGFONTA menu = {};
    ASSERT_TRUE(AfxGetGlobalUIData().GetMenuLogFont(&menu));
    EXPECT_STREQ(iconTitle.lfFaceName, menu.lfFaceName);
    EXPECT_EQ(iconTitle.lfHeight, menu.lfHeight);
    // An escapement of 0 means the text runs horizontally.
    EXPECT_EQ(0, menu.lfEscapement) << "horizontal";
    EXPECT_NE(nullptr, AfxGetGlobalUIData().GetMenuFont());
}

TEST_F(StartupTest, TheApplicationHostsControlsOnceRunning) {
    Make();
    // whileModal runs while the main dialog is shown, and control containment must already be on
    // by then.
    mainDlg.whileModal = [] { EXPECT_TRUE(AfxIsControlContainerEnabled()); };
    EXPECT_FALSE(app->InitInstance());
    // This resets the process-wide unhandled-exception filter, so one set during InitInstance does
    // not remain for later tests.
    SetUnhandledExceptionFilter(nullptr);
    app->ExitInstance();
    exited = true;
}

TEST_F(StartupTest, ATinyStoredPlacementOpensMaximised) {
    Make();
    struct Case {
        RECT stored;
        bool store;
        int storedShow;
        RECT want;
        int wantShow;
    } cases[] = {
        {{10, 10, 810, 610}, true, SW_SHOWNORMAL, {10, 10, 810, 610}, SW_SHOWNORMAL},
        {{10, 10, 110, 610}, true, SW_SHOWNORMAL, {0, 0, 0, 0}, SW_MAXIMIZE},     // 100 wide
        {{10, 10, 810, 110}, true, SW_SHOWMINIMIZED, {0, 0, 0, 0}, SW_MAXIMIZE},  // 100 high
        {{10, 10, 111, 111}, true, SW_SHOWNORMAL, {10, 10, 111, 111}, SW_SHOWNORMAL},
    };
    for (const Case& c : cases) {
        // The flags argument is stored as 0. The placement is read back at once, and m_nCmdShow
        // must follow the loaded show state.
        ASSERT_TRUE(app->StoreWindowPlacement(c.stored, 0, c.storedShow));
        RECT normal = {};
        int flags = -1, show = -1;
        EXPECT_TRUE(app->LoadWindowPlacement(normal, flags, show));
        EXPECT_TRUE(EqualRect(&c.want, &normal)) << normal.left << "," << normal.top << "," << normal.right << ","
                                                 << normal.bottom;
        EXPECT_EQ(c.wantShow, show);
        EXPECT_EQ(c.wantShow, app->m_nCmdShow);
    }
}

TEST_F(StartupTest, ObjectTableAnswersByNameWithoutCase) {
    Make();
    IMIVWinApp* winApp = static_cast<IMIVWinApp*>(app.get());
    IMIVMessageSync* sync = static_cast<IMIVMessageSync*>(app.get());
    // Names are looked up without regard to case, and the parameter string does not change the
    // answer.
    for (const char* name : {"MIVWinApp", "mivwinapp", "MIVWINAPP", "MivWinApp"}) {
        EXPECT_EQ(HostGetObject(name, ""), winApp) << name;
        EXPECT_EQ(HostGetObject(name, "any parameter"), winApp) << name;
    }
    EXPECT_EQ(HostGetObject("miVMessageSync", ""), sync);
    // Before the start-up there is no tool object, so nothing is handed out for its faces.
    for (const char* name : {"IAUTOPUSH", "IOTHERINTERFACE", "IDlgMgrInterface", "ILoginInterface", "IIPCInterface",
                             "NoSuchObject", ""})
        EXPECT_EQ(HostGetObject(name, ""), nullptr) << name;

    // Once startup has created the tool, login and IPC objects, their names answer with non-null
    // objects.
    ASSERT_EQ(app->StartupMIVClient(), 0);
    EXPECT_NE(HostGetObject("iautopush", ""), nullptr);
    EXPECT_NE(HostGetObject("IOtherInterface", ""), nullptr);
    EXPECT_NE(HostGetObject("ILoginInterface", ""), nullptr);
    EXPECT_NE(HostGetObject("IIPCInterface", ""), nullptr);

    // The main dialog is created on its first lookup and then reused. Two lookups therefore record
    // a single "app.createMainDlg".
    testhost::TakeCalls();
    EXPECT_EQ(HostGetObject("MainDlgObj", ""), &mainDlg);
    EXPECT_EQ(HostGetObject("maindlgobj", ""), &mainDlg);
    EXPECT_EQ(testhost::TakeCalls(), (Calls{"app.createMainDlg"}));
}

TEST_F(StartupTest, SyncCallsAnswerMinusOneWithoutTheWindow) {
    Make();
    // Without a sync window, that is before startup and again after exit, both sync calls answer
    // -1.
    EXPECT_EQ(app->PostSyncMessage(WMU_SYNC_PUSHMSG, 0, 0), -1);
    EXPECT_EQ(app->SendSyncMessage(WMU_SYNC_PUSHMSG, 0, 0), -1);
    ASSERT_EQ(app->StartupMIVClient(), 0);
    // With the window present, a sent message comes back with the window's answer, here 1.
    EXPECT_EQ(app->SendSyncMessage(WMU_SYNC_RESERVED_4003, 0, 0), 1);
    app->ExitInstance();
    exited = true;
    EXPECT_EQ(app->PostSyncMessage(WMU_SYNC_PUSHMSG, 0, 0), -1);
    EXPECT_EQ(app->SendSyncMessage(WMU_SYNC_PUSHMSG, 0, 0), -1);
}

class CountedObject : public CRegisteredObject {
public:
    // The destructor is recorded so the registry's cleanup can be placed in the shutdown order.
    ~CountedObject() override { Record("registry.~object"); }
};

TEST_F(StartupTest, RunsTheMainWindowAndShutsDownInItsOrder) {
    Make();
    mainDlg.whileModal = [this] {
        // Startup runs from inside the modal main window, as it does in the running shell, so its
        // calls come after "main.RunModal".
        EXPECT_EQ(app->StartupMIVClient(), 0);
        EXPECT_NE(HostGetObject("MIVGlobalConfig", ""), nullptr);
        EXPECT_NE(HostGetObject("PlugAlpha.Thing", ""), nullptr);
        // RegisterObject answers 1 when the name is accepted.
        EXPECT_EQ(testhost::Registry().RegisterObject("Test.Counted", new CountedObject), 1);
    };
    EXPECT_FALSE(app->InitInstance());
    SetUnhandledExceptionFilter(nullptr);
    // Any older process is killed before the main dialog is made. Plugin entry and the service
    // lookup for "PlugAlpha.Thing" come after the launcher starts the quote client.
    EXPECT_EQ(testhost::TakeCalls(),
              (Calls{"launcher.KillProcessByPath", "app.createMainDlg", "main.RunModal", "ipc.InitIPCService",
                     "login.create", "tool.LoadWebPageConfig", "net.BuildNet", "launcher.StartQuoteClient(0)",
                     "PlugAlpha.InitEntity", "PlugAlpha.GetServiceObject(Thing,)"}));
    // OpenMutexA only finds a named mutex that still exists, so this shows the shell still holds
    // it after InitInstance returns. The handle is closed right away so it doesn't keep the mutex
    // alive.
    HANDLE own = OpenMutexA(SYNCHRONIZE, FALSE, MIV_INSTANCE_MUTEX);
    EXPECT_NE(own, nullptr) << "the shell holds its own mutex while it runs";
    if (own) CloseHandle(own);

    app->ExitInstance();
    exited = true;
    // Shutdown stops the launcher and plugins, then registry objects, then the IPC service. After
    // that it deletes the login, tool, IPC and configuration objects, in that order.
    EXPECT_EQ(testhost::TakeCalls(),
              (Calls{"launcher.Shutdown", "PlugAlpha.UninitEntity", "registry.~object", "ipc.StopIPCService", "login.~",
                     "tool.~", "ipc.~", "config.~"}));
    EXPECT_EQ(SyncWindow(), nullptr);
    // After exit no handle keeps the mutex alive, so it no longer exists.
    EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, MIV_INSTANCE_MUTEX), nullptr);
    EXPECT_EQ(HostGetObject("ILoginInterface", ""), nullptr);
    EXPECT_EQ(HostGetObject("IAUTOPUSH", ""), nullptr);
}

// A configuration that fails to load and a missing main window both show the same error box and
// never run the main window.
TEST_F(StartupTest, MissingConfigurationOrMainWindowEndsWithTheErrorBox) {
    struct Case {
        const char* name;
        bool configLoads;
        bool mainWindow;
    };
    const Case cases[] = {{"configuration", false, true}, {"main window", true, false}};
    for (const Case& c : cases) {
        ShellParts parts = RecordingParts();
        bool loads = c.configLoads;
        // loads is copied into the lambda, so the factory does not refer to the loop's case after
        // the iteration.
        parts.createGlobalConfig = [loads] {
            FakeGlobalConfig* config = new FakeGlobalConfig;
            config->loadResult = loads;
            return static_cast<IMIVGlobalConfigObject*>(config);
        };
        // An empty createMainDlg factory means no main window can be made.
        if (!c.mainWindow) parts.createMainDlg = nullptr;
        Make(parts);
        std::vector<std::string> boxes;
        // The hook records caption, text, type and whether the box has an owner. It answers IDOK
        // so no real box appears.
        FwSetMessageBoxHook([&boxes](HWND owner, const char* text, const char* caption, UINT type) {
            boxes.push_back(std::string(caption) + "|" + text + "|" + std::to_string(type) + "|" +
                            std::to_string(owner == nullptr));
            return IDOK;
        });
        EXPECT_FALSE(app->InitInstance()) << c.name;
        SetUnhandledExceptionFilter(nullptr);
        FwSetMessageBoxHook(nullptr);
        EXPECT_EQ(boxes, (Calls{"出错了|读取系统全局设置配置信息失败，请确认是否正确安装。|" + std::to_string(MB_ICONERROR) +
                                "|1"}))
            << c.name;
        Calls calls = testhost::TakeCalls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "main.RunModal"), 0) << c.name;
        app->ExitInstance();
        app.reset();
        ShellCallbackGate().Reopen();
        testhost::TakeCalls();
    }
    exited = true;
}

TEST_F(StartupTest, ShutdownWaitsForARunningCallbackBeforeDeletingTheLoginState) {
    Make();
    ASSERT_EQ(app->StartupMIVClient(), 0);
    testhost::TakeCalls();
    HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // The thread enters the callback scope the way an SDK callback would. If shutdown has already
    // begun, Entered is false and the thread does nothing.
    std::thread callback([entered] {
        CCallbackScope scope;
        if (!scope.Entered()) return;
        IMIVLoginInterface* login = static_cast<IMIVLoginInterface*>(HostGetObject("ILoginInterface", ""));
        // The event is set only after the login pointer is taken, so ExitInstance begins while the
        // scope is still held.
        SetEvent(entered);
        Sleep(300);  // still using the login state while the UI thread shuts down
        if (login) login->IsLogged(1);
        Record("callback.leaves");
    });
    ASSERT_EQ(WaitForSingleObject(entered, 30000), WAIT_OBJECT_0);
    app->ExitInstance();
    exited = true;
    callback.join();
    CloseHandle(entered);
    Calls calls = testhost::TakeCalls();
    auto leaves = std::find(calls.begin(), calls.end(), "callback.leaves");
    auto deleted = std::find(calls.begin(), calls.end(), "login.~");
    ASSERT_NE(leaves, calls.end());
    ASSERT_NE(deleted, calls.end());
    // "callback.leaves" comes before "login.~" only if ExitInstance waited for the scope to close
    // before deleting the login state.
    EXPECT_LT(leaves - calls.begin(), deleted - calls.begin());
    // A callback arriving after shut-down began does nothing.
    CCallbackScope late;
    EXPECT_FALSE(late.Entered());
}

// A splash thread that ends as the real one does: it makes the application forget it, destroys
// its window and deletes itself, spoiling its fields first so that a later use would show.
class EndingSplashThread : public CWinThread {
public:
    // This private thread message, above WM_APP, asks the splash thread to end.
    static const UINT kLeave = WM_APP + 7;

    ~EndingSplashThread() override {
        m_nThreadID = 0xFFFFFFFF;
        m_pMainWnd = reinterpret_cast<CWnd*>(static_cast<INT_PTR>(1));
    }
    BOOL InitInstance() override {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = ::DefWindowProcA;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.lpszClassName = MIV_SPLASH_WINDOW_CLASS;
        ::RegisterClassA(&windowClass);
        m_window = ::CreateWindowExA(0, MIV_SPLASH_WINDOW_CLASS, "splash", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     nullptr, nullptr);
        // The application is told to forget the thread before its window is destroyed and its
        // message loop ends.
        HandleThreadMessage(kLeave, [this](WPARAM, LPARAM) {
            if (IMIVWinApp* app = static_cast<IMIVWinApp*>(HostGetObject("MIVWinApp", ""))) app->ResetSplashThread();
            ::DestroyWindow(m_window);
            ::PostQuitMessage(0);
        });
        return TRUE;
    }

private:
    HWND m_window = nullptr;
};

// The UI thread keeps asking for the splash while the splash thread goes away: it gets the
// splash window or nothing, and never reaches into the ended thread's object.
TEST_F(StartupTest, SplashHandOverHoldsWhileTheSplashThreadEnds) {
    // Ten rounds give the race between the two threads more chances to show.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        HANDLE ended = nullptr;
        DWORD threadId = 0;
        ShellParts parts = RecordingParts();
        parts.createSplashThread = [&]() -> CWinThread* {
            EndingSplashThread* thread = new EndingSplashThread;
            // The thread is created suspended. Its handle is duplicated so the test can still wait
            // for it to end after the object has deleted itself.
            if (!thread->CreateThread(CREATE_SUSPENDED)) {
                delete thread;
                return nullptr;
            }
            threadId = thread->m_nThreadID;
            DuplicateHandle(GetCurrentProcess(), thread->m_hThread, GetCurrentProcess(), &ended, SYNCHRONIZE, FALSE, 0);
            return thread;
        };
        // The previous round's application is exited before it is replaced.
        if (app) app->ExitInstance();
        app.reset(new CTavlenApp(testhost::Registry(), testhost::Plugins(), parts));
        ASSERT_EQ(0, app->StartupMIVClient());
        ASSERT_NE(nullptr, ended);
        HWND window = nullptr;
        // This polls until the splash window is known, for at most 30 seconds.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return (window = app->GetSplashWindow()) != nullptr; }, 30000));
        PostThreadMessageA(threadId, EndingSplashThread::kLeave, 0, 0);
        // While the splash thread ends, every answer must be either the known window or null, and
        // ActivateMainWindow must not touch the ending thread.
        while (WaitForSingleObject(ended, 0) != WAIT_OBJECT_0) {
            HWND seen = app->GetSplashWindow();
            EXPECT_TRUE(seen == nullptr || seen == window);
            app->ActivateMainWindow();
        }
        CloseHandle(ended);
        EXPECT_EQ(nullptr, app->GetSplashWindow());
        // With the splash gone, ActivateMainWindow answers 0.
        EXPECT_EQ(0, app->ActivateMainWindow());
        // Messages left from this round are handled before the next round builds its application.
        Pump();
    }
}

TEST_F(StartupTest, CloseFromAnotherThreadEndsTheMainWindowOnItsOwnThread) {
    // The splash window's thread closes the main window once start-up is through.
    class MainWindow : public CDialog {
    public:
        MainWindow() : CDialog(IDD_TEST_MAIN_WINDOW) {}
        // RunModal returns the dialog's end code; the close is expected to end it with IDCANCEL.
        INT_PTR Run() { return RunModal(false); }
        BOOL OnInitDialog() override {
            if (onInit) onInit();
            return TRUE;
        }
        std::function<void()> onInit;
    };
    Make();
    MainWindow main;
    DWORD waited = WAIT_FAILED;
    bool stillOpen = false;
    std::thread splash;
    main.onInit = [&] {
        // The application finds the window to close through m_pMainWnd.
        app->m_pMainWnd = &main;
        HANDLE returned = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        splash = std::thread([this, returned] {
            app->CloseMainWindow();
            SetEvent(returned);
        });
        // The main window's thread handles nothing meanwhile; the other thread must not need it.
        waited = WaitForSingleObject(returned, 30000);
        // The window still existing here shows that the close was handed over to the window's own
        // thread, not carried out at once.
        stillOpen = main.IsWindow() != FALSE;
        CloseHandle(returned);
    };
    EXPECT_EQ(IDCANCEL, main.Run());
    splash.join();
    // m_pMainWnd is cleared because the dialog lives on the stack and goes away when the test
    // ends.
    app->m_pMainWnd = nullptr;
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), waited);
    EXPECT_TRUE(stillOpen) << "the window ends on its own thread, after the call";

    // On its own thread the close is at once.
    main.onInit = [&] {
        app->m_pMainWnd = &main;
        // Called on the window's own thread, the close takes effect at once, and Run returns
        // IDCANCEL.
        app->CloseMainWindow();
    };
    EXPECT_EQ(IDCANCEL, main.Run());
    app->m_pMainWnd = nullptr;
}

}  // namespace
}  // namespace shelltest
