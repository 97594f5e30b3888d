// The upgrade road: an installed program with a newer published version is downloaded through the
// file transfer library, installed by the patch installer from a copy of its own, and the next
// state computation finds it current.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "ManagerNames.h"
#include "SoftwareListManager.h"
#include "ToolsDlg.h"
#include "fw/TrayIcon.h"
#include "manager_fixture.h"
#include "middleware_sim.h"
#include "resource.h"
#include "testsupport/Files.h"

namespace {

const DWORD kWaitMs = 60000;
const char kKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KitharnUpgradeRoad";

class UpgradeRoadTest : public kitharntest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        for (const char* module : {"Mendrow.exe", "SkinSE.dll", "framework.dll"})
            ASSERT_TRUE(folder.CopyIn(testsupport::ProgramFolder(), module, programFolder)) << module;
        installed = folder.MakeFolder("已安装");
        folder.WriteFile("已安装\\prog.exe", "old program");
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr));
        RegSetValueExA(key, "InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(installed.c_str()), installed.size() + 1);
        RegSetValueExA(key, "DisplayVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>("1.0.0"), 6);
        RegCloseKey(key);
        boxes = boxFolder.Path() + "boxes.txt";
        SetEnvironmentVariableA("FW_HEADLESS_BOXES", boxes.c_str());
        FwSetNotifyIconHook([](DWORD, const NOTIFYICONDATAA*) { return TRUE; });
        CToolsDlg::SetStartWorker(false);
        ASSERT_EQ(0, crcs.Load(testsupport::ProgramFolder(), "Ferrix.dll"));
    }
    void TearDown() override {
        if (dialog) dialog->DestroyWindow();
        dialog.reset();
        CSoftwareManagerCore::DestroyInstance();
        sim.reset();
        crcs.Unload();
        FwSetNotifyIconHook(nullptr);
        SetEnvironmentVariableA("FW_HEADLESS_BOXES", nullptr);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey);
        ManagerTest::TearDown();
    }
    uint32_t Crc(const std::string& path) {
        uint32_t crc = 0;
        crcs.CalcCrc32(path.c_str(), &crc);
        return crc;
    }
    std::string DisplayVersion() {
        char value[64] = {};
        DWORD size = sizeof value;
        RegGetValueA(HKEY_LOCAL_MACHINE, kKey, "DisplayVersion", RRF_RT_REG_SZ, nullptr, value, &size);
        return value;
    }

    // Serves program 7's upgrade package of version 1.1.0 (a new program file and a readme) and
    // connects the manager, whose main dialog installs what is downloaded; the entry once listed.
    CSoftwareEntry* ServeUpgrade() {
        const std::string program = simFolder.WriteFile("files\\7\\upgrade\\files\\prog.exe", "new program");
        const std::string readme = simFolder.WriteFile("files\\7\\upgrade\\files\\readme.txt", "新说明");
        simFolder.WriteFile("files\\7\\upgrade\\update.xml",
                            "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<files>\n"
                            "<file name=\"prog.exe\" path=\"\" checksum=\"" + std::to_string(Crc(program)) +
                                "\" size=\"11\" servername=\"prog.exe\" serverpath=\"files\" compressed=\"0\"/>\n"
                            "<file name=\"readme.txt\" path=\"doc\" checksum=\"" + std::to_string(Crc(readme)) +
                                "\" size=\"6\" servername=\"readme.txt\" serverpath=\"files\" compressed=\"0\"/>\n"
                            "</files>\n");
        sim.reset(new middlewaresim::CMiddlewareSim(simFolder.Path(),
            "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<scenario><files root=\"files\"/><catalogue>"
            "<soft soft_id=\"7\" soft_name=\"资讯\" soft_version=\"1.1.0\" soft_exename=\"prog.exe\" soft_size=\"17\""
            " soft_reg_path=\"KitharnUpgradeRoad\" soft_complete_path=\"7/upgrade\" upgrade_flag=\"7/upgrade/update.xml\""
            " soft_force_upgrade=\"0\"/></catalogue></scenario>\n"));
        EXPECT_TRUE(sim->Running()) << sim->Log();
        StartCore(sim->Servers(), "", sim->Servers());
        EXPECT_EQ(0, Core()->GetSoftwareList()->FtsLib().Load(testsupport::ProgramFolder(), "Ferrix.dll"));
        dialog.reset(new CToolsDlg);
        EXPECT_TRUE(dialog->Create(IDD_TOOLS_DIALOG));
        EXPECT_EQ(0, Core()->ConnectAll());
        CSoftwareEntry* entry = nullptr;
        EXPECT_TRUE(testsupport::WaitUntil([&] { return (entry = Core()->GetSoftwareList()->FindSoftware(7)) != nullptr; }, kWaitMs));
        return entry;
    }
    // Runs the window's messages until the upgrade of the entry has been installed and its task ended.
    bool WaitForInstalled(CSoftwareEntry* entry) {
        return testsupport::WaitUntil([&] {
            window.Commands(20);
            return DisplayVersion() == "1.1.0" && entry->taskStep == 0;
        }, kWaitMs);
    }

    CFtsLibLoader crcs;
    std::string installed;
    std::string boxes;
    testsupport::ScratchFolder simFolder{"中间件升级"};
    testsupport::ScratchFolder boxFolder{"kitharn-upgrade-boxes"};
    kitharntest::CommandWindow window;
    std::unique_ptr<middlewaresim::CMiddlewareSim> sim;
    std::unique_ptr<CToolsDlg> dialog;
};

