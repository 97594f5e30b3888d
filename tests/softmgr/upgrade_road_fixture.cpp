/*
 * Builds the world the upgrade road tests run in: a program installed in a scratch folder under
 * its own uninstall key, the patch installer and its libraries copied into the manager's program
 * folder, and a CRC library loaded for checksums. ServeUpgrade and ServeResources write package
 * files and an update.xml whose checksums come from that library, then call Serve. Serve replaces
 * the middleware simulator, starts the core against it, creates the tools dialog and waits for the
 * catalogue entry. TearDown removes the dialog, core, simulator, library, hooks, environment
 * variable and registry keys; WaitForInstalled pumps the command window while polling.
 */
#include "upgrade_road_fixture.h"

#include <gtest/gtest.h>

#include "SoftwareListManager.h"
#include "fw/TrayIcon.h"
#include "resource.h"
#include "testsupport/Files.h"

namespace kitharntest {

// Writes under HKEY_LOCAL_MACHINE. Each value's size counts its terminating zero: "1.0.0" is 5
// characters plus 1, giving 6. A failed create ends the calling test before any value is written.
void WriteUninstallEntry(const char* path, const std::string& location) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr));
    RegSetValueExA(key, "InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(location.c_str()), location.size() + 1);
    RegSetValueExA(key, "DisplayVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>("1.0.0"), 6);
    RegCloseKey(key);
}

// Message boxes go to the file named in FW_HEADLESS_BOXES, which tests print on failure. The
// notify-icon hook just answers TRUE. The CRC library must load (0) here, because Crc, and so both
// Serve helpers, depend on it.
void UpgradeRoadTest::SetUp() {
    ManagerTest::SetUp();
    for (const char* module : {"Mendrow.exe", "SkinSE.dll", "framework.dll"})
        ASSERT_TRUE(folder.CopyIn(testsupport::ProgramFolder(), module, programFolder)) << module;
    installed = folder.MakeFolder("已安装");
    folder.WriteFile("已安装\\prog.exe", "old program");
    WriteUninstallEntry(kUpgradeRoadKey, installed);
    boxes = boxFolder.Path() + "boxes.txt";
    SetEnvironmentVariableA("FW_HEADLESS_BOXES", boxes.c_str());
    FwSetNotifyIconHook([](DWORD, const NOTIFYICONDATAA*) { return TRUE; });
    CToolsDlg::SetStartWorker(false);
    ASSERT_EQ(0, crcs.Load(testsupport::ProgramFolder(), "Ferrix.dll"));
}

// The dialog is destroyed before the core and the simulator is reset after it. Both uninstall keys
// are deleted whether or not the test made them, and failures are ignored.
void UpgradeRoadTest::TearDown() {
    if (dialog) dialog->DestroyWindow();
    dialog.reset();
    CSoftwareManagerCore::DestroyInstance();
    sim.reset();
    crcs.Unload();
    FwSetNotifyIconHook(nullptr);
    SetEnvironmentVariableA("FW_HEADLESS_BOXES", nullptr);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUpgradeRoadKey);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUpgradeRoadOtherKey);
    ManagerTest::TearDown();
}

// crc starts at 0 and CalcCrc32's result is not checked, so a file that cannot be read yields
// checksum 0.
uint32_t UpgradeRoadTest::Crc(const std::string& path) {
    uint32_t crc = 0;
    crcs.CalcCrc32(path.c_str(), &crc);
    return crc;
}

// The buffer starts zeroed, so a missing key or value gives an empty string, which never equals
// "1.1.0".
std::string UpgradeRoadTest::DisplayVersion() {
    char value[64] = {};
    DWORD size = sizeof value;
    RegGetValueA(HKEY_LOCAL_MACHINE, kUpgradeRoadKey, "DisplayVersion", RRF_RT_REG_SZ, nullptr, value, &size);
    return value;
}

