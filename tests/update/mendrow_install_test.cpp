// Mendrow.exe installing staged files: the program run from scratch folders, its boxes answered
// the way a user would.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "mendrow_runs.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/Files.h"
#include "testsupport/HolderThread.h"
#include "testsupport/ScratchFolder.h"
#include "update/InstallJournal.h"

namespace {

using testsupport::Quoted;

const char kTitle[] = "Tavlen - 自动升级";
const char kInstallMutex[] = "{DC1D4804-318F-4c13-A1F4-46703F4CB463}";

struct BoxSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK FindBox(HWND window, LPARAM search) {
    BoxSearch* wanted = reinterpret_cast<BoxSearch*>(search);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char title[128] = {}, kind[64] = {};
    GetWindowTextA(window, title, sizeof title);
    GetClassNameA(window, kind, sizeof kind);
    if (process == wanted->process && std::string(kind) == "#32770" && std::string(title) == kTitle) {
        wanted->found = window;
        return FALSE;
    }
    return TRUE;
}

// The message box of the process, waiting up to timeoutMs; NULL when none showed.
HWND WaitForBox(const testsupport::ChildProcess& process, DWORD timeoutMs = 20000) {
    BoxSearch search{process.Id(), nullptr};
    testsupport::WaitUntil([&] {
        search.found = nullptr;
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr || !process.Running();
    }, timeoutMs);
    return search.found;
}

std::string BoxText(HWND box) {
    char text[2048] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    return text;
}

void PressOk(HWND box) { PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

// Answers every box the process shows until it ends; the texts of the boxes, one a line.
std::string AnswerEveryBox(const testsupport::ChildProcess& process) {
    std::string texts;
    while (HWND box = WaitForBox(process)) {
        texts += BoxText(box) + "\n";
        PressOk(box);
        testsupport::WaitUntil([&] { return !IsWindow(box); });
    }
    return texts;
}

bool MutexExists(const char* name) {
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, name);
    if (!mutex) return false;
    CloseHandle(mutex);
    return true;
}

class MendrowTest : public ::testing::Test {
protected:
    MendrowTest() {
        EXPECT_TRUE(program.CopyFromBuild("Mendrow.exe"));
        EXPECT_TRUE(program.CopyFromBuild("framework.dll"));
        registryKey = "TavlenUpdateTest-" + std::to_string(GetCurrentProcessId());
    }
    ~MendrowTest() override {
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, (kUninstall + registryKey).c_str());
    }
    // Stages a file under folder\updatetemp and lists it in the list at listRelative.
    void Stage(const testsupport::ScratchFolder& folder, const std::string& relative, const std::string& content) {
        folder.WriteFile("updatetemp\\" + relative, content);
        listed += mendrowtest::ListedFile(relative);
    }
    void WriteList(const testsupport::ScratchFolder& folder, const std::string& relative,
                   const std::string& autorun = "") {
        folder.WriteFile("updatetemp\\" + relative, "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<files sysversion=\"5.1.10\" autorun=\"" +
                                                        autorun + "\">\r\n" + listed + "</files>\r\n");
    }
    void MakeRegistryKey() {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, (kUninstall + registryKey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    std::string DisplayVersion() const {
        char value[64] = {};
        DWORD size = sizeof value;
        if (RegGetValueA(HKEY_LOCAL_MACHINE, (kUninstall + registryKey).c_str(), "DisplayVersion", RRF_RT_REG_SZ,
                         nullptr, value, &size) != ERROR_SUCCESS)
            return "(none)";
        return value;
    }
    std::unique_ptr<testsupport::ChildProcess> Start(const std::string& arguments) {
        return std::unique_ptr<testsupport::ChildProcess>(
            new testsupport::ChildProcess(program.Path() + "Mendrow.exe", arguments));
    }
    DWORD Run(const std::string& arguments) {
        auto mendrow = Start(arguments);
        DWORD code = 0;
        EXPECT_TRUE(mendrow->WaitForExit(60000, &code)) << arguments;
        return code;
    }
    // Waits for a started installer's exit (after its box is answered); its exit code.
    DWORD ExitCodeOf(testsupport::ChildProcess& mendrow) {
        DWORD code = 0;
        EXPECT_TRUE(mendrow.WaitForExit(20000, &code));
        return code;
    }
    std::string Read(const testsupport::ScratchFolder& folder, const std::string& relative) const {
        return testsupport::ReadWholeFile(folder.Path() + relative);
    }
    // Stages new contents over five installed files; their names.
    std::vector<std::string> StageFive() {
        std::vector<std::string> names;
        for (int at = 1; at <= 5; ++at) {
            std::string name = "f" + std::to_string(at) + ".txt";
            program.WriteFile(name, "old " + name);
            names.push_back(name);
        }
        for (const std::string& name : names) Stage(program, name, "new " + name);
        return names;
    }
    // Lists what is staged, marks the staging whole and makes the registry key of the version.
    void ReadyToInstall() {
        WriteList(program, "config\\update.xml");
        program.WriteFile("updatetemp\\config\\ready4copy", "");
        MakeRegistryKey();
    }
    // Opens a program file shared with no one, as a program that has it open would.
    HANDLE Lock(const std::string& relative) const {
        return CreateFileA((program.Path() + relative).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }

    const std::string kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    testsupport::ScratchFolder program{"安装程序"};
    std::string listed;
    std::string registryKey;
};

TEST_F(MendrowTest, InstallsItsOwnFolderStagingWithoutArguments) {
    program.WriteFile("bin\\a.txt", "old a");
    program.WriteFile("config\\update.xml", "installed list");
    Stage(program, "bin\\a.txt", "new a");
    Stage(program, "b.txt", "new b");
    Stage(program, "Update.xml", "another case is a file like any other");
    program.WriteFile("updatetemp\\stale.dll", "left by a failed download");   // not listed
    program.WriteFile("updatetemp\\sub\\update.xml", "never installed");
    WriteList(program, "config\\update.xml");
    program.WriteFile("updatetemp\\config\\ready4copy", "");

    EXPECT_EQ(Run(""), 1u);
    EXPECT_EQ(Read(program, "bin\\a.txt"), "new a");
    EXPECT_EQ(Read(program, "b.txt"), "new b");
    EXPECT_EQ(Read(program, "Update.xml"), "another case is a file like any other");
    EXPECT_EQ(Read(program, "config\\update.xml"), "installed list");
    EXPECT_FALSE(testsupport::FileExists(program.Path() + "stale.dll"));
    EXPECT_FALSE(testsupport::FileExists(program.Path() + "sub\\update.xml"));
    EXPECT_TRUE(testsupport::FileExists(program.Path() + "config\\ready4copy"));
    EXPECT_FALSE(testsupport::FileExists(program.Path() + "updatetemp"));
    EXPECT_FALSE(testsupport::FileExists(program.Path() + "updatebackup"));
    EXPECT_FALSE(testsupport::FileExists(program.Path() + "followup.txt"));
}

TEST_F(MendrowTest, SoftwareManagerFormRecordsTheVersionAndStartsTheListedProgram) {
    testsupport::ScratchFolder download("下载");
    testsupport::ScratchFolder install("目标");
    std::string followUp = testsupport::ReadWholeFile(testsupport::ProgramFolder() + "FollowUp.exe");
    ASSERT_FALSE(followUp.empty());
    install.WriteFile("bin\\lib.dll", "old lib");
    Stage(download, "bin\\lib.dll", "new lib");
    Stage(download, "bin\\follow.exe", followUp);
    WriteList(download, "update.xml", "bin\\follow.exe -after install");
    MakeRegistryKey();

    std::string arguments = "-source " + Quoted(download.Path()) + " -dest " + Quoted(install.Path()) + " -regloc " +
                            registryKey + " -version 5.1.10 -mutex -autorun -hideMainWin";
    EXPECT_EQ(Run(arguments), 1u);
    EXPECT_EQ(Read(install, "bin\\lib.dll"), "new lib");
    EXPECT_EQ(DisplayVersion(), "5.1.10");
    EXPECT_FALSE(MutexExists(kInstallMutex));
    std::string started;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !(started = Read(install, "followup.txt")).empty(); }));
    std::string expectedFolder = install.Path().substr(0, install.Path().size() - 1);
    EXPECT_EQ(started, "\"" + expectedFolder + "\\bin\\follow.exe\" -after install\r\n" + expectedFolder + "\r\n");
}

