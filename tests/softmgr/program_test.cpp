// The built Kitharn.exe as a program of its own: a second copy hands its request to the running
// one, a first copy with "-kill" ends at once, a missing file transfer library is one error box and
// no window, and the probe closes a running manager.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "ManagerNames.h"
#include "manager_fixture.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/DallowLibrary.h"
#include "testsupport/Files.h"

namespace {

using testsupport::ChildProcess;
using testsupport::ProgramFolder;
using testsupport::ReadWholeFile;

// Bounds every wait on a child's exit or on a window search at 30 seconds, so a hung manager fails
// the test instead of blocking the run.
const DWORD kWaitMs = 30000;
// Copied beside the manager before each test; the missing-library test deletes Ferrix.dll from
// this copy, not from the build folder.
const char* const kProgramFiles[] = {"Kitharn.exe", "framework.dll", "k9sdk.dll", "SkinSE.dll", "Ferrix.dll",
                                     "Log.dll", "qvzlib.dll", "lzma.exe"};

// Each test gets its own scratch folder whose Software subfolder holds the program, its libraries
// and the two config files written by the shared fixture helpers.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        software = folder.MakeFolder("Software");
        // The assertion inside the loop stops SetUp at the first file that fails to copy and
        // streams that file's name.
        for (const char* file : kProgramFiles) ASSERT_TRUE(folder.CopyIn(ProgramFolder() + "Software\\", file, software)) << file;
        folder.WriteFile("Software\\config\\MngConfig.xml", kitharntest::MainConfigXml("127.0.0.1:1"));
        folder.WriteFile("Software\\config\\MngPrivateConfig.xml", kitharntest::PrivateConfigXml(""));
        boxes = folder.Path() + "boxes.txt";
        // Set on the test process before any child starts. The tests read boxes.txt as the record
        // of boxes the manager showed, and treat a missing file as no box at all.
        SetEnvironmentVariableA("FW_HEADLESS_BOXES", boxes.c_str());
    }
    // Cleared so that tests later in the same process do not inherit the variable.
    void TearDown() override { SetEnvironmentVariableA("FW_HEADLESS_BOXES", nullptr); }

    std::string Manager() const { return software + "Kitharn.exe"; }
    // Reads only the first .log file that FindFirstFileA returns in the prompt folder, and gives
    // an empty string when the folder or file is missing. The search handle is closed before the
    // file is read.
    std::string ManagerLogText() const {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((software + "prompt\\*.log").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return std::string();
        FindClose(search);
        return ReadWholeFile(software + "prompt\\" + found.cFileName);
    }

    testsupport::ScratchFolder folder{"kitharn-program"};
    std::string software;
    std::string boxes;
};

// The probe's stand-in of a running manager: holds the mutex, owns a window with the title and
// records the messages it gets.
class RunningCopy {
public:
    explicit RunningCopy(const std::string& recordFile) : m_record(recordFile) {
        std::ostringstream name;
        name << "KitharnProgramTestReady-" << GetCurrentProcessId();
        m_ready = CreateEventA(nullptr, TRUE, FALSE, name.str().c_str());
        m_process.reset(new ChildProcess(ProgramFolder() + "KitharnStandIn.exe", "window " + name.str() + " \"" + recordFile + "\""));
        WaitForSingleObject(m_ready, kWaitMs);
    }
    ~RunningCopy() { CloseHandle(m_ready); }
    // Strips carriage returns so that expected text can use plain "\n" line ends.
    std::string Record() const {
        std::string text = ReadWholeFile(m_record);
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    }
    ChildProcess& Process() { return *m_process; }

private:
    std::string m_record;
    HANDLE m_ready;
    std::unique_ptr<ChildProcess> m_process;
};

