// The link to the server: connect and register, losing and regaining it, refusals, and data
// from the server that breaks the protocol.
#include <gtest/gtest.h>
#include <winsock2.h>

#include <atomic>
#include <string>

#include "pack_codec.h"
#include "sdk_fixture.h"
#include "testsupport/Files.h"
#include "testsupport/MiddlewareConfig.h"
#include "wire_frame.h"

namespace {

// Writes each byte as two uppercase hex digits, high half first: bytes 0x7F 0x0A give "7F0A". This
// is the text form the simulator's "raw" command takes.
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // Taking each byte as unsigned char keeps both byte >> 4 and byte & 15 within 0..15 for bytes
    // above 0x7F, so they index digits correctly.
    for (unsigned char byte : bytes) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 15]);
    }
    return hex;
}

// Builds one table with a single 'S' column "a" and one row "x". The malformed cases below cut
// this valid pack short or wrap it in frames the client must reject.
std::string OneRowPack() {
    k9wire::PackTable table;
    table.columns.push_back(k9wire::PackColumn{"a", 'S'});
    table.rows.push_back({"x"});
    std::string pack;
    k9wire::BuildPack({table}, &pack);
    return pack;
}

}  // namespace

// Connect returns 0 only once registration is done, so both status flags are set at once. The two
// recorded events, connect then register as LinkStory shows, arrive on one thread, and that thread
// is not the test's own.
TEST_F(SimulatorTest, ConnectReportsOnConnectThenOnRegisterOnOneCallbackThread) {
    ASSERT_TRUE(sim.Running());
    SdkConnection connection(sim.Servers());
    ASSERT_EQ(0, connection->Connect(10000));
    EXPECT_EQ(K9_STATUS_CONNECTED | K9_STATUS_REGISTERED, connection->GetStatus());
    ASSERT_TRUE(connection.callback.WaitForCount("register", 1));
    EXPECT_EQ("connect register", connection.callback.LinkStory());

    std::vector<RecordedEvent> events = connection.callback.Events();
    EXPECT_EQ(events[0].threadId, events[1].threadId);
    EXPECT_NE(GetCurrentThreadId(), events[0].threadId);
    int port = 0;
    EXPECT_STREQ("127.0.0.1", connection->GetServerAddress(&port));
    EXPECT_EQ(sim.Port(), port);
    // Connecting a registered connection again changes nothing.
    EXPECT_EQ(0, connection->Connect(10000));
    // The story is unchanged, so the second Connect raised no callback at all.
    EXPECT_EQ("connect register", connection.callback.LinkStory());
}

// A drop by the simulator gives exactly one close and status 0. Sending then fails with
// K9_ERR_NOT_READY until the same object connects again, which registers a second time.
TEST_F(SimulatorTest, DroppedLinkGivesOneOnCloseAndReconnectRegistersAgain) {
    SdkConnection connection(sim.Servers());
    ASSERT_EQ(0, connection->Connect(10000));
    ASSERT_TRUE(sim.Command("drop"));
    ASSERT_TRUE(connection.callback.WaitForCount("close", 1));
    EXPECT_EQ(0, connection->GetStatus());
    EXPECT_EQ(K9_ERR_NOT_READY, connection.Send(62003, {{"user_account", "a"}}));

    ASSERT_EQ(0, connection->Connect(10000));
    ASSERT_TRUE(connection.callback.WaitForCount("register", 2));
    EXPECT_EQ("connect register close connect register", connection.callback.LinkStory());
    RecordedEvent answer;
    // A successful send returns a positive handle, and the answer comes through the callback.
    ASSERT_GT(connection.Send(62003, {{"user_account", "a"}}), 0);
    EXPECT_TRUE(connection.callback.WaitForAnswer(62003, &answer));
}

