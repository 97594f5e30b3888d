// The login state: its records, the handling of a middleware login result, logout, the accounts
// JSON for the pages and the fund order that waits for a trade login.
#include <windows.h>

#include <psapi.h>

#include <gtest/gtest.h>

#include "LoginInterfaceImpl.h"
#include "MiddlewareFixture.h"
#include "shell/SyncMessages.h"

namespace mwtest {
namespace {

// A login state with no centre. Its sender records "type,account,password,wstgt,clientId" in
// sentLogins and answers 1.
class LoginState : public MiddlewareTest {
protected:
    void SetUp() override {
        MiddlewareTest::SetUp();
        login.reset(new CLoginInterfaceImpl([this](int type, CString account, CString password, CString wstgt,
                                                   CString clientId) {
            sentLogins.push_back(std::to_string(type) + "," + account.GetString() + "," + password.GetString() + "," +
                                 wstgt.GetString() + "," + clientId.GetString());
            return 1;
        }));
        UseLogin(login.get());
    }
    void TearDown() override {
        UseLogin(nullptr);
        login.reset();
        MiddlewareTest::TearDown();
    }

    // Matches the text FakeMessageSync records for a posted sync message.
    static std::string Sync(UINT code, const std::string& arguments) {
        return "sync." + std::to_string(code) + "(" + arguments + ")";
    }

    std::unique_ptr<CLoginInterfaceImpl> login;
    std::vector<std::string> sentLogins;
};

TEST_F(LoginState, HallLoginFromTheClientKeepsOneRecordAndSendsTheLogin) {
    login->OnLoginEx(1, "13800000001", "", "hall-pass", "");
    ASSERT_NE(nullptr, login->GetRecord(1));
    EXPECT_EQ(1, login->IsLogged(1));
    EXPECT_EQ(0, login->IsLogged(2));
    // The password goes out both as the password and as wstgt.
    EXPECT_EQ((std::vector<std::string>{"1,13800000001,hall-pass,hall-pass,"}), sentLogins);
}

// A pointer from GetRecord stays readable after a later login replaces its record and after
// ClearAll, while GetRecord(1) itself answers null.
TEST_F(LoginState, ARecordHandedOutStaysReadableAfterALaterLoginReplacesIt) {
    login->OnLoginEx(1, "13800000001", "", "first", "");
    LoginRecord* held = login->GetRecord(1);
    ASSERT_NE(nullptr, held);
    login->OnLoginEx(1, "13800000002", "", "second", "");
    login->ClearAll();
    EXPECT_STREQ("13800000001", held->account);
    EXPECT_STREQ("first", held->password);
    EXPECT_EQ(nullptr, login->GetRecord(1));
}

// Each round logs in, takes a result, reads records now and then, logs out and empties both
// records. There are 1000 different accounts, so accounts repeat across rounds.
TEST_F(LoginState, TenThousandLoginRoundsKeepMemoryBounded) {
    const std::string accounts = "[{\"fund_account\":\"F1\",\"sysnode_id\":2}]";
    auto round = [&](int i) {
        const CString account = ("1380000" + std::to_string(i % 1000)).c_str();
        login->OnLoginEx(2, account, "extra", "password", "C01");
        login->OnLoginResult(1, accounts.c_str(), "2014-03-05 09:30:15", "account text", "");
        if (i % 3 == 0) login->GetRecord(2);    // what the pages ask for now and then
        if (i % 7 == 0) login->GetCurrentRecord();
        login->Logout();
        Calls().Clear();
        sentLogins.clear();
    };
    // Two hundred warm-up rounds come before the first measurement, so allocations made only once
    // are not counted.
    for (int i = 0; i < 200; ++i) round(i);
    PROCESS_MEMORY_COUNTERS_EX before = {};
    before.cb = sizeof before;
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&before),
                                     sizeof before));
    for (int i = 0; i < 10000; ++i) round(i);
    PROCESS_MEMORY_COUNTERS_EX after = {};
    after.cb = sizeof after;
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&after),
                                     sizeof after));
    // The records kept back for pointers already handed out are limited to kHandOutGrace.
    EXPECT_LE(login->RetiredRecordCount(), static_cast<size_t>(CLoginInterfaceImpl::kHandOutGrace));
    // Twenty thousand replaced records and thirty thousand posted texts would be megabytes.
    EXPECT_LT(after.PrivateUsage, before.PrivateUsage + 1024 * 1024)
        << before.PrivateUsage << " -> " << after.PrivateUsage;
}

