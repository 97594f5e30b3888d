// The catalogue: its file, the merges of the single-program and resource answers, the forced
// upgrade decision, and the upgrade count reported to the main program.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ManagerNames.h"
#include "SoftwareListManager.h"
#include "files/path_parts.h"
#include "manager_fixture.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchFolder.h"

namespace {

// The uninstall root under HKEY_LOCAL_MACHINE. Install writes here, and TearDown removes the three
// keys the tests use.
const char kKeyRoot[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The running test executable's full path; Exe() keeps its name part, so entries can point at a
// program known to be running.
std::string TestProgram() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// Without its trailing separator, as some installers write it.
std::string TestProgramFolder() {
    std::string folder = testsupport::ProgramFolder();
    // ProgramFolder ends in a separator, which is dropped here.
    folder.pop_back();
    return folder;
}

// An uninstall entry that makes the program in that folder (this test program's by default) the
// installed program of that version.
void Install(const std::string& key, const char* version, const std::string& folder = TestProgramFolder()) {
    HKEY handle = nullptr;
    // The ASSERT only returns from Install, not from the calling test.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, (kKeyRoot + key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                             &handle, nullptr));
    // REG_SZ sizes include the terminating null.
    RegSetValueExA(handle, "InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()), folder.size() + 1);
    RegSetValueExA(handle, "DisplayVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>(version), strlen(version) + 1);
    RegCloseKey(handle);
}

class CatalogueTest : public kitharntest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        // The core is started and the main window set before each test, so catalogue notices reach
        // the window's recorder.
        StartCore();
        Core()->SetMainWindow(window.Handle());
    }
    void TearDown() override {
        // A key that the test did not create simply fails to delete.
        for (const char* key : {"KitharnCatalogueA", "KitharnCatalogueB", "KitharnCatalogue0"})
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kKeyRoot) + key).c_str());
        ManagerTest::TearDown();
    }
    std::string Exe() { return files::NamePart(TestProgram()); }
    kitharntest::CommandWindow window;
    kitharntest::BoxRecorder boxes;
};

TEST_F(CatalogueTest, TheFileHoldsTheItemsTheMainProgramReads) {
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    // With nothing listed, SaveCatalogue returns 0 and writes no file.
    EXPECT_EQ(0, catalogue->SaveCatalogue());
    const std::string path = programFolder + "config\\software.xml";
    EXPECT_FALSE(testsupport::FileExists(path)) << "an empty catalogue leaves no file";
    IK9UnPacker* answer = Rows({{{"soft_id", "3"}, {"soft_name", "行情"}, {"soft_exename", "q.exe"}, {"soft_icon", "q.png"},
                                 {"soft_version", "2.1.0"}, {"soft_reg_path", "R"}},
                                {{"soft_id", "5"}, {"soft_name", "交易"}}});
    catalogue->OnSoftwareListAnswer(answer);
    answer->Release();
    // SaveCatalogue's count of 2 includes the disabled entry even though the file leaves it out.
    catalogue->FindSoftware(5)->disabled = 1;
    EXPECT_EQ(2, catalogue->SaveCatalogue());
    const std::string text = testsupport::ReadWholeFile(path);
    EXPECT_EQ(0u, text.find("<?xml version=\"1.0\" encoding=\"GB2312\" ?>")) << text;
    EXPECT_NE(std::string::npos, text.find("<item id=\"3\" name=\"行情\" exe=\"q.exe\" type=\"0\" ico=\"q.png\" version=\"2.1.0\" state=\"1\" />"))
        << text;
    EXPECT_EQ(std::string::npos, text.find("交易")) << "disabled programs are left out";

    // A hand-written file with id 3 twice: all three items count, and FindSoftware(3) gives the
    // first one, whose element text becomes its caption.
    testsupport::WriteWholeFile(path, "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<application><record>"
                                      "<item id=\"3\" name=\"甲\">说明</item><item id=\"5\" name=\"乙\"/><item id=\"3\" name=\"丙\"/>"
                                      "</record></application>\n");
    CSoftwareListManager loaded(path, true);
    EXPECT_EQ(3, loaded.GetCount());
    EXPECT_EQ("甲", loaded.FindSoftware(3)->Info()->name);
    EXPECT_EQ("说明", loaded.FindSoftware(3)->Info()->caption);
    // Unclosed XML makes LoadCatalogue return -1.
    testsupport::WriteWholeFile(path, "<application><record>");
    EXPECT_EQ(-1, CSoftwareListManager(path, false).LoadCatalogue());
}

