// The registration window's results and the software list's page.
#include <fstream>

#include "DlgSoftwareList.h"
#include "RegisterDlg.h"
#include "ShellFakes.h"
#include "TestHost.h"
#include "testsupport/ActionInLoop.h"

using namespace webtest;

namespace {

// Fixture for the registration window.
class RegisterTest : public WebFixture {
protected:
    // Runs the window for mode; action runs on its browser from inside the modal loop.
    INT_PTR Run(int mode, std::function<void(CRegisterDHTMLDialog*)> action, CString* title = nullptr) {
        // A new dialog for each run, built on the fixture's main object and parent window.
        CRegisterDlg dialog(&main, ParentWnd());
        dialog.SetMode(mode);
        ::PostMessageA(Parent(), WM_NULL, 0, 0);
        testsupport::ActionInLoop inLoop(
            [&] {
                // The title is read from inside the loop while the window exists. With no action,
                // the dialog is then ended at once with IDCANCEL.
                if (title) *title = dialog.GetWindowText();
                if (action && dialog.GetBrowserControl()) action(dialog.GetBrowserControl());
                if (!action) dialog.EndDialog(IDCANCEL);
            },
            10);
        return dialog.DoModal();
    }
};

}  // namespace

// A successful registration logs in straight away with the new number and password, and the dialog
// returns IDYES.
TEST_F(RegisterTest, ANewAccountIsLoggedInAtOnceAndClosesTheWindow) {
    tool.AddPage("register", FirmPage("/register.html").c_str(), "", "", {});
    INT_PTR result = Run(1, [](CRegisterDHTMLDialog* browser) {
        EXPECT_EQ(S_OK, CallExternal(*browser, "callDating_RegisterSuccess", {Text("13900000009"), Text("新密码")}));
    });
    EXPECT_EQ(IDYES, result);
    // Login fields as recorded: 1, the number, an empty field, the password, an empty field.
    std::vector<std::string> expected = {"login.OnLoginEx(1,13900000009,,新密码,)"};
    EXPECT_EQ(expected, Calls());
    // The page is opened plainly: no run header, no randkey.
    EXPECT_EQ(1, std::count(browser.calls.begin(), browser.calls.end(), "Navigate2(" + FirmPage("/register.html") + "|)"));
}

TEST_F(RegisterTest, AskingForTheOrdinaryLoginClosesTheWindowAndAsksTheClient) {
    INT_PTR result = Run(1, [](CRegisterDHTMLDialog* browser) {
        EXPECT_EQ(S_OK, CallExternal(*browser, "callDating_RegisterLogin", {}));
    });
    EXPECT_EQ(IDYES, result);
    // The dialog ends with IDYES and sends the client exactly one IPC message, code 1014.
    EXPECT_EQ(std::vector<std::string>{"ipc.1014()"}, Calls());
}

TEST_F(RegisterTest, EnterDoesNotCloseItAndAMissingPageLeavesItEmpty) {
    CRegisterDlg dialog(&main, ParentWnd());
    // Called before any window exists; nothing is recorded and nothing fails.
    dialog.OnOK();   // nothing happens without a window either
    CString title;
    // Mode 2 with no page registered: the title is captured and the dialog ends with IDCANCEL.
    INT_PTR result = Run(2, nullptr, &title);
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_TRUE(Calls().empty());
    // find returns 0 only when a call starts with "Navigate2", so this asserts that no Navigate2
    // call was made.
    for (const std::string& call : browser.calls) EXPECT_NE(0u, call.find("Navigate2")) << call;
}

namespace {

// Builds the software\config and software\resource folders with an a.png icon, and points the fake
// browser at the local software page.
class SoftwareTest : public WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        std::string folder = testhost::Folder() + "software\\";
        ::CreateDirectoryA(folder.c_str(), nullptr);
        ::CreateDirectoryA((folder + "config").c_str(), nullptr);
        ::CreateDirectoryA((folder + "resource").c_str(), nullptr);
        std::ofstream((folder + "resource\\a.png").c_str()) << "png";
        browser.location = "file:///" + testhost::Folder() + "webpage/softwarepage/software.html";
    }
    void TearDown() override {
        // Destroys the list window and deletes the catalogue, so each test starts without one and
        // writes its own.
        DestroySoftwareList();
        ::DeleteFileA((testhost::Folder() + "software\\config\\software.xml").c_str());
        WebFixture::TearDown();
    }
    // Wraps the given items in <application><record> and writes them as
    // software\config\software.xml.
    static void WriteCatalogue(const std::string& items) {
        std::ofstream((testhost::Folder() + "software\\config\\software.xml").c_str())
            << "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<application><record>" << items << "</record></application>";
    }
};

}  // namespace