TEST_F(LoginState, TradeLoginKeepsItsRecordAndAHallRecordWithTheSameAccount) {
    // A trade login creates a type 2 record with extra and client id, plus a type 1 record with
    // the same account and password but no extra.
    login->OnLoginEx(2, "880001", "extra", "trade-pass", "C01");
    LoginRecord* trade = login->GetRecord(2);
    LoginRecord* hall = login->GetRecord(1);
    ASSERT_TRUE(trade && hall);
    EXPECT_STREQ("880001", trade->account);
    EXPECT_STREQ("extra", trade->extra);
    EXPECT_STREQ("C01", trade->clientId);
    EXPECT_STREQ("880001", hall->account);
    EXPECT_STREQ("trade-pass", hall->password);
    EXPECT_STREQ("", hall->extra);
    EXPECT_EQ((std::vector<std::string>{"2,880001,trade-pass,trade-pass,C01"}), sentLogins);
}

TEST_F(LoginState, QueriesLeaveNoTraceAndNeverFindTheHallRecordByAccount) {
    // Querying a type with no record creates none.
    EXPECT_EQ(0, login->IsLogged(3));
    EXPECT_EQ(nullptr, login->GetRecord(3));
    login->SetRecordFields(1, 1, "same", "p", "");
    login->SetRecordFields(1, 3, "same", "p3", "c3");
    // With a first argument of 0, nothing is stored, so type 2 still has no record.
    login->SetRecordFields(0, 2, "ignored", "p", "");
    EXPECT_EQ(nullptr, login->GetRecord(2));
    // Type 1 and type 3 share the account, but FindByAccount answers the type 3 record. Comparison
    // is case-sensitive.
    LoginRecord* found = login->FindByAccount("same");
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(3, found->type);
    EXPECT_EQ(nullptr, login->FindByAccount("SAME")) << "accounts compare with case";
    EXPECT_EQ(1, login->HasRecord(3, "same"));
    EXPECT_EQ(0, login->HasRecord(3, "Same"));

    login->SetCurrentType(3);
    EXPECT_EQ(3, login->GetCurrentType());
    EXPECT_EQ(login->GetRecord(3), login->GetCurrentRecord());
}

TEST_F(LoginState, RecordsHandedOutStayReadableAfterTheyAreCleared) {
    login->OnLoginEx(2, "880001", "", "trade-pass", "");
    LoginRecord* held = login->GetRecord(2);
    login->ClearAll();
    EXPECT_EQ(nullptr, login->GetRecord(2));
    EXPECT_STREQ("880001", held->account);
}

TEST_F(LoginState, SuccessfulLoginTellsTheWindowTheClientAndThePages) {
    login->OnLoginEx(1, "13800000001", "", "hall-pass", "");
    login->SetCurrentType(2);
    // Expected order of the calls: NotifyWebLogin with the current type 2, the login state sync,
    // the 1019 block, and finally the 1009 answer.
    login->OnLoginResult(1, "[{\"fund_account\":\"880001\",\"sysnode_id\":2},{\"fund_account\":\"990002\",\"sysnode_id\":3},"
                            "{\"fund_account\":\"770003\",\"sysnode_id\":5}]",
                         "2014-03-05 09:30:15", "13800000001", "");
    std::string block = "48002200"
                        "01000000" "00000000000000000000" "383830303031" + std::string(28, '0') +
                        "04000000" "00000000000000000000" "393930303032" + std::string(28, '0');
    EXPECT_EQ((std::vector<std::string>{"main.NotifyWebLogin(2)", Sync(WMU_SYNC_LOGIN_STATE, "1,2014-03-05 09:30:15"),
                                        "ipc.1019(" + block + ")", "ipc.1009(1,,0,)"}),
              Calls().Calls());
    CString fund;
    login->GetFundAccount(fund);
    EXPECT_STREQ("880001", fund);
    EXPECT_STREQ("2014-03-05 09:30:15", login->GetLastLoginText());
}