TEST_F(MendrowTest, RunselfStartsTheSoftwareManagerAndNoVersionWithoutTheSwitch) {
    program.WriteFile("software\\Kitharn.exe", testsupport::ReadWholeFile(testsupport::ProgramFolder() + "FollowUp.exe"));
    Stage(program, "x.txt", "x");
    WriteList(program, "config\\update.xml", "evil\\..\\..\\x.exe");
    program.WriteFile("updatetemp\\config\\ready4copy", "");
    MakeRegistryKey();
    EXPECT_EQ(Run("-runself -regloc " + registryKey + " -hideMainWin"), 1u);
    EXPECT_EQ(DisplayVersion(), "(none)");
    std::string started;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !(started = Read(program, "followup.txt")).empty(); }));
    EXPECT_EQ(started.substr(0, started.find("\r\n")),
              "\"" + program.Path() + "software\\Kitharn.exe\"");
}

TEST_F(MendrowTest, AListedProgramOutsideTheDestinationIsNotStarted) {
    testsupport::ScratchFolder download;
    Stage(download, "x.txt", "x");
    WriteList(download, "update.xml", "..\\outside.exe");
    EXPECT_EQ(Run("-source " + Quoted(download.Path()) + " -dest " + Quoted(program.Path()) + " -autorun -hideMainWin"), 1u);
    EXPECT_EQ(Read(program, "x.txt"), "x");
}

