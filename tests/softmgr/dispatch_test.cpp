// The main dialog's commands: what other programs may ask through message 1124, the commands of the
// manager's own threads, the exit path, the relay of the upgrade count and the closing of the main
// program before it is upgraded.
#include <windows.h>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "ManagerNames.h"
#include "SoftwareListManager.h"
#include "ToolsApp.h"
#include "ToolsDlg.h"
#include "fw/TrayIcon.h"
#include "manager_fixture.h"
#include "resource.h"

namespace {

// Written by InstallMainProgramHere and deleted in TearDown, so every test starts without it.
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KitharnDispatchTest";

// The full path of this test executable; the fixture uses its file name as the main program's exe,
// so the running test counts as the main program.
std::string TestProgram() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// A window of the main program's sync window class and title, counting the messages it gets.
class SyncWindow {
public:
    // Class and title both take the main program's sync window name, which is how the manager
    // finds this window. The static count is reset because it outlives each instance.
    SyncWindow() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = MIV_SYNC_WINDOW;
        RegisterClassA(&windowClass);
        m_window = CreateWindowA(MIV_SYNC_WINDOW, MIV_SYNC_WINDOW, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
        exits = 0;
    }
    ~SyncWindow() { DestroyWindow(m_window); }
    // Messages posted to this window are counted only when dispatched, so the queue is drained
    // before the count is read.
    int Exits() {
        MSG msg;
        while (PeekMessageA(&msg, m_window, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        return exits;
    }
    static int exits;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Only exit-for-upgrade requests on the manager message are counted; all other messages go
        // to the default procedure.
        if (message == WMU_SOFTWARE_MANAGER_MSG && wParam == SMM_EXIT_FOR_UPGRADE) ++exits;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    HWND m_window;
};
int SyncWindow::exits = 0;

class DispatchTest : public kitharntest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        // The hook records each tray call instead of reaching the system, and returns TRUE so the
        // dialog sees success.
        FwSetNotifyIconHook([this](DWORD message, const NOTIFYICONDATAA*) {
            trayCalls.push_back(message);
            return TRUE;
        });
        CToolsDlg::SetStartWorker(false);
        CToolsDlg::SetClosingPause(1);
        StartCore();
        // Id 0 is the main program, named like this executable and tied to the test uninstall key;
        // id 4 is a second program. The answer is handled before the dialog is created.
        IK9UnPacker* answer = Rows({{{"soft_id", "0"}, {"soft_name", "大厅"}, {"soft_version", "2.0.0"},
                                     {"soft_exename", Name(TestProgram())}, {"soft_reg_path", "KitharnDispatchTest"}},
                                    {{"soft_id", "4"}, {"soft_name", "行情"}, {"soft_version", "1.0.0"}}});
        Core()->GetSoftwareList()->OnSoftwareListAnswer(answer);
        answer->Release();
        ASSERT_TRUE(dialog.Create(IDD_TOOLS_DIALOG));
    }
    void TearDown() override {
        dialog.DestroyWindow();
        // The main program window is static, so it is cleared here to keep it from reaching the
        // next test.
        CToolsApp::SetMainProgramWindow(nullptr);
        FwSetNotifyIconHook(nullptr);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey);
        ManagerTest::TearDown();
    }
    // With no backslash, rfind yields npos, npos + 1 wraps to 0, and the whole string is returned.
    static std::string Name(const std::string& path) { return path.substr(path.rfind('\\') + 1); }
    // Outside goes through the dialog's window message, as another program would; Internal goes
    // through the core, as the manager's own threads do.
    LRESULT Outside(WPARAM code, LPARAM argument) { return SendMessageA(dialog.m_hWnd, WMU_SOFTWARE_MANAGER_CMD, code, argument); }
    void Internal(int code, LPARAM argument) {
        Core()->SendCommand(code, argument);
    }
    // The main program "installed" as this test program, so that it counts as running.
    void InstallMainProgramHere() {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr));
        const std::string program = TestProgram();
        const std::string folder = program.substr(0, program.rfind('\\') + 1);
        // The size includes the terminating NUL that REG_SZ data carries; likewise 6 is "1.0.0"
        // plus its NUL.
        RegSetValueExA(key, "InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()), folder.size() + 1);
        RegSetValueExA(key, "DisplayVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>("1.0.0"), 6);
        RegCloseKey(key);
    }

    std::vector<DWORD> trayCalls;
    CToolsDlg dialog;
    kitharntest::BoxRecorder boxes{IDOK};
};

