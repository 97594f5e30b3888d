// Answers and pushes as the callback hands them to the centre: the login result, the minimum
// version, the subscription, push details, pushes and error answers; and the callback's own
// steps on registration.
#include <gtest/gtest.h>

#include "CallbackGate.h"
#include "LoginInterfaceImpl.h"
#include "MIVCallback.h"
#include "MiddlewareFixture.h"
#include "shell/SyncMessages.h"
#include "testsupport/Files.h"

namespace mwtest {
namespace {

// Feeds the centre's callback directly, as the SDK would. What reaches the shell is read back
// through Calls() and what is sent through Connection().Sent().
class Dispatch : public MiddlewareTest {
protected:
    // Hands an answer of function to the callback as the SDK does.
    void Deliver(int function, const std::vector<k9wire::PackTable>& tables) {
        // The answer is packed by the real library from the given record sets. A null here means
        // the pack could not be built.
        IK9UnPacker* answer = MakeAnswer(tables);
        ASSERT_NE(nullptr, answer);
        // The head carries the function number, the answer packet type, 1 and the OK result. The
        // same result is repeated as the call's last argument.
        K9_BIZ_HEAD head = {function, K9_PACKET_ANSWER, 1, K9_RESULT_OK};
        Callback().OnReceivedBizEx(&Connection(), 1, &head, answer, K9_RESULT_OK);
        // MakeAnswer added a reference for the caller, and it is given back once the callback has
        // read the answer.
        answer->Release();
    }
    void DeliverError(int function, const char* text) {
        // For an error-text result, the body passed where an unpacker would go is the text itself.
        K9_BIZ_HEAD head = {function, K9_PACKET_ANSWER, 1, K9_RESULT_ERROR_TEXT};
        Callback().OnReceivedBizEx(&Connection(), 1, &head, const_cast<char*>(text), K9_RESULT_ERROR_TEXT);
    }
    // This is the callback the centre handed to Create on the current connection.
    CCallbackInterface& Callback() { return *Connection().callback; }
};

// Function 710200 is the login answer. appclienttrans, the joined last-login date and time, and
// account_content become the result's texts. client_name is not used, and the error text stays
// empty.
TEST_F(Dispatch, LoginAnswerGivesTheLoginStateItsTexts) {
    MakeConnectedCentre();
    Deliver(710200, {Table({"appclienttrans", "account_content", "last_login_date", "last_login_time", "client_name"},
                           {{"[{\"fund_account\":\"880001\",\"sysnode_id\":2}]", "13800000001", "20140305", "93015",
                             "unused"}})});
    EXPECT_EQ((std::vector<std::string>{
                  "login.OnLoginResult(1,[{\"fund_account\":\"880001\",\"sysnode_id\":2}],2014-03-05 09:30:15,13800000001,)"}),
              Calls().Starting("login."));
}

// Only the first record set is read, and its last row wins: the second account and time 5, shown
// as 00:00:05. The column typed 'F' is still read. The missing appclienttrans gives an empty text.
TEST_F(Dispatch, LoginAnswerReadsTheLastRowOfTheFirstSetOnly) {
    MakeConnectedCentre();
    k9wire::PackTable first = Table({"account_content", "last_login_date", "last_login_time"},
                                    {{"first", "20140305", "93015"}, {"second", "20140306", "5"}});
    first.columns[2].type = 'F';
    k9wire::PackTable other = Table({"account_content"}, {{"elsewhere"}});
    Deliver(710200, {first, other});
    EXPECT_EQ((std::vector<std::string>{"login.OnLoginResult(1,,2014-03-06 00:00:05,second,)"}),
              Calls().Starting("login."));
}

// A set without rows still reports success, with every text empty.
TEST_F(Dispatch, LoginAnswerWithoutRowsGivesEmptyTexts) {
    MakeConnectedCentre();
    Deliver(710200, {Table({"account_content", "last_login_date"}, {})});
    EXPECT_EQ((std::vector<std::string>{"login.OnLoginResult(1,,,,)"}), Calls().Starting("login."));
}

TEST_F(Dispatch, LoginErrorReportsTheTextAndClearsTheRecords) {
    MakeConnectedCentre();
    DeliverError(710200, "用户名或密码错误");
    EXPECT_EQ((std::vector<std::string>{"login.OnLoginResult(0,,,,用户名或密码错误)", "login.ClearAll"}),
              Calls().Starting("login."));
}

// Error answers to 62004 and 790005 reach neither the login nor the other-tools object, and
// nothing is sent.
TEST_F(Dispatch, OtherErrorsAreOnlyLogged) {
    MakeConnectedCentre();
    DeliverError(62004, "订阅失败");
    DeliverError(790005, "no version");
    EXPECT_TRUE(Calls().Starting("login.").empty());
    EXPECT_TRUE(Calls().Starting("other.").empty());
    EXPECT_TRUE(Connection().Sent().empty());
}

TEST_F(Dispatch, LoginRefusedWithoutALoginResultStillAnswersTheClient) {
    // Answers the dispatch has no result for: a refusal (result 1, whose rows may say why) or a
    // result it does not know. A login must still end in the dialog; other functions are left.
    struct Case {
        const char* name;
        int function;
        int result;
        std::vector<k9wire::PackTable> tables;
        std::vector<std::string> expected;
    };
    // This fallback text is used when a refused or unknown login answer carries no reason.
    const std::string refused = "login.OnLoginResult(0,,,,服务器拒绝了登录请求，请稍后重试。)";
    const Case cases[] = {
        {"refusal with its reason", 710200, K9_RESULT_BIZ_FAILURE,
         {Table({"error_no", "error_info"}, {{"-61", "账户已冻结"}})},
         {"login.OnLoginResult(0,,,,账户已冻结)", "login.ClearAll"}},
        {"refusal without rows", 710200, K9_RESULT_BIZ_FAILURE, {Table({"error_no"}, {})}, {refused, "login.ClearAll"}},
        {"unknown result", 710200, 7, {}, {refused, "login.ClearAll"}},
        {"refused subscription", 62004, K9_RESULT_BIZ_FAILURE, {Table({"error_info"}, {{"x"}})}, {}},
    };
    MakeConnectedCentre();
    for (const Case& c : cases) {
        Calls().Clear();
        // The unknown-result case has no tables, so a null body is passed.
        IK9UnPacker* answer = c.tables.empty() ? nullptr : MakeAnswer(c.tables);
        K9_BIZ_HEAD head = {c.function, K9_PACKET_ANSWER, 1, c.result};
        Callback().OnReceivedBizEx(&Connection(), 1, &head, answer, c.result);
        if (answer) answer->Release();
        EXPECT_EQ(c.expected, Calls().Starting("login.")) << c.name;
    }
}

// The login object sends through the centre. Each login it starts must end in exactly one 1009
// answer, whether that comes from the server's answer, a send failure, an error answer or the link
// closing.
TEST_F(Dispatch, EachLoginGetsOneAnswerWhenTheLinkDropsUnderIt) {
    MakeConnectedCentre();
    CLoginInterfaceImpl login([this](int type, CString account, CString password, CString wstgt, CString clientId) {
        return centre->SendPacket_LoginMIV(type, account, password, wstgt, clientId);
    });
    UseLogin(&login);
    const std::string lost = "ipc.1009(0,与服务器的连接已断开，登录未完成，请稍后重试。,0,)";

    // Nothing waits: a lost link answers nobody.
    Callback().OnClose(&Connection());
    EXPECT_TRUE(Calls().Starting("ipc.1009").empty());

    // Two logins leave; the first is answered, the link drops under the second.
    login.OnLoginEx(1, "13800000001", "", "hall-pass", "");
    login.OnLoginEx(1, "13800000001", "", "hall-pass", "");
    Deliver(710200, {Table({"account_content"}, {{"13800000001"}})});
    // The first close answers the still-waiting second login with the lost-link text. The second
    // close finds nothing waiting and adds nothing.
    Callback().OnClose(&Connection());
    Callback().OnClose(&Connection());
    EXPECT_EQ((std::vector<std::string>{"ipc.1009(1,,0,)", lost}), Calls().Starting("ipc.1009"));
    EXPECT_EQ(0, login.IsLogged(1)) << "the failed login's records go";

    // A login that could not leave is answered by its send failure, not again by the drop.
    Calls().Clear();
    // A sendResult of -1 makes SendBizMsg fail, so the login is answered at once and the following
    // close must not answer it again.
    Connection().sendResult = -1;
    login.OnLoginEx(1, "13800000001", "", "hall-pass", "");
    Callback().OnClose(&Connection());
    EXPECT_EQ((std::vector<std::string>{"ipc.1009(0,登录请求发送失败，请检查网络连接后重试。,0,)"}),
              Calls().Starting("ipc.1009"));

    // An error answer ends its login too.
    Calls().Clear();
    // This restores 1, the fake connection's default send result.
    Connection().sendResult = 1;
    login.OnLoginEx(1, "13800000001", "", "wrong", "");
    DeliverError(710200, "用户名或密码错误");
    Callback().OnClose(&Connection());
    EXPECT_EQ((std::vector<std::string>{"ipc.1009(0,用户名或密码错误,0,)"}), Calls().Starting("ipc.1009"));
    UseLogin(nullptr);
}

// The rows give minimums 1.0.0 and 2.1.0, and 2.0.9 is installed. 2.0.9 is below 2.1.0, so the
// check ends in state 1 followed by the force-upgrade sync message.
TEST_F(Dispatch, MinimumVersionAboveTheInstalledOneForcesTheUpgrade) {
    MakeConnectedCentre();
    other.version = "2.0.9";
    Deliver(790005, {Table({"soft_id", "soft_min_version"}, {{"0", "1.0.0"}, {"0", "2.1.0"}})});
    EXPECT_EQ((std::vector<std::string>{"other.SetVersionCheckState(1)",
                                        "sync." + std::to_string(WMU_SYNC_FORCE_UPGRADE) + "(0,0)"}),
              Calls().Calls());
}

// The first set's 9.9.9 would force an upgrade. The accepted state 2 therefore shows the minimum
// is taken from the later set, here equal to the installed 2.1.0.
TEST_F(Dispatch, AcceptedVersionStartsTheSoftwareManager) {
    MakeConnectedCentre();
    other.version = "2.1.0";
    Deliver(790005, {Table({"soft_min_version"}, {{"9.9.9"}}), Table({"soft_min_version"}, {{"2.1.0"}})});
    EXPECT_EQ((std::vector<std::string>{"other.SetVersionCheckState(2)", "app.StartupSoftwareManager(1)"}),
              Calls().Calls());
}

TEST_F(Dispatch, NoInstalledVersionForcesTheUpgradeAndNoToolObjectDoesNothing) {
    MakeConnectedCentre();
    Deliver(790005, {Table({"soft_min_version"}, {{"1.0"}})});
    EXPECT_EQ("other.SetVersionCheckState(1)", Calls().Calls().at(0));

    Calls().Clear();
    // With no IOTHERINTERFACE registered, the version answer produces no call at all.
    testhost::SetObject("IOTHERINTERFACE", nullptr);
    Deliver(790005, {Table({"soft_min_version"}, {{"1.0"}})});
    EXPECT_TRUE(Calls().Calls().empty());
}

// The last row's user_account is kept. A 62003 heartbeat goes out carrying it and an empty online
// id.
TEST_F(Dispatch, SubscriptionAnswerKeepsTheAccountAndSendsAHeartbeat) {
    MakeConnectedCentre();
    Deliver(62004, {Table({"user_account"}, {{"first"}, {"13800000001"}})});
    EXPECT_STREQ("13800000001", centre->GetUserAccount());
    std::vector<SentRequest> sent = Connection().Sent();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(62003, sent[0].function);
    EXPECT_EQ("13800000001", sent[0].Field("user_account"));
    EXPECT_EQ("", sent[0].Field("user_onlineid"));
}

TEST_F(Dispatch, PushDetailsGoToTheHookRowByRow) {
    MakeConnectedCentre();
    // For function 52811, each row of every set goes to the details hook in order.
    Deliver(52811, {Table({"vc_content"}, {{"详情一"}, {"详情二"}}), Table({"vc_content"}, {{"详情三"}})});
    EXPECT_EQ((std::vector<std::string>{"详情一", "详情二", "详情三"}), pushes.details);
}

// Function 62002 rows become records, with text fields converted from UTF-8 and numbers parsed.
// The row with biz_type 256 makes no record but one news sync message. The row whose title is not
// UTF-8 keeps an empty title.
TEST_F(Dispatch, PushesBecomeRecordsExceptTheNewsFlag) {
    MakeConnectedCentre();
    Deliver(62002, {Table({"title", "content", "msg_time", "msg_id", "extend", "optype", "user_account",
                           "user_onlineid", "biz_type"},
                          {{"\xE9\x80\x9A\xE7\x9F\xA5", "\xE5\x86\x85\xE5\xAE\xB9", "2014-03-05 09:30:15", "77",
                            "{\"url\":\"x\"}", "2", "13800000001", "on1", "16"},
                           {"t", "c", "", "1", "", "1", "", "", "256"},
                           {"公告", "c", "", "2", "", "1", "", "", "1"}})});
    ASSERT_EQ(2u, pushes.records.size());
    const PushRecord& first = *pushes.records[0];
    EXPECT_STREQ("通知", first.title);
    EXPECT_STREQ("内容", first.content);
    EXPECT_STREQ("2014-03-05 09:30:15", first.msg_time);
    EXPECT_EQ(77, first.msg_id);
    EXPECT_STREQ("{\"url\":\"x\"}", first.extend);
    EXPECT_EQ(2, first.optype);
    EXPECT_STREQ("13800000001", first.user_account);
    EXPECT_STREQ("on1", first.user_onlineid);
    EXPECT_EQ(16, first.biz_type);
    EXPECT_STREQ("", pushes.records[1]->title) << "a GBK title is not UTF-8";
    EXPECT_EQ(1, pushes.records[1]->biz_type);
    EXPECT_EQ((std::vector<std::string>{"sync." + std::to_string(WMU_SYNC_ZIXUN_NEW) + "(0,0)"}),
              Calls().Starting("sync."));
}

// A 62003 heartbeat answer and an unknown function number are both ignored.
TEST_F(Dispatch, HeartbeatAnswerAndUnknownFunctionsSendNothing) {
    MakeConnectedCentre();
    Deliver(62003, {Table({"user_account"}, {{"x"}})});
    Deliver(12345, {Table({"user_account"}, {{"x"}})});
    EXPECT_TRUE(Connection().Sent().empty());
    EXPECT_TRUE(Calls().Calls().empty());
}

// On registration the callback first sets state 2. It then subscribes as "vistor" with online id 1
// and user type 4, and only then sends the 790005 query with soft_id 0.
TEST_F(Dispatch, RegistrationSubscribesAsVisitorThenAsksTheMinimumVersion) {
    MakeConnectedCentre();
    Callback().OnRegister(&Connection());
    EXPECT_EQ((std::vector<std::string>{"other.SetVersionCheckState(2)"}), Calls().Calls());
    std::vector<SentRequest> sent = Connection().Sent();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(62004, sent[0].function);
    EXPECT_EQ("vistor", sent[0].Field("user_account"));
    EXPECT_EQ("1", sent[0].Field("user_onlineid"));
    EXPECT_EQ("4", sent[0].Field("user_type"));
    EXPECT_EQ(790005, sent[1].function);
    EXPECT_EQ("0", sent[1].Field("soft_id"));
}

TEST_F(Dispatch, NothingReachesTheShellOnceShutDownClosedTheGate) {
    MakeConnectedCentre();
    // Close(1000) shuts the gate shared with shutdown. While it is shut, registration and an error
    // answer neither call the shell nor send anything.
    ASSERT_TRUE(ShellCallbackGate().Close(1000));
    Callback().OnRegister(&Connection());
    DeliverError(710200, "closed");
    ShellCallbackGate().Reopen();
    EXPECT_TRUE(Calls().Calls().empty());
    EXPECT_TRUE(Connection().Sent().empty());
}

// The base CCallBack ignores registration and answers, and ReservedC gives 0. Its close still
// makes the reconnect thread connect again.
TEST_F(Dispatch, DefaultCallbackOnlyReconnects) {
    MakeConnectedCentre();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Connection().Connects() == 1; }));
    CCallBack plain(*centre);
    K9_BIZ_HEAD head = {710200, K9_PACKET_ANSWER, 1, K9_RESULT_ERROR_TEXT};
    plain.OnRegister(&Connection());
    plain.OnReceivedBizEx(&Connection(), 1, &head, const_cast<char*>("x"), K9_RESULT_ERROR_TEXT);
    EXPECT_EQ(0, plain.ReservedC());
    EXPECT_TRUE(Calls().Calls().empty());
    plain.OnClose(&Connection());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Connection().Connects() == 2; }));
}

}  // namespace
}  // namespace mwtest