// A staged file whose name the system opens as a device (made here by the name the file system
// holds, as an unpacked archive may) is never installed: the rest installs as if it were not there.
TEST_F(MendrowTest, StagedNamesOfDevicesAreNotInstalled) {
    program.WriteFile("x.txt", "old x");
    Stage(program, "x.txt", "new x");
    const char* const devices[] = {"LPT1.txt", "aux\\a.txt"};
    listed += "<file name=\"LPT1.txt\" path=\"\" checksum=\"force\" size=\"1\" servername=\"LPT1.txt\" serverpath=\"\" compressed=\"0\"/>\r\n"
              "<file name=\"a.txt\" path=\"aux/\" checksum=\"force\" size=\"1\" servername=\"a.txt\" serverpath=\"\" compressed=\"0\"/>\r\n";
    program.MakeFolder("updatetemp");
    ASSERT_TRUE(CreateDirectoryA(("\\\\?\\" + program.Path() + "updatetemp\\aux").c_str(), nullptr));
    for (const char* relative : devices) {
        HANDLE file = CreateFileA(("\\\\?\\" + program.Path() + "updatetemp\\" + relative).c_str(), GENERIC_WRITE, 0,
                                  nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file) << relative;
        CloseHandle(file);
    }
    ReadyToInstall();

    auto mendrow = Start("-hideMainWin");
    HWND box = WaitForBox(*mendrow);
    EXPECT_FALSE(box) << BoxText(box);
    if (box) PressOk(box);
    EXPECT_EQ(ExitCodeOf(*mendrow), 1u);
    EXPECT_EQ(Read(program, "x.txt"), "new x");
    std::string names = testsupport::NamesIn(program.Path());
    CharLowerA(&names[0]);
    EXPECT_EQ(std::string::npos, names.find("lpt1.txt;")) << names;
    EXPECT_EQ(std::string::npos, names.find("aux;")) << names;
    // The staging folder cannot remove what the system will not open by that name; this can.
    for (const char* relative : devices) DeleteFileA(("\\\\?\\" + program.Path() + "updatetemp\\" + relative).c_str());
    RemoveDirectoryA(("\\\\?\\" + program.Path() + "updatetemp\\aux").c_str());
}

TEST_F(MendrowTest, IncompleteStagingIsRefused) {
    Stage(program, "a.txt", "new");
    WriteList(program, "config\\update.xml");
    auto mendrow = Start("-hideMainWin");   // no marker
    HWND box = WaitForBox(*mendrow);
    ASSERT_TRUE(box);
    EXPECT_EQ(BoxText(box), "升级文件未下载完全，无法进行安装。");
    PressOk(box);
    EXPECT_EQ(ExitCodeOf(*mendrow), 3u);
    EXPECT_FALSE(testsupport::FileExists(program.Path() + "a.txt"));
}