TEST_F(ProgramTest, ASecondCopyHandsItsRequestToTheRunningOne) {
    RunningCopy running(folder.Path() + "received.txt");
    // Creates a real one-pixel popup whose handle, written as decimal text, is passed through
    // -main_window. The case expecting a second line compares against this same text.
    HWND live = CreateWindowA("STATIC", "shell", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    const std::string liveText = std::to_string(static_cast<int>(reinterpret_cast<INT_PTR>(live)));
    const std::string managerMsg = std::to_string(WMU_SOFTWARE_MANAGER_MSG);
    // Each case pairs a second copy's arguments with the lines the running copy should record for
    // it. "-softid -2" records the same line as no arguments, and "-main_window 1" with
    // -hideMainWindow records -1 where a live handle records 0.
    struct Case {
        std::string arguments;
        std::string received;
    } cases[] = {
        {"", "1124 6 1\n"},
        {"-softid 5", "1124 15 5\n"},
        {"-softid -2", "1124 6 1\n"},
        {"-main_window " + liveText + " -softid 0 -hideMainWindow", "1124 23 0\n" + managerMsg + " 17 " + liveText + "\n"},
        {"-hideMainWindow -main_window 1", "1124 23 -1\n"},
        {"-main_window " + liveText + " -kill", "1124 9 1\n"},
    };
    // Accumulates across cases because the record file keeps every line from earlier copies.
    std::string expected;
    for (const Case& c : cases) {
        ChildProcess copy(Manager(), c.arguments);
        DWORD code = 1;
        ASSERT_TRUE(copy.WaitForExit(kWaitMs, &code)) << c.arguments;
        expected += c.received;
        // Polls for up to 5 seconds, since the running copy may record a message after the second
        // copy has already exited.
        EXPECT_TRUE(testsupport::WaitUntil([&] { return running.Record() == expected; }, 5000))
            << c.arguments << "\n" << running.Record();
    }
    EXPECT_TRUE(running.Process().WaitForExit(kWaitMs)) << "the exit command ends the running copy";
    // Every copy writes into the same log, so one read checks a line from each case, including ids
    // 5, 0 and -1 from the softid arguments.
    const std::string log = ManagerLogText();
    for (const char* line : {"显示主窗体", "操作打开软件[5].", "软件管家收到软件[0]强制升级请求.", "软件管家收到软件[-1]强制升级请求.",
                             "收到关闭软件管家消息"})
        EXPECT_NE(std::string::npos, log.find(line)) << line << "\n" << log;
    // Reached only when no ASSERT above has returned early.
    DestroyWindow(live);
}

TEST_F(ProgramTest, AFirstCopyWithKillEndsWithoutWindowOrLog) {
    ChildProcess copy(Manager(), "-kill");
    DWORD code = 1;
    ASSERT_TRUE(copy.WaitForExit(kWaitMs, &code));
    // A missing prompt folder means the copy never set up its log.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((software + "prompt").c_str()));
    EXPECT_FALSE(testsupport::FileExists(boxes));
}

TEST_F(ProgramTest, WithoutTheFileTransferLibraryOneBoxAndNoWindow) {
    // The deletion touches only the test's copy.
    ASSERT_TRUE(DeleteFileA((software + "Ferrix.dll").c_str()));
    ChildProcess copy(Manager());
    ASSERT_TRUE(copy.WaitForExit(kWaitMs));
    const std::string shown = ReadWholeFile(boxes);
    // The whole box file is compared, so a second box or a different error text fails the test.
    EXPECT_EQ("错误\t加载Ferrix.dll失败[错误号:126]，请检查动态库是否存在或损坏!\n", shown);
    // Checked after the process has exited.
    EXPECT_EQ(nullptr, FindWindowA(nullptr, KITHARN_WINDOW_TITLE));
}

TEST_F(ProgramTest, TheProbeClosesARunningManager) {
    ChildProcess manager(Manager());
    HWND window = nullptr;
    // The assignment inside the lambda keeps the handle that was found for later use.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return (window = FindWindowA(nullptr, KITHARN_WINDOW_TITLE)) != nullptr; }, kWaitMs));
    testsupport::DallowLibrary dallow;
    ASSERT_TRUE(dallow.Loaded());
    EXPECT_NE(0, dallow.Run());
    EXPECT_TRUE(manager.WaitForExit(kWaitMs)) << "the probe ends it without a question";
    // Freed only after the manager has exited.
    dallow.Free();
    EXPECT_NE(std::string::npos, ManagerLogText().find("用户操作[退出]软件管家"));
    // A missing box file shows that the manager closed without asking anything.
    EXPECT_FALSE(testsupport::FileExists(boxes)) << ReadWholeFile(boxes);
}

}  // namespace
