// Start and stop of the IPC server: the start codes of each failing step with their log line, a
// second start that touches nothing, and a shut-down that stops and destroys the server also
// when no client ever came.
#include "LinkFixture.h"
#include "TestHost.h"
#include "testsupport/ScratchFolder.h"

namespace linktest {
namespace {

using StartTest = AdapterTest;

std::string StartedServer(const std::string& callLog) {
    const std::string start = "IPC_S_StartServer ";
    size_t at = callLog.find(start);
    if (at == std::string::npos) return std::string();
    at += start.size();
    return callLog.substr(at, callLog.find('\n', at) - at);
}

TEST_F(StartTest, EachFailingStepGivesItsCodeLogsItAndKeepsNothing) {
    struct Case {
        const char* failing;
        int code;
    } cases[] = {
        {"IPC_S_Initialize", -2},   {"IPC_S_CreateServer", -3},  {"IPC_SetCustomData", -4},
        {"IPC_S_GetServerName", -5}, {"IPC_SetIPCCallBack", -6}, {"IPC_S_StartServer", -7},
    };
    for (const Case& c : cases) {
        module.SetFailure(c.failing);
        adapter = MakeAdapter(testhost::Folder());
        EXPECT_FALSE(adapter->InitIPCService()) << c.failing;
        EXPECT_TRUE(adapter->GetServerName().IsEmpty()) << c.failing;
        const std::string line = "CDatingIPCAdapter::InitIPCService 创建IPC对象时出现[" + std::to_string(c.code) + "]错误！";
        EXPECT_EQ(0u, LogLineWith(line).find("40000\t")) << c.failing << "\n" << NewLog();

        // Nothing was kept: the next start goes through every step again.
        module.SetFailure(nullptr);
        module.ClearCallLog();
        EXPECT_TRUE(adapter->InitIPCService()) << c.failing;
        EXPECT_NE(std::string::npos, module.CallLog().find("IPC_S_StartServer")) << c.failing;
        EXPECT_FALSE(adapter->GetServerName().IsEmpty());
        adapter.reset();
    }
}

TEST_F(StartTest, MissingModuleFailsTheFirstStep) {
    testsupport::ScratchFolder folder("ipclink");
    adapter = MakeAdapter(folder.Path());
    EXPECT_FALSE(adapter->InitIPCService());
    EXPECT_EQ(0u, LogLineWith(">CDatingIPCAdapter::InitIPCService 创建IPC对象时出现[-1]错误！").find("40000\t"))
        << NewLog();
    EXPECT_TRUE(adapter->GetServerName().IsEmpty());
    adapter.reset();  // a destructor with nothing held
}

TEST_F(StartTest, SecondStartReturnsTrueAndTouchesNothing) {
    adapter = MakeAdapter(testhost::Folder());
    module.ClearCallLog();
    ASSERT_TRUE(adapter->InitIPCService());
    const std::string firstLog = module.CallLog();
    EXPECT_NE(std::string::npos,
              firstLog.find("IPC_S_Initialize " + std::to_string(GetCurrentProcessId()) + " 8\n"))
        << firstLog;
    const CString name = adapter->GetServerName();
    EXPECT_FALSE(name.IsEmpty());

    module.ClearCallLog();
    EXPECT_TRUE(adapter->InitIPCService());
    EXPECT_EQ("", module.CallLog());
    EXPECT_STREQ(name.GetString(), adapter->GetServerName().GetString());
}

TEST_F(StartTest, ShutDownWithoutClientStopsAndDestroysTheServerOnce) {
    adapter = MakeAdapter(testhost::Folder());
    module.ClearCallLog();
    ASSERT_TRUE(adapter->InitIPCService());
    const std::string server = StartedServer(module.CallLog());
    ASSERT_FALSE(server.empty());

    // The application stops the service first; the destructor's second stop does nothing.
    module.ClearCallLog();
    adapter->StopIPCService();
    adapter.reset();
    EXPECT_EQ("IPC_S_StopServer " + server + "\nIPC_S_DestroyServer " + server + "\nIPC_S_Uninitialize\n",
              module.CallLog());
    EXPECT_TRUE(Calls().Starting("window.CustomNotify").empty());
}

}  // namespace
}  // namespace linktest
