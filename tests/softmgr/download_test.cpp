// A program's download task with the real file transfer library against the simulator: the flag
// file first, then the files it lists; files already in place are not fetched again, and a file
// whose CRC-32 differs from its list fails the task.
#include <windows.h>

#include <gtest/gtest.h>

#include "ManagerNames.h"
#include "PathFunctions.h"
#include "ToolsDlg.h"
#include "UpgradeDialogs.h"
#include "fw/TrayIcon.h"
#include "resource.h"
#include "SoftwareListManager.h"
#include "manager_fixture.h"
#include "middleware_sim.h"
#include "testsupport/OutsizedXml.h"
#include "testsupport/Files.h"

namespace {

// Upper bound in milliseconds for every WaitUntil poll in these tests, so a task that never ends
// fails its assertion instead of hanging the run.
const DWORD kWaitMs = 30000;

// Each test gets a middleware simulator, a manager core connected to it and a hidden command
// window that collects the core's queued commands, and then drives program 3 through the
// catalogue.
class DownloadTest : public kitharntest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        // The fixture keeps its own loaded copy of the transfer library so that Crc can checksum
        // the files it serves before the core has loaded anything; a nonzero load result stops the
        // test here.
        ASSERT_EQ(0, crcs.Load(testsupport::ProgramFolder(), "Ferrix.dll"));
    }
    void TearDown() override {
        // The core goes first, then the fixture's library copy, and then the base class clears the
        // log and the folder settings.
        CSoftwareManagerCore::DestroyInstance();
        crcs.Unload();
        ManagerTest::TearDown();
    }

    // Returns the library's CRC-32 of the file at path; crc stays 0 unless CalcCrc32 writes it.
    uint32_t Crc(const std::string& path) {
        uint32_t crc = 0;
        crcs.CalcCrc32(path.c_str(), &crc);
        return crc;
    }

    // Serves program 3's setup package: two files and the flag file that lists them; brokenCrc
    // gives the second file a checksum it does not have.
    void ServePackage(bool brokenCrc, const std::string& setupProgram = std::string(70000, 'a')) {
        // The files go under files\3\setup in the simulator's folder, which matches the scenario's
        // files root and soft_install_path of 3/setup.
        const std::string first = simFolder.WriteFile("files\\3\\setup\\bin\\setup.exe", setupProgram);
        const std::string second = simFolder.WriteFile("files\\3\\setup\\data\\readme.txt", "说明文字");
        // With brokenCrc the listed checksum is one more than the real one, for example a real
        // 0x1234 is listed as 0x1235, and 0xFFFFFFFF wraps to 0, which still differs, so the
        // readme never matches its list.
        const uint32_t secondCrc = brokenCrc ? Crc(second) + 1 : Crc(second);
        // readme.txt is listed first and setup.exe last, and the download test expects the last
        // entry to become the setup program; path doc puts the readme under setups\doc, while
        // serverpath data and bin match the folders written above.
        simFolder.WriteFile("files\\3\\setup\\update.xml",
                            "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<files>\n"
                            "<file name=\"readme.txt\" path=\"doc\" checksum=\"" + std::to_string(secondCrc) +
                                "\" size=\"8\" servername=\"readme.txt\" serverpath=\"data\" compressed=\"0\"/>\n"
                            "<file name=\"setup.exe\" path=\"\" checksum=\"" + std::to_string(Crc(first)) +
                                "\" size=\"" + std::to_string(setupProgram.size()) + "\" servername=\"setup.exe\" serverpath=\"bin\" compressed=\"0\"/>\n"
                            "</files>\n");
        // soft_size 70008 is the sum of the two listed sizes, 70000 for the default setup program
        // and 8 for the readme, and setup_flag names the flag file written above.
        sim.reset(new middlewaresim::CMiddlewareSim(simFolder.Path(),
            "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<scenario><files root=\"files\"/><catalogue>"
            "<soft soft_id=\"3\" soft_name=\"行情分析\" soft_version=\"1.0.0\" soft_exename=\"q.exe\" soft_size=\"70008\""
            " soft_install_path=\"3/setup\" setup_flag=\"3/setup/update.xml\"/></catalogue></scenario>\n"));
        ASSERT_TRUE(sim->Running()) << sim->Log();
        // The simulator's servers serve both as channel servers and as file servers, and the
        // private settings stay empty.
        StartCore(sim->Servers(), "", sim->Servers());
        // The core's queued commands reach the command window, where Procedure stores them for
        // Finished and the other checks.
        Core()->SetMainWindow(window.Handle());
        // The catalogue loads its own copy of the transfer library, separate from crcs.
        ASSERT_EQ(0, Core()->GetSoftwareList()->FtsLib().Load(testsupport::ProgramFolder(), "Ferrix.dll"));
        ASSERT_EQ(0, Core()->ConnectAll());
        // Operate may only be called once the catalogue answer has put program 3 into the list.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Core()->GetSoftwareList()->FindSoftware(3) != nullptr; }, kWaitMs));
    }

    bool Finished() {
        // Commands pumps messages for 20 ms and returns every command received so far, so a finish
        // recorded during an earlier poll is still found.
        for (const auto& command : window.Commands(20)) {
            if (command == std::make_pair(static_cast<int>(SMC_DOWNLOAD_FINISHED), LPARAM(3))) return true;
        }
        return false;
    }

    // The setups folder of version 1.0.0 under the default download folder, programFolder + temp.
    std::string Setups() { return programFolder + "temp\\3\\1.0.0\\setups\\"; }

    CFtsLibLoader crcs;
    // The folder name is non-ASCII, so every served path contains multibyte characters.
    testsupport::ScratchFolder simFolder{"中间件文件"};
    std::unique_ptr<middlewaresim::CMiddlewareSim> sim;
    kitharntest::CommandWindow window;
};

