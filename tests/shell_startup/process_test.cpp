// The built Tavlen.exe as a process: one instance, the wake-up of the running one, closing on
// request, messages from other processes, its log, its exports; and the crash dump.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <vector>

#include <testsupport/ChildProcess.h>
#include <testsupport/MiddlewareConfig.h>
#include <testsupport/ProgramFiles.h>
#include <testsupport/ScratchFolder.h>
#include <testsupport/Files.h>
#include "shell/SyncMessages.h"

namespace shelltest {
using namespace testsupport;
namespace {

// Used for every wait on a started process.
const DWORD kWaitMs = 60000;   // processes start slowly on a busy machine

// Mutex names the shell checks at start. The holder test expects the shell to end at once and wake
// the running one while any of the three is held.
const char kInstanceMutex[] = "{DC1D4804-318F-4c13-A1F4-46703F4CB461}";
const char kForceUpgradeMutex[] = "{DC1D4804-318F-4c13-A1F4-46703F4CB462}";
const char kMendrowMutex[] = "{DC1D4804-318F-4c13-A1F4-46703F4CB463}";

// A program folder of its own for each test: the shell with the libraries it loads.
class ShellProcessTest : public ::testing::Test {
protected:
    // Each test copies the program files into its own scratch folder, so the shell's log and any
    // Dump folder land there.
    void SetUp() override {
        for (const std::string& file : ShellProgramFiles())
            ASSERT_TRUE(folder.CopyIn(ProgramFolder(), file)) << file;
        // No middleware: whatever serves the built configuration's port on this machine is not ours.
        ASSERT_TRUE(middleware.Valid());
        ASSERT_TRUE(WriteMiddlewareConfig(folder.Path(), middleware.Servers()));
    }
    std::string Shell() const { return folder.Path() + "Tavlen.exe"; }
    std::string Log() const { return folder.Path() + "log\\Tavlen.log"; }
    // The helper runs from the program folder; only the crash test copies it.
    std::string Helper() const { return ProgramFolder() + "shell_startup_helper.exe"; }

    // Opened with SYNCHRONIZE only and closed at once, so the probe never keeps a mutex alive for
    // a later check.
    bool MutexExists(const char* name) {
        HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, name);
        if (mutex) CloseHandle(mutex);
        return mutex != nullptr;
    }