TEST_F(LoginState, EmptyAccountTextOpensThePopUpPageAndNeverTheNoFundNotice) {
    login->OnLoginEx(1, "13800000001", "", "hall-pass", "");
    // An empty accounts JSON posts the pop-up page with empty text and 0, and no no-fund notice.
    login->OnLoginResult(1, "", "", "", "");
    std::vector<std::string> calls = Calls().Calls();
    EXPECT_EQ((std::vector<std::string>{"main.NotifyWebLogin(0)", Sync(WMU_SYNC_LOGIN_STATE, "1,"),
                                        Sync(WMU_SYNC_POPUP_PAGE, ",0"), "ipc.1009(1,,0,)"}),
              calls)
        << "an empty accounts JSON sends no block";
}

TEST_F(LoginState, AccountsWithoutFundAccountPostTheNoticeOnlyWithAHallRecord) {
    // With no hall record, accounts lacking fund_account give a 1019 of only four bytes and no
    // notice.
    login->OnLoginResult(1, "[{\"sysnode_id\":5}]", "t", "13800000001", "");
    EXPECT_EQ((std::vector<std::string>{"main.NotifyWebLogin(0)", Sync(WMU_SYNC_LOGIN_STATE, "1,t"),
                                        "ipc.1019(04002200)", "ipc.1009(1,,0,)"}),
              Calls().Calls());

    Calls().Clear();
    login->SetRecordFields(1, 1, "hall-account", "p", "");
    // With a hall record, an unparseable JSON posts the no-fund notice with the hall account and
    // sends no 1019. The prefix "sync.4007" only matches if WMU_SYNC_NO_FUND_ACCOUNT is 4007.
    login->OnLoginResult(1, "not json", "t", "13800000001", "");
    EXPECT_EQ((std::vector<std::string>{Sync(WMU_SYNC_NO_FUND_ACCOUNT, "hall-account,0")}), Calls().Starting("sync.4007"));
    EXPECT_TRUE(Calls().Starting("ipc.1019").empty());
}

TEST_F(LoginState, FailedLoginAnswersTheClientAndKeepsTheRecords) {
    login->OnLoginEx(1, "13800000001", "", "hall-pass", "");
    login->OnLoginResult(1, "[{\"fund_account\":\"880001\",\"sysnode_id\":2}]", "t", "13800000001", "");
    Calls().Clear();
    // On failure, only the 1009 answer with the message is sent. The stored JSON and last login
    // text are emptied, while the account text and records stay.
    login->OnLoginResult(0, "ignored", "ignored", "ignored", "密码错误");
    EXPECT_EQ((std::vector<std::string>{"ipc.1009(0,密码错误,0,)"}), Calls().Calls());
    EXPECT_STREQ("", login->GetStoredAccountsJson());
    EXPECT_STREQ("", login->GetLastLoginText());
    EXPECT_STREQ("13800000001", login->GetAccountText());
    EXPECT_EQ(1, login->IsLogged(1));
    CString fund("untouched");
    login->GetFundAccount(fund);
    // With no fund account known, GetFundAccount leaves its argument as it was.
    EXPECT_STREQ("untouched", fund);
}

TEST_F(LoginState, LogoutSendsAnEmptyBlockAndClearsTheRecords) {
    login->OnLoginEx(2, "880001", "", "trade-pass", "");
    login->OnLoginResult(1, "[]", "t", "acc", "");
    login->SetCurrentType(2);
    Calls().Clear();
    login->Logout();
    // Logout sends a 1020 of only four bytes, then PostWebUnLogin. It clears the records and last
    // login text but keeps the account text and the current type.
    EXPECT_EQ((std::vector<std::string>{"ipc.1020(04002200)", "main.PostWebUnLogin"}), Calls().Calls());
    EXPECT_EQ(0, login->IsLogged(1));
    EXPECT_EQ(0, login->IsLogged(2));
    EXPECT_STREQ("", login->GetLastLoginText());
    EXPECT_STREQ("acc", login->GetAccountText());
    EXPECT_EQ(2, login->GetCurrentType());
}