TEST_F(UpgradeRoadTest, DownloadsAndInstallsANewerVersionThroughThePatchInstaller) {
    CSoftwareEntry* entry = ServeUpgrade();
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(STATE_NEWER_PUBLISHED, entry->state);
    EXPECT_EQ(0, entry->Info()->fullSetupFlag);

    ASSERT_EQ(0, Core()->GetSoftwareList()->Operate(7, 1, 1));
    EXPECT_TRUE(WaitForInstalled(entry)) << LogText() << "\nboxes: " << testsupport::ReadWholeFile(boxes);
    EXPECT_EQ("new program", testsupport::ReadWholeFile(installed + "prog.exe"));
    EXPECT_EQ("新说明", testsupport::ReadWholeFile(installed + "doc\\readme.txt"));
    EXPECT_EQ(STATE_CURRENT, entry->ComputeState());
    const std::string log = LogText();
    EXPECT_NE(std::string::npos, log.find("-source \"" + programFolder + "temp\\7\\1.1.0\\\\\" -dest \"" + installed + "\\\" -regloc \"KitharnUpgradeRoad\" -version \"1.1.0\""))
        << log;
}

// A catalogue row that arrives during the upgrade's download names another version, one that climbs
// out of the download folder or a newer one: the patch installer still gets the folder and the
// version that the task checked at its start, and installs that package.
class UpgradeRowDuringTheTaskTest : public UpgradeRoadTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UpgradeRowDuringTheTaskTest, TheInstallerGetsTheFolderAndVersionTheTaskChecked) {
    CSoftwareEntry* entry = ServeUpgrade();
    ASSERT_NE(nullptr, entry);
    // The flag file's answer waits, so that the row comes while the task fetches it.
    ASSERT_TRUE(sim->Command("delay 65023 1000"));
    ASSERT_EQ(0, Core()->GetSoftwareList()->Operate(7, 1, 1));
    IK9UnPacker* row = Rows({{{"soft_id", "7"}, {"soft_name", "资讯"}, {"soft_version", GetParam()}, {"soft_exename", "prog.exe"},
                              {"soft_size", "17"}, {"soft_reg_path", "KitharnUpgradeRoad"}, {"soft_complete_path", "7/upgrade"},
                              {"soft_force_upgrade", "0"}}});
    Core()->GetSoftwareList()->OnSoftwareListAnswer(row);
    row->Release();
    ASSERT_TRUE(sim->Command("delay 65023 0"));
    EXPECT_TRUE(WaitForInstalled(entry)) << LogText() << "\nboxes: " << testsupport::ReadWholeFile(boxes);
    EXPECT_EQ("new program", testsupport::ReadWholeFile(installed + "prog.exe"));
    EXPECT_EQ("新说明", testsupport::ReadWholeFile(installed + "doc\\readme.txt"));
    const std::string log = LogText();
    EXPECT_NE(std::string::npos, log.find("-source \"" + programFolder + "temp\\7\\1.1.0\\\\\" -dest \"" + installed + "\\\" -regloc \"KitharnUpgradeRoad\" -version \"1.1.0\""))
        << log;
}

INSTANTIATE_TEST_SUITE_P(Versions, UpgradeRowDuringTheTaskTest, ::testing::Values("..\\..\\..\\x", "1.2.0"));

