// The shell's three child programs as the application starts them: the exact command lines of
// the quote and trade client, the software manager and the instant-messaging loader, and their
// error codes.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "ChildPrograms.h"
#include "ProcessPluginManager.h"
#include "encrypt_module.h"
#include "launcher_fixture.h"
#include "shell/IIPCInterface.h"
#include "shell/SyncMessages.h"
#include <testsupport/ChildProcess.h>
#include <testsupport/Files.h>
#include <shellfakes/NullObjects.h>

namespace launchertest {
namespace {

using testsupport::WaitUntil;

// The IPC adapter as far as the start of the quote client uses it.
class FakeIPC : public shellfakes::NullIPC {
public:
    // This is the server name that the quote client start reads; the fixture constructor sets it.
    CString serverName;
    CString GetServerName() override { return serverName; }
};

class ChildProgramsTest : public ScratchProgramTest {
protected:
    ChildProgramsTest() {
        ipc.serverName = "MIVServer_4242";
        // The lookups are lambdas that read fixture fields each time they are called, so a test
        // can change withIPC, withDebugConfig or syncWindow between starts.
        children = std::make_unique<CChildPrograms>(*launcher, ChildProgramLookups{
            [this] { return CString(Root().c_str()); },
            [this] { return withIPC ? static_cast<IIPCInterface*>(&ipc) : nullptr; },
            [this] { return withDebugConfig ? static_cast<void*>(&debugConfig) : nullptr; },
            [this] { return syncWindow; },
        });
    }

    // All child program paths hang off Root(), the scratch program folder of the fixture.
    std::string QuoteClient() const { return Root() + "SoftwareCenter\\kvrn\\Tavlen.exe"; }
    std::string QuoteFolder() const { return Root() + "SoftwareCenter\\kvrn\\"; }
    std::string SoftwareManager() const { return Root() + "Software\\Kitharn.exe"; }
    std::string ImFolder() const { return Root() + "SoftwareCenter\\im\\"; }
    std::string ImLoader() const { return ImFolder() + "PZLoader.exe"; }

    // Releasing the launcher, as the shell's end does.
    void ReleaseLauncher() {
        // children is built over *launcher, so it is reset before the launcher is.
        children.reset();
        launcher.reset();
    }