    ScratchFolder folder;
    RefusingAddress middleware;
};

// Each text must appear in the log, after the one before it.
void ExpectLinesInOrder(const std::string& log, const std::vector<std::string>& texts) {
    // Each search starts just past the previous match. For texts A then B and a log "B A", B is
    // not found after A and is reported.
    size_t from = 0;
    for (const std::string& text : texts) {
        size_t at = log.find(text, from);
        EXPECT_NE(at, std::string::npos) << "missing or out of order: " << text << "\n" << log;
        // After a miss the start position stays put, so the later texts are still checked.
        if (at != std::string::npos) from = at + text.size();
    }
}

TEST_F(ShellProcessTest, RunsAsOneInstanceAndClosesOnRequest) {
    ChildProcess shell(Shell());
    ASSERT_TRUE(shell.Started());
    // The shell's sync window is waited for first; the mutex checks below run only once it exists.
    HWND sync = WaitForWindowOf(shell.Id(), MIV_SYNC_WINDOW_NAME, kWaitMs);
    ASSERT_NE(sync, nullptr);
    EXPECT_TRUE(MutexExists(kInstanceMutex));
    EXPECT_FALSE(MutexExists(kForceUpgradeMutex)) << "the probe must not leave or hold the mutex";
    EXPECT_FALSE(MutexExists(kMendrowMutex)) << "the probe must not leave or hold the mutex";

    ChildProcess second(Shell());
    EXPECT_TRUE(second.WaitForExit(kWaitMs)) << "a second shell ends at once";
    // A zero-time wait that fails shows the first shell is still running after the second one
    // ended.
    EXPECT_FALSE(shell.WaitForExit(0));

    // Numbered codes with pointers that mean nothing here, as any process could post them.
    for (UINT code = 4001; code <= 4018; ++code) PostMessageA(sync, code, 0x0BADF00D, 0x0BADF00D);
    // The shell must survive the junk codes above and still close cleanly, with exit code 0, on
    // this request.
    PostMessageA(sync, SoftwareManagerMessage(), SMM_EXIT_FOR_UPGRADE, 0);
    // Starts at 1 so that an exit code never written fails the check below.
    DWORD code = 1;
    ASSERT_TRUE(shell.WaitForExit(kWaitMs, &code)) << "the shell closes when the software manager asks; its log:\n"
                                                   << ReadWholeFile(Log());
    EXPECT_EQ(code, 0u);
    // The Dump folder is where the crash filter writes, as the crash test below shows.
    EXPECT_FALSE(FileExists(folder.Path() + "Dump")) << "nothing crashed";
    EXPECT_FALSE(MutexExists(kInstanceMutex));

    // The first shell's start-up and its close; the second shell's lines and the close. (The two
    // shells' start-up lines may interleave: the first finishes its start-up after its window exists.)
    const std::string log = ReadWholeFile(Log());
    const std::string closeLine =
        "CMIVSyncWnd::OnSoftwareManagerNotify 收到退出Lumora客户端的通知 wParam[0x00000000] lParam[0x00000000]";
    // The first shell's start-up lines carry its own process id.
    ExpectLinesInOrder(log, {"CTavlenApp::InitInstance MIV Application started. ProcessID[" + std::to_string(shell.Id()) + "]",
                             "CTavlenApp::InitInstance Finish kill running application.",
                             "CTavlenApp::StartupMIVClient Lumora客户端正式启动... ...",
                             "CTavlenApp::StartupMIVClient 创建Lumora同步窗口操作结束。",
                             "CTavlenApp::StartupMIVClient 加载皮肤库操作正常结束.",
                             "CTavlenApp::StartupMIVClient 初始化Lumora基础设置信息成功结束。",
                             "CTavlenApp::StartupMIVClient 后台服务连接操作成功结束。",
                             "CTavlenApp::StartupMIVClient 程序主窗口成功启动。",
                             "CTavlenApp::StartupMIVClient 成功启动行情客户端。", closeLine});
    // The second shell's refusal lines carry its id and must come before the close line.
    ExpectLinesInOrder(log, {"CTavlenApp::InitInstance Check MIV Application is existed! ProcessID[" +
                                 std::to_string(second.Id()) + "]. Exit application.",
                             "CTavlenApp::InitInstance MIV Client Existed. ProcessID[" + std::to_string(second.Id()) +
                                 "] exited.",
                             closeLine});
}

TEST_F(ShellProcessTest, EndsAtOnceAndWakesTheRunningShellWhileAMutexIsHeld) {
    struct Case {
        const char* mutex;
        const char* logLine;
    };
    // For each mutex the shell must exit 0, the holder's window must receive a wake-up with wParam
    // 1, and the log must name the shell's process id.
    const Case cases[] = {
        {kInstanceMutex, "Check MIV Application is existed!"},
        {kForceUpgradeMutex, "Check ForceUpdate Application is existed!"},
        {kMendrowMutex, "Check Mendrow Application is existed!"},
    };
    for (const Case& c : cases) {
        // The report is deleted on each pass so that the previous pass's "ready" cannot satisfy
        // the wait.
        std::string report = folder.Path() + "holder.txt";
        DeleteFileA(report.c_str());
        ChildProcess holder(Helper(), std::string("hold ") + c.mutex + " \"" + report + "\"");
        // The helper writes "ready" only after it holds the mutex and its window exists.
        ASSERT_TRUE(WaitForFileText(report, "ready", kWaitMs)) << c.mutex;

        ChildProcess shell(Shell());
        DWORD code = 1;
        EXPECT_TRUE(shell.WaitForExit(kWaitMs, &code)) << c.mutex;
        EXPECT_EQ(code, 0u) << c.mutex;
        EXPECT_NE(ReadWholeFile(report).find("activate 1\n"), std::string::npos) << c.mutex;
        EXPECT_NE(ReadWholeFile(Log()).find(std::string(c.logLine) + " ProcessID[" + std::to_string(shell.Id()) + "]"),
                  std::string::npos)
            << c.mutex;
        // Ends the helper so its mutex and window are gone before the next case starts another
        // holder.
        holder.Kill();
    }
}

// The export table of a PE file (32 or 64 bits): name -> ordinal.
std::map<std::string, unsigned> ExportOrdinals(const std::string& image) {
    std::map<std::string, unsigned> exports;
    // Too small an image or no export directory gives an empty map.
    if (image.size() < sizeof(IMAGE_DOS_HEADER)) return exports;
    const char* base = image.data();
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS32* nt32 = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_NT_HEADERS64* nt64 = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
    // Magic sits at the same offset in both header layouts, so reading it through the 32-bit view
    // decides the width.
    const bool wide = nt32->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC;
    const IMAGE_DATA_DIRECTORY& directory = wide ? nt64->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT]
                                                 : nt32->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (!directory.VirtualAddress) return exports;
    const IMAGE_SECTION_HEADER* sections =
        wide ? IMAGE_FIRST_SECTION(nt64) : IMAGE_FIRST_SECTION(nt32);
    const WORD sectionCount = nt32->FileHeader.NumberOfSections;
    // Maps an RVA to a file offset through the section containing it. For a section at virtual
    // address 0x2000 with raw data at 0x800, RVA 0x2010 gives 0x810; an RVA in no section gives 0.
    auto offsetOf = [&](DWORD rva) -> DWORD {
        for (WORD i = 0; i < sectionCount; ++i) {
            const IMAGE_SECTION_HEADER& s = sections[i];
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.Misc.VirtualSize)
                return rva - s.VirtualAddress + s.PointerToRawData;
        }
        return 0;
    };
    const IMAGE_EXPORT_DIRECTORY* table =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + offsetOf(directory.VirtualAddress));
    const DWORD* names = reinterpret_cast<const DWORD*>(base + offsetOf(table->AddressOfNames));
    const WORD* ordinals = reinterpret_cast<const WORD*>(base + offsetOf(table->AddressOfNameOrdinals));
    for (DWORD i = 0; i < table->NumberOfNames; ++i)
        exports[base + offsetOf(names[i])] = table->Base + ordinals[i];
    return exports;
}