TEST_F(DownloadTest, FetchesTheFlagFileThenTheListedFilesAndNothingTwice) {
    ServePackage(false);
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    CSoftwareEntry* entry = catalogue->FindSoftware(3);
    ASSERT_EQ(0, catalogue->Operate(3, 1, 1));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Finished(); }, kWaitMs)) << sim->Log();
    // A completed download leaves the task at step 3.
    EXPECT_EQ(3, entry->taskStep);
    EXPECT_EQ(std::string(70000, 'a'), testsupport::ReadWholeFile(Setups() + "setup.exe"));
    EXPECT_EQ("说明文字", testsupport::ReadWholeFile(Setups() + "doc\\readme.txt"));
    EXPECT_EQ("setup.exe", entry->setupFileName) << "the last listed file is the setup program";
    EXPECT_EQ(1, entry->Info()->downloadCount);
    EXPECT_TRUE(sim->WaitForLog("request function=790003"));
    const std::string log = LogText();
    EXPECT_NE(std::string::npos, log.find("[3:行情分析]下载旗标文件成功，开始下载资源文件 "));
    EXPECT_NE(std::string::npos, log.find("[3:行情分析]下载安装/升级资源文件成功,运行安装/升级程序."));

    // Everything is in place: the next start ends at once without a transfer.
    const int chunks = sim->CountInLog("request function=65023");
    // Putting the step back to 0 lets Operate run the task again; it is back at step 3 right after
    // the call returns, with no wait.
    entry->taskStep = 0;
    ASSERT_EQ(0, catalogue->Operate(3, 1, 1));
    EXPECT_EQ(3, entry->taskStep);
    EXPECT_NE(std::string::npos, LogText().find("[3:行情分析]升级文件已下载."));
    EXPECT_EQ(chunks, sim->CountInLog("request function=65023"));
}

TEST_F(DownloadTest, AFileWhoseChecksumDiffersFailsTheTask) {
    // Message boxes are recorded instead of shown, so a failure report cannot block the test.
    kitharntest::BoxRecorder boxes;
    ServePackage(true);
    CSoftwareEntry* entry = Core()->GetSoftwareList()->FindSoftware(3);
    ASSERT_EQ(0, Core()->GetSoftwareList()->Operate(3, 1, 1));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return LogText().find("[3:行情分析]下载失败!") != std::string::npos; }, kWaitMs))
        << LogText();
    // A failed task goes back to step 0, keeps no copy of the mismatched readme and sends no
    // finish command.
    EXPECT_EQ(0, entry->taskStep);
    EXPECT_FALSE(testsupport::FileExists(Setups() + "doc\\readme.txt"));
    EXPECT_FALSE(Finished());
}

TEST_F(DownloadTest, AForcedUpgradeThatFailsReleasesTheMainProgram) {
    kitharntest::BoxRecorder boxes;
    // Tray icon notifications go to a hook that returns TRUE.
    FwSetNotifyIconHook([](DWORD, const NOTIFYICONDATAA*) { return TRUE; });
    CToolsDlg::SetStartWorker(false);
    // The broken checksum makes the forced upgrade fail, which must release the mutex.
    ServePackage(true);
    CToolsDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_TOOLS_DIALOG));
    Core()->SendCommand(SMC_FORCE_UPGRADE, 3);
    ASSERT_NE(nullptr, dialog.ForceUpgradeMutex());
    ASSERT_NE(nullptr, dialog.UpgradeDialog());
    // Opening the mutex by name from the test shows that the dialog holds it system-wide.
    HANDLE held = OpenMutexA(SYNCHRONIZE, FALSE, KITHARN_FORCE_UPGRADE_MUTEX);
    EXPECT_NE(nullptr, held) << "the main program may not start meanwhile";
    if (held) CloseHandle(held);
    // A change notice for program 5 must leave program 3's forced upgrade running.
    Core()->SendCommand(SMC_SOFTWARE_CHANGED, 5);
    EXPECT_NE(nullptr, dialog.ForceUpgradeMutex()) << "another program's change does not end it";

    EXPECT_TRUE(testsupport::WaitUntil([&] {
        // Each poll pumps messages, so the dialog's handling runs on this thread while the wait
        // lasts.
        window.Commands(20);
        return dialog.ForceUpgradeMutex() == nullptr;
    }, kWaitMs)) << LogText();
    std::vector<PopupRecord> popups = Core()->GetSoftwareList()->TakePopups();
    ASSERT_FALSE(popups.empty());
    // The last popup must be of kind 8 with the forced-upgrade error caption.
    EXPECT_EQ(8, popups.back().kind);
    EXPECT_EQ("强制升级错误", popups.back().caption);
    dialog.DestroyWindow();
    FwSetNotifyIconHook(nullptr);
}

