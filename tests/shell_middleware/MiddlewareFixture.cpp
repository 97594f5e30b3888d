/*
 * Builds the middleware test fixture. SetUp clears the recorded calls and registers each fake
 * under the name the centre looks it up by. A test then makes a centre over the scratch folder and
 * the fake SDK, and may build its connection as well. Pushes reaching the centre's hooks are kept
 * in PushSink behind its mutex, so the test thread can count them while the hooks add more.
 */
#include "MiddlewareFixture.h"

namespace mwtest {

MiddlewarePushHooks PushSink::Hooks() {
    MiddlewarePushHooks hooks;
    // The sink owns each pushed record by wrapping it in a unique_ptr. The hooks capture this, so
    // the sink must outlive the centre; it is declared before centre, so it is destroyed after it.
    hooks.addPushmsg = [this](PushRecord* record) {
        std::lock_guard<std::mutex> hold(lock);
        records.emplace_back(record);
    };
    hooks.setPushmsgDetail = [this](const CString& detail) {
        std::lock_guard<std::mutex> hold(lock);
        details.push_back(detail.GetString());
    };
    return hooks;
}

size_t PushSink::RecordCount() {
    std::lock_guard<std::mutex> hold(lock);
    return records.size();
}

// Calls are cleared first so that records left by an earlier test don't reach this test's
// expectations. Each fake is cast to the interface its name stands for before it is registered.
void MiddlewareTest::SetUp() {
    Calls().Clear();
    objects.Register("MIVDebugConfig", static_cast<IMIVDebugConfig*>(&debugConfig));
    objects.Register("IIPCInterface", static_cast<IIPCInterface*>(&ipc));
    objects.Register("MainDlgObj", static_cast<IMainDlg*>(&mainDlg));
    objects.Register("MIVMessageSync", static_cast<IMIVMessageSync*>(&sync));
    objects.Register("IOTHERINTERFACE", static_cast<IOtherInterface*>(&other));
    objects.Register("MIVWinApp", static_cast<IMIVWinApp*>(&app));
    // fakeLogin is the default login state; tests can replace it through UseLogin.
    UseLogin(&fakeLogin);
}

// The objects leave the registry with the fixture, after the centre whose callbacks reach them.
void MiddlewareTest::TearDown() { centre.reset(); }

CBusinessProcessCenter& MiddlewareTest::MakeCentre() {
    // The previous centre is destroyed before the new one is built, so two centres never share the
    // fakes.
    centre.reset();
    CenterSettings settings;
    settings.appFolder = folder.Path().c_str();
    settings.sdk = sdk.Functions();
    centre.reset(new CBusinessProcessCenter(settings, pushes.Hooks()));
    return *centre;
}

CBusinessProcessCenter& MiddlewareTest::MakeConnectedCentre() {
    MakeCentre();
    // BuildNet gives 0 on success. EXPECT rather than ASSERT lets a test go on and report its own
    // checks.
    EXPECT_EQ(0, centre->BuildNet());
    return *centre;
}

void MiddlewareTest::WriteServerConfig(const std::string& xml) const { folder.WriteFile("config\\config.xml", xml); }

void MiddlewareTest::UseLogin(IMIVLoginInterface* login) { objects.Register("ILoginInterface", login); }

// servers and extra are pasted into the XML as they are, with no escaping, so callers must pass
// well-formed fragments; extra follows the servers element inside the same params.
std::string ServerConfigXml(const std::string& servers, const std::string& extra) {
    return "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
           "<block index=\"KZPQ_NETWORK\">\n"
           "  <params index=\"K9JR\" describe=\"测试接入\"><servers>" +
           servers + "</servers>" + extra + "</params>\n</block>\n";
}

}  // namespace mwtest