TEST_F(DispatchTest, OtherProgramsReachOnlyTheCodesASecondCopyAndTheProbeSend) {
    EXPECT_TRUE(dialog.HasTrayIcon());
    // Creating the dialog adds the tray icon and then modifies it once.
    EXPECT_EQ((std::vector<DWORD>{NIM_ADD, NIM_MODIFY}), trayCalls);
    EXPECT_EQ(Core()->GetMainWindow(), dialog.m_hWnd);
    const size_t before = LogText().size();
    // The manager's own codes from outside change nothing.
    for (WPARAM code : {1, 2, 4, 5, 7, 8, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 24, 0}) Outside(code, 0);
    EXPECT_EQ(nullptr, OpenMutexA(SYNCHRONIZE, FALSE, KITHARN_FORCE_UPGRADE_MUTEX));
    EXPECT_EQ(LogText().size(), before) << LogText().substr(before);

    Outside(SMC_SHOW_MAIN_WINDOW, 1);
    EXPECT_TRUE(IsWindowVisible(dialog.m_hWnd));
    Outside(SMC_SHOW_MAIN_WINDOW, 0);
    EXPECT_FALSE(IsWindowVisible(dialog.m_hWnd));
    // The forced-upgrade request sets the pending id to 0 and tries 790005, which fails because
    // nothing is connected.
    Outside(SMC_FORCE_UPGRADE_REQUEST, 0);
    EXPECT_EQ(0, Core()->pendingProgramId);
    const std::string log = LogText();
    EXPECT_NE(std::string::npos, log.find("收到软件强制升级通知.", before));
    EXPECT_NE(std::string::npos, log.find("发送请求[790005]功能失败", before));
}

TEST_F(DispatchTest, AnyProgramMayAskToShowAProgramsProgress) {
    kitharntest::FakePage page;
    Core()->GetSoftwareList()->SetPage(&page);
    // Progress requests are dropped until the page has loaded; 77 is not in the catalogue, so only
    // the call for 4 is made.
    Outside(SMC_SHOW_PROGRESS, 4);
    EXPECT_TRUE(page.calls.empty()) << "not before the page is loaded";
    page.loaded = true;
    Outside(SMC_SHOW_PROGRESS, 4);
    Outside(SMC_SHOW_PROGRESS, 77);
    Core()->GetSoftwareList()->SetPage(nullptr);
    ASSERT_EQ(1u, page.calls.size());
    EXPECT_EQ(L"showProgress", page.names.at(0));
    EXPECT_EQ("4", page.Argument(0, 0));
}

TEST_F(DispatchTest, AFailedDownloadIsShownByTheWindowNotTheTransferThread) {
    CSoftwareEntry* entry = Core()->GetSoftwareList()->FindSoftware(4);
    ASSERT_TRUE(entry->BeginTask());
    entry->taskKind = 1;
    entry->taskStep = 2;
    entry->lastOperation = 1;
    // The callback is created with false as its second argument, and its OnNotify is the one the
    // transfer thread calls below.
    entry->SetCallBack(new CEntryCallBack(entry, false));
    // The transfer library calls back holding its job's lock: nothing may wait for the user there.
    std::mutex jobLock;
    // The callback runs with a lock held, as the library does: it resets taskStep at once and
    // leaves the box to the window thread.
    std::thread transfer([&] {
        std::lock_guard<std::mutex> hold(jobLock);
        FtsNotifyInfo notice;
        entry->transfer.callback->OnNotify(FTS_NOTIFY_FAILED, &notice);
    });
    transfer.join();
    EXPECT_TRUE(boxes.texts.empty()) << "no box on the transfer thread";
    EXPECT_EQ(0, entry->taskStep);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    ASSERT_EQ((std::vector<std::string>{"[4:行情]下载失败!"}), boxes.texts);
    EXPECT_EQ(GetCurrentThreadId(), boxes.threads[0]);
    EXPECT_NE(std::string::npos, LogText().find("[4:行情]下载失败!"));
}

TEST_F(DispatchTest, OwnCommandsActOnTheirProgram) {
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    const size_t before = LogText().size();
    // SMC_SHOW_PAGE starts the timer that checks the page's display state.
    Internal(SMC_SHOW_PAGE, 0);
    EXPECT_NE(std::string::npos, LogText().find("启动检测界面显示状态时钟.", before));
    Internal(SMC_NEW_VERSION, 4);
    EXPECT_TRUE(catalogue->TakePopups().empty()) << "no pop-up while the page is not ready";
    Internal(SMC_DISABLE_BUTTONS, 4);
    EXPECT_EQ(1, catalogue->FindSoftware(4)->disabled);
    // The other codes, sent with id 4, raise no box, which the single box checked below confirms.
    for (int code : {10, 11, 12, 13, 17, 99}) Internal(code, 4);
    // Id 77 is unknown, so the operation fails with both a log line and a box.
    Internal(SMC_UPDATE_RESOURCES, 77);
    EXPECT_NE(std::string::npos, LogText().find("软件[77]不存在，操作[开始]失败!", before));
    EXPECT_EQ((std::vector<std::string>{"软件[77]不存在，操作[开始]失败!"}), boxes.texts);
}

