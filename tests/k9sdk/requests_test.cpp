// Requests and answers through the simulator: login, the push channel, scripted answers, pushes
// on command, sends from inside callbacks and from several threads (a large one among small ones),
// answers fetched by handle.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "sdk_fixture.h"
#include "testsupport/Files.h"

namespace {

// Sent as the hall account's password. The cases below expect login to accept it in lower or upper
// case and to refuse the plain kHallPassword.
const char* const kHallPasswordDigest = "52a40f4c74e1f8753c59a8176c6a56ac";  // MD5 of hall-pass

}  // namespace

TEST_F(SimulatorTest, LoginAnswersTheAccountOrAnErrorText) {
    struct Case {
        const char* what;
        const char* input;
        const char* account;
        const char* password;
        int result;
        const char* expected;  // a field of the answer, or the error text
    };
    // The hall account, input "1", logs in only with the digest. The trading account "880001",
    // input "2", logs in with its plain password. The unknown account gets the hall login error
    // text.
    const Case cases[] = {
        {"hall login with the digest", "1", kHallAccount, kHallPasswordDigest, 0,
         "last_login_date=[20140305]"},
        {"hall digest in capitals", "1", kHallAccount, "522056D6DCAA6BF9F2E60F64AA1F46AF", 0,
         "account_content=[13800000001]"},
        {"hall login with a wrong digest", "1", kHallAccount, "2bda2998d9b0ee197da142a0447f6725",
         2, "用户名或密码错误"},
        {"hall login with the plain password", "1", kHallAccount, kHallPassword, 2,
         "用户名或密码错误"},
        {"trading login", "2", "880001", "trade-pass", 0, "account_content=[880001]"},
        {"trading login with a wrong password", "2", "880001", "nope", 2, "交易密码错误"},
        {"unknown account", "1", "13999999999", kHallPasswordDigest, 2, "用户名或密码错误"},
    };
    // One connection serves every case. Each answer is matched to its own request through the
    // handle that Send returns.
    SdkConnection connection(sim.Servers());
    ASSERT_EQ(0, connection->Connect(10000));
    for (const Case& test : cases) {
        int handle = connection.Send(710200, {{"input_content", test.input},
                                              {"account_content", test.account},
                                              {"password", test.password}});
        ASSERT_GT(handle, 0) << test.what;
        RecordedEvent answer;
        ASSERT_TRUE(connection.callback.WaitForHandle(handle, &answer)) << test.what;
        EXPECT_EQ(710200, answer.function) << test.what;
        EXPECT_EQ(K9_PACKET_ANSWER, answer.packetType) << test.what;
        EXPECT_EQ(test.result, answer.result) << test.what;
        // Result 2 carries text instead of rows. Otherwise the answer's fields string is searched,
        // so naming one field is enough.
        std::string seen = test.result == 2 ? answer.text : answer.fields;
        EXPECT_NE(std::string::npos, seen.find(test.expected)) << test.what << ": " << seen;
    }
    // The simulator's own log must show the hall account's answer row.
    EXPECT_TRUE(sim.WaitForLog("account_content=[13800000001]"));
}

TEST_F(SimulatorTest, PushChannelAndScriptedAnswersFollowTheScenario) {
    struct Case {
        int function;
        std::vector<std::pair<std::string, std::string>> fields;
        std::string expected;
    };
    // The answer fields are compared whole. With soft_id 5 the scenario's when clause does not
    // hold, and the expected answer keeps soft_id from the request with soft_min_version empty.
    const std::vector<Case> cases = {
        {62004, {{"user_account", "vistor"}, {"user_onlineid", "1"}, {"user_type", "4"}},
         "user_account=[vistor]"},
        {62003, {{"user_account", "vistor"}, {"user_onlineid", ""}},
         "user_account=[vistor] user_onlineid=[]"},
        {790005, {{"soft_id", "0"}}, "soft_id=[0] soft_min_version=[2.1.0]"},
        {790005, {{"soft_id", "5"}}, "soft_id=[5] soft_min_version=[]"},
        {52811, {{"l_serial_no", "12"}}, "vc_content=[详情十二]"},
    };
    SdkConnection connection(sim.Servers());
    ASSERT_EQ(0, connection->Connect(10000));
    for (const Case& test : cases) {
        int handle = connection.Send(test.function, test.fields);
        ASSERT_GT(handle, 0);
        RecordedEvent answer;
        ASSERT_TRUE(connection.callback.WaitForHandle(handle, &answer)) << test.function;
        EXPECT_EQ(test.function, answer.function);
        EXPECT_EQ(0, answer.result);
        EXPECT_EQ(test.expected, answer.fields);
    }
}