// Closing by the owner is not reported as "close"; only the simulator's log shows the link went.
// The test waits for that log line before reconnecting.
TEST_F(SimulatorTest, CloseByTheOwnerReportsNoOnClose) {
    SdkConnection connection(sim.Servers());
    ASSERT_EQ(0, connection->Connect(10000));
    ASSERT_TRUE(connection.callback.WaitForCount("register", 1));
    EXPECT_EQ(0, connection->Close());
    EXPECT_EQ(0, connection->GetStatus());
    ASSERT_TRUE(sim.WaitForLog("link 1 closed"));
    ASSERT_EQ(0, connection->Connect(10000));
    ASSERT_TRUE(connection.callback.WaitForCount("register", 2));
    EXPECT_EQ("connect register connect register", connection.callback.LinkStory());
}

// While the simulator refuses, Connect returns K9_ERR_REGISTER_REFUSED and the already made link
// is closed ("connect close"). Once refusal is switched off, the same connection object connects.
TEST_F(SimulatorTest, RefusedRegistrationFailsTheConnectUntilAccepted) {
    ASSERT_TRUE(sim.Command("refuse_register 1"));
    SdkConnection connection(sim.Servers());
    int result = connection->Connect(10000);
    EXPECT_EQ(K9_ERR_REGISTER_REFUSED, result);
    EXPECT_STREQ("服务器拒绝注册", connection->GetErrorText(result));
    ASSERT_TRUE(connection.callback.WaitForCount("close", 1));
    EXPECT_EQ("connect close", connection.callback.LinkStory());

    ASSERT_TRUE(sim.Command("refuse_register 0"));
    EXPECT_EQ(0, connection->Connect(10000));
}

TEST_F(SimulatorTest, SlowRegistrationTimesOutAndClosesItsLink) {
    ASSERT_TRUE(sim.Command("delay 0 3000"));
    SdkConnection connection(sim.Servers());
    // The link itself is made, so the connect callback fires. Registration then misses the 300 ms
    // limit, and the link is closed.
    EXPECT_EQ(K9_ERR_REGISTER_TIMEOUT, connection->Connect(300));
    ASSERT_TRUE(connection.callback.WaitForCount("close", 1));
    EXPECT_EQ("connect close", connection.callback.LinkStory());
}

TEST(K9Connection, ConnectWithoutAReachableServerFailsWithoutCallbacks) {
    struct Case {
        std::string servers;
        int expected;
    };
    const testsupport::RefusingAddress refusing;
    ASSERT_TRUE(refusing.Valid());
    // An empty list and an address that gives no server both fail as K9_ERR_NO_SERVER. An address
    // that refuses fails as K9_ERR_CONNECT_FAILED. No case changes the status or records any
    // callback.
    const Case cases[] = {
        {"", K9_ERR_NO_SERVER},
        {"127.0.0.1", K9_ERR_NO_SERVER},
        {refusing.Servers(), K9_ERR_CONNECT_FAILED},
    };
    for (const Case& test : cases) {
        SdkConnection connection(test.servers);
        EXPECT_EQ(test.expected, connection->Connect(3000)) << test.servers;
        EXPECT_EQ(0, connection->GetStatus());
        EXPECT_TRUE(connection.callback.Events().empty()) << test.servers;
    }
}

