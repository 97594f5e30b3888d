// The software manager's road: the shell, logged in, starts the real manager for its minimum-version
// check; the manager connects to the simulator on its own, merges the catalogue, finds the main
// program installed in an older version and tells the shell's sync window that one program can be
// upgraded; the probe then closes the manager.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include <testsupport/ChildProcess.h>
#include <testsupport/DallowLibrary.h>
#include <testsupport/Files.h>
#include <testsupport/ProgramFiles.h>
#include <testsupport/ScratchFolder.h>

#include "middleware_sim.h"

namespace {

using testsupport::ChildProcess;
using testsupport::ProgramFolder;
using testsupport::ReadWholeFile;
using testsupport::ScratchFolder;

// One minute bounds every wait here: the simulator's log, the manager's window, the shell's log,
// the packing program and the shell's exit.
const DWORD kWaitMs = 60000;
// The catalogue's soft_reg_path "QVTavlen" names this key, while soft 3's "NoSuchProgram" names a
// key the test never writes.
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QVTavlen";
const char kManagerTitle[] = "Lumora软件管家";
// These are copied from the build's Software folder into the scratch program's Software folder;
// SetUp stops at the first one that cannot be copied.
const char* const kManagerModules[] = {"Kitharn.exe", "framework.dll", "k9sdk.dll", "SkinSE.dll", "Ferrix.dll",
                                       "Log.dll", "qvzlib.dll", "lzma.exe"};

// The test expects one upgradable program: soft 0 is registered as 1.0.0 against the catalogue's
// 1.0.1, and the 790005 answer gives 1.0.0 as its minimum.
const char kScenario[] = R"(<?xml version="1.0" encoding="GB2312"?>
<scenario>
  <login>
    <account name="13800000001" password="road-pass" input_content="1">
      <row account_content="13800000001" last_login_date="20261214" last_login_time="93015"/>
    </account>
  </login>
  <answer function="790005">
    <when field="soft_id" value="0"/>
    <row soft_id="0" soft_min_version="1.0.0"/>
  </answer>
  <catalogue>
    <soft soft_id="0" soft_name="Lumora大厅" soft_version="1.0.1" soft_exename="Tavlen.exe" soft_reg_path="QVTavlen"/>
    <soft soft_id="3" soft_name="行情分析" soft_version="2.0.0" soft_exename="q.exe" soft_reg_path="NoSuchProgram"/>
  </catalogue>
</scenario>
)";

// The main program as its installer records it: version 1.0.0 in the program folder.
class InstalledMainProgram {
public:
    // This writes under HKEY_LOCAL_MACHINE; when RegCreateKeyExA fails, nothing is written and no
    // error is raised.
    explicit InstalledMainProgram(const std::string& folder) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
            ERROR_SUCCESS) {
            // The length 6 covers the five characters of "1.0.0" and the terminating zero that
            // REG_SZ data carries.
            RegSetValueExA(key, "DisplayVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>("1.0.0"), 6);
            // folder.size() + 1 likewise counts the terminator; the folder is the fixture's
            // scratch program folder.
            RegSetValueExA(key, "InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                           static_cast<DWORD>(folder.size() + 1));
            RegCloseKey(key);
        }
    }
    // RegDeleteKeyA removes only a key without subkeys, and the constructor makes none.
    ~InstalledMainProgram() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey); }
};