// A folder option that names no folder from a root is refused before anything is installed: as it
// stands, an empty destination is the root of the current drive and a relative folder lies under
// whatever folder is current.
TEST_F(MendrowTest, FoldersNotNamedFromARootInstallNothing) {
    const std::string name = "mendrow-" + std::to_string(GetCurrentProcessId()) + ".txt";
    Stage(program, name, "new");
    ReadyToInstall();
    const std::string own = Quoted(program.Path());
    const struct {
        const char* what;
        std::string arguments;
    } cases[] = {
        {"empty destination", "-dest \"\""},
        {"relative destination", "-dest relative"},
        {"destination without a drive", "-dest \\relative"},
        {"destination relative to a drive", "-dest C:relative"},
        {"empty source", "-source \"\" -dest " + own},
        {"relative source", "-source relative -dest " + own},
    };
    char root[MAX_PATH] = {}, rootFolder[MAX_PATH] = {};
    for (const auto& c : cases) {
        testsupport::ScratchFolder current("当前");
        // What a relative source would name: a complete staging under the current folder.
        current.WriteFile("relative\\updatetemp\\" + name, "staged elsewhere");
        current.WriteFile("relative\\updatetemp\\config\\update.xml", Read(program, "updatetemp\\config\\update.xml"));
        const std::string currentBefore = testsupport::NamesIn(current.Path()) + testsupport::NamesIn(current.Path() + "relative\\");
        // Seen from the folder the installer runs in.
        char previous[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, previous);
        SetCurrentDirectoryA(current.Path().c_str());
        ASSERT_TRUE(GetFullPathNameA(("\\" + name).c_str(), MAX_PATH, root, nullptr)) << c.what;
        ASSERT_TRUE(GetFullPathNameA("\\relative", MAX_PATH, rootFolder, nullptr)) << c.what;
        SetCurrentDirectoryA(previous);
        testsupport::ChildProcess mendrow(program.Path() + "Mendrow.exe", c.arguments + " -hideMainWin", current.Path());
        HWND box = WaitForBox(mendrow);
        ASSERT_TRUE(box) << c.what;
        EXPECT_EQ(BoxText(box), "升级文件未下载完全，无法进行安装。") << c.what;
        PressOk(box);
        EXPECT_EQ(ExitCodeOf(mendrow), 3u) << c.what;
        EXPECT_FALSE(testsupport::FileExists(program.Path() + name)) << c.what;
        EXPECT_TRUE(testsupport::FileExists(program.Path() + "updatetemp\\" + name)) << c.what;
        EXPECT_EQ(testsupport::NamesIn(current.Path()) + testsupport::NamesIn(current.Path() + "relative\\"), currentBefore)
            << c.what;
        EXPECT_FALSE(testsupport::FileExists(root)) << c.what << ": " << root;
        EXPECT_FALSE(testsupport::FileExists(rootFolder)) << c.what << ": " << rootFolder;
    }
}

TEST_F(MendrowTest, MissingStagingFolderIsAFailureThatRecordsNothing) {
    testsupport::ScratchFolder download;   // exists, but holds no staging folder
    MakeRegistryKey();
    auto mendrow = Start("-source " + Quoted(download.Path()) + " -dest " + Quoted(program.Path()) + " -regloc " + registryKey +
                         " -version 9.9.9 -runself -hideMainWin");
    HWND box = WaitForBox(*mendrow);
    ASSERT_TRUE(box);
    PressOk(box);
    EXPECT_EQ(ExitCodeOf(*mendrow), 2u);
    EXPECT_EQ(DisplayVersion(), "(none)");
}

TEST_F(MendrowTest, ALockedFileRollsEverythingBack) {
    std::vector<std::string> names = StageFive();
    Stage(program, "added.txt", "a new file");
    ReadyToInstall();
    HANDLE locked = Lock("f3.txt");
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);

    auto mendrow = Start("-regloc " + registryKey + " -version 2.0.0 -mutex -hideMainWin");
    HWND box = WaitForBox(*mendrow);
    ASSERT_TRUE(box);
    std::string text = BoxText(box);
    EXPECT_NE(text.find("在安装\""), std::string::npos) << text;
    EXPECT_NE(text.find("f3.txt\"是出错\r\n错误原因：错误号:32"), std::string::npos) << text;
    EXPECT_TRUE(MutexExists(kInstallMutex));   // held while it installs
    PressOk(box);
    DWORD code = ExitCodeOf(*mendrow);
    CloseHandle(locked);
    EXPECT_EQ(code, 2u);
    for (const std::string& name : names) EXPECT_EQ(Read(program, name), "old " + name);
    EXPECT_EQ(DisplayVersion(), "(none)");
    EXPECT_TRUE(testsupport::FileExists(program.Path() + "updatetemp\\config\\ready4copy"));   // kept for a retry
    EXPECT_FALSE(MutexExists(kInstallMutex));
}