TEST_F(SimulatorTest, MalformedDataFromTheServerClosesTheLinkCleanly) {
    std::string pack = OneRowPack();
    // The wrong-version and huge-length cases each overwrite one byte, at offset 3 and offset 20,
    // of an otherwise valid frame.
    std::string wrongVersion = k9wire::EncodeFrame(k9wire::kPush, 62002, 0, 0, pack.data(), pack.size());
    wrongVersion[3] = 9;
    std::string hugeLength = k9wire::EncodeFrame(k9wire::kPush, 62002, 0, 0, nullptr, 0);
    hugeLength[20] = '\x7F';
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"bytes that are no frame", "GET / HTTP/1.0\r\n\r\n"},
        {"a frame of no known kind",
         k9wire::EncodeFrame(static_cast<k9wire::FrameKind>(9), 1, 0, 0, nullptr, 0)},
        {"a frame of another wire version", wrongVersion},
        {"a body longer than any frame", hugeLength},
        {"a push whose pack is broken",
         k9wire::EncodeFrame(k9wire::kPush, 62002, 0, 0, pack.data(), pack.size() - 3)},
        {"an answer with an unknown result",
         k9wire::EncodeFrame(k9wire::kAnswer, 62003, 1, 7, pack.data(), pack.size())},
        {"a frame only clients send",
         k9wire::EncodeFrame(k9wire::kRequest, 62003, 1, 0, pack.data(), pack.size())},
    };
    SdkConnection connection(sim.Servers());
    int closes = 0;
    // Each case reconnects, has the simulator send the bytes, and expects one more close than
    // before. The wait is therefore on the running total, 1 through 7.
    for (const Case& test : cases) {
        ASSERT_EQ(0, connection->Connect(10000)) << test.what;
        ASSERT_TRUE(sim.Command("raw " + Hex(test.bytes))) << test.what;
        ++closes;
        ASSERT_TRUE(connection.callback.WaitForCount("close", closes)) << test.what;
        EXPECT_EQ(0, connection->GetStatus()) << test.what;
    }
    // Nothing reached the owner as an answer, and the connection still works.
    EXPECT_EQ(0, connection.callback.Count("bizex"));
    // After all seven forced closes, a fresh Connect and request are still answered.
    ASSERT_EQ(0, connection->Connect(10000));
    RecordedEvent answer;
    ASSERT_GT(connection.Send(62003, {{"user_account", "a"}}), 0);
    EXPECT_TRUE(connection.callback.WaitForAnswer(62003, &answer));
}

// The frame is sent in two writes split after byte 10. The client joins them and reports one push,
// "title=[split]", without closing the link.
TEST_F(SimulatorTest, FrameSplitAcrossWritesIsReadWhole) {
    k9wire::PackTable table;
    table.columns.push_back(k9wire::PackColumn{"title", 'S'});
    table.rows.push_back({"split"});
    std::string pack;
    ASSERT_TRUE(k9wire::BuildPack({table}, &pack));
    std::string frame = k9wire::EncodeFrame(k9wire::kPush, 62002, 0, 0, pack.data(), pack.size());
    SdkConnection connection(sim.Servers());
    ASSERT_EQ(0, connection->Connect(10000));
    ASSERT_TRUE(sim.Command("raw " + Hex(frame.substr(0, 10))));
    ASSERT_TRUE(sim.Command("raw " + Hex(frame.substr(10))));
    RecordedEvent push;
    ASSERT_TRUE(connection.callback.WaitForAnswer(62002, &push));
    EXPECT_EQ("title=[split]", push.fields);
    EXPECT_EQ(0, connection.callback.Count("close"));
}

TEST_F(SimulatorTest, ReleasingTheLastReferenceInsideACallbackEndsTheConnection) {
    RecordingCallback callback;
    IK9Config* config = NewConfig();
    // The test takes a reference to each object here. The connection's only Release is the one
    // inside onAnswer, so after sending the test never touches the connection again.
    config->AddRef();
    config->SetString("k9sdk", "servers", sim.Servers().c_str());
    IK9Connection* connection = NewConnection(config);
    connection->AddRef();
    connection->Create(&callback);
    ASSERT_EQ(0, connection->Connect(10000));
    std::atomic<bool> released{false};
    // This runs on the callback thread. released is set only after Release returns, so the wait
    // below ends once the last reference is gone.
    callback.onAnswer = [&](IK9Connection* link, const RecordedEvent&) {
        link->Release();
        released = true;
    };
    IK9Packer* packer = PackRow({{"user_account", "a"}});
    ASSERT_GT(connection->SendBizMsg(62003, packer, 0, 1, 0, 1, 0, 0), 0);
    packer->Release();
    // The test's thread no longer touches the connection: its last reference goes in the callback.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return released.load(); }));
    EXPECT_TRUE(sim.WaitForLog("link 1 closed"));
    // Ending through the last Release is not reported as "close", just like a Close by the owner;
    // the simulator's log alone shows the link closed.
    EXPECT_EQ("connect register", callback.LinkStory());
    config->Release();
}