TEST_F(DispatchTest, AForcedUpgradeThatCannotStartReleasesTheMainProgramAndSaysSo) {
    // The forced upgrade cannot start here. It leaves no mutex, puts the pending id back to -1,
    // queues one error pop-up of kind 8, and marks the main program as asked to exit.
    Internal(SMC_FORCE_UPGRADE, 0);
    EXPECT_EQ(nullptr, dialog.ForceUpgradeMutex());
    HANDLE probe = OpenMutexA(SYNCHRONIZE, FALSE, KITHARN_FORCE_UPGRADE_MUTEX);
    EXPECT_EQ(nullptr, probe) << "the main program may start again";
    if (probe) CloseHandle(probe);
    EXPECT_EQ(-1, Core()->pendingProgramId);
    std::vector<PopupRecord> popups = Core()->GetSoftwareList()->TakePopups();
    ASSERT_EQ(1u, popups.size());
    EXPECT_EQ("强制升级错误", popups[0].caption);
    EXPECT_EQ(8, popups[0].kind);
    EXPECT_EQ(1, Core()->GetSoftwareList()->FindSoftware(0)->hallAskedToExit);
}

TEST_F(DispatchTest, ExitAsksOnlyWhenDownloadsRunAndNotForTheProbe) {
    CSoftwareEntry* entry = Core()->GetSoftwareList()->FindSoftware(4);
    // A running download: task kind 1 at step 2.
    entry->taskKind = 1;
    entry->taskStep = 2;
    {
        kitharntest::BoxRecorder boxes(IDNO);
        // Exiting from inside while a download runs asks first; answering No keeps the manager
        // open.
        Internal(SMC_EXIT, 0);
        ASSERT_EQ(1u, boxes.texts.size());
        EXPECT_EQ("软件管家有下载任务，是否退出程序?", boxes.texts[0]);
        EXPECT_FALSE(Core()->closing);
    }
    {
        kitharntest::BoxRecorder boxes(IDYES);
        // From outside with argument 1 it exits without asking, even with the same download state,
        // and removes the tray icon.
        Outside(SMC_EXIT, 1);
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_TRUE(Core()->closing);
        EXPECT_EQ(NIM_DELETE, trayCalls.back());
        EXPECT_NE(std::string::npos, LogText().find("用户操作[退出]软件管家"));
    }
}

TEST_F(DispatchTest, TheUpgradeCountGoesOnlyToALiveMainProgramWindow) {
    kitharntest::CommandWindow shell;
    // Before any main program window is known, the count reaches nobody.
    SendMessageA(dialog.m_hWnd, WMU_SOFTWARE_UPDATE_MSG, SMM_UPGRADE_COUNT, 2);
    shell.Commands(50);
    EXPECT_TRUE(shell.others.empty());
    // Once the window is posted as the main program's, one count message reaches it; Commands
    // pumps the shell's messages meanwhile.
    PostMessageA(dialog.m_hWnd, WMU_SOFTWARE_MANAGER_MSG, SMM_MAIN_WINDOW, reinterpret_cast<LPARAM>(shell.Handle()));
    Core()->NotifyUpgradeCount(3);
    shell.Commands(100);
    ASSERT_EQ(1u, shell.others.size());
    EXPECT_EQ(WMU_SOFTWARE_MANAGER_MSG, shell.others[0].first);
    EXPECT_EQ(static_cast<WPARAM>(SMM_UPGRADE_COUNT), shell.others[0].second.first);
    EXPECT_EQ(3, shell.others[0].second.second);
    // The handle of a window that is already destroyed stands for a main program that has gone, so
    // nothing is sent to it.
    HWND gone = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    CToolsApp::SetMainProgramWindow(gone);
    SendMessageA(dialog.m_hWnd, WMU_SOFTWARE_UPDATE_MSG, SMM_UPGRADE_COUNT, 4);
    shell.Commands(50);
    EXPECT_EQ(1u, shell.others.size());
}

TEST_F(DispatchTest, TheMainProgramIsAskedToLeaveFiveTimesAtMost) {
    InstallMainProgramHere();
    CSoftwareEntry* hall = Core()->GetSoftwareList()->FindSoftware(0);
    // This process is the registered main program, so it is found running.
    ASSERT_NE(0u, hall->FindRunningProcess()) << "this test program stands for the running main program";
    {
        SyncWindow sync;
        // The main program is at step 3 and still running, so the sync window gets five exit
        // requests and nothing is installed.
        hall->taskStep = 3;
        Internal(SMC_RUN_OR_UPGRADE, 0);
        EXPECT_EQ(5, sync.Exits());
        EXPECT_EQ(1, hall->hallAskedToExit);
        EXPECT_EQ(3, hall->taskStep) << "still running: nothing is installed";
    }
    {
        SyncWindow sync;
        hall->hallAskedToExit = 0;
        // Finishing a download sends the same five requests.
        Internal(SMC_DOWNLOAD_FINISHED, 0);
        EXPECT_EQ(5, sync.Exits());
        EXPECT_EQ(1, hall->hallAskedToExit);
    }
    hall->hallAskedToExit = 0;
    // Without a sync window, nothing is sent and the main program is not marked as asked to exit.
    Internal(SMC_RUN_OR_UPGRADE, 0);
    EXPECT_EQ(0, hall->hallAskedToExit) << "no sync window: not marked";
}

}  // namespace