// Items with id 0, or with state 1, are left out. State 2 is passed as true and state 3 as false.
// An icon resolves under resource\, and an icon name that climbs out with ".." falls back to
// noimage.png, as does an empty one.
TEST_F(SoftwareTest, ThePageListsTheInstalledProgramsOfTheCatalogue) {
    WriteCatalogue("<item id=\"3\" state=\"2\" name=\"行情\" ico=\"a.png\"/>"
                   "<item id=\"0\" state=\"3\" name=\"none\"/>"
                   "<item id=\"5\" state=\"1\" name=\"not installed\"/>"
                   "<item id=\"7\" state=\"3\" name=\"交易\" ico=\"\"/>"
                   "<item id=\"8\" state=\"3\" name=\"资讯\" ico=\"..\\..\\x.png\"/>");
    // These two page functions are recorded so their calls can be compared.
    browser.document.script.SetRecording("showSoftware");
    browser.document.script.SetRecording("showEmpty");
    RECT button = {500, 400, 540, 420};
    ShowSoftwareListUnder(ParentWnd(), button);
    // The first press only loads the page. Its calls are cleared, so the expected list comes from
    // the second press alone.
    browser.NavigateComplete(browser.location);   // the page's document reaches the script caller
    browser.document.script.calls.clear();
    std::string resources = testhost::Folder() + "software\\resource\\";
    ShowSoftwareListUnder(ParentWnd(), button);   // each press reloads and refills
    std::vector<std::string> expected = {
        "showSoftware(true,3,行情," + resources + "a.png)",
        "showSoftware(false,7,交易," + resources + "noimage.png)",   // an empty name is a missing icon
        "showSoftware(false,8,资讯," + resources + "noimage.png)",
    };
    EXPECT_EQ(expected, browser.document.script.calls);

    browser.document.script.calls.clear();
    // A catalogue whose only item is not installed produces just showEmpty().
    WriteCatalogue("<item id=\"5\" state=\"1\" name=\"x\"/>");
    ShowSoftwareListUnder(ParentWnd(), button);
    EXPECT_EQ(std::vector<std::string>{"showEmpty()"}, browser.document.script.calls);
}

// Each route starts the program by its full, quoted path. Softid 0 adds no arguments,
// OpenSoftwareManagerFor adds " -softid 12", and StartUpgrade adds a hidden-window flag and a
// trailing space.
TEST_F(SoftwareTest, TheSoftwareManagerStartsWithItsFullPathAndAQuotedCommandLine) {
    // A recording stand-in plays the software manager: it writes its command line beside itself.
    std::string program = testhost::Folder() + "software\\Kitharn.exe";
    ::CopyFileA((testhost::Folder() + "software_manager_recorder.exe").c_str(), program.c_str(), FALSE);
    const struct {
        std::function<void()> start;
        std::string arguments;
    } table[] = {
        {[] { OpenSoftwareManagerFor(0, "test"); }, ""},
        {[] { OpenSoftwareManagerFor(12, "test"); }, " -softid 12"},
        {[] { CHallUpgradeTask task; task.StartUpgrade(12, 0, 0); }, " -hideMainWindow -softid 12 "},
    };
    for (const auto& row : table) {
        std::string record = program + ".args.txt";
        ::DeleteFileA(record.c_str());
        row.start();
        std::string seen;
        // Polls every 25 ms, up to 200 times (about 5 s), until the started process has written
        // its record.
        for (int i = 0; i < 200 && seen.empty(); ++i) {
            ::Sleep(25);
            std::ifstream in(record.c_str(), std::ios::binary);
            seen.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // The recorder writes its command line followed by a newline.
        EXPECT_EQ("\"" + program + "\"" + row.arguments + "\n", seen);
    }
}