    std::unique_ptr<CProcessPluginManager> launcher = std::make_unique<CProcessPluginManager>();
    FakeIPC ipc;
    int debugConfig = 0;
    bool withIPC = true;
    bool withDebugConfig = true;
    HWND syncWindow = nullptr;
    std::unique_ptr<CChildPrograms> children;
};

// This drops the final backslash, because the recorded working folder has none.
std::string WithoutTrailingSlash(const std::string& folder) { return folder.substr(0, folder.size() - 1); }

TEST_F(ChildProgramsTest, StartsTheQuoteClientWithItsExactCommandLineAndLeavesItRunning) {
    CopyBuilt("SoftwareCenter\\kvrn\\Tavlen.exe");
    struct Case {
        bool withIPC;
        const char* serverName;
    } cases[] = {{true, "MIVServer_4242"}, {false, ""}};
    size_t starts = 0;
    for (const Case& c : cases) {
        withIPC = c.withIPC;
        ASSERT_EQ(0, children->StartupTavlenApplication(FALSE));
        // Each start appends a record, and ++starts waits for this start's own record rather than
        // an earlier one.
        StartRecord record = WaitForStartRecord(QuoteFolder(), ++starts);
        EXPECT_EQ(" Runbymiv=1 ServerName=" + std::string(c.serverName) +
                      " CfgName=RW nomenu=true notlogin=true disable_crush=0",
                  record.commandLine);
        // The leading blank stands for the program's name: the C runtime's argv[0] is empty.
        EXPECT_EQ("", record.firstArgument);
        EXPECT_EQ(WithoutTrailingSlash(QuoteFolder()), record.folder);
        EXPECT_EQ(SW_HIDE, record.show);
        // The newest id tracked by the launcher must be the process that wrote this record.
        EXPECT_EQ(record.processId, launcher->TrackedProcessIds().back());
    }
    std::vector<DWORD> started = launcher->TrackedProcessIds();
    ReleaseLauncher();
    // The ids are copied before the release because the launcher is gone afterwards.
    for (DWORD id : started) EXPECT_TRUE(IsRunning(id)) << "the quote client outlives the shell";
}

TEST_F(ChildProgramsTest, StartsNoQuoteClientWithoutTheDebugConfiguration) {
    CopyBuilt("SoftwareCenter\\kvrn\\Tavlen.exe");
    withDebugConfig = false;
    // Without a debug configuration the start fails with -1, logs the message below and starts no
    // process.
    EXPECT_EQ(-1, children->StartupTavlenApplication(TRUE));
    EXPECT_NE(std::string::npos, LogText().find(">CTavlenApp::StartupTavlenApplication 无法找到调试配置信息实现接口！"));
    EXPECT_TRUE(launcher->TrackedProcessIds().empty()) << "nothing was started";
}

TEST_F(ChildProgramsTest, RestartEndsTheRunningQuoteClientAndStartsANewOne) {
    CopyBuilt("SoftwareCenter\\kvrn\\Tavlen.exe");
    ASSERT_EQ(0, children->StartupTavlenApplication(FALSE));
    const DWORD first = WaitForStartRecord(QuoteFolder(), 1).processId;
    ASSERT_TRUE(IsRunning(first));

    // Restarted while the ended client may still be in the list: a new one starts all the same.
    ASSERT_EQ(0, children->StartupTavlenApplication(TRUE));
    EXPECT_TRUE(WaitForEnd(first));
    StartRecord second = WaitForStartRecord(QuoteFolder(), 2);
    EXPECT_NE(first, second.processId);
    EXPECT_TRUE(IsRunning(second.processId));
    EXPECT_EQ(ReadStartRecords(QuoteFolder()).front().commandLine, second.commandLine);
    // The ended client may leave the tracked list only later, so the check waits until the list
    // holds the new client alone.
    EXPECT_TRUE(WaitUntil([&] { return launcher->TrackedProcessIds() == std::vector<DWORD>{second.processId}; },
                          kWaitMs));
}

// The software manager started by the shell finds a running manager (the probe's stand-in, which
// records what it is sent) and hands it the request its arguments make.
TEST_F(ChildProgramsTest, StartsTheSoftwareManagerWithTheArgumentsOfEachMode) {
    for (const char* module : {"Kitharn.exe", "framework.dll", "k9sdk.dll", "SkinSE.dll"})
        CopyBuilt(std::string("Software\\") + module);
    const std::string record = Root() + "manager_received.txt";
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "ChildProgramsTestManagerReady");
    testsupport::ChildProcess running(testsupport::ProgramFolder() + "KitharnStandIn.exe",
                                      "window ChildProgramsTestManagerReady \"" + record + "\"");
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, kWaitMs));
    CloseHandle(ready);
    HWND live = CreateWindowExA(0, "STATIC", "sync", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    HWND gone = CreateWindowExA(0, "STATIC", "gone", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(live && gone);
    // Destroying the window leaves gone as a handle that names no window.
    DestroyWindow(gone);
    const std::string liveNumber = std::to_string(static_cast<int>(reinterpret_cast<INT_PTR>(live)));
    const std::string mainWindow = std::to_string(RegisterWindowMessageA(
        "WMU_SOFTWARE_MANAGER_MSG--{46CB2AA1-EB38-48ab-A4EC-D7C1D5D15648}")) + " 17 " + liveNumber + "\n";
    struct Case {
        int mode;
        HWND window;
        std::string received;   // what the running manager gets
    } cases[] = {
        {0, nullptr, "1124 6 1\n"},
        {1, live, "1124 23 0\n" + mainWindow},
        {1, nullptr, "1124 23 0\n"},
        {1, gone, "1124 23 0\n"},
        {3, live, "1124 23 0\n"},
        {4, live, "1124 6 1\n"},
        {-1, live, "1124 6 1\n"},
        {2, live, "1124 9 1\n"},
    };
    auto received = [&] {
        std::string text = testsupport::ReadWholeFile(record);
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    };
    std::string expected;
    for (const Case& c : cases) {
        syncWindow = c.window;
        ASSERT_EQ(0, children->StartupSoftwareManager(c.mode)) << c.mode;
        // The record file only grows, so the expected text accumulates across cases.
        expected += c.received;
        EXPECT_TRUE(WaitUntil([&] { return received() == expected; }, kWaitMs)) << c.mode << "\n" << received();
    }
    EXPECT_TRUE(launcher->TrackedProcessIds().empty()) << "the software manager is not tracked";
    EXPECT_TRUE(running.WaitForExit(kWaitMs)) << "the last one asked the manager to leave";
    DestroyWindow(live);
}

TEST_F(ChildProgramsTest, StartsTheIMLoaderWithTheEncipheredAccountAndEndsItWithTheShell) {
    // The recording stand-in in the loader's place shows the command line itself.
    CopyBuilt("SoftwareCenter\\kvrn\\Tavlen.exe", "SoftwareCenter\\im\\PZLoader.exe");
    CopyBuilt("PZEncrypt.dll", "SoftwareCenter\\im\\PZEncrypt.dll");
    const std::string account = "880012345678";
    ASSERT_EQ(0, children->StartupIMApplication(account.c_str()));

    StartRecord record = WaitForStartRecord(ImFolder());
    const std::string prefix = " ";
    ASSERT_EQ(prefix, record.commandLine.substr(0, prefix.size()));
    const std::string cipher = record.commandLine.substr(prefix.size());
    EXPECT_NE(account, cipher);
    // The test's own copy of the encryption module must turn the command line text back into the
    // account.
    EXPECT_EQ(account, imtest::EncryptModule(ImFolder()).Decrypt(cipher));
    EXPECT_EQ(WithoutTrailingSlash(ImFolder()), record.folder);
    EXPECT_EQ(std::vector<DWORD>{record.processId}, launcher->TrackedProcessIds());

    ReleaseLauncher();
    DWORD code = 99;
    // Releasing the launcher ends the tracked loader, and the exit code must be 0.
    EXPECT_TRUE(WaitForEnd(record.processId, &code));
    EXPECT_EQ(0u, code);
}

TEST_F(ChildProgramsTest, TheIMLoaderSignsInWithTheAccount) {
    for (const char* name : {"PZLoader.exe", "PZEncrypt.dll", "PZ.dll"})
        CopyBuilt(name, std::string("SoftwareCenter\\im\\") + name);
    ASSERT_EQ(0, children->StartupIMApplication("880012345678"));
    EXPECT_TRUE(testsupport::WaitForFileText(ImFolder() + "PZStandIn.log", "UPZ_Login kind=0 account=[880012345678]"));
}

TEST_F(ChildProgramsTest, AChildProgramThatCannotStartGivesItsErrorCode) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // build file, placed as
        int (*start)(CChildPrograms&);
        int code;
    };
    auto quote = [](CChildPrograms& c) { return c.StartupTavlenApplication(FALSE); };
    auto manager = [](CChildPrograms& c) { return c.StartupSoftwareManager(1); };
    auto im = [](CChildPrograms& c) { return c.StartupIMApplication("880012345678"); };
    const std::string loader = "SoftwareCenter\\im\\PZLoader.exe", library = "SoftwareCenter\\im\\PZEncrypt.dll";
    const Case cases[] = {
        {"no quote client", {}, quote, -3},
        {"no software manager", {}, manager, -3},
        {"no IM loader", {{"PZEncrypt.dll", library}}, im, -1},
        {"no IM library", {{"PZLoader.exe", loader}}, im, -1},
        {"IM library does not load", {{"PZLoader.exe", loader}, {"", library}}, im, -2},
        {"IM library without Encrypt", {{"PZLoader.exe", loader}, {"PZ.dll", library}}, im, -3},
        {"IM loader is no program", {{"", loader}, {"PZEncrypt.dll", library}}, im, -3},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder and its own launcher, so files and tracked processes never
        // carry over from one case to the next.
        testsupport::ScratchFolder folder("launcher-missing");
        for (const auto& file : c.files) {
            // An empty build name means the file is written as text that is not a module, which
            // gives the "does not load" and "no program" cases.
            if (file.first.empty())
                folder.WriteFile(file.second, "not a module");
            else
                ASSERT_TRUE(CopyFileA((testsupport::ProgramFolder() + file.first).c_str(),
                                      (folder.MakeFolder("SoftwareCenter\\im") + file.second.substr(file.second.rfind('\\') + 1)).c_str(),
                                      FALSE));
        }
        CProcessPluginManager own;
        CChildPrograms programs(own, ChildProgramLookups{
            [&folder] { return CString(folder.Path().c_str()); },
            [this] { return static_cast<IIPCInterface*>(&ipc); },
            [this] { return static_cast<void*>(&debugConfig); },
            [] { return static_cast<HWND>(nullptr); },
        });
        EXPECT_EQ(c.code, c.start(programs)) << c.what;
        // The unary + turns the captureless lambda into a function pointer, so it can be compared
        // with c.start.
        if (c.start == +im) {
            EXPECT_NE(std::string::npos,
                      LogText().find(">CTavlenApp::StartupIMApplication 加载IM系统[" + folder.Path() + loader +
                                     "]出现错误，ErrorCode[" + std::to_string(c.code) + "]"))
                << c.what;
        }
        EXPECT_TRUE(own.TrackedProcessIds().empty()) << c.what;
    }
}