TEST(ShellExportsTest, ExportsCarryTheirFixedOrdinalsUndecorated) {
    std::map<std::string, unsigned> exports = ExportOrdinals(ReadWholeFile(ProgramFolder() + "Tavlen.exe"));
    // Exactly these two names with these ordinals; a decorated __stdcall name such as
    // "_QvtGetObject@8" or any extra export fails.
    EXPECT_EQ(exports, (std::map<std::string, unsigned>{{"QvtGetModuleHandle", 1}, {"QvtGetObject", 2}}));
}

TEST_F(ShellProcessTest, CrashWritesAMinidumpNamedByTheTimeIntoDump) {
    // The helper is copied into the scratch folder because the dump is expected in a Dump folder
    // under that folder.
    ASSERT_TRUE(folder.CopyIn(ProgramFolder(), "shell_startup_helper.exe"));
    std::string report = folder.Path() + "crash.txt";
    ChildProcess crashing(folder.Path() + "shell_startup_helper.exe", "crash \"" + report + "\"");
    // Only the exit is checked, not its code, since the process ends by crashing.
    ASSERT_TRUE(crashing.WaitForExit(kWaitMs));

    std::vector<std::string> dumps;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder.Path() + "Dump\\*.dmp").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do dumps.push_back(found.cFileName);
        while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // Exactly one dump must be written for one crash.
    ASSERT_EQ(dumps.size(), 1u);
    // The name is four digits, then five two-digit groups joined by dashes, all in parentheses,
    // followed by ".dmp".
    EXPECT_TRUE(std::regex_match(dumps[0], std::regex(R"(\(\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\)\.dmp)"))) << dumps[0];
    std::string path = folder.Path() + "Dump\\" + dumps[0];
    // A minidump file starts with the signature "MDMP".
    EXPECT_EQ(ReadWholeFile(path).substr(0, 4), "MDMP");
    std::string said = ReadWholeFile(report);
    // The helper's message-box hook writes "box " plus the text, and the text must name the full
    // dump path.
    EXPECT_NE(said.find("box 程序出错了!\r\n请将" + path + "文件,发送给Lumora客户端组。谢谢\n"), std::string::npos) << said;
    // The folder opener receives the Dump folder with a trailing backslash.
    EXPECT_NE(said.find("open " + folder.Path() + "Dump\\\n"), std::string::npos) << said;
}

}  // namespace
}  // namespace shelltest