// A journal that another program holds past the installer's wait, sharing nothing, with the marker
// there or gone: the installer shows the installation's error box naming the journal, ends as a
// failed installation and leaves everything as it was.
TEST_F(MendrowTest, AJournalHeldPastTheWaitIsReportedAndNothingIsTouched) {
    for (bool markerGone : {false, true}) {
        const char* what = markerGone ? "the marker gone" : "the marker there";
        program.WriteFile("updatebackup\\install.journal", "installing\r\nsaved f1.txt\r\n");
        program.WriteFile("updatebackup\\f1.txt", "old f1.txt");
        listed.clear();
        std::vector<std::string> names = StageFive();
        ReadyToInstall();
        if (markerGone) {
            ASSERT_TRUE(DeleteFileA((program.Path() + "updatetemp\\config\\ready4copy").c_str())) << what;
        }
        testsupport::HolderThread holder(program.Path() + "updatebackup\\install.journal");
        ASSERT_TRUE(holder.Holding()) << what;

        auto mendrow = Start("-regloc " + registryKey + " -version 2.0.0 -hideMainWin");
        const std::string boxes = AnswerEveryBox(*mendrow);
        EXPECT_EQ(ExitCodeOf(*mendrow), 2u) << what;
        holder.LetGo();
        const std::string source = program.Path().substr(0, program.Path().size() - 1);
        EXPECT_EQ(boxes, "在安装\"" + source + "/updatebackup/install.journal\"是出错\r\n错误原因：错误号:32\n") << what;
        for (const std::string& name : names) EXPECT_EQ(Read(program, name), "old " + name) << what;
        EXPECT_EQ(Read(program, "updatebackup\\install.journal"), "installing\r\nsaved f1.txt\r\n") << what;
        EXPECT_EQ(Read(program, "updatebackup\\f1.txt"), "old f1.txt") << what;
        EXPECT_EQ(Read(program, "updatetemp\\f1.txt"), "new f1.txt") << what;
        EXPECT_EQ(testsupport::FileExists(program.Path() + "updatetemp\\config\\ready4copy"), !markerGone) << what;
        EXPECT_EQ(DisplayVersion(), "(none)") << what;
    }
}

// Killed between two files (while its error box waits), then started again.
class MendrowCutShortTest : public MendrowTest {
protected:
    void KillMidInstall() {
        names = StageFive();
        ReadyToInstall();
        HANDLE locked = Lock("f3.txt");
        ASSERT_NE(locked, INVALID_HANDLE_VALUE);
        auto mendrow = Start("-regloc " + registryKey + " -version 3.0.0 -hideMainWin");
        ASSERT_TRUE(WaitForBox(*mendrow));
        mendrow->Kill();
        CloseHandle(locked);
        // Some files are new by now, the version is not recorded, and the journal tells.
        int replaced = 0;
        for (const std::string& name : names) replaced += Read(program, name) == "new " + name;
        EXPECT_LT(replaced, 5);
        EXPECT_EQ(DisplayVersion(), "(none)");
        EXPECT_TRUE(testsupport::FileExists(program.Path() + "updatebackup\\install.journal"));
    }
    std::vector<std::string> names;
};

TEST_F(MendrowCutShortTest, NextStartCompletesTheInstallation) {
    KillMidInstall();
    EXPECT_EQ(Run("-regloc " + registryKey + " -version 3.0.0 -hideMainWin"), 1u);
    for (const std::string& name : names) EXPECT_EQ(Read(program, name), "new " + name);
    EXPECT_EQ(DisplayVersion(), "3.0.0");
    EXPECT_FALSE(testsupport::FileExists(program.Path() + "updatebackup"));
}