TEST_F(DownloadTest, ADownloadedSetupPackageRunsItsSetupProgram) {
    FwSetNotifyIconHook([](DWORD, const NOTIFYICONDATAA*) { return TRUE; });
    CToolsDlg::SetStartWorker(false);
    // The served setup program is a real executable whose CRC is computed from the same bytes, so
    // the package passes its check and the program can be run.
    ServePackage(false, testsupport::ReadWholeFile(testsupport::ProgramFolder() + "setup_marker.exe"));
    CToolsDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_TOOLS_DIALOG));
    CSoftwareEntry* entry = Core()->GetSoftwareList()->FindSoftware(3);
    ASSERT_EQ(0, Core()->GetSoftwareList()->Operate(3, 1, 1));
    const std::string marker = Setups() + "setup-ran.txt";
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        window.Commands(20);
        // Step 4 is reached once the setup program has been started.
        return entry->taskStep == 4;
    }, kWaitMs)) << LogText();
    // The marker program writes the command line it received, which must be the quoted full path.
    EXPECT_EQ("\"" + Setups() + "setup.exe\"", testsupport::ReadWholeFile(marker)) << "run by its full path, quoted";
    EXPECT_NE(std::string::npos, LogText().find("运行程序[" + Setups() + "setup.exe]成功."));
    dialog.DestroyWindow();
    FwSetNotifyIconHook(nullptr);
}

// A catalogue row that arrives while the task runs puts another version in the record: one that
// climbs out of the download folder, or a newer one. The task keeps the version it checked when it
// started: it fetches into that version's folders and starts that version's setup program.
class RowDuringTheTaskTest : public DownloadTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RowDuringTheTaskTest, TheTaskKeepsTheFoldersOfTheVersionItChecked) {
    ServePackage(false, testsupport::ReadWholeFile(testsupport::ProgramFolder() + "setup_marker.exe"));
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    CSoftwareEntry* entry = catalogue->FindSoftware(3);
    // The flag file's answer waits, so that the row comes while the task fetches it.
    ASSERT_TRUE(sim->Command("delay 65023 1000"));
    ASSERT_EQ(0, catalogue->Operate(3, 1, 1));
    // The row carries the test's version in place of 1.0.0 and has no setup_flag column.
    IK9UnPacker* row = Rows({{{"soft_id", "3"}, {"soft_name", "行情分析"}, {"soft_version", GetParam()}, {"soft_exename", "q.exe"},
                              {"soft_size", "70008"}, {"soft_install_path", "3/setup"}}});
    // This row arrives while the delayed flag-file answer is still pending.
    catalogue->OnSoftwareListAnswer(row);
    row->Release();
    ASSERT_TRUE(sim->Command("delay 65023 0"));
    // Step 0 also ends the wait, so a failed task is reported at once rather than after the
    // timeout.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Finished() || entry->taskStep == 0; }, kWaitMs)) << sim->Log();
    ASSERT_TRUE(Finished()) << LogText();
    // "..\..\..\x" is not version text, so the record's version becomes empty, while "1.0.1" is
    // stored as given.
    EXPECT_EQ(IsVersionText(GetParam()) ? GetParam() : "", entry->Info()->version) << "the record is the row's";

    // The folders must still be those of 1.0.0, the version checked when the task started.
    const std::string checked = programFolder + "temp\\3\\1.0.0\\";
    EXPECT_EQ(checked, entry->GetDownloadFolder());
    EXPECT_EQ(checked + "setups\\", entry->GetSetupsFolder());
    EXPECT_EQ(checked + "updatetemp\\", entry->GetUpdateTempFolder());
    EXPECT_EQ("说明文字", testsupport::ReadWholeFile(Setups() + "doc\\readme.txt"));

