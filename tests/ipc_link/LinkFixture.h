// The IPC adapter in a test host named Tavlen.exe: the objects it looks up by name are the test's
// fakes, the stand-in Ipcorn.dll is beside the program, and the test itself connects as a client
// through that module's client exports, with windows of its own thread as the client's windows.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DatingIPCAdapter.h"
#include "IPCFieldMap.h"
#include "LinkFakes.h"
#include "LogClient.h"
#include "standin_module.h"
#include <shellfakes/HostObjects.h>

namespace linktest {

// One connection to the adapter's server, keeping every packet the server sends it.
class TestClient {
public:
    explicit TestClient(const ipctest::StandInModule& module) : m_module(module) {}
    ~TestClient() { Disconnect(); }
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool Connect(const CString& serverName);
    void Disconnect();
    int Send(WORD functionId, const CIPCFieldMap& fields);
    std::vector<std::string> Packets();
    // Waits until count packets have arrived.
    bool WaitForPackets(size_t count);

private:
    static int CALLBACK OnEvent(int connection, int event, IPC_EVENT_INFO* info);

    const ipctest::StandInModule& m_module;
    int m_connection = 0;
    std::mutex m_lock;
    std::vector<std::string> m_packets;
};

// A top-level window of this thread that records "window.CustomNotify(wParam,lParam)".
HWND CreateTestWindow(const char* title);

// The function id and fields of a packet the client received; -1 when it does not parse.
int ReadPacket(const std::string& bytes, CIPCFieldMap& fields);
std::string Hex(const std::string& bytes);

// Fakes registered, a log client, the module, windows; no adapter yet.
class AdapterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the adapter logged since the test began; the whole line holding text ("" when none).
    std::string NewLog() const;
    std::string LogLineWith(const std::string& text) const;
    std::unique_ptr<CDatingIPCAdapter> MakeAdapter(const std::string& folder);

    ipctest::StandInModule module;
    FakeMainDlg mainDlg;
    FakeLogin login;
    FakeOther other;
    FakeMessageSync sync;
    HWND mainWindow = nullptr;
    HWND clientWindow = nullptr;
    // Takes the names out of the registry before the objects above go.
    shellfakes::HostObjects objects;
    std::unique_ptr<CDatingIPCAdapter> adapter;

private:
    std::string m_logFile;
    size_t m_logStart = 0;
    std::unique_ptr<CLogClient> m_log;
    CLogClient* m_previousLog = nullptr;
};

// A started adapter that takes this process as the quote client's.
class LinkTest : public AdapterTest {
protected:
    void SetUp() override;

    // Connects the client and has it report clientWindow (4001); waits until the adapter took it.
    void ConnectAsClient(TestClient& client, HWND window = nullptr);
    // Sends a 1022 from client and waits until it is handled whole (its call and its log line):
    // every packet it sent before is handled too.
    void Settle(TestClient& client);
    // Waits until the adapter has logged count disconnects.
    bool WaitForDisconnects(size_t count);
    // The server's handle of the peer that connected last (from the adapter's log); 0 when none.
    int ConnectedPeer();
    // Connects client and returns the server's handle of it once the adapter has seen it; 0 when not.
    int ConnectNewPeer(TestClient& client);
    // Hands a packet to the adapter's dispatch as the module would, on this thread.
    void Deliver(int peer, WORD functionId, const CIPCFieldMap& fields);

private:
    int m_markers = 0;
};

}  // namespace linktest