// A version from any of the catalogue's sources that is no version text enters as none: the program
// stays listed, and neither the saved file nor a folder, an installer or a comparison sees the text.
TEST_F(CatalogueTest, TextsThatAreNoVersionsEnterTheCatalogueAsNone) {
    // Each case pairs a text with the version expected. Path-like text, bare dots, an empty part,
    // a trailing dot and letters are all refused.
    struct Case {
        const char* text;
        std::string taken;
    } cases[] = {
        {"2.1.0", "2.1.0"},
        {"", ""},
        {"..\\..\\..\\x", ""},
        {"..", ""},
        {"1..2", ""},
        {"3.0.", ""},
        {"1.0.a", ""},
    };
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    const std::string saved = programFolder + "config\\software.xml";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The log's length is recorded so each case checks only the lines it added.
        const size_t logged = LogText().size();
        // The catalogue answer, and the file the main program lists the programs from.
        IK9UnPacker* list = Rows({{{"soft_id", "3"}, {"soft_name", "行情"}, {"soft_version", c.text}}});
        catalogue->OnSoftwareListAnswer(list);
        list->Release();
        ASSERT_NE(nullptr, catalogue->FindSoftware(3));
        EXPECT_EQ(c.taken, catalogue->FindSoftware(3)->Info()->version);
        // The saved file is rewritten by the answer itself, with no explicit save.
        EXPECT_NE(std::string::npos, testsupport::ReadWholeFile(saved).find("name=\"行情\" exe=\"\" type=\"0\" ico=\"\" version=\"" +
                                                                           c.taken + "\" state=\"1\""));

        // A single program's answer, its minimum version too, taken from the push queue.
        IK9UnPacker* one = Rows({{{"soft_id", "4"}, {"soft_name", "资讯"}, {"soft_version", c.text}, {"soft_min_version", c.text}}});
        int forced = 0;
        EXPECT_EQ(4, catalogue->OnSoftwareAnswer(one, &forced));
        one->Release();
        int kind = 0;
        // The single answer waits in the push queue, and popping it brings id 4 into the
        // catalogue.
        EXPECT_EQ(4, catalogue->PopPushQueue(&kind));
        ASSERT_NE(nullptr, catalogue->FindSoftware(4));
        EXPECT_EQ(c.taken, catalogue->FindSoftware(4)->Info()->version);
        EXPECT_EQ(c.taken, catalogue->FindSoftware(4)->Info()->minVersion);

        // The catalogue file as read at the start.
        const std::string path = folder.WriteFile("catalogue\\software.xml",
            "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<application><record><item id=\"8\" name=\"设备\" version=\"" +
            std::string(c.text) + "\"/></record></application>\n");
        CSoftwareListManager loaded(path, true);
        ASSERT_NE(nullptr, loaded.FindSoftware(8));
        EXPECT_EQ(c.taken, loaded.FindSoftware(8)->Info()->version);

        // An empty text is taken as itself, so it is not refused and no log line is expected.
        // Every other mismatch must log one line for each of the four sources.
        const bool refused = c.taken != c.text;
        const std::string log = LogText().substr(logged);
        for (const char* line : {"软件[3]的soft_version[", "软件[4]的soft_version[", "软件[4]的soft_min_version[", "软件[8]的version["})
            EXPECT_EQ(refused, log.find(std::string(line) + c.text + "]不是版本号,作无版本处理.") != std::string::npos) << line << "\n" << log;
    }
}