TEST_F(SimulatorTest, DetailOfAnUnknownSerialHasNoRowsAndUnknownFunctionsGetAnErrorText) {
    SdkConnection connection(sim.Servers());
    ASSERT_EQ(0, connection->Connect(10000));
    // Both requests are sent before either wait, and the answers are found by function instead of
    // by handle.
    ASSERT_GT(connection.Send(52811, {{"l_serial_no", "13"}}), 0);
    ASSERT_GT(connection.Send(123456, {{"x", "1"}}), 0);
    RecordedEvent detail;
    RecordedEvent unknown;
    ASSERT_TRUE(connection.callback.WaitForAnswer(52811, &detail));
    ASSERT_TRUE(connection.callback.WaitForAnswer(123456, &unknown));
    EXPECT_EQ(0, detail.result);
    // An unmatched detail request still succeeds, but with no rows, unlike the unknown function,
    // which gets an error text.
    EXPECT_EQ(0, detail.rowCount);
    EXPECT_EQ(K9_RESULT_ERROR_TEXT, unknown.result);
    EXPECT_EQ("未知功能号123456", unknown.text);
}

TEST_F(SimulatorTest, PushOnCommandArrivesAsAPushWithoutHandle) {
    SdkConnection connection(sim.Servers());
    ASSERT_EQ(0, connection->Connect(10000));
    // The test waits for registration first, so the simulator has a registered link to push to
    // when the command arrives.
    ASSERT_TRUE(connection.callback.WaitForCount("register", 1));
    ASSERT_TRUE(sim.Command("push notice"));
    RecordedEvent push;
    ASSERT_TRUE(connection.callback.WaitForAnswer(62002, &push));
    EXPECT_EQ(K9_PACKET_PUSH, push.packetType);
    EXPECT_EQ(0, push.handle);
    EXPECT_EQ(0, push.result);
    // A push has handle 0, and its fields come from the scenario's row for "notice".
    EXPECT_EQ("title=[t] content=[c] msg_id=[7] biz_type=[1]", push.fields);
}

TEST_F(SimulatorTest, SendingFromInsideCallbacksWorks) {
    SdkConnection connection(sim.Servers());
    // As the shell does: subscribe when registered, and send the heartbeat on the answer.
    connection.callback.onRegister = [](IK9Connection* link) {
        IK9Packer* packer = PackRow({{"user_account", "vistor"}, {"user_onlineid", "1"}});
        EXPECT_GT(link->SendBizMsg(62004, packer, 0, 1, 0, 1, 0, 0), 0);
        packer->FreeMem(packer->GetPackBuf());
        packer->Release();
    };
    connection.callback.onAnswer = [](IK9Connection* link, const RecordedEvent& event) {
        // onAnswer also fires for the 62003 answer. Without this filter, every heartbeat answer
        // would send another heartbeat.
        if (event.function != 62004) return;
        IK9Packer* packer = PackRow({{"user_account", "vistor"}, {"user_onlineid", ""}});
        EXPECT_GT(link->SendBizMsg(62003, packer, 0, 1, 0, 1, 0, 0), 0);
        packer->Release();
    };
    ASSERT_EQ(0, connection->Connect(10000));
    RecordedEvent heartbeat;
    ASSERT_TRUE(connection.callback.WaitForAnswer(62003, &heartbeat));
    EXPECT_EQ("user_account=[vistor] user_onlineid=[]", heartbeat.fields);
}

TEST_F(SimulatorTest, SendsFromSeveralThreadsAllGetTheirAnswers) {
    SdkConnection connection(sim.Servers());
    ASSERT_EQ(0, connection->Connect(10000));
    const int kThreads = 4;
    // 4 threads times 25 sends gives 100 requests.
    const int kSendsEach = 25;
    std::mutex handlesLock;
    std::set<int> handles;
    std::vector<std::thread> senders;
    for (int thread = 0; thread < kThreads; ++thread) {
        senders.emplace_back([&, thread] {
            for (int send = 0; send < kSendsEach; ++send) {
                std::string account = std::to_string(thread) + "-" + std::to_string(send);
                int handle = connection.Send(62003, {{"user_account", account}});
                // The lock guards the shared set, which the four sender threads insert into at the
                // same time.
                std::lock_guard<std::mutex> hold(handlesLock);
                handles.insert(handle);
            }
        });
    }
    for (std::thread& sender : senders) sender.join();
    // 100 entries in a set means no two sends got the same handle.
    ASSERT_EQ(static_cast<size_t>(kThreads * kSendsEach), handles.size());
    // The set is ordered, so a positive smallest handle means every handle is positive.
    EXPECT_GT(*handles.begin(), 0);
    ASSERT_TRUE(connection.callback.WaitForCount("bizex", kThreads * kSendsEach));
    std::set<int> answered;
    for (const RecordedEvent& event : connection.callback.Events()) {
        if (event.kind == "bizex") answered.insert(event.handle);
    }
    // Every handle that was sent has an answer, and no answer carries a handle that was not sent.
    EXPECT_EQ(handles, answered);
}