// The update client took the marker away for a download that failed after a newer file arrived:
// the next start undoes the installation cut short rather than complete it from that staging, and
// says that the download is not complete.
TEST_F(MendrowCutShortTest, NextStartWithoutTheMarkerUndoesTheInstallation) {
    KillMidInstall();
    ASSERT_TRUE(DeleteFileA((program.Path() + "updatetemp\\config\\ready4copy").c_str()));
    program.WriteFile("updatetemp\\f1.txt", "newer f1.txt");
    auto mendrow = Start("-regloc " + registryKey + " -version 3.0.0 -hideMainWin");
    EXPECT_EQ(AnswerEveryBox(*mendrow), "升级文件未下载完全，无法进行安装。\n");
    EXPECT_EQ(ExitCodeOf(*mendrow), 2u);
    for (const std::string& name : names) EXPECT_EQ(Read(program, name), "old " + name);
    EXPECT_EQ(DisplayVersion(), "(none)");
    EXPECT_FALSE(InstallationUnsettled(program.Path()));
    EXPECT_EQ(Read(program, "updatetemp\\f1.txt"), "newer f1.txt");   // the download's, left to it
}

TEST_F(MendrowCutShortTest, NextStartThatFailsPutsBackTheFilesOfBeforeTheFirstRun) {
    KillMidInstall();
    HANDLE locked = Lock("f5.txt");
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    auto mendrow = Start("-regloc " + registryKey + " -version 3.0.0 -hideMainWin");
    HWND box = WaitForBox(*mendrow);
    ASSERT_TRUE(box);
    PressOk(box);
    DWORD code = ExitCodeOf(*mendrow);
    CloseHandle(locked);
    EXPECT_EQ(code, 2u);
    for (const std::string& name : names) EXPECT_EQ(Read(program, name), "old " + name);
    EXPECT_EQ(DisplayVersion(), "(none)");
}

// The software manager starts the installer over a download folder whose installation was cut
// while its last file waited: the start completes it from the staged files, or, when a file the cut
// run had begun on is no longer staged, undoes it; either way it ends with the journal settled.
TEST_F(MendrowTest, TheSoftwareManagersStartOverACutInstallationCompletesOrUndoesIt) {
    const struct {
        const char* what;
        bool stagedFileGone;
        DWORD exitCode;
        const char* bytes;
        const char* version;
    } cases[] = {
        {"staging as it was", false, 1, "new ", "3.0.0"},
        {"the last staged file gone", true, 2, "old ", "(none)"},
    };
    for (const auto& c : cases) {
        testsupport::ScratchFolder download("下载");
        testsupport::ScratchFolder install("目标");
        listed.clear();
        for (int at = 1; at <= 5; ++at) {
            const std::string name = "f" + std::to_string(at) + ".txt";
            install.WriteFile(name, "old " + name);
            Stage(download, name, "new " + name);
        }
        WriteList(download, "update.xml");
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, (kUninstall + registryKey).c_str());
        MakeRegistryKey();
        // The staged file the installer takes last: the system lists them in the order it takes them.
        std::string last;
        const std::string order = testsupport::NamesIn(download.Path() + "updatetemp\\");
        for (size_t at = 0, end; (end = order.find(';', at)) != std::string::npos; at = end + 1)
            if (order.compare(at, end - at, "update.xml") != 0) last = order.substr(at, end - at);
        ASSERT_FALSE(last.empty()) << c.what;
        const std::string arguments = "-source " + Quoted(download.Path()) + " -dest " + Quoted(install.Path()) +
                                      " -regloc " + registryKey + " -version 3.0.0 -hideMainWin";
        // Read but not written by another program: saved, then refused.
        HANDLE locked = CreateFileA((install.Path() + last).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(locked, INVALID_HANDLE_VALUE) << c.what;
        {
            auto first = Start(arguments);
            ASSERT_TRUE(WaitForBox(*first)) << c.what;
            first->Kill();
        }
        CloseHandle(locked);
        const std::string source = download.Path().substr(0, download.Path().size() - 1);
        ASSERT_TRUE(InstallationUnsettled(source)) << c.what;
        if (c.stagedFileGone) {
            ASSERT_TRUE(DeleteFileA((download.Path() + "updatetemp\\" + last).c_str())) << c.what;
        }

        auto next = Start(arguments);
        const std::string boxes = AnswerEveryBox(*next);
        EXPECT_EQ(ExitCodeOf(*next), c.exitCode) << c.what << ": " << boxes;
        for (int at = 1; at <= 5; ++at) {
            const std::string name = "f" + std::to_string(at) + ".txt";
            EXPECT_EQ(Read(install, name), c.bytes + name) << c.what;
        }
        EXPECT_EQ(DisplayVersion(), c.version) << c.what;
        EXPECT_FALSE(InstallationUnsettled(source)) << c.what;
    }
}

}  // namespace
