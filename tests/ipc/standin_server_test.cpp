// The stand-in IPC module as the shell's link relies on it, driven through the shell's binding:
// the order of events with two peers, one dispatcher thread, sending from inside the callback,
// silence after stop, and peers that send anything at all.
#include <gtest/gtest.h>

#include <testsupport/Files.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "IPCLibrary.h"
#include "standin_module.h"

using testsupport::WaitUntil;

namespace {

// One callback call as recorded: server handle, event code, peer, a copy of the data, the calling
// thread and the custom data.
struct Event {
    int server;
    int code;
    int peer;
    std::string data;
    DWORD thread;
    void* customData;
};

// Collects the events of one server or client connection; the callback finds it through the
// custom data.
class Recorder {
public:
    // A per-test hook run on the callback's thread after the event is recorded.
    std::function<void(int code, IPC_EVENT_INFO* info)> onEvent;
    // Set by the test once StopServer has returned; late counts callbacks entered after that,
    // running those inside RecordEvent right now.
    std::atomic<bool> stopped{false};
    std::atomic<int> late{0};
    std::atomic<int> running{0};

    void Add(const Event& event) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_events.push_back(event);
    }
    std::vector<Event> Events() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_events;
    }
    int Count(int code) {
        std::lock_guard<std::mutex> hold(m_lock);
        int count = 0;
        for (const Event& event : m_events) count += event.code == code;
        return count;
    }
    bool WaitForCount(int code, int count) {
        // Returns whatever WaitUntil returns once at least count events of that code are in.
        return WaitUntil([&] { return Count(code) >= count; });
    }

private:
    std::mutex m_lock;
    std::vector<Event> m_events;
};

// The callback shared by the server and every client connection; customData must point to the
// Recorder that collects for that connection.
int CALLBACK RecordEvent(int server, int code, IPC_EVENT_INFO* info) {
    Recorder* recorder = static_cast<Recorder*>(info->customData);
    // running goes up before anything else, so it covers the hook too.
    ++recorder->running;
    if (recorder->stopped) ++recorder->late;
    // Copies the bytes so the event keeps them after the callback returns; no data gives an empty
    // string.
    std::string data = info->data ? std::string(reinterpret_cast<const char*>(info->data), info->size) : "";
    recorder->Add(Event{server, code, info->peer, data, GetCurrentThreadId(), info->customData});
    if (recorder->onEvent) recorder->onEvent(code, info);
    --recorder->running;
    return 0;
}

// A server started through the shell's binding the way the link starts it.
class StandInServer {
public:
    // Each step runs only if the one before succeeded, so any failure leaves started false for
    // SetUp to catch. Custom data and callback are set before StartServer, which lets the server's
    // first event reach the recorder.
    StandInServer() {
        if (library.Load(ipctest::StandInPath().c_str()) != 0) return;
        if (library.Initialize(GetCurrentProcessId(), 8) != 0 || library.CreateServer(&handle) != 0) return;
        char buffer[128] = {};
        if (library.SetCustomData(handle, &recorder) != 0 || library.GetServerName(handle, buffer, 128) != 0) return;
        name = buffer;
        if (library.SetIPCCallBack(handle, RecordEvent) != 0 || library.StartServer(handle) != 0) return;
        started = true;
    }

    // Declared before library, so the recorder is destroyed after the library, which is torn down
    // first.
    Recorder recorder;
    CIPCLibrary library;
    int handle = 0;
    std::string name;
    bool started = false;
};

// One peer's events in order: "1003", "1005:<data>", "1004".
std::vector<std::string> StoryOf(const std::vector<Event>& events, int peer) {
    std::vector<std::string> story;
    for (const Event& event : events)
        if (event.peer == peer)
            story.push_back(event.code == IPC_EVENT_DATA ? "1005:" + event.data : std::to_string(event.code));
    return story;
}

class IpcStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(module.Ready());
        module.SetFailure(nullptr);
        ASSERT_TRUE(server.started);
    }

    ipctest::StandInModule module;
    StandInServer server;
};

