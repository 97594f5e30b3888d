// The customer's login road across three programs: the quote client stand-in sends the account
// and password from its login box (1008), the shell logs in at the middleware simulator and
// answers the client with 1009; a wrong password comes back as error_code 1.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <testsupport/ChildProcess.h>
#include <testsupport/Files.h>
#include <testsupport/ProgramFiles.h>
#include <testsupport/ScratchFolder.h>

#include "middleware_sim.h"

namespace {

using testsupport::ChildProcess;
using testsupport::ProgramFolder;
using testsupport::ReadWholeFile;
using testsupport::ScratchFolder;

const DWORD kWaitMs = 60000;
const char kSoftwareManagerMessage[] = "WMU_SOFTWARE_MANAGER_MSG--{46CB2AA1-EB38-48ab-A4EC-D7C1D5D15648}";
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QVTavlen";

const char kScenario[] = R"(<?xml version="1.0" encoding="GB2312"?>
<scenario>
  <login error_text="用户名或密码错误">
    <account name="13800000001" password="road-pass" input_content="1">
      <row account_content="13800000001" appclienttrans='[{"fund_account":"880001","sysnode_id":2}]'
           last_login_date="20261214" last_login_time="93015"/>
    </account>
  </login>
  <answer function="790005">
    <when field="soft_id" value="0"/>
    <row soft_id="0" soft_min_version="1.0.0"/>
  </answer>
</scenario>
)";

// The installed version the shell compares with the middleware's minimum, as an installer
// records it; removed again at the end.
class InstalledVersion {
public:
    InstalledVersion() {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
            ERROR_SUCCESS) {
            RegSetValueExA(key, "DisplayVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>("1.0.0"), 6);
            RegCloseKey(key);
        }
    }
    ~InstalledVersion() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey); }
};

struct WindowSearch {
    DWORD shell;
    const char* text;  // a child's text to find; NULL: any child of another program
    HWND found;
};

BOOL CALLBACK SearchChild(HWND child, LPARAM param) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(child, &owner);
    char text[64] = {};
    GetWindowTextA(child, text, sizeof text);
    if (search->text ? (owner == search->shell && strcmp(text, search->text) == 0) : owner != search->shell)
        search->found = child;
    return search->found == nullptr;
}

BOOL CALLBACK SearchShellWindow(HWND window, LPARAM param) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->shell && IsWindowVisible(window)) EnumChildWindows(window, &SearchChild, param);
    return search->found == nullptr;
}

// A child window of a visible window of the shell: the one with that text, or (text NULL) one
// that belongs to another program, as the adopted quote client's window does.
HWND FindInShell(DWORD shell, const char* text) {
    WindowSearch search = {shell, text, nullptr};
    EnumWindows(&SearchShellWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class LoginRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& file : testsupport::ShellProgramFiles())
            ASSERT_TRUE(program.CopyFromBuild(file)) << file;
        for (const char* file : {"SoftwareCenter\\kvrn\\Tavlen.exe", "SoftwareCenter\\kvrn\\Ipcorn.dll"})
            ASSERT_TRUE(program.CopyFromBuild(file)) << file;
    }

    // The shell reads the middleware's address from config\config.xml, in its secured form.
    void PointAtSimulator(const middlewaresim::CMiddlewareSim& sim) {
        std::string plain = simFolder.WriteFile("config.xml",
            "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<block index=\"KZPQ_NETWORK\"><params index=\"K9JR\">"
            "<servers>" + sim.Servers() + "</servers></params></block>\n");
        ChildProcess pack(ProgramFolder() + "SqueezelPack.exe",
                          "\"" + plain + "\" \"" + program.Path() + "config\\config.xml.data\"");
        DWORD code = 1;
        ASSERT_TRUE(pack.WaitForExit(kWaitMs, &code));
        ASSERT_EQ(0u, code);
    }

    void ClientLogsInWith(const std::string& password) {
        program.WriteFile("SoftwareCenter\\kvrn\\QuoteClientScenario.ini",
                          "[Client]\r\nAnswer=1008\r\nAccount=13800000001\r\nPassword=" + password +
                              "\r\nLoginAtStart=1\r\n");
    }

    std::string ClientRecord() const { return ReadWholeFile(program.Path() + "SoftwareCenter\\kvrn\\ipc_received.txt"); }

    InstalledVersion version;
    ScratchFolder program{"登录全程"};
    ScratchFolder simFolder{"中间件"};
};

TEST_F(LoginRoadTest, AGoodPasswordEndsInSuccessAndAWrongOneInError) {
    struct Case {
        const char* password;
        const char* answer;
    } cases[] = {
        {"road-pass", "1009\terror_code=i:0"},
        {"wrong-pass", "1009\terror_code=i:1"},
    };
    for (const Case& c : cases) {
        middlewaresim::CMiddlewareSim sim(simFolder.Path(), kScenario);
        ASSERT_TRUE(sim.Running()) << sim.Log();
        PointAtSimulator(sim);
        ClientLogsInWith(c.password);
        DeleteFileA((program.Path() + "SoftwareCenter\\kvrn\\ipc_received.txt").c_str());

        ChildProcess shell(program.Path() + "Tavlen.exe");
        ASSERT_TRUE(shell.Started());
        EXPECT_TRUE(testsupport::WaitUntil([&] { return ClientRecord().find(c.answer) != std::string::npos; }, kWaitMs))
            << c.password << "\nclient: " << ClientRecord() << "\nmiddleware: " << sim.Log();
        EXPECT_TRUE(sim.WaitForLog("function=710200")) << c.password;
        // The quote tab holds the client's window inside the main window.
        HWND quoteTab = nullptr;
        ASSERT_TRUE(testsupport::WaitUntil([&] { return (quoteTab = FindInShell(shell.Id(), "快速行情")) != nullptr; },
                                           kWaitMs));
        PostMessageA(quoteTab, BM_CLICK, 0, 0);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return FindInShell(shell.Id(), nullptr) != nullptr; }, kWaitMs))
            << "the main window shows the quote client's window in its quote tab";
        // The password reaches the middleware only as its digest.
        EXPECT_EQ(std::string::npos, sim.Log().find(c.password));

        // The software manager's leave-for-upgrade request closes the shell in order; the shell
        // then tells the client to leave.
        HWND sync = testsupport::WaitForWindowOf(shell.Id(), "MIVSyncWindow", kWaitMs);
        ASSERT_NE(nullptr, sync);
        PostMessageA(sync, RegisterWindowMessageA(kSoftwareManagerMessage), 0, 0);
        EXPECT_TRUE(shell.WaitForExit(kWaitMs)) << c.password;
        EXPECT_TRUE(testsupport::WaitUntil([&] { return ClientRecord().find("CustomNotify") != std::string::npos; },
                                           kWaitMs))
            << ClientRecord();
    }
}

}  // namespace
