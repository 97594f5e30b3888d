// Catalogue names the system opens as devices (COM1, nul.exe, a CON step), and program names that
// climb out of the install folder: such a program never counts as installed or running and is
// never started, and such an icon is no picture. A program without an install folder (or with one
// that hangs on the current folder) is never started either.
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SoftwareListManager.h"
#include "files/path_parts.h"
#include "manager_fixture.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/Files.h"

namespace {

const char kKeyName[] = "KitharnDeviceNames";
const char kKeyRoot[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The ids of the running processes this test program started, whatever file they run, but those
// given (such as the desktop process Wine starts with the first window).
std::vector<DWORD> StartedHere(const std::vector<DWORD>& known = {}) {
    std::vector<DWORD> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32 process;
    process.dwSize = sizeof process;
    for (BOOL more = Process32First(snapshot, &process); more; more = Process32Next(snapshot, &process)) {
        if (process.th32ParentProcessID == GetCurrentProcessId() &&
            std::find(known.begin(), known.end(), process.th32ProcessID) == known.end())
            found.push_back(process.th32ProcessID);
    }
    CloseHandle(snapshot);
    return found;
}

class DeviceNamesTest : public kitharntest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        StartCore();
        installed = folder.MakeFolder("已安装");
        folder.MakeFolder("已安装\\sub");
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, (std::string(kKeyRoot) + kKeyName).c_str(), 0, nullptr, 0,
                                                 KEY_WRITE, nullptr, &key, nullptr));
        RegSetValueExA(key, "InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(installed.c_str()), installed.size() + 1);
        RegSetValueExA(key, "DisplayVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>("1.0.0"), 6);
        RegCloseKey(key);
    }
    void TearDown() override {
        // The ordinary names would reach the devices, so the scratch folder could not remove these.
        for (const std::string& name : placed) DeleteFileA(Raw(name).c_str());
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kKeyRoot) + kKeyName).c_str());
        ManagerTest::TearDown();
    }
    // The name the file system holds in the install folder, past the system's device names.
    std::string Raw(const std::string& name) const { return "\\\\?\\" + installed + name; }
    // Where a program of that name lies: a name that climbs out of the folder is resolved as the
    // system resolves it (the raw form takes ".." as a name), the scratch folder removes it.
    std::string Placed(const std::string& name) const {
        return files::HasParentStep(name) ? installed + name : Raw(name);
    }
    // A program that waits, under that name from the install folder, as an installer may place it.
    void PlaceProgram(const std::string& name) {
        ASSERT_TRUE(CopyFileA((testsupport::ProgramFolder() + "launcher_test_child.exe").c_str(), Placed(name).c_str(), FALSE))
            << name;
        if (!files::HasParentStep(name)) placed.push_back(name);
    }
    // The catalogue's entry after an answer that names the program so.
    CSoftwareEntry* Answered(int id, const std::string& exe, const std::string& icon = "") {
        IK9UnPacker* answer = Rows({{{"soft_id", std::to_string(id)}, {"soft_name", "设备"}, {"soft_version", "1.0.0"},
                                     {"soft_exename", exe}, {"soft_icon", icon}, {"soft_reg_path", kKeyName}}});
        Core()->GetSoftwareList()->OnSoftwareListAnswer(answer);
        answer->Release();
        return Core()->GetSoftwareList()->FindSoftware(id);
    }
    // The state of the entry that the catalogue file names so, as read at the start.
    int StateFromCatalogueFile(const std::string& exe) {
        const std::string path = folder.WriteFile(
            "catalogue\\software.xml", "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<application><record><item id=\"8\" "
                                       "name=\"设备\" exe=\"" + exe + "\" version=\"1.0.0\" reglocal=\"" + kKeyName +
                                           "\" /></record></application>\n");
        CSoftwareListManager loaded(path, true);
        CSoftwareEntry* entry = loaded.FindSoftware(8);
        return entry ? entry->state : -1;
    }

    std::string installed;
    std::vector<std::string> placed;
};

