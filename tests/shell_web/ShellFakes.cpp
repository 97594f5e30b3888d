/*
 * Keeps one program-wide record of calls made to the test objects and sets up and undoes the
 * objects, trusted pages and browser that each WebFixture test runs with. SetUp clears the record,
 * registers the objects in the test host by name, trusts the firm's index page and makes a hidden
 * parent window; TearDown destroys that window, restores the browser factory and system browser
 * opener and unregisters the names.
 */
#include "ShellFakes.h"

#include "TestHost.h"
#include "WebAddress.h"

namespace webtest {

const char kFirmHost[] = "www.firm.example";

std::string FirmPage(const std::string& path) { return std::string("https://") + kFirmHost + path; }

// A function-local static, so the record exists before any test uses it; it outlives each test and
// is cleared only by SetUp.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

void Record(const std::string& call) { Calls().push_back(call); }

// An entry shorter than the prefix never matches; an empty prefix matches every entry.
std::vector<std::string> CallsOf(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& call : Calls())
        if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    return found;
}

namespace {

// OLE for the whole test program, as the application starts it.
class OleEnvironment : public ::testing::Environment {
public:
    void SetUp() override { OleInitialize(nullptr); }
    void TearDown() override { OleUninitialize(); }
};

::testing::Environment* const g_ole = ::testing::AddGlobalTestEnvironment(new OleEnvironment);

}  // namespace

// The record is cleared first, so each test sees only its own calls.
void WebFixture::SetUp() {
    Calls().clear();
    testhost::SetObject("MIVDebugConfig", static_cast<IMIVDebugConfig*>(&debug));
    testhost::SetObject("MainDlgObj", static_cast<IMainDlg*>(&main));
    testhost::SetObject("ILoginInterface", static_cast<IMIVLoginInterface*>(&login));
    testhost::SetObject("IIPCInterface", static_cast<IIPCInterface*>(&ipc));
    testhost::SetObject("IDlgMgrInterface", static_cast<IDlgMgrInterface*>(&tool));
    // The same object is registered under both names, once through each of its interfaces.
    testhost::SetObject("IOTHERINTERFACE", static_cast<IOtherInterface*>(&tool));
    CWebTrust::GetInstance().SetFirmPages({FirmPage("/index.html")});
    CWebTrust::GetInstance().SetLocalPageFolder(CString(testhost::Folder().c_str()) + "webpage\\");
    SetSystemBrowserOpener([](const CString& url) { Record(std::string("open(") + url.GetString() + ")"); });
    UseFakeBrowser(&browser);
    browser.location = FirmPage("/index.html");
    // Without WS_VISIBLE, this parent window is never shown.
    m_parent = ::CreateWindowExA(0, "STATIC", "web test", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
}

void WebFixture::TearDown() {
    if (m_parent) ::DestroyWindow(m_parent);
    FwSetBrowserFactory(FwBrowserFactory());
    SetSystemBrowserOpener(nullptr);
    // "MivWebSafeMon" is cleared as well, although SetUp registers nothing under it.
    for (const char* name : {"MIVDebugConfig", "MainDlgObj", "ILoginInterface", "IIPCInterface", "IDlgMgrInterface",
                             "IOTHERINTERFACE", "MivWebSafeMon"})
        testhost::SetObject(name, nullptr);
}

}  // namespace webtest
