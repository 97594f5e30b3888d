// A middleware centre over a scratch program folder and the test's own SDK, with the named
// objects it reaches registered in the test host (and removed again at the end).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BusinessProcessCenter.h"
#include "FakeSdk.h"
#include "MiddlewareFakes.h"
#include "TestHost.h"
#include "shell/PushRecord.h"
#include "testsupport/ScratchFolder.h"
#include <shellfakes/HostObjects.h>
#include <shellfakes/PlainFilesDebugConfig.h>

namespace mwtest {

// Pushes and details as the push hooks received them.
struct PushSink {
    std::mutex lock;
    std::vector<std::unique_ptr<PushRecord>> records;
    std::vector<std::string> details;
    MiddlewarePushHooks Hooks();
    size_t RecordCount();
};

class MiddlewareTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A centre over the scratch folder (reading its config\config.xml) and the fake SDK.
    CBusinessProcessCenter& MakeCentre();
    // The centre with its connection built.
    CBusinessProcessCenter& MakeConnectedCentre();
    void WriteServerConfig(const std::string& xml) const;
    // Registers a login state ("ILoginInterface"); NULL removes it.
    void UseLogin(IMIVLoginInterface* login);
    FakeConnection& Connection(size_t index = 0) { return *sdk.connections.at(index); }

    testsupport::ScratchFolder folder{"middleware"};
    shellfakes::PlainFilesDebugConfig debugConfig;
    FakeIPC ipc;
    FakeMainDlg mainDlg;
    FakeMessageSync sync;
    FakeOther other;
    FakeWinApp app;
    FakeLogin fakeLogin;
    PushSink pushes;
    FakeSdk sdk;
    // Takes the names out of the registry before the objects above go.
    shellfakes::HostObjects objects;
    std::unique_ptr<CBusinessProcessCenter> centre;
};

// A config.xml with the K9JR entry pointing at servers.
std::string ServerConfigXml(const std::string& servers, const std::string& extra = "");

}  // namespace mwtest
