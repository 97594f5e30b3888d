// The upgrade road: an installed program with a newer published version is downloaded through the
// file transfer library, installed by the patch installer from a copy of its own, and the next
// state computation finds it current.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "SoftwareListManager.h"
#include "testsupport/Files.h"
#include "upgrade_road_fixture.h"

namespace {

using testsupport::TemporaryFolderAt;
using kitharntest::UpgradeRoadTest;
using kitharntest::WriteUninstallEntry;

const DWORD kWaitMs = kitharntest::kUpgradeWaitMs;
const char* const kKey = kitharntest::kUpgradeRoadKey;
const char* const kOtherKey = kitharntest::kUpgradeRoadOtherKey;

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

// A catalogue row that arrives during the upgrade's download names another version (one that climbs
// out of the download folder, or a newer one), another program's uninstall entry, other server
// folders, or a full setup: the task goes on from the record it started with, and the patch
// installer gets the folders, the install folder, the registry key and the version of that record.
struct RowDuringTheTask {
    const char* what;
    const char* version;
    const char* regKey;
    const char* upgradeFolder;
    const char* fullSetup;
};

void PrintTo(const RowDuringTheTask& c, std::ostream* out) { *out << c.what; }

class UpgradeRowDuringTheTaskTest : public UpgradeRoadTest, public ::testing::WithParamInterface<RowDuringTheTask> {};

TEST_P(UpgradeRowDuringTheTaskTest, TheInstallerGetsWhatTheTaskStartedWith) {
    const RowDuringTheTask& c = GetParam();
    SCOPED_TRACE(c.what);
    const std::string elsewhere = folder.MakeFolder("别处");
    folder.WriteFile("别处\\prog.exe", "other program");
    WriteUninstallEntry(kOtherKey, elsewhere);
    CSoftwareEntry* entry = ServeUpgrade();
    ASSERT_NE(nullptr, entry);
    // The flag file's answer waits, so that the row comes while the task fetches it.
    ASSERT_TRUE(sim->Command("delay 65023 1000"));
    ASSERT_EQ(0, Core()->GetSoftwareList()->Operate(7, 1, 1));
    IK9UnPacker* row = Rows({{{"soft_id", "7"}, {"soft_name", "资讯"}, {"soft_version", c.version}, {"soft_exename", "prog.exe"},
                              {"soft_size", "17"}, {"soft_reg_path", c.regKey}, {"soft_complete_path", c.upgradeFolder},
                              {"soft_force_upgrade", c.fullSetup}}});
    Core()->GetSoftwareList()->OnSoftwareListAnswer(row);
    row->Release();
    ASSERT_TRUE(sim->Command("delay 65023 0"));
    EXPECT_TRUE(WaitForInstalled(entry)) << LogText() << "\nboxes: " << testsupport::ReadWholeFile(boxes);
    EXPECT_EQ("new program", testsupport::ReadWholeFile(installed + "prog.exe"));
    EXPECT_EQ("新说明", testsupport::ReadWholeFile(installed + "doc\\readme.txt"));
    EXPECT_EQ("other program", testsupport::ReadWholeFile(elsewhere + "prog.exe"));
    EXPECT_FALSE(testsupport::FileExists(elsewhere + "doc\\readme.txt"));
    const std::string log = LogText();
    EXPECT_NE(std::string::npos, log.find("-source \"" + programFolder + "temp\\7\\1.1.0\\\\\" -dest \"" + installed + "\\\" -regloc \"KitharnUpgradeRoad\" -version \"1.1.0\""))
        << log;
}

INSTANTIATE_TEST_SUITE_P(Rows, UpgradeRowDuringTheTaskTest, ::testing::Values(
    RowDuringTheTask{"a version that climbs out of the download folder", "..\\..\\..\\x", "KitharnUpgradeRoad", "7/upgrade", "0"},
    RowDuringTheTask{"a newer version", "1.2.0", "KitharnUpgradeRoad", "7/upgrade", "0"},
    RowDuringTheTask{"another program's uninstall entry", "1.1.0", "KitharnUpgradeRoadOther", "7/upgrade", "0"},
    RowDuringTheTask{"server folders with nothing in them", "1.1.0", "KitharnUpgradeRoad", "7/elsewhere", "0"},
    RowDuringTheTask{"a full setup", "1.1.0", "KitharnUpgradeRoad", "7/upgrade", "1"}));

// The program's install folder is lost while its upgrade downloads: uninstalled (its uninstall
// entry removed), or the entry rewritten with a folder that hangs on the current drive or folder.
// The patch installer would copy the package there, the root of the current drive for none: the
// upgrade ends as one whose installer cannot start, and nothing is started or copied.
struct LostInstallFolder {
    const char* what;
    const char* location;   // null: the uninstall entry is removed
};

void PrintTo(const LostInstallFolder& c, std::ostream* out) { *out << c.what; }

class InstallFolderLostDuringTheTaskTest : public UpgradeRoadTest, public ::testing::WithParamInterface<LostInstallFolder> {};

TEST_P(InstallFolderLostDuringTheTaskTest, StartsNoInstaller) {
    const LostInstallFolder& c = GetParam();
    SCOPED_TRACE(c.what);
    InstallerThatOnlyTellsItRan();
    CSoftwareEntry* entry = ServeUpgrade();
    ASSERT_NE(nullptr, entry);
    ASSERT_EQ(STATE_NEWER_PUBLISHED, entry->state);
    ASSERT_TRUE(sim->Command("delay 65023 1000"));
    // The window installs once it runs its messages again: after the change below.
    ASSERT_EQ(0, Core()->GetSoftwareList()->Operate(7, 1, 1));
    if (c.location) {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_WRITE, &key));
        RegSetValueExA(key, "InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.location), strlen(c.location) + 1);
        RegCloseKey(key);
    } else {
        ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey));
    }
    ASSERT_TRUE(sim->Command("delay 65023 0"));
    const std::string refused = "[7:资讯]运行安装升级程序[Mendrow.exe]失败:3.";
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        window.Commands(20);
        return InstallerRan() || (LogText().find(refused) != std::string::npos && entry->taskStep == 0);
    }, kWaitMs)) << LogText();
    EXPECT_FALSE(InstallerRan()) << testsupport::ReadWholeFile(programFolder + "setup-ran.txt");
    EXPECT_EQ(0, entry->taskStep);
    const std::string log = LogText();
    EXPECT_NE(std::string::npos, log.find(refused)) << log;
    EXPECT_EQ(std::string::npos, log.find("[7:资讯]运行升级程序[")) << log;
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((temp.Path() + "upgradetemp").c_str())) << "no copy of the installer is made";
    EXPECT_EQ("old program", testsupport::ReadWholeFile(installed + "prog.exe"));
}