TEST_F(LoginState, AccountsJsonListsTheRecordsInTypeOrder) {
    CString json("stale");
    // With no records, the JSON is the empty string, and the earlier "stale" text is overwritten.
    login->GetAccountsJson(json);
    EXPECT_STREQ("", json);
    login->SetRecordFields(1, 2, "880001", "tp", "C01");
    login->SetRecordFields(1, 1, "13800000001", "hp", "");
    login->GetAccountsJson(json);
    // Records were added type 2 first, yet they are listed by type, 1 before 2. Each entry is
    // followed by a newline.
    EXPECT_STREQ("{\"extend\":[{\"account\":\"13800000001\",\"bussitype\":\"1\",\"clientid\":\"\",\"password\":\"hp\"}\n,"
                 "{\"account\":\"880001\",\"bussitype\":\"2\",\"clientid\":\"C01\",\"password\":\"tp\"}\n]}",
                 json);
}

TEST_F(LoginState, WaitingOrderGoesOutOnceItsRecordExists) {
    PendingFundOrder* order = new PendingFundOrder;
    order->business_type = 3;
    order->direct = 1;
    order->balance = 1000.5;
    order->code = "000001";
    order->transcode = "T1";
    login->SetPending(order);
    // No type 3 record exists yet, so the order keeps waiting and nothing is sent.
    login->ProcessPending();
    EXPECT_TRUE(Calls().Calls().empty()) << "no type-3 record yet: the order keeps waiting";

    login->SetRecordFields(1, 3, "660003", "p", "");
    login->ProcessPending();
    // Once the record exists, the tab of the business type is shown and 1017 carries that record's
    // account. The balance 1000.5 is recorded as 1000.50.
    EXPECT_EQ((std::vector<std::string>{"main.ShowTabPage(3)", "ipc.1017(3,660003,000001,1,T1,1000.50)"}),
              Calls().Calls());
    Calls().Clear();
    login->ProcessPending();
    EXPECT_TRUE(Calls().Calls().empty()) << "the order went";
}

TEST_F(LoginState, AWaitingOrdersBalanceGoesOutAsItsWholeDouble) {
    // A float would make the first 300000.0 and lose the cents (and whole yuan above 2^24) of the second.
    login->SetRecordFields(1, 2, "880001", "p", "");
    for (double balance : {300000.01, 123456789.12}) {
        PendingFundOrder* order = new PendingFundOrder;
        order->business_type = 2;
        order->balance = balance;
        login->SetPending(order);
        Calls().Clear();
        login->ProcessPending();
        ASSERT_EQ(2u, Calls().Calls().size());
        EXPECT_EQ(0u, Calls().Calls()[1].find("ipc.1017(")) << Calls().Calls()[1];
        // Exact equality with lastBalance shows the double slot carried the full value.
        EXPECT_EQ(balance, ipc.lastBalance);
    }
}

TEST_F(LoginState, MissingObjectsSkipTheirSteps) {
    // With the three objects unregistered by name, every step that needs one of them is skipped
    // and nothing is recorded.
    for (const char* name : {"IIPCInterface", "MainDlgObj", "MIVMessageSync"}) testhost::SetObject(name, nullptr);
    login->OnLoginEx(1, "13800000001", "", "hall-pass", "");
    login->OnLoginResult(1, "[{\"fund_account\":\"880001\",\"sysnode_id\":2}]", "t", "", "");
    login->OnLoginResult(0, "", "", "", "x");
    login->Logout();
    login->SendLoginRequestByIPC();
    EXPECT_TRUE(Calls().Calls().empty());
}

TEST_F(LoginState, AsksTheClientForItsLoginDialog) {
    login->SendLoginRequestByIPC();
    EXPECT_EQ((std::vector<std::string>{"ipc.1005(1,,0,)"}), Calls().Calls());
}

}  // namespace
}  // namespace mwtest