// Members are built in declaration order, so installed gets an existing program path; it is
// destroyed first, so the registry entry goes before the folders do.
class SoftwareManagerRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& file : testsupport::ShellProgramFiles()) ASSERT_TRUE(program.CopyFromBuild(file)) << file;
        for (const char* file : {"SoftwareCenter\\kvrn\\Tavlen.exe", "SoftwareCenter\\kvrn\\Ipcorn.dll"})
            ASSERT_TRUE(program.CopyFromBuild(file)) << file;
        const std::string software = program.MakeFolder("Software");
        for (const char* module : kManagerModules)
            ASSERT_TRUE(program.CopyIn(ProgramFolder() + "Software\\", module, software)) << module;
        // The account and password match the scenario's hall account, and LoginAtStart=1 makes the
        // client send its login without being asked.
        program.WriteFile("SoftwareCenter\\kvrn\\QuoteClientScenario.ini",
                          "[Client]\r\nAnswer=1008\r\nAccount=13800000001\r\nPassword=road-pass\r\nLoginAtStart=1\r\n");
        boxes = quiet.Path() + "boxes.txt";
        // This is set in the test process before any child starts, so children that inherit the
        // environment get this path; the test later expects no file there.
        SetEnvironmentVariableA("FW_HEADLESS_BOXES", boxes.c_str());
    }
    // The variable is cleared so later tests in this program do not inherit a path into a folder
    // that is being removed.
    void TearDown() override { SetEnvironmentVariableA("FW_HEADLESS_BOXES", nullptr); }

    // The shell's server list is packed by SqueezelPack.exe into config\config.xml.data, while the
    // manager's two files are written plain; both lists come from sim.Servers().
    void PointAtSimulator(const middlewaresim::CMiddlewareSim& sim) {
        std::string plain = simFolder.WriteFile("config.xml",
            "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<block index=\"KZPQ_NETWORK\"><params index=\"K9JR\">"
            "<servers>" + sim.Servers() + "</servers></params></block>\n");
        ChildProcess pack(ProgramFolder() + "SqueezelPack.exe",
                          "\"" + plain + "\" \"" + program.Path() + "config\\config.xml.data\"");
        // code starts at 1, so a wait that fails without setting it cannot pass as exit code 0.
        DWORD code = 1;
        ASSERT_TRUE(pack.WaitForExit(kWaitMs, &code));
        ASSERT_EQ(0u, code);
        program.WriteFile("Software\\config\\MngConfig.xml",
                          "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<block index=\"KITHARN\"><params index=\"K9JR\">"
                          "<servers>" + sim.Servers() + "</servers></params></block>\n");
        program.WriteFile("Software\\config\\MngPrivateConfig.xml",
                          "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<block index=\"KITHARN\"><params index=\"OTHER\"/></block>\n");
    }

    // The log is read afresh on each call, so every poll in the test sees lines written since the
    // last one.
    std::string ShellLog() const { return ReadWholeFile(program.Path() + "log\\Tavlen.log"); }

    ScratchFolder program{"软件管家全程"};
    ScratchFolder simFolder{"中间件"};
    ScratchFolder quiet{"manager-road-boxes"};
    std::string boxes;
    InstalledMainProgram installed{program.Path()};
};

TEST_F(SoftwareManagerRoadTest, TheShellStartsTheManagerWhichReportsItsUpgradeCountAndTheProbeClosesIt) {
    middlewaresim::CMiddlewareSim sim(simFolder.Path(), kScenario);
    ASSERT_TRUE(sim.Running()) << sim.Log();
    PointAtSimulator(sim);
    ChildProcess shell(program.Path() + "Tavlen.exe");
    ASSERT_TRUE(shell.Started());

    // The manager's own connection: the forced-upgrade check of the main program, then the catalogue.
    HWND manager = nullptr;
    // The lambda stores the handle into manager while it polls, so after the wait manager holds
    // the window that was found.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return (manager = FindWindowA(nullptr, kManagerTitle)) != nullptr; }, kWaitMs))
        << sim.Log();
    EXPECT_FALSE(IsWindowVisible(manager)) << "started for a forced-upgrade check, it stays hidden";
    // EXPECT rather than ASSERT here, so a missing request is reported and the test still goes on
    // to close the manager and the shell.
    EXPECT_TRUE(sim.WaitForLog("request function=790000", kWaitMs)) << sim.Log();
    EXPECT_TRUE(sim.WaitForLog("request function=62004 handle=", kWaitMs));
    // The bracketed 1 is the count this scenario should produce: one catalogue entry registered at
    // an older version.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ShellLog().find("软件管家通知可升级软件个数[1]") != std::string::npos; }, kWaitMs))
        << ShellLog();
    // The test takes software.xml in the scratch Software\config folder as the sign that the
    // manager wrote its merged catalogue.
    EXPECT_TRUE(testsupport::FileExists(program.Path() + "Software\\config\\software.xml"));

    // The probe is loaded into the test process; its Run must answer non-zero, and the manager's
    // window must then disappear within the wait.
    testsupport::DallowLibrary dallow;
    ASSERT_TRUE(dallow.Loaded());
    EXPECT_NE(0, dallow.Run());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return FindWindowA(nullptr, kManagerTitle) == nullptr; }, kWaitMs));
    dallow.Free();
    // No message box may have been written to the FW_HEADLESS_BOXES file; when one was, its
    // contents are printed.
    EXPECT_FALSE(testsupport::FileExists(boxes)) << ReadWholeFile(boxes);

    // PostMessageA returns without waiting for the shell, so the shell's exit within the wait is
    // the only check that the registered message closed it.
    HWND sync = testsupport::WaitForWindowOf(shell.Id(), "MIVSyncWindow", kWaitMs);
    ASSERT_NE(nullptr, sync);
    PostMessageA(sync, RegisterWindowMessageA("WMU_SOFTWARE_MANAGER_MSG--{46CB2AA1-EB38-48ab-A4EC-D7C1D5D15648}"), 0, 0);
    EXPECT_TRUE(shell.WaitForExit(kWaitMs));
}

}  // namespace