TEST_F(SimulatorTest, ARequestLargerThanTheSocketTakesAtOnceArrivesWholeAmongOthers) {
    SdkConnection connection(sim.Servers());
    ASSERT_EQ(0, connection->Connect(10000));
    // The string is 4 × 1024 × 1024 = 4194304 bytes of 'b'.
    const std::string big(4 * 1024 * 1024, 'b');
    IK9Packer* packer = NewPacker(2);
    packer->AddRef();
    packer->BeginPack();
    // The column width is the string's full length, not the 255 that PackRow uses.
    packer->AddField("user_account", 'S', static_cast<int>(big.size()), 4);
    packer->AddStr(big.c_str());
    packer->EndPack();
    // Small requests keep coming while the large one is on its way.
    std::atomic<bool> bigSent{false};
    std::atomic<int> smallSent{0};
    std::thread others([&] {
        // Small sends continue until the large send has returned and at least 20 small ones have
        // succeeded. Only sends that returned a handle are counted.
        while (!bigSent || smallSent < 20) {
            if (connection.Send(62003, {{"user_account", "small"}}) > 0) ++smallSent;
        }
    });
    int bigHandle = connection->SendBizMsg(62003, packer, 0, 1, 0, 1, 0, 0);
    // The flag is set only once SendBizMsg has returned.
    bigSent = true;
    others.join();
    packer->FreeMem(packer->GetPackBuf());
    packer->Release();
    ASSERT_GT(bigHandle, 0);
    // As many small answers as were sent while the large request went out, and that one echoed.
    ASSERT_TRUE(connection.callback.WaitForCount("bizex", smallSent + 1, 60000)) << smallSent << " small requests";
    int small = 0;
    bool bigAnswered = false;
    for (const RecordedEvent& event : connection.callback.Events()) {
        if (event.kind != "bizex") continue;
        EXPECT_EQ(0, event.result);
        if (event.handle == bigHandle) {
            bigAnswered = true;
            // The whole 4 MB value must come back in the echo.
            EXPECT_EQ("user_account=[" + big + "] user_onlineid=[]", event.fields);
        } else {
            EXPECT_EQ("user_account=[small] user_onlineid=[]", event.fields);
            ++small;
        }
    }
    EXPECT_TRUE(bigAnswered);
    // Sends that failed produce no answer, so the count of small answers must equal the count of
    // successful sends.
    EXPECT_EQ(smallSent.load(), small);
}

TEST_F(SimulatorTest, SendWithoutARegisteredLinkFails) {
    SdkConnection connection(sim.Servers());
    // Before Connect, a send is refused as not ready.
    EXPECT_EQ(K9_ERR_NOT_READY, connection.Send(62003, {{"user_account", "a"}}));
    ASSERT_EQ(0, connection->Connect(10000));
    IK9Packer* empty = NewPacker(2);
    empty->AddRef();
    // A packer that never began a pack is refused as a bad pack, and a null packer as a bad
    // argument.
    EXPECT_EQ(K9_ERR_BAD_PACK, connection->SendBizMsg(62003, empty, 0, 1, 0, 1, 0, 0));
    EXPECT_EQ(K9_ERR_BAD_ARGUMENT, connection->SendBizMsg(62003, nullptr, 0, 1, 0, 1, 0, 0));
    empty->Release();
}

