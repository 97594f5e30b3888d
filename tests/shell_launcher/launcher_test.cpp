// CProcessPluginManager: how it starts children, watches the tracked ones, ends them with itself
// when asked to, and ends every process of one executable.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <thread>

#include "ProcessPluginManager.h"
#include "PsapiHelper.h"
#include "launcher_fixture.h"
#include <testsupport/ChildProcess.h>
#include <testsupport/Files.h>

namespace launchertest {
namespace {

using testsupport::WaitUntil;

bool Contains(const std::vector<DWORD>& ids, DWORD id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Start records hold the folder without its trailing backslash, so the last character of the
// expected folder is dropped before comparing.
std::string WithoutTrailingSlash(const std::string& folder) { return folder.substr(0, folder.size() - 1); }

class LauncherTest : public ScratchProgramTest {
protected:
    // gtest runs TearDown before destroying the fixture, so processes under the scratch root are
    // already ended when this launcher is destroyed.
    CProcessPluginManager launcher;
};

TEST_F(LauncherTest, StartsChildrenHiddenInTheirFolderWithTheirCommandLineUnchanged) {
    // A blank in the folder: the program path goes only as the application name, so the child's
    // splitting never sees it.
    const std::string program = CopyBuilt("SoftwareCenter\\kvrn\\Tavlen.exe", "with blank\\Tavlen.exe");
    const std::string folder = Root() + "with blank\\";
    struct Case {
        bool tracked;
        const char* arguments;
        std::string commandLine;
    } cases[] = {
        {true, " Runbymiv=1 ServerName=x", " Runbymiv=1 ServerName=x"},
        {false, " -softid 0 -hideMainWindow", " -softid 0 -hideMainWindow"},
        {false, "", ""},
        {true, "-softid 5", "-softid 5"},
    };
    // Each case adds one record to the same file, so the nth start waits for n records and checks
    // the last, which is this start's record.
    size_t starts = 0;
    for (const Case& c : cases) {
        DWORD id = 0;
        // RunProcess with FALSE starts a tracked child that does not end with the launcher;
        // StartProcess starts one that is never tracked, so only the first kind shows up in
        // TrackedProcessIds.
        int result = c.tracked ? launcher.RunProcess(program.c_str(), c.arguments, nullptr, &id, FALSE)
                               : launcher.StartProcess(program.c_str(), c.arguments);
        ASSERT_EQ(0, result) << c.arguments;
        StartRecord record = WaitForStartRecord(folder, ++starts);
        if (c.commandLine.empty()) {
            // An empty line: the system may put the program's name in its place, nothing more.
            EXPECT_TRUE(record.commandLine.empty() || record.commandLine == "\"" + program + "\"") << record.commandLine;
        } else {
            EXPECT_EQ(c.commandLine, record.commandLine);
        }
        EXPECT_EQ(WithoutTrailingSlash(folder), record.folder);
        EXPECT_EQ(SW_HIDE, record.show);
        EXPECT_EQ(c.tracked, Contains(launcher.TrackedProcessIds(), record.processId)) << c.arguments;
        if (c.tracked) {
            EXPECT_EQ(id, record.processId);
        }
    }
}

// Neither file exists in the scratch root, so the start fails with Windows error 2 (file not
// found), reported as -3; the expected log text names RunProcess for both calls.
TEST_F(LauncherTest, ReportsAProgramThatCannotStartWithItsCodeAndLogLine) {
    const std::string tracked = Root() + "Tavlen.exe";
    const std::string untracked = Root() + "Kitharn.exe";
    EXPECT_EQ(-3, launcher.RunProcess(tracked.c_str(), " a=1", nullptr, nullptr, TRUE));
    EXPECT_EQ(-3, launcher.StartProcess(untracked.c_str(), " a=1"));
    EXPECT_TRUE(launcher.TrackedProcessIds().empty());

    const std::string log = LogText();
    for (const std::string& path : {tracked, untracked}) {
        EXPECT_NE(std::string::npos,
                  log.find(">CProcessPluginManager::RunProcess Startup [" + path + "] failed. ErrorCode[2]"))
            << path << "\n" << log;
    }

    // An empty path is turned down with -2, a separate code from a failed start.
    EXPECT_EQ(-2, launcher.RunProcess("", "", nullptr, nullptr, FALSE));
    EXPECT_EQ(-2, launcher.StartProcess("", ""));
}

TEST_F(LauncherTest, ForgetsEachChildThatEndsAndWatchesTheOthersOn) {
    const std::string program = Child("prog\\child.exe");
    const std::string first = Root() + "first.go", second = Root() + "second.go";
    DWORD firstId = 0, secondId = 0;
    // Two starts of one program: two processes, both tracked.
    ASSERT_EQ(0, launcher.RunProcess(program.c_str(), (" exit-when " + first).c_str(), nullptr, &firstId, FALSE));
    ASSERT_EQ(0, launcher.RunProcess(program.c_str(), (" exit-when " + second).c_str(), nullptr, &secondId, FALSE));
    ASSERT_NE(firstId, secondId);
    // Tracked ids come back in the order the children were started.
    EXPECT_EQ((std::vector<DWORD>{firstId, secondId}), launcher.TrackedProcessIds());

    testsupport::WriteWholeFile(first, "");
    EXPECT_TRUE(WaitForEnd(firstId));
    // The monitor drops an ended child on its own, so the list is polled rather than read once
    // right after the process ends.
    EXPECT_TRUE(WaitUntil([&] { return launcher.TrackedProcessIds() == std::vector<DWORD>{secondId}; }, kWaitMs));

    // The monitor now waits on the remaining child alone and still sees it end.
    testsupport::WriteWholeFile(second, "");
    EXPECT_TRUE(WaitUntil([&] { return launcher.TrackedProcessIds().empty(); }, kWaitMs));
    EXPECT_EQ(nullptr, launcher.FindProcess(program.c_str()));
}

TEST_F(LauncherTest, FindsATrackedChildByItsPathWhateverTheCase) {
    const std::string program = Child("Prog\\Child.exe");
    HANDLE handle = nullptr;
    ASSERT_EQ(0, launcher.RunProcess(program.c_str(), " wait", &handle, nullptr, FALSE));
    CString upper = program.c_str();
    upper.MakeUpper();
    // The path is upper-cased, so the lookup only succeeds if FindProcess compares paths without
    // regard to case; the record holds the same handle that RunProcess returned.
    ProcessInfo* record = launcher.FindProcess(upper);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(handle, record->process);
    EXPECT_EQ(record, launcher.FindProcessByHandle(handle));
    EXPECT_EQ(0, launcher.SetProcessValue(upper, 42));
    EXPECT_EQ(42, record->value);
    // SetProcessValue gives 0 for a tracked path and -1 for one that is not tracked.
    EXPECT_EQ(-1, launcher.SetProcessValue((Root() + "other.exe").c_str(), 1));
}

TEST_F(LauncherTest, ReleaseEndsOnlyTheChildrenStartedToEndWithTheShell) {
    auto owned = std::make_unique<CProcessPluginManager>();
    const std::string flaggedProgram = Child("im\\PZLoader.exe");
    const std::string plainProgram = Child("kvrn\\Tavlen.exe");
    DWORD flagged = 0, plain = 0;
    ASSERT_EQ(0, owned->RunProcess(flaggedProgram.c_str(), " wait", nullptr, &flagged, TRUE));
    ASSERT_EQ(0, owned->RunProcess(plainProgram.c_str(), " wait", nullptr, &plain, FALSE));
    // Held open so that the exit code stays readable once the launcher has closed its handles.
    HANDLE watched = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, flagged);
    ASSERT_NE(nullptr, watched);

    // Shutdown stops watching but ends no child; only destroying the launcher ends the child
    // flagged TRUE, with exit code 0, and leaves the plain one running.
    owned->Shutdown();
    EXPECT_TRUE(IsRunning(flagged)) << "stopping the monitor ends no child";
    owned.reset();

    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(watched, kWaitMs));
    DWORD code = 99;
    GetExitCodeProcess(watched, &code);
    EXPECT_EQ(0u, code);
    CloseHandle(watched);
    // The plain child is still alive here and is ended by TearDown.
    EXPECT_TRUE(IsRunning(plain));
}

TEST_F(LauncherTest, AFlaggedChildEndsWithTheShellHoweverTheShellEnds) {
    const std::string flaggedProgram = Child("im\\PZLoader.exe");
    const std::string plainProgram = Child("kvrn\\Tavlen.exe");
    for (const char* how : {"exitprocess", "return"}) {
        const std::string report = Root() + how + ".txt";
        testsupport::ChildProcess shell(testsupport::ProgramFolder() + "launcher_test_shell.exe",
                                        "\"" + flaggedProgram + "\" \"" + plainProgram + "\" \"" + report + "\" " + how);
        DWORD code = 99;
        // Exit code 0 means both starts succeeded; the helper returns 2, 3 or 4 for a bad argument
        // count or a failed start.
        ASSERT_TRUE(shell.WaitForExit(kWaitMs, &code)) << how;
        ASSERT_EQ(0u, code) << how;
        std::ifstream in(report);
        DWORD flagged = 0, plain = 0;
        in >> flagged >> plain;
        // A zero id means the report could not be read.
        ASSERT_NE(0u, flagged) << how;
        EXPECT_TRUE(WaitForEnd(flagged)) << how;
        EXPECT_TRUE(IsRunning(plain)) << how;
        // The unflagged child is ended here so that the next way of ending the shell starts from
        // scratch.
        CPsapiHelper::TerminateProcessById(plain, 0);
        WaitForEnd(plain);
    }
}

TEST_F(LauncherTest, KillByPathEndsEveryCopyOfThatProgramWhateverTheCaseAndNoOther) {
    // Both upper and lower case are tried; each pass ends every child it started, so the next pass
    // finds no copy still running.
    for (bool upper : {true, false}) {
        const std::string program = Child("Quote\\Client.exe");
        // Same file name in another folder: it must survive, which shows that matching uses the
        // full path and not only the file name.
        const std::string other = Child("Other\\Client.exe");
        DWORD tracked = 0, otherId = 0;
        ASSERT_EQ(0, launcher.RunProcess(program.c_str(), " wait", nullptr, &tracked, FALSE));
        ASSERT_EQ(0, launcher.RunProcess(other.c_str(), " wait", nullptr, &otherId, FALSE));
        // One not started by the launcher: killing by path ends it just the same.
        testsupport::ChildProcess stranger(program, "wait");
        ASSERT_TRUE(stranger.Started());

        CString path = program.c_str();
        if (upper) path.MakeUpper(); else path.MakeLower();
        EXPECT_EQ(0, launcher.KillProcessByPath(path));

        DWORD code = 99;
        EXPECT_TRUE(WaitForEnd(tracked, &code)) << path;
        // A child killed by path exits with code 0.
        EXPECT_EQ(0u, code);
        EXPECT_TRUE(stranger.WaitForExit(kWaitMs)) << path;
        EXPECT_TRUE(IsRunning(otherId)) << path;
        // The killed child leaves the tracked list through the monitor, which is why this is
        // polled.
        EXPECT_TRUE(WaitUntil([&] { return launcher.TrackedProcessIds() == std::vector<DWORD>{otherId}; }, kWaitMs));
        // Ends the remaining child so that the tracked list is empty before the next pass.
        launcher.KillProcessByPath(other.c_str());
        EXPECT_TRUE(WaitUntil([&] { return launcher.TrackedProcessIds().empty(); }, kWaitMs));
    }
}

TEST_F(LauncherTest, KillByPathNeverEndsTheCallingProcess) {
    // The shell and its quote client share a file name: the caller is never one of the copies.
    char self[MAX_PATH] = {};
    ASSERT_NE(0u, GetModuleFileNameA(nullptr, self, MAX_PATH));
    // If the caller were among the copies, the test process would end here and never report a
    // result.
    EXPECT_EQ(0, launcher.KillProcessByPath(self));
    SUCCEED() << "still running";
}

TEST_F(LauncherTest, ChildrenStartedFromManyThreadsAtOnceAreAllWatched) {
    const std::string program = Child("many\\child.exe");
    const int threads = 8;
    std::atomic<int> ready{0};
    // Each result starts at 1, so a thread that never stored a result makes the comparison fail.
    std::vector<int> results(threads, 1);
    std::vector<std::thread> starters;
    for (int i = 0; i < threads; ++i) {
        // Each thread counts itself ready and spins until all eight are, so the RunProcess calls
        // overlap as far as possible.
        starters.emplace_back([&, i] {
            ++ready;
            while (ready < threads) std::this_thread::yield();  // every first start at once
            results[i] = launcher.RunProcess(program.c_str(), " wait", nullptr, nullptr, FALSE);
        });
    }
    for (std::thread& starter : starters) starter.join();
    EXPECT_EQ(std::vector<int>(threads, 0), results);
    // Eight successful starts must produce eight tracked ids, with none lost to a concurrent
    // update.
    EXPECT_EQ(static_cast<size_t>(threads), launcher.TrackedProcessIds().size());

    launcher.KillProcessByPath(program.c_str());
    EXPECT_TRUE(WaitUntil([&] { return launcher.TrackedProcessIds().empty(); }, kWaitMs));
}

TEST_F(LauncherTest, RefusesAChildBeyondWhatTheMonitorCanWatch) {
    const std::string program = Child("full\\child.exe");
    std::vector<DWORD> ids;
    for (int i = 0; i < CProcessPluginManager::kMostTracked; ++i) {
        DWORD id = 0;
        // The log is printed with the failure, so a start refused below the limit shows its
        // reason.
        ASSERT_EQ(0, launcher.RunProcess(program.c_str(), " wait", nullptr, &id, FALSE)) << i << "\n" << LogText();
        ids.push_back(id);
    }
    const std::string refused = Child("refused\\child.exe");
    // One start past kMostTracked returns -1 and logs a "refused" line instead of starting the
    // program.
    EXPECT_EQ(-1, launcher.RunProcess(refused.c_str(), " wait", nullptr, nullptr, FALSE));
    EXPECT_NE(std::string::npos, LogText().find("Startup [" + refused + "] refused"));

    // The monitor still runs: it sees a child end, and the freed place takes a new one.
    CPsapiHelper::TerminateProcessById(ids.front(), 0);
    // Once the monitor has dropped the ended child, its place is free again and the refused
    // program can start.
    EXPECT_TRUE(WaitUntil([&] { return !Contains(launcher.TrackedProcessIds(), ids.front()); }, kWaitMs));
    EXPECT_EQ(0, launcher.RunProcess(refused.c_str(), " wait", nullptr, nullptr, FALSE));
}

TEST(PsapiHelperTest, SeesEveryProcessWhenTheFirstListIsTooShort) {
    testsupport::ScratchFolder scratch("psapi-test");
    const std::string program = scratch.Path() + "child.exe";
    ASSERT_TRUE(scratch.CopyFromBuild("launcher_test_child.exe"));
    ASSERT_TRUE(MoveFileA((scratch.Path() + "launcher_test_child.exe").c_str(), program.c_str()));
    testsupport::ChildProcess child(program, "wait");
    ASSERT_TRUE(child.Started());

    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    // The argument 1 is what the test relies on to make the first process list too short, so
    // ForEachProcess must still reach the whole list.
    CPsapiHelper psapi(1);
    CString selfPath, childPath;
    ASSERT_EQ(0, psapi.ForEachProcess([&](HANDLE, DWORD id, const CString& path) {
        if (id == GetCurrentProcessId()) selfPath = path;
        if (id == child.Id()) childPath = path;
    }));
    // Both this process and the child must be reported with their full executable paths, compared
    // without regard to case.
    EXPECT_EQ(0, selfPath.CompareNoCase(self)) << selfPath.GetString();
    EXPECT_EQ(0, childPath.CompareNoCase(program.c_str())) << childPath.GetString();
}

}  // namespace
}  // namespace launchertest