INSTANTIATE_TEST_SUITE_P(Folders, InstallFolderLostDuringTheTaskTest, ::testing::Values(
    LostInstallFolder{"uninstalled", nullptr},
    LostInstallFolder{"a relative folder", "已安装\\"},
    LostInstallFolder{"a folder without a drive", "\\已安装\\"},
    LostInstallFolder{"a drive without its root", "C:已安装\\"}));

TEST_F(UpgradeRoadTest, ANewResourcePackageOfTheMainProgramIsInstalledAndItsNumberKept) {
    ASSERT_NE(nullptr, ServeResources());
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
}

// The main program is uninstalled while its resource package downloads: the package has nowhere to
// go, and its configuration number stays to be asked for again.
TEST_F(UpgradeRoadTest, AResourcePackageWhoseProgramWasUninstalledMeanwhileStartsNoInstaller) {
    InstallerThatOnlyTellsItRan();
    CSoftwareEntry* entry = ServeResources();
    ASSERT_NE(nullptr, entry);
    ASSERT_TRUE(sim->Command("delay 65023 1000"));
    Core()->RequestResources(0, "1.0.0");
    // One message at a time, so that the key goes after the task's start and before anything else
    // the window would do, the install included.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        return entry->IsTaskRunning();
    }, kWaitMs)) << LogText();
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey));
    ASSERT_TRUE(sim->Command("delay 65023 0"));
    const std::string refused = "[0:大厅]运行更新资源程序[Mendrow.exe]失败:3.";
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        window.Commands(20);
        return InstallerRan() || (LogText().find(refused) != std::string::npos && entry->taskStep == 0);
    }, kWaitMs)) << LogText();
    EXPECT_FALSE(InstallerRan());
    EXPECT_EQ(0, entry->taskStep);
    EXPECT_NE(std::string::npos, LogText().find(refused)) << LogText();
    EXPECT_EQ(0, Core()->Settings().hallConfigNo);
    EXPECT_FALSE(testsupport::FileExists(installed + "config\\skin.xml"));
}

TEST_F(UpgradeRoadTest, UpgradesRunTheInstallerFromOneCopyInTheTemporaryFolder) {
    {
        TemporaryFolderAt redirected(temp.Path());
        StartCore();
        IK9UnPacker* answer = Rows({{{"soft_id", "7"}, {"soft_name", "资讯"}, {"soft_version", "1.1.0"}, {"soft_exename", "prog.exe"},
                                     {"soft_reg_path", "KitharnUpgradeRoad"}, {"soft_force_upgrade", "0"}}});
        Core()->GetSoftwareList()->OnSoftwareListAnswer(answer);
        answer->Release();
        CSoftwareEntry* entry = Core()->GetSoftwareList()->FindSoftware(7);
        ASSERT_NE(nullptr, entry);
        for (int upgrade = 0; upgrade < 10; ++upgrade) {
            ASSERT_TRUE(entry->BeginTask());
            entry->taskKind = 1;
            entry->taskStep = 3;
            EXPECT_EQ(0, entry->Install(STATE_NEWER_PUBLISHED, 0)) << upgrade;   // nothing staged: it ends at once
        }
    }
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
