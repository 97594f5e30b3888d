#include "road_fixture.h"

#include <cstring>

#include <testsupport/Files.h>
#include <testsupport/MiddlewareConfig.h>
#include <testsupport/ProgramFiles.h>

namespace e2e {

namespace {

// The registered window message that CloseShell posts to the shell's sync window to ask it to
// exit.
const char kSoftwareManagerMessage[] = "WMU_SOFTWARE_MANAGER_MSG--{46CB2AA1-EB38-48ab-A4EC-D7C1D5D15648}";
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QVTavlen";
// A visible top-level window of the shell that has a child with this id is taken as the main
// window.
const int kLoginButton = 1010;

struct WindowSearch {
    DWORD shell;
    const char* text;  // a child's text to find; NULL: any child of another program
    HWND found;
};

// With text set, it matches a window owned by the shell whose text equals it exactly (read into 64
// bytes, so longer texts are cut); with text null, it matches any window not owned by the shell,
// as when another program's window is embedded.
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

// Only visible top-level windows of the shell are searched, down through all their descendants.
BOOL CALLBACK SearchShellWindow(HWND window, LPARAM param) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->shell && IsWindowVisible(window)) EnumChildWindows(window, &SearchChild, param);
    return search->found == nullptr;
}

BOOL CALLBACK SearchMainWindow(HWND window, LPARAM param) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->shell && IsWindowVisible(window) && GetDlgItem(window, kLoginButton)) search->found = window;
    return search->found == nullptr;
}

}  // namespace

// Version 1.0.0 in the 790005 answer equals what InstalledVersion writes, so this scenario passes
// the version check.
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
  <push name="notice" function="62002">
    <!-- title and content in UTF-8, as the middleware sends them -->
    <row title=")" "\xE5\x85\xAC\xE5\x91\x8A" R"(" content=")" "\xE4\xBB\x8A\xE6\x97\xA5\xE5\x85\xAC\xE5\x91\x8A" R"(" msg_id="7" optype="1" biz_type="1"/>
  </push>
</scenario>
)";


InstalledVersion::InstalledVersion() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        // The length of 6 counts the terminating zero of "1.0.0", as REG_SZ expects; if the key
        // cannot be opened for writing, nothing is written and no error is reported.
        RegSetValueExA(key, "DisplayVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>("1.0.0"), 6);
        RegCloseKey(key);
    }
}

// Removes the whole key that the constructor made.
InstalledVersion::~InstalledVersion() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey); }

HWND FindInShell(DWORD shell, const char* text) {
    WindowSearch search = {shell, text, nullptr};
    // The first match ends the walk, so the result is the first hit in enumeration order, or null.
    EnumWindows(&SearchShellWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindMainWindow(DWORD shell) {
    WindowSearch search = {shell, nullptr, nullptr};
    EnumWindows(&SearchMainWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void RoadTest::SetUp() {
    for (const std::string& file : testsupport::ShellProgramFiles())
        ASSERT_TRUE(program.CopyFromBuild(file)) << file;
    for (const char* file : {"SoftwareCenter\\kvrn\\Tavlen.exe", "SoftwareCenter\\kvrn\\Ipcorn.dll"})
        ASSERT_TRUE(program.CopyFromBuild(file)) << file;
}

void RoadTest::PointAtSimulator(const middlewaresim::CMiddlewareSim& sim) {
    ASSERT_TRUE(testsupport::WriteMiddlewareConfig(program.Path(), sim.Servers()));
}

void RoadTest::ClientLogsInWith(const std::string& password, bool loginAtStart) {
    program.WriteFile("SoftwareCenter\\kvrn\\QuoteClientScenario.ini",
                      "[Client]\r\nAnswer=1008\r\nAccount=13800000001\r\nPassword=" + password +
                          "\r\nLoginAtStart=" + (loginAtStart ? "1" : "0") + "\r\n");
    // The old record is deleted so that counts and searches see only lines from this start.
    DeleteFileA((program.Path() + "SoftwareCenter\\kvrn\\ipc_received.txt").c_str());
}

std::string RoadTest::ClientRecord() const {
    return testsupport::ReadWholeFile(program.Path() + "SoftwareCenter\\kvrn\\ipc_received.txt");
}

// Returns the text after "connected\t" up to the line end; while that line has no line break yet
// it returns empty, so callers poll until it is complete.
std::string RoadTest::ServerName() const {
    const std::string record = ClientRecord();
    const std::string mark = "connected\t";
    size_t at = record.find(mark);
    if (at == std::string::npos) return std::string();
    at += mark.size();
    size_t end = record.find_first_of("\r\n", at);
    return end == std::string::npos ? std::string() : record.substr(at, end - at);
}

int RoadTest::CountInClientRecord(const std::string& text) const {
    return static_cast<int>(testsupport::CountOf(ClientRecord(), text));
}

bool RoadTest::CloseShell(testsupport::ChildProcess& shell) {
    // Returns false when the sync window never appears, or when the shell has not exited kWaitMs
    // after the message.
    HWND sync = testsupport::WaitForWindowOf(shell.Id(), "MIVSyncWindow", kWaitMs);
    if (!sync) return false;
    PostMessageA(sync, RegisterWindowMessageA(kSoftwareManagerMessage), 0, 0);
    return shell.WaitForExit(kWaitMs);
}

}  // namespace e2e
