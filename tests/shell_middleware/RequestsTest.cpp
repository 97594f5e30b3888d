// The requests, field by field, as the connection receives them; and what a login that cannot
// be sent leaves behind.
#include <gtest/gtest.h>

#include "LoginInterfaceImpl.h"
#include "MiddlewareFixture.h"
#include "shell/MD5.h"

namespace mwtest {
namespace {

// These are ordered name/value pairs, so a comparison checks field order as well as the values.
typedef std::vector<std::pair<std::string, std::string>> Fields;

class Requests : public MiddlewareTest {
protected:
    // When nothing was sent, a default SentRequest is returned instead of calling back() on an
    // empty vector. The checks then fail by mismatch rather than crash.
    SentRequest LastSent() {
        std::vector<SentRequest> sent = Connection().Sent();
        return sent.empty() ? SentRequest() : sent.back();
    }
};

// A hall login (type 1) sends only three string fields: the input kind, the account, and the MD5
// digest of the raw password bytes. The wstgt and client id arguments are dropped.
TEST_F(Requests, HallLoginSendsOnlyTheDigestOfThePassword) {
    MakeConnectedCentre();
    // A successful send returns 1.
    EXPECT_EQ(1, centre->SendPacket_LoginMIV(1, "13800000001", "口令pass", "ignored", "cid"));
    SentRequest sent = LastSent();
    EXPECT_EQ(710200, sent.function);
    EXPECT_EQ("0,1,0,1,0,0", sent.arguments);
    EXPECT_EQ((Fields{{"input_content", "1"}, {"account_content", "13800000001"},
                      {"password", MD5OfBytes("口令pass", static_cast<unsigned>(strlen("口令pass")), FALSE)}}),
              sent.fields);
    EXPECT_EQ("SSS", sent.types);
    // 32 characters is a 128-bit digest written as hex.
    EXPECT_EQ(32u, sent.Field("password").size());
}

TEST_F(Requests, TradingLoginsSendTheirKindAndThePassword) {
    MakeConnectedCentre();
    struct Case {
        int type;
        const char* input;
    } const cases[] = {{2, "2"}, {3, "3"}, {4, "2"}};
    for (const Case& c : cases) {
        centre->SendPacket_LoginMIV(c.type, "880001", "trade-pass", "trade-pass", "C01");
        // Trading logins send the password unhashed, and repeat the wstgt argument as its own
        // field. They always add branch_no "071" and an empty op_entrust_way.
        EXPECT_EQ((Fields{{"input_content", c.input},
                          {"account_content", "880001"},
                          {"password", "trade-pass"},
                          {"wstgt", "trade-pass"},
                          {"client_id", "C01"},
                          {"branch_no", "071"},
                          {"op_entrust_way", ""}}),
                  LastSent().fields)
            << "type " << c.type;
        EXPECT_EQ("SSSSSSS", LastSent().types);
    }
}

TEST_F(Requests, PushChannelAndQueriesCarryTheirFields) {
    MakeConnectedCentre();
    struct Case {
        std::function<int()> send;
        int function;
        Fields fields;
    } const cases[] = {
        {[&] { return centre->SendPacket_HeartPacket("acc", "online"); }, 62003,
         {{"user_account", "acc"}, {"user_onlineid", "online"}}},
        {[&] { return centre->SendPacket_AutoPushRegister("vistor", "1", 4); }, 62004,
         {{"user_account", "vistor"}, {"user_onlineid", "1"}, {"user_type", "4"}}},
        {[&] { return centre->SendPacket_62005("acc", ""); }, 62005, {{"user_account", "acc"}, {"user_onlineid", ""}}},
        {[&] { return centre->SendPacket_PushDetailQuery(12); }, 52811, {{"l_serial_no", "12"}}},
        {[&] { return centre->SendPacket_MinVersionQuery(0); }, 790005, {{"soft_id", "0"}}},
    };
    // Each case sends one request and compares the last one the fake connection saw with the
    // expected function number and fields.
    for (const Case& c : cases) {
        EXPECT_EQ(1, c.send());
        SentRequest sent = LastSent();
        EXPECT_EQ(c.function, sent.function);
        EXPECT_EQ(c.fields, sent.fields) << c.function;
        // There is one 'S' per field, because every field in these requests is typed as a string.
        EXPECT_EQ(std::string(c.fields.size(), 'S'), sent.types);
        EXPECT_EQ("0,1,0,1,0,0", sent.arguments);
    }
}

TEST_F(Requests, RequestsWithoutConnectionFail) {
    MakeCentre();
    // BuildNet was never called, so there is no connection and the send answers -1.
    EXPECT_EQ(-1, centre->SendPacket_HeartPacket("acc", ""));
    EXPECT_TRUE(Calls().Starting("login.").empty()) << "only the login looks at the result";
}

TEST_F(Requests, LoginThatCannotBeSentAnswersTheQuoteClientAndClearsTheRecords) {
    MakeConnectedCentre();
    // The fake connection now refuses every send.
    Connection().sendResult = -1;
    // The login state sends through the centre by way of this callback, so the failed send reaches
    // the login's own handling.
    CLoginInterfaceImpl login([this](int type, CString account, CString password, CString wstgt, CString clientId) {
        return centre->SendPacket_LoginMIV(type, account, password, wstgt, clientId);
    });
    UseLogin(&login);
    // Arguments: type 1, the account, an empty string, the password "hall-pass", and an empty
    // string.
    login.OnLoginEx(1, "13800000001", "", "hall-pass", "");

    // A failed send leaves the account not logged in and drops its record.
    EXPECT_EQ(0, login.IsLogged(1));
    EXPECT_EQ(nullptr, login.GetRecord(1));
    std::vector<std::string> answers = Calls().Starting("ipc.1009");
    ASSERT_EQ(1u, answers.size());
    // The quote client gets exactly one 1009 answer that carries the failure text, and nothing
    // goes out through sync messages.
    EXPECT_EQ("ipc.1009(0,登录请求发送失败，请检查网络连接后重试。,0,)", answers[0]);
    EXPECT_TRUE(Calls().Starting("sync.").empty());
}

TEST_F(Requests, LoginThatIsSentWaitsForTheAnswer) {
    MakeConnectedCentre();
    CLoginInterfaceImpl login([this](int type, CString account, CString password, CString wstgt, CString clientId) {
        return centre->SendPacket_LoginMIV(type, account, password, wstgt, clientId);
    });
    UseLogin(&login);
    login.OnLoginEx(1, "13800000001", "", "hall-pass", "");
    // Once the request is out, IsLogged gives 1 for type 1, and nothing is said to the quote
    // client until the server answers.
    EXPECT_EQ(1, login.IsLogged(1));
    EXPECT_TRUE(Calls().Starting("ipc.").empty());
}

}  // namespace
}  // namespace mwtest