TEST_F(CatalogueTest, TheMainProgramIsForcedOnlyBelowItsMinimumVersion) {
    // The main program (id 0) is installed at version 1.0.0 in the test program's folder, so its
    // installed version is found.
    Install("KitharnCatalogue0", "1.0.0");
    struct Case {
        int pending;
        const char* minimum;
        int forced;
        bool queued;
    } cases[] = {
        {0, "1.0.1", 1, false},
        {0, "1.0.0", 0, false},
        {0, "", 0, false},
        {-1, "1.0.1", 0, true},
    };
    // A minimum of 1.0.1 above the installed 1.0.0 forces an upgrade; an equal or empty minimum
    // does not. With pendingProgramId -1 the answer is queued instead: forced comes back 0 and the
    // pop yields id 0.
    for (const Case& c : cases) {
        Core()->pendingProgramId = c.pending;
        IK9UnPacker* answer = Rows({{{"soft_id", "0"}, {"soft_name", "大厅"}, {"soft_version", "1.0.2"},
                                     {"soft_exename", Exe()}, {"soft_reg_path", "KitharnCatalogue0"}, {"soft_min_version", c.minimum}}});
        int forced = -1;
        EXPECT_EQ(0, Core()->GetSoftwareList()->OnSoftwareAnswer(answer, &forced)) << c.minimum;
        answer->Release();
        EXPECT_EQ(c.forced, forced) << c.minimum;
        int kind = 0;
        EXPECT_EQ(c.queued ? 0 : -1, Core()->GetSoftwareList()->PopPushQueue(&kind)) << c.minimum;
    }
    EXPECT_NE(nullptr, Core()->GetSoftwareList()->FindSoftware(0));
    EXPECT_NE(std::string::npos, LogText().find("[0:大厅]请求强制升级."));
    EXPECT_NE(std::string::npos, LogText().find("发送请求[790000]功能失败")) << "otherwise the catalogue is asked for";
}

TEST_F(CatalogueTest, ANewResourceNumberWaitsForItsInstall) {
    IK9UnPacker* list = Rows({{{"soft_id", "0"}, {"soft_name", "大厅"}}});
    Core()->GetSoftwareList()->OnSoftwareListAnswer(list);
    list->Release();
    // The CRC "-5" is kept as an unsigned 32-bit value, 2^32 - 5 = 0xFFFFFFFB. Config number 7
    // stays pending on the entry.
    IK9UnPacker* answer = Rows({{{"soft_id", "0"}, {"soft_config_path", "cfg"}, {"upd_cfgfile_crc", "-5"},
                                 {"upd_cfgfile_size", "10"}, {"config_no", "7"}, {"soft_upgrade_note", "新配置"}}});
    EXPECT_EQ(0, Core()->GetSoftwareList()->OnResourceAnswer(answer));
    answer->Release();
    CSoftwareEntry* hall = Core()->GetSoftwareList()->FindSoftware(0);
    EXPECT_EQ(0xFFFFFFFBu, hall->Info()->resourceFlagCrc);
    EXPECT_EQ(7, hall->pendingConfigNo);
    EXPECT_EQ(0, Core()->Settings().hallConfigNo) << "saved only after a successful install";
    // A config number of 0 is refused with -1.
    IK9UnPacker* same = Rows({{{"soft_id", "0"}, {"config_no", "0"}}});
    EXPECT_EQ(-1, Core()->GetSoftwareList()->OnResourceAnswer(same));
    same->Release();
}

// The last bytes of the folder and of the program's name are those of 運 (DF 5C), the second of
// which is the byte of '\'.
TEST_F(CatalogueTest, AProgramNamedWithTrailBytesLikeABackslashIsFoundRunning) {
    testsupport::ScratchFolder scratch;
    // MakeFolder's path ends in a separator, which is stripped when it is given to Install.
    const std::string folder = scratch.MakeFolder("海運");
    ASSERT_TRUE(CopyFileA((testsupport::ProgramFolder() + "launcher_test_child.exe").c_str(), (folder + "運行.exe").c_str(),
                          FALSE));
    // The copy is started with "wait" so it stays alive while the catalogue searches the running
    // processes for it.
    testsupport::ChildProcess running(folder + "運行.exe", "wait");
    ASSERT_TRUE(running.Started());
    Install("KitharnCatalogueA", "1.0.0", folder.substr(0, folder.size() - 1));
    IK9UnPacker* answer = Rows({{{"soft_id", "1"}, {"soft_name", "甲"}, {"soft_version", "1.0.1"}, {"soft_exename", "運行.exe"},
                                 {"soft_reg_path", "KitharnCatalogueA"}}});
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    catalogue->OnSoftwareListAnswer(answer);
    answer->Release();
    EXPECT_EQ(running.Id(), catalogue->FindSoftware(1)->FindRunningProcess());
}