    // The setup program started is the one downloaded.
    auto changes = [&] {
        // The number of SMC_SOFTWARE_CHANGED commands for program 3 in the accumulated list; each
        // match adds the bool as 0 or 1.
        int seen = 0;
        for (const auto& command : window.Commands(20))
            seen += command == std::make_pair(static_cast<int>(SMC_SOFTWARE_CHANGED), LPARAM(3));
        return seen;
    };
    // Commands are never cleared, so a new change is detected against this earlier count.
    const int changedBefore = changes();
    // Install must start the setup program downloaded for 1.0.0, not one for the row's version.
    ASSERT_EQ(0, entry->Install(STATE_NOT_INSTALLED, 1));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return changes() > changedBefore; }, kWaitMs)) << LogText();
    EXPECT_EQ(4, entry->taskStep) << LogText();
    EXPECT_EQ("\"" + Setups() + "setup.exe\"", testsupport::ReadWholeFile(Setups() + "setup-ran.txt"));
}

INSTANTIATE_TEST_SUITE_P(Versions, RowDuringTheTaskTest, ::testing::Values("..\\..\\..\\x", "1.0.1"));

// A flag file deeper or wider than any real one is taken as one that cannot be read, on the window
// thread and on any other: the task stops with nothing to transfer, and the customer is told. At
// the limits the setup program it lists is found in place.
TEST_F(DownloadTest, AFlagFileDeeperOrWiderThanAnyRealOneStopsTheTask) {
    typedef std::vector<std::string> Texts;
    kitharntest::BoxRecorder boxes;   // the customer is told of a task that does not start
    StartCore();
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    ASSERT_EQ(0, catalogue->FtsLib().Load(testsupport::ProgramFolder(), "Ferrix.dll"));
    // 100 bytes, to match size="100" in the flag text.
    const std::string setup(100, 's');
    // The setup program is placed in the 1.0.0 setups folder, where the task looks for files that
    // are already in place.
    const std::string setupPath = folder.WriteFile("Software\\temp\\3\\1.0.0\\setups\\setup.exe", setup);
    const std::string flag =
        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<files><file name=\"setup.exe\" path=\"\" checksum=\"" +
        std::to_string(Crc(setupPath)) + "\" size=\"100\" servername=\"setup.exe\" serverpath=\"bin\" compressed=\"0\"/>"
        "{deep}</files>\n";
    // Each case writes a new flag file and a new catalogue CRC for it, so the task reads that
    // case's file.
    for (const testsupport::Outsized& c : testsupport::OutsizedCases()) {
        const std::string flagPath = folder.WriteFile("Software\\temp\\3\\1.0.0\\setups\\update.xml",
                                                      testsupport::OutsizedXml(flag, 1, c));
        // The catalogue names the flag file on disk as current: the task goes straight to its list.
        IK9UnPacker* answer = Rows({{{"soft_id", "3"}, {"soft_name", "行情分析"}, {"soft_version", "1.0.0"},
                                     {"upd_insfile_crc", std::to_string(static_cast<int32_t>(Crc(flagPath)))}}});
        catalogue->OnSoftwareListAnswer(answer);
        answer->Release();
        // Going by the heading comment, the body runs on a worker thread and then on the window
        // thread.
        testsupport::OnWorkerThenHere([&] {
            SCOPED_TRACE(c.What());
            // The log length before the call lets only this run's lines be checked.
            const size_t logged = LogText().size();
            // Boxes from an earlier run would make the comparison below fail.
            boxes.texts.clear();
            // A readable flag file gives 0 and step 3 with no box; an unreadable one gives -1,
            // step 0 and exactly one box.
            EXPECT_EQ(c.loads ? 0 : -1, catalogue->Operate(3, 1, 1));
            EXPECT_EQ(c.loads ? 3 : 0, catalogue->FindSoftware(3)->taskStep);
            const std::string log = LogText().substr(logged);
            EXPECT_NE(std::string::npos, log.find(c.loads ? "[3:行情分析]升级文件已下载." : "[3:行情分析]旗标文件无法解析."))
                << log;
            EXPECT_EQ(c.loads ? Texts{} : Texts{"操作[开始]软件[3:行情分析]下载/升级失败[-1]!"}, boxes.texts);
        });
    }
}

TEST_F(DownloadTest, ProgressIsPercentOfNeededAndPresentBytes) {
    CSoftwareEntry entry;
    struct Case {
        uint32_t needed, done, present;
        int percent;
    } cases[] = {{0, 0, 0, 0}, {10, 3, 2, 42}, {10, 10, 0, 100}, {10, 12, 2, 100}, {0, 0, 5, 100}, {1000, 6, 0, 1}};
    for (const Case& c : cases) {
        entry.neededBytes = c.needed;
        entry.doneBytes = c.done;
        entry.presentBytes = c.present;
        entry.UpdatePercentAndSpeed();
        EXPECT_EQ(c.percent, entry.percent) << c.needed << " " << c.done << " " << c.present;
    }
}

}  // namespace