TEST_F(DeviceNamesTest, ProgramsNamedForDevicesOrOutsideTheFolderAreNeitherInstalledNorRunningNorStarted) {
    struct Case {
        const char* exe;
        bool refused;
    } cases[] = {
        {"COM1", true},
        {"nul.exe", true},
        {"sub\\CON.exe", true},
        // A program beside the install folder, or anywhere above it, is none of the catalogue's.
        {"..\\外面.exe", true},
        {"sub\\..\\..\\外面2.exe", true},
        // Names near those of devices are programs as before.
        {"prog.exe", false},
        {"COM10.exe", false},
    };
    for (const Case& c : cases) {
        PlaceProgram(c.exe);
        const std::string path = installed + c.exe;
        const int expected = c.refused ? STATE_NOT_INSTALLED : STATE_CURRENT;
        CSoftwareEntry* entry = Answered(8, c.exe);
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(expected, entry->state) << c.exe;
        EXPECT_EQ(expected, entry->ComputeState()) << c.exe;
        EXPECT_EQ(expected, StateFromCatalogueFile(c.exe)) << c.exe;

        const std::vector<DWORD> before = StartedHere();
        EXPECT_EQ(c.refused ? 1 : 0, entry->Run()) << c.exe;
        const std::string line = "操作[运行]软件[8:设备] " + path + (c.refused ? "失败." : "成功.");
        EXPECT_NE(std::string::npos, LogText().find(line)) << line;
        const std::vector<DWORD> started = StartedHere(before);
        const DWORD found = entry->FindRunningProcess();
        for (DWORD process : started) CSoftwareEntry::KillProcess(process);
        if (!c.refused) {
            EXPECT_EQ(std::vector<DWORD>{found}, started) << c.exe << ": the program started is found running";
            continue;
        }
        EXPECT_TRUE(started.empty()) << c.exe << ": nothing is started";

        // Even a program that runs from the folder under that name is not the catalogue's.
        testsupport::ChildProcess running(Placed(c.exe), "wait", installed);
        ASSERT_TRUE(running.Started()) << c.exe << " " << running.StartError();
        EXPECT_EQ(0u, entry->FindRunningProcess()) << c.exe;
    }
}

// Joined to no folder, the program's name would be the program of that name at the root of the
// current drive; joined to a relative or drive-less folder, a program found from the current
// folder or drive. Such a folder is none: the program counts as not installed and is never
// started.
TEST_F(DeviceNamesTest, AProgramWithoutAnAbsoluteInstallFolderIsNeverStarted) {
    ASSERT_EQ(':', folder.Path().at(1));
    const std::string name = "kitharn-no-folder-" + std::to_string(GetCurrentProcessId()) + ".exe";
    const std::string key = std::string(kKeyRoot) + "KitharnNoAbsoluteFolder";
    struct Case {
        const char* what;
        std::string location;   // "": no uninstall entry
        std::string program;    // where the folder would lead
    } cases[] = {
        {"no uninstall entry", "", folder.Path().substr(0, 3) + name},
        {"a relative folder", "相对\\", folder.Path() + "相对\\" + name},
        {"a folder without a drive", folder.Path().substr(2) + "无盘\\", folder.Path() + "无盘\\" + name},
    };
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.location.empty()) {
            HKEY handle = nullptr;
            ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr));
            RegSetValueExA(handle, "InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.location.c_str()), c.location.size() + 1);
            RegCloseKey(handle);
        }
        CreateDirectoryA(files::FolderPart(c.program).c_str(), nullptr);
        SetCurrentDirectoryA(folder.Path().c_str());
        const size_t logged = LogText().size();
        const bool placed =
            CopyFileA((testsupport::ProgramFolder() + "launcher_test_child.exe").c_str(), c.program.c_str(), FALSE) != 0;
        IK9UnPacker* answer = Rows({{{"soft_id", "8"}, {"soft_name", "设备"}, {"soft_version", "1.0.0"}, {"soft_exename", name},
                                     {"soft_reg_path", "KitharnNoAbsoluteFolder"}}});
        Core()->GetSoftwareList()->OnSoftwareListAnswer(answer);
        answer->Release();
        CSoftwareEntry* entry = Core()->GetSoftwareList()->FindSoftware(8);
        const std::vector<DWORD> before = StartedHere();
        const int result = entry ? entry->Run() : -1;
        const std::vector<DWORD> started = StartedHere(before);
        for (DWORD process : started) CSoftwareEntry::KillProcess(process);
        const int state = entry ? entry->ComputeState() : -1;
        SetCurrentDirectoryA(previous);
        DeleteFileA(c.program.c_str());
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, key.c_str());

        ASSERT_TRUE(placed) << c.program;
        EXPECT_EQ(1, result);
        EXPECT_TRUE(started.empty()) << "nothing is started";
        EXPECT_EQ(STATE_NOT_INSTALLED, state);
        EXPECT_NE(std::string::npos, LogText().find("操作[运行]软件[8:设备] " + name + "失败.", logged)) << LogText().substr(logged);
    }
}

TEST_F(DeviceNamesTest, IconsNamedForDevicesShowNoPicture) {
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    kitharntest::FakePage page;
    catalogue->SetPage(&page);
    const std::string main = folder.MakeFolder("大厅");
    folder.WriteFile("大厅\\software\\resource\\x.png", "picture");
    Core()->Settings().mainProgramFolder = main;
    const std::string resources = main + "software\\resource\\";
    struct Case {
        const char* icon;
        std::string shown;
    } cases[] = {
        {"COM1.png", resources + "noimage.png"},
        {"nul", resources + "noimage.png"},
        {"pics\\aux.png", resources + "noimage.png"},
        {"Lpt1 .png", resources + "noimage.png"},
        {"x.png", resources + "x.png"},
    };
    for (const Case& c : cases) {
        Answered(9, "prog.exe", c.icon);
        page.calls.clear();
        ASSERT_EQ(1, catalogue->UpdateListItem(9));
        EXPECT_EQ(c.shown, page.Argument(0, 2)) << c.icon;
    }
    catalogue->SetPage(nullptr);
}

}  // namespace
