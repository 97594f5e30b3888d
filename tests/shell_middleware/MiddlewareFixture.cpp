#include "MiddlewareFixture.h"

namespace mwtest {

MiddlewarePushHooks PushSink::Hooks() {
    MiddlewarePushHooks hooks;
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

void MiddlewareTest::SetUp() {
    Calls().Clear();
    testhost::SetObject("MIVDebugConfig", static_cast<IMIVDebugConfig*>(&debugConfig));
    testhost::SetObject("IIPCInterface", static_cast<IIPCInterface*>(&ipc));
    testhost::SetObject("MainDlgObj", static_cast<IMainDlg*>(&mainDlg));
    testhost::SetObject("MIVMessageSync", static_cast<IMIVMessageSync*>(&sync));
    testhost::SetObject("IOTHERINTERFACE", static_cast<IOtherInterface*>(&other));
    testhost::SetObject("MIVWinApp", static_cast<IMIVWinApp*>(&app));
    UseLogin(&fakeLogin);
}

void MiddlewareTest::TearDown() {
    centre.reset();
    for (const char* name : {"MIVDebugConfig", "IIPCInterface", "MainDlgObj", "MIVMessageSync", "IOTHERINTERFACE",
                             "MIVWinApp", "ILoginInterface"})
        testhost::SetObject(name, nullptr);
}

CBusinessProcessCenter& MiddlewareTest::MakeCentre() {
    centre.reset();
    CenterSettings settings;
    settings.appFolder = folder.Path().c_str();
    settings.sdk = sdk.Functions();
    centre.reset(new CBusinessProcessCenter(settings, pushes.Hooks()));
    return *centre;
}

CBusinessProcessCenter& MiddlewareTest::MakeConnectedCentre() {
    MakeCentre();
    EXPECT_EQ(0, centre->BuildNet());
    return *centre;
}

void MiddlewareTest::WriteServerConfig(const std::string& xml) const { folder.WriteFile("config\\config.xml", xml); }

void MiddlewareTest::UseLogin(IMIVLoginInterface* login) { testhost::SetObject("ILoginInterface", login); }

std::string ServerConfigXml(const std::string& servers, const std::string& extra) {
    return "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
           "<block index=\"KZPQ_NETWORK\">\n"
           "  <params index=\"K9JR\" describe=\"测试接入\"><servers>" +
           servers + "</servers>" + extra + "</params>\n</block>\n";
}

}  // namespace mwtest
