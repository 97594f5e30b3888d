// A program installed in a scratch folder under an uninstall entry of its own, the middleware
// simulator serving its upgrade, and the manager's main dialog installing what is downloaded.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "FtsLibLoader.h"
#include "SoftwareEntry.h"
#include "ToolsDlg.h"
#include "manager_fixture.h"
#include "middleware_sim.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/TemporaryFolder.h"

namespace kitharntest {

const DWORD kUpgradeWaitMs = 60000;
const char kUpgradeRoadKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KitharnUpgradeRoad";
// The uninstall entry of another program, installed elsewhere in the same version.
const char kUpgradeRoadOtherKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KitharnUpgradeRoadOther";

// An uninstall entry with the install folder and DisplayVersion 1.0.0.
void WriteUninstallEntry(const char* path, const std::string& location);

class UpgradeRoadTest : public ManagerTest {
protected:
    void SetUp() override;
    void TearDown() override;
    uint32_t Crc(const std::string& path);
    std::string DisplayVersion();

    // Serves program 7's upgrade package of version 1.1.0 (a new program file and a readme) and
    // connects the manager, whose main dialog installs what is downloaded; the entry once listed.
    CSoftwareEntry* ServeUpgrade();
    // Serves the main program's resource package (a skin under config\, configuration number 5)
    // and connects the manager, whose main dialog installs what is downloaded; program 0 once listed.
    CSoftwareEntry* ServeResources();
    // Serves the catalogue of the one row and connects the manager, whose main dialog installs what
    // is downloaded; the entry once listed.
    CSoftwareEntry* Serve(int id, const std::string& row, const std::string& privateParams = "");
    // A patch installer that only tells that it ran, by a file in its working folder (ours); the
    // upgrades' copies of it go to a temporary folder of the test's own.
    void InstallerThatOnlyTellsItRan();
    bool InstallerRan() const;
    // Runs the window's messages until the upgrade of the entry has been installed and its task ended.
    bool WaitForInstalled(CSoftwareEntry* entry);

    CFtsLibLoader crcs;
    std::string installed;
    std::string boxes;
    testsupport::ScratchFolder simFolder{"中间件升级"};
    testsupport::ScratchFolder boxFolder{"kitharn-upgrade-boxes"};
    CommandWindow window;
    std::unique_ptr<middlewaresim::CMiddlewareSim> sim;
    std::unique_ptr<CToolsDlg> dialog;
    testsupport::ScratchFolder temp{"kitharn-temp"};
    // The system's temporary folder, where upgrades copy the patch installer.
    std::unique_ptr<testsupport::TemporaryFolderAt> redirectedTemp;
};

}  // namespace kitharntest
