// Strangers on the shell's IPC server: a peer that connects and says nothing, one that floods it
// with packets, one that sends packets of every size up to 64 KB filled with random bytes. The
// real Tavlen.exe stays responsive, and afterwards the quote client's proper login still gets
// its answer.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <testsupport/Files.h>

#include "road_fixture.h"
#include "standin_module.h"

namespace e2e {
namespace {

using testsupport::ChildProcess;

int CALLBACK IgnoreEvents(int, int, IPC_EVENT_INFO*) { return 0; }

// A packet head as the shell reads it (function id, field count), then the rest random.
std::string WithHead(WORD functionId, std::string body, std::mt19937& random) {
    if (body.size() < 16) body.resize(16);
    const int length = static_cast<int>(random() % 200000) - 1000;
    const WORD fields = static_cast<WORD>(random());
    memset(&body[0], 0, 8);
    memcpy(&body[8], &length, 4);
    memcpy(&body[12], &functionId, 2);
    memcpy(&body[14], &fields, 2);
    return body;
}

std::string RandomBytes(size_t size, std::mt19937& random) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

class IpcFuzzTest : public RoadTest {};

TEST_F(IpcFuzzTest, StrangersLeaveTheShellAnsweringTheClient) {
    middlewaresim::CMiddlewareSim sim(simFolder.Path(), kScenario);
    ASSERT_TRUE(sim.Running()) << sim.Log();
    PointAtSimulator(sim);
    ClientLogsInWith("road-pass", false);

    ChildProcess shell(program.Path() + "Tavlen.exe");
    ASSERT_TRUE(shell.Started());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !ServerName().empty(); }, kWaitMs)) << ClientRecord();
    HWND main = nullptr;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return (main = FindMainWindow(shell.Id())) != nullptr; }, kWaitMs));

    ipctest::StandInModule module;
    ASSERT_TRUE(module.Ready());
    const std::string server = ServerName();
    int silent = 0, flood = 0, sizes = 0;
    ASSERT_EQ(0, module.Connect(server, &IgnoreEvents, nullptr, &silent));
    ASSERT_EQ(0, module.Connect(server, &IgnoreEvents, nullptr, &flood));
    ASSERT_EQ(0, module.Connect(server, &IgnoreEvents, nullptr, &sizes));

    std::mt19937 random(20261214);
    const WORD known[] = {1004, 1006, 1008, 1013, 1016, 1020, 1022, 1023, 4001};
    // A flood of small packets, well-formed and not.
    int delivered = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string packet = RandomBytes(16 + random() % 64, random);
        if (i % 2) packet = WithHead(known[random() % 9], packet, random);
        if (module.Send(flood, packet) == 0) ++delivered;
    }
    EXPECT_EQ(3000, delivered);
    // Every size up to 2 KB, then sizes spread up to 64 KB and the 64 KB end itself; half of
    // them behind a head that passes the first checks.
    std::vector<size_t> lengths;
    for (size_t size = 0; size <= 2048; ++size) lengths.push_back(size);
    for (int i = 0; i < 200; ++i) lengths.push_back(2048 + random() % (65536 - 2048));
    lengths.push_back(65535);
    lengths.push_back(65536);
    delivered = 0;
    for (size_t i = 0; i < lengths.size(); ++i) {
        std::string packet = RandomBytes(lengths[i], random);
        if (i % 2 && packet.size() >= 16) packet = WithHead(known[random() % 9], packet, random);
        if (module.Send(sizes, packet) == 0) ++delivered;
    }
    EXPECT_EQ(static_cast<int>(lengths.size()) - 1, delivered) << "all but the empty packet go out";

    // The shell still answers its own window messages.
    HWND sync = testsupport::WaitForWindowOf(shell.Id(), "MIVSyncWindow", kWaitMs);
    ASSERT_NE(nullptr, sync);
    DWORD_PTR ignored = 0;
    EXPECT_NE(0, SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20000, &ignored));

    module.Disconnect(flood);
    module.Disconnect(sizes);
    // The customer presses the login button; the client answers the shell's 1014 with its 1008.
    ASSERT_EQ(0, CountInClientRecord("1009\t"));
    HWND login = GetDlgItem(main, 1010);
    ASSERT_NE(nullptr, login);
    PostMessageA(login, BM_CLICK, 0, 0);
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] { return ClientRecord().find("1009\terror_code=i:0") != std::string::npos; }, kWaitMs))
        << "client: " << ClientRecord() << "\nmiddleware: " << sim.Log();
    EXPECT_TRUE(shell.Running());
    module.Disconnect(silent);
    EXPECT_TRUE(CloseShell(shell));
}

}  // namespace
}  // namespace e2e