TEST_F(SimulatorTest, AnswersFetchedByHandleWaitTimeOutOrFailWithTheLink) {
    // false makes the connection with CreateForReceive, so answers are fetched with ReceiveBiz
    // instead of arriving at OnReceivedBizEx.
    SdkConnection connection(sim.Servers(), false);
    ASSERT_EQ(0, connection->Connect(10000));
    void* result = nullptr;

    int handle = connection.SendForReceive(62003, {{"user_account", "fetched"}});
    ASSERT_GT(handle, 0);
    ASSERT_EQ(K9_RESULT_OK, connection->ReceiveBiz(handle, &result, 10000, 0));
    EXPECT_STREQ("fetched", static_cast<IK9UnPacker*>(result)->GetStr("user_account"));
    // An answer can be fetched only once. After that its handle is unknown.
    EXPECT_EQ(K9_ERR_UNKNOWN_HANDLE, connection->ReceiveBiz(handle, &result, 0, 0));

    // A late answer is still there after a wait that timed out.
    ASSERT_TRUE(sim.Command("delay 62003 1500"));
    handle = connection.SendForReceive(62003, {{"user_account", "late"}});
    // The 100 ms wait ends before the 1500 ms delay, and the answer is still kept for the 15
    // second wait.
    EXPECT_EQ(K9_ERR_TIMEOUT, connection->ReceiveBiz(handle, &result, 100, 0));
    ASSERT_EQ(K9_RESULT_OK, connection->ReceiveBiz(handle, &result, 15000, 0));
    EXPECT_STREQ("late", static_cast<IK9UnPacker*>(result)->GetStr("user_account"));
    // The delay is reset so the later 62003 requests are answered at once.
    ASSERT_TRUE(sim.Command("delay 62003 0"));

    // The first request's answer is never fetched. The second handle must still get its own
    // answer.
    ASSERT_GT(connection.SendForReceive(123456, {{"x", "1"}}), 0);
    handle = connection.SendForReceive(123456, {{"x", "2"}});
    ASSERT_EQ(K9_RESULT_ERROR_TEXT, connection->ReceiveBiz(handle, &result, 10000, 0));
    // On an error text, the result pointer is a C string instead of an unpacker.
    EXPECT_STREQ("未知功能号123456", static_cast<const char*>(result));

    // With 62003 muted the answer never comes. Waiting for the simulator's log line makes sure the
    // request arrived before the link is dropped.
    ASSERT_TRUE(sim.Command("mute 62003"));
    handle = connection.SendForReceive(62003, {{"user_account", "never"}});
    ASSERT_TRUE(sim.WaitForLog("muted function=62003"));
    ASSERT_TRUE(sim.Command("drop"));
    // Dropping the link ends the pending wait with K9_ERR_LINK_LOST instead of letting it run to
    // its 15 second limit.
    EXPECT_EQ(K9_ERR_LINK_LOST, connection->ReceiveBiz(handle, &result, 15000, 0));

    // Pushes on such a connection go to OnReceivedBiz.
    ASSERT_EQ(0, connection->Connect(10000));
    ASSERT_TRUE(sim.Command("push notice"));
    // Pushes arrive through OnReceivedBiz and are recorded as kind "biz".
    ASSERT_TRUE(connection.callback.WaitForCount("biz", 1));
}

TEST_F(SimulatorTest, EveryRequestIsRecordedBeforeTheConnectionIsReleased) {
    // A function of its own, so that only this test's requests match.
    const int function = 424200 + static_cast<int>(GetTickCount() % 100);
    {
        // The inner scope destroys the connection, which writes "connection released" before the
        // log is read.
        SdkConnection connection(sim.Servers());
        ASSERT_EQ(0, connection->Connect(10000));
        for (int request = 0; request < 3; ++request) ASSERT_GT(connection.Send(function, {{"x", "1"}}), 0);
        ASSERT_TRUE(connection.callback.WaitForCount("bizex", 3));
    }
    // Log lines begin with the process id and a space, so only this process's lines are checked.
    std::string ours = std::to_string(GetCurrentProcessId()) + " ";
    std::string log = testsupport::ReadWholeFile(testsupport::ProgramFolder() + "k9sdk.log");
    std::vector<std::string> sends;
    size_t released = std::string::npos;
    // The log is split on CRLF. A last line without CRLF runs to the end of the file.
    for (size_t at = 0; at < log.size();) {
        size_t end = log.find("\r\n", at);
        std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? log.size() : end + 2;
        if (line.compare(0, ours.size(), ours) != 0) continue;
        if (line.find("send function=" + std::to_string(function) + " ") != std::string::npos) {
            EXPECT_EQ(std::string::npos, released) << "recorded after the release: " << line;
            sends.push_back(line);
        }
        // A release line counts only once this test's sends have been seen, so releases from
        // earlier tests in the same process are ignored.
        if (!sends.empty() && line == ours + "connection released") released = at;
    }
    EXPECT_EQ(3u, sends.size());
    EXPECT_NE(std::string::npos, released);
}