TEST_F(IpcStandIn, AnnouncesEachPeerBeforeItsDataAndReportsItsLeaving) {
    Recorder clientA, clientB;
    int a = 0, b = 0;
    ASSERT_EQ(0, module.Connect(server.name, RecordEvent, &clientA, &a));
    // Waiting for the connect event before sending keeps each peer's story in a known order.
    ASSERT_TRUE(server.recorder.WaitForCount(IPC_EVENT_CLIENT_CONNECTED, 1));
    ASSERT_EQ(0, module.Send(a, "a1"));
    ASSERT_EQ(0, module.Connect(server.name, RecordEvent, &clientB, &b));
    ASSERT_TRUE(server.recorder.WaitForCount(IPC_EVENT_CLIENT_CONNECTED, 2));
    ASSERT_EQ(0, module.Send(b, "b1"));
    ASSERT_EQ(0, module.Send(a, "a2"));
    ASSERT_EQ(0, module.Send(b, "b2"));
    ASSERT_TRUE(server.recorder.WaitForCount(IPC_EVENT_DATA, 4));

    const std::string everyone = "to all";
    // BroadcastData returns the number of peers reached, two here.
    EXPECT_EQ(2, server.library.BroadcastData(server.handle, reinterpret_cast<INT_PTR>(everyone.data()),
                                               static_cast<INT_PTR>(everyone.size())));
    ASSERT_TRUE(clientA.WaitForCount(IPC_EVENT_DATA, 1));
    ASSERT_TRUE(clientB.WaitForCount(IPC_EVENT_DATA, 1));
    EXPECT_EQ(everyone, clientA.Events()[0].data);

    ASSERT_EQ(0, module.Disconnect(a));
    ASSERT_TRUE(server.recorder.WaitForCount(IPC_EVENT_CLIENT_DISCONNECTED, 1));
    ASSERT_EQ(0, module.Disconnect(b));
    ASSERT_TRUE(server.recorder.WaitForCount(IPC_EVENT_CLIENT_DISCONNECTED, 2));

    std::vector<Event> events = server.recorder.Events();
    ASSERT_EQ(IPC_EVENT_SERVER_STARTED, events[0].code);
    std::vector<int> peers;
    for (const Event& event : events) {
        EXPECT_EQ(events[0].thread, event.thread) << "one dispatcher thread";
        EXPECT_EQ(&server.recorder, event.customData);
        EXPECT_EQ(server.handle, event.server);
        if (event.code == IPC_EVENT_CLIENT_CONNECTED) peers.push_back(event.peer);
    }
    EXPECT_NE(GetCurrentThreadId(), events[0].thread);
    ASSERT_EQ(2u, peers.size());
    EXPECT_NE(0, peers[0]);
    EXPECT_NE(peers[0], peers[1]);
    // Each peer sees connect, its data in send order, then disconnect; interleaving between peers
    // is not checked.
    EXPECT_EQ((std::vector<std::string>{"1003", "1005:a1", "1005:a2", "1004"}), StoryOf(events, peers[0]));
    EXPECT_EQ((std::vector<std::string>{"1003", "1005:b1", "1005:b2", "1004"}), StoryOf(events, peers[1]));
}

TEST_F(IpcStandIn, SendsFromInsideTheCallback) {
    // Answers each data event from inside the callback on the dispatcher thread, so sending there
    // must not block the dispatcher.
    server.recorder.onEvent = [&](int code, IPC_EVENT_INFO* info) {
        if (code != IPC_EVENT_DATA) return;
        std::string answer = "echo:" + std::string(reinterpret_cast<const char*>(info->data), info->size);
        server.library.SendData(info->peer, answer.data(), static_cast<int>(answer.size()));
    };
    Recorder client;
    int connection = 0;
    ASSERT_EQ(0, module.Connect(server.name, RecordEvent, &client, &connection));

    std::string small = "ping";
    ASSERT_EQ(0, module.Send(connection, small));
    small.assign("XXXX");  // the module sent its own copy
    // One MiB of seeded random bytes.
    std::string large(1 << 20, '\0');
    std::mt19937 random(7);
    for (char& byte : large) byte = static_cast<char>(random());
    ASSERT_EQ(0, module.Send(connection, large));

    ASSERT_TRUE(client.WaitForCount(IPC_EVENT_DATA, 2));
    std::vector<Event> answers = client.Events();
    EXPECT_EQ("echo:ping", answers[0].data);
    EXPECT_TRUE("echo:" + large == answers[1].data) << "a message larger than the pipe buffer arrives whole";
    // A client's events carry its own connection handle as the peer.
    EXPECT_EQ(connection, answers[0].peer);
    EXPECT_NE(GetCurrentThreadId(), answers[0].thread);
    module.Disconnect(connection);
}