TEST_F(CatalogueTest, TheUpgradeCountIsReportedWhenItChanges) {
    // Both programs are installed below the catalogue's versions, so two upgrades are pending.
    Install("KitharnCatalogueA", "1.0.0");
    Install("KitharnCatalogueB", "2.0.0");
    IK9UnPacker* answer = Rows({{{"soft_id", "1"}, {"soft_name", "甲"}, {"soft_version", "1.0.1"}, {"soft_exename", Exe()},
                                 {"soft_reg_path", "KitharnCatalogueA"}},
                                {{"soft_id", "2"}, {"soft_name", "乙"}, {"soft_version", "2.1.0"}, {"soft_exename", Exe()},
                                 {"soft_reg_path", "KitharnCatalogueB"}}});
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    catalogue->OnSoftwareListAnswer(answer);
    answer->Release();
    EXPECT_NE(0u, catalogue->FindSoftware(1)->FindRunningProcess()) << "folders compare with or without the separator";
    // Returns every update message the window has received so far, so the list grows only when a
    // new count is reported.
    auto counts = [&] {
        std::vector<LPARAM> seen;
        window.Commands(50);
        for (const auto& message : window.others)
            if (message.first == WMU_SOFTWARE_UPDATE_MSG) seen.push_back(message.second.second);
        return seen;
    };
    catalogue->ScanStates();
    EXPECT_EQ((std::vector<LPARAM>{2}), counts());
    catalogue->ScanStates();
    EXPECT_EQ((std::vector<LPARAM>{2}), counts()) << "an unchanged count is not reported again";
    // With the installed versions raised to the catalogue's, the count falls to 0 and is reported
    // once.
    Install("KitharnCatalogueA", "1.0.1");
    Install("KitharnCatalogueB", "2.1.0");
    catalogue->ScanStates();
    EXPECT_EQ((std::vector<LPARAM>{2, 0}), counts());
}

}  // namespace

