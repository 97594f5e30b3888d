// The installed version from the uninstall key, and the calls the tool object passes on.
#include "ToolFixture.h"

namespace tooltest {
namespace {

// Registry path under HKEY_LOCAL_MACHINE; the trailing backslash lets the product key name be
// appended to it directly.
const char kUninstall[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// The fake global config hands back this name, so the tool object reads the version from the key
// that UninstallKey creates.
const char kProductKey[] = "TavlenToolsTestProduct";

// The product's uninstall key, as the installer leaves it, removed at the end.
class UninstallKey {
public:
    // Creates or opens the key for writing. Writing under HKEY_LOCAL_MACHINE usually needs
    // elevation, so created can be false, and the tests then stop at their ASSERT.
    explicit UninstallKey(const char* version) {
        std::string path = std::string(kUninstall) + kProductKey;
        HKEY key = nullptr;
        created = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                  nullptr) == ERROR_SUCCESS;
        if (!created) return;
        if (version)
            RegSetValueExA(key, "DisplayVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                           static_cast<DWORD>(strlen(version) + 1));
        RegCloseKey(key);
    }
    ~UninstallKey() {
        // Only a key this object created or opened is deleted, and it has no subkeys, which
        // RegDeleteKeyA requires.
        if (created) RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kUninstall) + kProductKey).c_str());
    }
    bool created = false;
};

// Fills the 63 usable bytes with '#' and ends them with a zero, so every byte GetVersion writes
// shows, and an unwritten buffer reads back as kUntouched. Size may be smaller than the real
// buffer, which tests truncation.
std::string VersionOf(IOtherInterface* other, int size) {
    char buffer[64];
    memset(buffer, '#', sizeof(buffer));
    buffer[sizeof(buffer) - 1] = '\0';
    other->GetVersion(buffer, size);
    return buffer;
}

// The 64-byte buffer, less its terminating zero.
const std::string kUntouched(63, '#');

TEST_F(ToolFixture, VersionComesFromTheUninstallKeyOfTheProduct) {
    UninstallKey key("6.2.1.9");
    ASSERT_TRUE(key.created);
    globalConfig.regeditKey = kProductKey;
    EXPECT_EQ("6.2.1.9", VersionOf(tool.get(), 64));
    EXPECT_EQ("6.2.1.9", VersionOf(tool.get(), 8));
    EXPECT_EQ("6.2.", VersionOf(tool.get(), 5));
    EXPECT_EQ("", VersionOf(tool.get(), 1));
    EXPECT_EQ(kUntouched, VersionOf(tool.get(), 0));
}

TEST_F(ToolFixture, VersionLeavesBufferUntouchedWithoutKeyOrValue) {
    UninstallKey noValue(nullptr);
    globalConfig.regeditKey = kProductKey;
    EXPECT_EQ(kUntouched, VersionOf(tool.get(), 64));  // key without "DisplayVersion"

    // A key name for which no key exists.
    globalConfig.regeditKey = "TavlenToolsTestNoSuchProduct";
    EXPECT_EQ(kUntouched, VersionOf(tool.get(), 64));

    globalConfig.regeditKey = "";
    EXPECT_EQ(kUntouched, VersionOf(tool.get(), 64));

    // Without the registered global config there is no key name, and the buffer stays as it was
    // filled.
    testhost::SetObject("MIVGlobalConfig", nullptr);
    EXPECT_EQ(kUntouched, VersionOf(tool.get(), 64));
}

TEST_F(ToolFixture, PageCallsGoToTheMainWindow) {
    tool->CreateProcessHolder();
    tool->SelectTab(3);
    // The reserved slots must not reach the main window, so the list holds only the two page
    // calls.
    tool->Reserved2(1);
    tool->Reserved3();
    EXPECT_EQ((std::vector<std::string>{"CreateProcessHolder", "SelectTab(3)"}), mainDlg.calls);

    // The fake still exists after this call, so an unchanged count shows that the tool object
    // looks up the main window on each call.
    testhost::SetObject("MainDlgObj", nullptr);
    tool->SelectTab(2);  // skipped without a main window
    EXPECT_EQ(2u, mainDlg.calls.size());
}

TEST_F(ToolFixture, ReconnectionReportsOneOnlyWhenTheMiddlewareReconnects) {
    struct Case {
        bool hooked;
        int rebuildResult;
        int expected;
    } cases[] = {{true, 0, 1}, {true, 5, 1}, {true, -1, 0}, {true, -4, 0}, {false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rebuildResult);
        ToolObjectHooks hooks;
        int calls = 0;
        if (c.hooked) hooks.rebuildNet = [&] { ++calls; return c.rebuildResult; };
        // Replaces the tool object from SetUp with one built on these hooks.
        Make(hooks);
        EXPECT_EQ(c.expected, tool->ReBuiltNet());
        EXPECT_EQ(c.hooked ? 1 : 0, calls);
    }
}

TEST_F(ToolFixture, PushCallsGoToThePushManager) {
    std::vector<std::string> calls;
    ToolObjectHooks hooks;
    hooks.addPushmsg = [&](PushRecord* record) { calls.push_back(record ? "add" : "add(null)"); };
    hooks.processPushmsg = [&] { calls.push_back("process"); };
    hooks.showPushmsgDetail = [&] { calls.push_back("detail"); };
    Make(hooks);
    IAutoPush* push = tool.get();
    // The hook only tests the record for null and never reads it, so any non-null address reaches
    // the "add" branch.
    push->AddPushmsg(reinterpret_cast<PushRecord*>(&calls));
    push->UI_ProcessPushmsg();
    push->UI_ShowPushmsgDetail();
    EXPECT_EQ((std::vector<std::string>{"add", "process", "detail"}), calls);
}

TEST_F(ToolFixture, VersionCheckStateIsKeptAndReservedSlotsAnswerAsBefore) {
    // A fresh tool object starts at state 0, and each Set replaces the stored state.
    EXPECT_EQ(0, tool->GetVersionCheckState());
    tool->SetVersionCheckState(2);
    EXPECT_EQ(2, tool->GetVersionCheckState());
    tool->SetVersionCheckState(1);
    EXPECT_EQ(1, tool->GetVersionCheckState());
    EXPECT_EQ(1, tool->Reserved10());
}

}  // namespace
}  // namespace tooltest