TEST_F(IpcStandIn, CallsBackNoMoreOnceStopped) {
    server.recorder.onEvent = [](int code, IPC_EVENT_INFO*) {
        if (code == IPC_EVENT_DATA) Sleep(2);  // let packets queue up behind the callback
    };
    Recorder client;
    int connection = 0;
    ASSERT_EQ(0, module.Connect(server.name, RecordEvent, &client, &connection));
    std::atomic<bool> flooding{true};
    // Floods until told to stop, 100000 packets are sent, or Send fails once the server is gone.
    std::thread flood([&] {
        for (int sent = 0; flooding && sent < 100000; ++sent)
            if (module.Send(connection, "packet " + std::to_string(sent)) != 0) break;
    });
    // Twenty data events ensure a backlog is queued behind the sleeping callback when stop comes.
    ASSERT_TRUE(server.recorder.WaitForCount(IPC_EVENT_DATA, 20));
    // Event 0 is the server start, event 1 this client's connect, which carries its peer.
    int peer = server.recorder.Events()[1].peer;

    EXPECT_EQ(0, server.library.StopServer(server.handle));
    // Set only after StopServer returned, so any callback entered later counts as late.
    server.recorder.stopped = true;
    EXPECT_EQ(0, server.recorder.running.load()) << "no callback still running when stop returns";

    EXPECT_TRUE(client.WaitForCount(IPC_EVENT_CLIENT_DISCONNECTED, 1)) << "the client sees the server go";
    flooding = false;
    flood.join();
    // EXPECT_GT(0, x) checks x is negative: sending to the old peer after stop fails.
    EXPECT_GT(0, server.library.SendData(peer, "late", 4));
    EXPECT_EQ(0, server.recorder.late.load());
    EXPECT_EQ(0, server.library.DestroyServer(server.handle));
    EXPECT_GT(0, module.Connect(server.name, RecordEvent, &client, &connection)) << "the name is gone";
}

TEST_F(IpcStandIn, PassesOnWhateverBytesAPeerSends) {
    // Opens the server's named pipe directly, so the bytes bypass the module's client side.
    std::string path = "\\\\.\\pipe\\" + server.name;
    HANDLE raw = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, raw);
    std::mt19937 random(99);
    std::vector<std::string> sent;
    for (int round = 0; round < 20; ++round) {
        // Round 0 writes nothing; lengths of other rounds run from 1 to 5000, and empty writes are
        // not expected as events.
        std::string junk(round == 0 ? 0 : 1 + random() % 5000, '\0');
        for (char& byte : junk) byte = static_cast<char>(random());
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(raw, junk.data(), static_cast<DWORD>(junk.size()), &written, nullptr));
        if (!junk.empty()) sent.push_back(junk);
    }
    CloseHandle(raw);
    ASSERT_TRUE(server.recorder.WaitForCount(IPC_EVENT_CLIENT_DISCONNECTED, 1));
    std::vector<std::string> received;
    for (const Event& event : server.recorder.Events())
        if (event.code == IPC_EVENT_DATA) received.push_back(event.data);
    // Each write must arrive as one data event, whole and in order.
    EXPECT_TRUE(sent == received) << "every non-empty message once, in order";

    Recorder client;
    int connection = 0;
    // A proper client is still served after the raw peer left.
    ASSERT_EQ(0, module.Connect(server.name, RecordEvent, &client, &connection));
    ASSERT_EQ(0, module.Send(connection, "still serving"));
    EXPECT_TRUE(server.recorder.WaitForCount(IPC_EVENT_DATA, static_cast<int>(sent.size()) + 1));
    module.Disconnect(connection);
}

TEST_F(IpcStandIn, WritesItsNameOnlyIntoRoomEnoughForIt) {
    char buffer[128];
    // Filled with 'x' so the comparison holds only if GetServerName writes the terminating zero.
    memset(buffer, 'x', sizeof buffer);
    ASSERT_EQ(0, server.library.GetServerName(server.handle, buffer, sizeof buffer));
    EXPECT_EQ(server.name, std::string(buffer));
    EXPECT_FALSE(server.name.empty());
    char tiny[4] = {};
    // Four bytes are too few for the name, an unknown handle is refused, and connecting to an
    // unknown name fails.
    EXPECT_GT(0, server.library.GetServerName(server.handle, tiny, sizeof tiny));
    EXPECT_GT(0, server.library.GetServerName(server.handle + 1000, buffer, sizeof buffer));
    Recorder client;
    int connection = 0;
    EXPECT_GT(0, module.Connect(server.name + "-none", RecordEvent, &client, &connection));
}

}  // namespace