namespace {

class ProgressTest : public CatalogueTest {
protected:
    // A catalogue entry with a download task.
    CSoftwareEntry* ListedEntry() {
        // An entry of size 1000 with task kind 1, which these tests treat as a download.
        IK9UnPacker* answer = Rows({{{"soft_id", "4"}, {"soft_name", "行情"}, {"soft_size", "1000"}}});
        Core()->GetSoftwareList()->OnSoftwareListAnswer(answer);
        answer->Release();
        CSoftwareEntry* entry = Core()->GetSoftwareList()->FindSoftware(4);
        entry->taskKind = 1;
        return entry;
    }
};

TEST_F(ProgressTest, ProgressNoticesReachTheWindowAtMostOncePerSecond) {
    CSoftwareEntry* entry = ListedEntry();
    entry->SetStep(2);
    entry->SetStep(1);
    FtsNotifyInfo notice;
    notice.FileName = "a.dat";
    notice.DownloadedBytes = 300;
    notice.TotalBytes = 1000;
    auto progress = [&] {
        int count = 0;
        for (const auto& command : window.Commands()) count += command.first == SMC_PROGRESS;
        return count;
    };
    // 300 of 1000 bytes gives the 30 percent checked below.
    entry->OnTransferProgress(FTS_NOTIFY_PROGRESS, &notice, 2);
    EXPECT_EQ(0, progress()) << "within a second of the start";
    // Moving the last tick 1.5 s back lets the next notice through; the one right after it falls
    // within the second and is held back.
    entry->lastProgressTick = GetTickCount() - 1500;
    entry->OnTransferProgress(FTS_NOTIFY_PROGRESS, &notice, 2);
    entry->OnTransferProgress(FTS_NOTIFY_PROGRESS, &notice, 2);
    EXPECT_EQ(1, progress());
    EXPECT_EQ(30, entry->percent);
    EXPECT_EQ("a.dat", entry->CurrentFile());
    entry->OnTransferProgress(FTS_NOTIFY_FINISHED, &notice, 2);
    EXPECT_EQ(2, progress()) << "the end is always told";
    // With the last operation set to 2, even the finished notice is not sent.
    entry->lastOperation = 2;
    entry->OnTransferProgress(FTS_NOTIFY_FINISHED, &notice, 2);
    EXPECT_EQ(2, progress()) << "nothing while paused";
}

TEST_F(ProgressTest, TheWindowReadsWholeFileNamesWhileTheTransferNamesOthers) {
    CSoftwareEntry* entry = ListedEntry();
    entry->SetStep(1);
    // Names of different lengths, so that each change reallocates the text.
    const std::string shortName = "a.dat", longName = std::string(200, 'b') + ".dat";
    std::atomic<bool> done{false};
    std::thread transfer([&] {
        FtsNotifyInfo notice;
        notice.TotalBytes = 1000;
        // 400 alternating names.
        for (int i = 0; i < 400; ++i) {
            notice.FileName = i % 2 ? longName : shortName;
            entry->OnTransferProgress(FTS_NOTIFY_FINISHED, &notice, 2);
        }
        done = true;
    });
    int reads = 0, torn = 0;
    while (!done) {
        const std::string seen = entry->CurrentFile();
        // A torn read is any non-empty value that is neither of the two names.
        if (!seen.empty() && seen != shortName && seen != longName) ++torn;
        ++reads;
    }
    transfer.join();
    EXPECT_EQ(0, torn) << "of " << reads << " reads";
}

// The round a text was made in: the digits after the marker, -1 when there are none.
int RoundOf(const std::string& text, const std::string& marker) {
    size_t at = text.find(marker);
    // For example, "行情#12#aaa" with marker "#" gives atoi("12#aaa") = 12, and "1.0.12" with marker
    // "1.0." also gives 12.
    return at == std::string::npos ? -1 : atoi(text.c_str() + at + marker.size());
}

TEST_F(CatalogueTest, AnswersReplaceRecordsWhileThePageAndTheTransfersReadThem) {
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    kitharntest::FakePage page;
    page.loaded = true;
    catalogue->SetPage(&page);
    // Texts of changing length, so that a record changed in place would reallocate under a reader.
    auto row = [](int round) -> std::vector<std::pair<std::string, std::string>> {
        // The filler's length is 50 + (round * 37) % 400 and its letter changes each round: round
        // 1 gives 87 'b's and round 2 gives 124 'c's.
        const std::string filler(50 + (round * 37) % 400, static_cast<char>('a' + round % 26));
        return {{"soft_id", "3"}, {"soft_name", "行情#" + std::to_string(round) + "#" + filler},
                {"soft_version", "1.0." + std::to_string(round)}, {"soft_caption", filler + "说明"},
                {"soft_exename", filler + ".exe"}, {"soft_complete_path", "3/" + filler}};
    };
    IK9UnPacker* first = Rows({row(0)});
    catalogue->OnSoftwareListAnswer(first);
    first->Release();
    CSoftwareEntry* entry = catalogue->FindSoftware(3);
    ASSERT_NE(nullptr, entry);

    std::atomic<bool> done{false};
    // The middleware's callback thread: catalogue answers, and single-program records that the
    // worker takes from the push queue into the catalogue.
    std::thread answers([&] {
        for (int round = 1; round <= 400; ++round) {
            IK9UnPacker* answer = Rows({row(round)});
            int forced = 0;
            // Odd rounds send a whole-list answer; even rounds send a single-program answer, which
            // the pop then brings into the catalogue.
            if (round % 2) catalogue->OnSoftwareListAnswer(answer);
            else catalogue->OnSoftwareAnswer(answer, &forced);
            answer->Release();
            int kind = 0;
            catalogue->PopPushQueue(&kind);
        }
        done = true;
    });
    // A transfer thread: progress notices and the task's folders read the record.
    std::thread transfer([&] {
        FtsNotifyInfo notice;
        notice.FileName = "a.bin";
        while (!done) {
            entry->OnTransferProgress(FTS_NOTIFY_PROGRESS, &notice, 2);
            EXPECT_FALSE(entry->GetDownloadFolder().empty());
            const auto info = entry->Info();
            // A record must never mix two answers, so its name and its version carry the same
            // round.
            EXPECT_EQ(RoundOf(info->name, "#"), RoundOf(info->version, "1.0."));
        }
    });
    // The window: page texts.
    while (!done) {
        catalogue->UpdateListItem(3);
        catalogue->ShowDetail(3);
    }
    answers.join();
    transfer.join();
    catalogue->SetPage(nullptr);
    ASSERT_FALSE(page.calls.empty());
    for (size_t call = 0; call < page.calls.size(); ++call) {
        // Only updateList calls carry the name at argument 1 and the version at argument 6.
        if (page.names[call] != L"updateList") continue;
        // One record: the name and the version a page shows come from the same answer.
        EXPECT_EQ(RoundOf(page.Argument(call, 1), "#"), RoundOf(page.Argument(call, 6), "1.0.")) << call;
    }
    // Round 400 is even, so the last record arrives by the single answer and the pop.
    EXPECT_EQ(400, RoundOf(entry->Info()->version, "1.0."));
}

}  // namespace