TEST_F(ChildProgramsTest, AnAccountTooLongForTheCommandLineStartsNothing) {
    CopyBuilt("SoftwareCenter\\kvrn\\Tavlen.exe", "SoftwareCenter\\im\\PZLoader.exe");
    CopyBuilt("PZEncrypt.dll", "SoftwareCenter\\im\\PZEncrypt.dll");
    // 184 characters encipher to 192 bytes, whose Base64 text (256 characters) leaves no room
    // for the terminator in the 256-byte buffer.
    EXPECT_EQ(-2, children->StartupIMApplication(CString('7', 184)));
    EXPECT_NE(std::string::npos, LogText().find("加载IM系统[" + ImLoader() + "]出现错误，ErrorCode[-2]"));
    EXPECT_TRUE(launcher->TrackedProcessIds().empty());

    // 183 characters: 184 bytes, 248 characters of Base64 text in lines, the longest that goes.
    const CString longest('7', 183);
    ASSERT_EQ(0, children->StartupIMApplication(longest));
    StartRecord record = WaitForStartRecord(ImFolder());
    const std::string prefix = " ";
    ASSERT_EQ(prefix, record.commandLine.substr(0, prefix.size()));
    EXPECT_EQ(longest.GetString(), imtest::EncryptModule(ImFolder()).Decrypt(record.commandLine.substr(prefix.size())));
}

TEST(SyncWindowLookupTest, FindsOnlyTheSyncWindowOfThisProcess) {
    EXPECT_EQ(nullptr, FindOwnSyncWindow());
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = MIV_SYNC_WINDOW_NAME;
    RegisterClassA(&windowClass);
    HWND other = CreateWindowExA(0, "STATIC", MIV_SYNC_WINDOW_NAME, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // A STATIC window carrying the right title must not be found, because the lookup needs the
    // class as well.
    EXPECT_EQ(nullptr, FindOwnSyncWindow()) << "the title alone is not the sync window";
    HWND sync = CreateWindowExA(0, MIV_SYNC_WINDOW_NAME, MIV_SYNC_WINDOW_NAME, WS_CAPTION, 0, 0, 1, 1, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, sync);
    EXPECT_EQ(sync, FindOwnSyncWindow());
    DestroyWindow(sync);
    DestroyWindow(other);
    // Once the real sync window is destroyed, the lookup must go back to null.
    EXPECT_EQ(nullptr, FindOwnSyncWindow());
}

}  // namespace
}  // namespace launchertest