// Serves prog.exe and doc\readme.txt, each listed with the CRC of the served file. Size 11 is the
// length of "new program", and soft_size 17 is the sum of both listed sizes. Version 1.1.0 against
// the installed 1.0.0 makes it an upgrade.
CSoftwareEntry* UpgradeRoadTest::ServeUpgrade() {
    const std::string program = simFolder.WriteFile("files\\7\\upgrade\\files\\prog.exe", "new program");
    const std::string readme = simFolder.WriteFile("files\\7\\upgrade\\files\\readme.txt", "新说明");
    simFolder.WriteFile("files\\7\\upgrade\\update.xml",
                        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<files>\n"
                        "<file name=\"prog.exe\" path=\"\" checksum=\"" + std::to_string(Crc(program)) +
                            "\" size=\"11\" servername=\"prog.exe\" serverpath=\"files\" compressed=\"0\"/>\n"
                        "<file name=\"readme.txt\" path=\"doc\" checksum=\"" + std::to_string(Crc(readme)) +
                            "\" size=\"6\" servername=\"readme.txt\" serverpath=\"files\" compressed=\"0\"/>\n"
                        "</files>\n");
    return Serve(7, "<soft soft_id=\"7\" soft_name=\"资讯\" soft_version=\"1.1.0\" soft_exename=\"prog.exe\" soft_size=\"17\""
                    " soft_reg_path=\"KitharnUpgradeRoad\" soft_complete_path=\"7/upgrade\" upgrade_flag=\"7/upgrade/update.xml\""
                    " soft_force_upgrade=\"0\"/>");
}

// The private params start hallconfigno at 0, so installing the package (config_no 5) is what
// moves the stored number to 5.
CSoftwareEntry* UpgradeRoadTest::ServeResources() {
    const std::string settings = simFolder.WriteFile("files\\0\\res\\files\\skin.xml", "<skin version=\"5\"/>");
    simFolder.WriteFile("files\\0\\res\\update.xml",
                        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<files>\n"
                        "<file name=\"skin.xml\" path=\"config\" checksum=\"" + std::to_string(Crc(settings)) +
                            "\" size=\"18\" servername=\"skin.xml\" serverpath=\"files\" compressed=\"0\"/>\n</files>\n");
    return Serve(0, "<soft soft_id=\"0\" soft_name=\"大厅\" soft_version=\"1.0.0\" soft_exename=\"prog.exe\""
                    " soft_reg_path=\"KitharnUpgradeRoad\" soft_config_path=\"0/res\" config_flag=\"0/res/update.xml\""
                    " config_no=\"5\" soft_upgrade_note=\"新皮肤\"/>",
                 "<hallconfigno>0</hallconfigno>");
}

// Order: simulator, core started with its servers, transfer library, tools dialog, then
// ConnectAll. The entry is polled for up to kUpgradeWaitMs, and null is returned on timeout, which
// the caller must check.
CSoftwareEntry* UpgradeRoadTest::Serve(int id, const std::string& row, const std::string& privateParams) {
    sim.reset(new middlewaresim::CMiddlewareSim(simFolder.Path(),
        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<scenario><files root=\"files\"/><catalogue>" + row +
            "</catalogue></scenario>\n"));
    EXPECT_TRUE(sim->Running()) << sim->Log();
    StartCore(sim->Servers(), privateParams, sim->Servers());
    EXPECT_EQ(0, Core()->GetSoftwareList()->FtsLib().Load(testsupport::ProgramFolder(), "Ferrix.dll"));
    dialog.reset(new CToolsDlg);
    EXPECT_TRUE(dialog->Create(IDD_TOOLS_DIALOG));
    EXPECT_EQ(0, Core()->ConnectAll());
    CSoftwareEntry* entry = nullptr;
    EXPECT_TRUE(testsupport::WaitUntil([&] { return (entry = Core()->GetSoftwareList()->FindSoftware(id)) != nullptr; },
                                       kUpgradeWaitMs));
    return entry;
}

// Replaces the copied installer with the marker program. Redirecting the temporary folder keeps
// the copies that upgrades make of it inside the test's own folder.
void UpgradeRoadTest::InstallerThatOnlyTellsItRan() {
    ASSERT_TRUE(CopyFileA((testsupport::ProgramFolder() + "setup_marker.exe").c_str(), (programFolder + "Mendrow.exe").c_str(), FALSE));
    redirectedTemp.reset(new testsupport::TemporaryFolderAt(temp.Path()));
}

bool UpgradeRoadTest::InstallerRan() const { return testsupport::FileExists(programFolder + "setup-ran.txt"); }

// Each poll runs up to 20 window commands, then requires both the new registry version and the
// task step back at 0.
bool UpgradeRoadTest::WaitForInstalled(CSoftwareEntry* entry) {
    return testsupport::WaitUntil([&] {
        window.Commands(20);
        return DisplayVersion() == "1.1.0" && entry->taskStep == 0;
    }, kUpgradeWaitMs);
}

}  // namespace kitharntest