TEST_F(UpgradeRoadTest, ANewResourcePackageOfTheMainProgramIsInstalledAndItsNumberKept) {
    const std::string settings = simFolder.WriteFile("files\\0\\res\\files\\skin.xml", "<skin version=\"5\"/>");
    simFolder.WriteFile("files\\0\\res\\update.xml",
                        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<files>\n"
                        "<file name=\"skin.xml\" path=\"config\" checksum=\"" + std::to_string(Crc(settings)) +
                            "\" size=\"18\" servername=\"skin.xml\" serverpath=\"files\" compressed=\"0\"/>\n</files>\n");
    middlewaresim::CMiddlewareSim sim(simFolder.Path(),
        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<scenario><files root=\"files\"/><catalogue>"
        "<soft soft_id=\"0\" soft_name=\"大厅\" soft_version=\"1.0.0\" soft_exename=\"prog.exe\""
        " soft_reg_path=\"KitharnUpgradeRoad\" soft_config_path=\"0/res\" config_flag=\"0/res/update.xml\""
        " config_no=\"5\" soft_upgrade_note=\"新皮肤\"/></catalogue></scenario>\n");
    ASSERT_TRUE(sim.Running()) << sim.Log();
    StartCore(sim.Servers(), "<hallconfigno>0</hallconfigno>", sim.Servers());
    ASSERT_EQ(0, Core()->GetSoftwareList()->FtsLib().Load(testsupport::ProgramFolder(), "Ferrix.dll"));
    CToolsDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_TOOLS_DIALOG));
    ASSERT_EQ(0, Core()->ConnectAll());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Core()->GetSoftwareList()->FindSoftware(0) != nullptr; }, kWaitMs));
    EXPECT_EQ(installed, Core()->Settings().mainProgramFolder);

    Core()->RequestResources(0, "1.0.0");
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        window.Commands(20);
        return Core()->Settings().hallConfigNo == 5;
    }, kWaitMs)) << LogText() << "\nboxes: " << testsupport::ReadWholeFile(boxes);
    EXPECT_EQ("<skin version=\"5\"/>", testsupport::ReadWholeFile(installed + "config\\skin.xml"));
    EXPECT_NE(std::string::npos, testsupport::ReadWholeFile(programFolder + "config\\MngPrivateConfig.xml").find("<hallconfigno>5</hallconfigno>"));
    EXPECT_NE(std::string::npos, LogText().find("软件[0:大厅]已有新配置资源[新皮肤]发布,配置编号0->5"));
    EXPECT_EQ("1.0.0", DisplayVersion()) << "a resource package writes no version";
    dialog.DestroyWindow();
}

TEST_F(UpgradeRoadTest, UpgradesRunTheInstallerFromOneCopyInTheTemporaryFolder) {
    testsupport::ScratchFolder temp{"kitharn-temp"};
    char previous[MAX_PATH] = {};
    GetEnvironmentVariableA("TMP", previous, MAX_PATH);
    SetEnvironmentVariableA("TMP", temp.Path().c_str());
    StartCore();
    IK9UnPacker* answer = Rows({{{"soft_id", "7"}, {"soft_name", "资讯"}, {"soft_version", "1.1.0"}, {"soft_exename", "prog.exe"},
                                 {"soft_reg_path", "KitharnUpgradeRoad"}, {"soft_force_upgrade", "0"}}});
    Core()->GetSoftwareList()->OnSoftwareListAnswer(answer);
    answer->Release();
    CSoftwareEntry* entry = Core()->GetSoftwareList()->FindSoftware(7);
    ASSERT_NE(nullptr, entry);
    for (int upgrade = 0; upgrade < 10; ++upgrade) {
        entry->taskKind = 1;
        entry->taskStep = 3;
        EXPECT_EQ(0, entry->Install(STATE_NEWER_PUBLISHED, 0)) << upgrade;   // nothing staged: it ends at once
    }
    SetEnvironmentVariableA("TMP", previous[0] ? previous : nullptr);
    std::vector<std::string> folders;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((temp.Path() + "upgradetemp*").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    do {
        folders.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    EXPECT_EQ(std::vector<std::string>{"upgradetemp"}, folders);
    EXPECT_TRUE(testsupport::FileExists(temp.Path() + "upgradetemp\\Mendrow.exe"));
    EXPECT_NE(std::string::npos, LogText().find("upgradetemp\\Mendrow.exe\" -hideMainWin -source")) << LogText();
}

}  // namespace
