// The road of a login end to end: the centre with k9sdk.dll against the middleware simulator,
// the real login state, and stand-ins for the quote client's IPC link, the main window and the
// sync window. Connection, registration, subscription and heartbeat, the hall login and its
// failure, pushes, the minimum-version answer, a dropped link and its reconnection.
#include <gtest/gtest.h>

#include <memory>

#include "LogClient.h"
#include "LoginInterfaceImpl.h"
#include "MiddlewareFixture.h"
#include "middleware_sim.h"
#include "shell/MD5.h"
#include "shell/SyncMessages.h"
#include "testsupport/Files.h"

namespace mwtest {
namespace {

// These match the first account of the scenario, so a hall login with them succeeds. The tests
// later search both logs for this password to show that only its digest went out.
const char* const kHallAccount = "13800000001";
const char* const kHallPassword = "hall-pass";

// Configures the simulator with a login table keyed by account and password, with error text per
// table or per account. It also gives canned answers for functions 790005 and 52811, chosen by a
// field value, and two named pushes that a "push <name>" command sends. The hall account's row
// carries two fund accounts plus a last login date and time, which the hall login test expects to
// see again on the client side.
const char* const kScenario = R"(<?xml version="1.0" encoding="GB2312"?>
<scenario>
  <login error_text="用户名或密码错误">
    <account name="13800000001" password="hall-pass" input_content="1">
      <row account_content="13800000001"
           appclienttrans='[{"fund_account":"880001","sysnode_id":2},{"fund_account":"660003","sysnode_id":3}]'
           last_login_date="20140305" last_login_time="93015"/>
    </account>
    <account name="880001" password="trade-pass" error_text="交易密码错误"/>
  </login>
  <answer function="790005">
    <when field="soft_id" value="0"/>
    <row soft_id="0" soft_min_version="2.1.0"/>
  </answer>
  <answer function="52811">
    <when field="l_serial_no" value="12"/>
    <row vc_content="详情十二"/>
  </answer>
  <push name="notice" function="62002">
    <!-- title and content in UTF-8, as the middleware sends them -->
    <row title=")" "\xE9\x80\x9A\xE7\x9F\xA5" R"(" content=")" "\xE5\x86\x85\xE5\xAE\xB9" R"(" msg_id="7" optype="1" biz_type="1"/>
  </push>
  <push name="news" function="62002">
    <row title="x" biz_type="256"/>
  </push>
</scenario>
)";

// Every test gets a new simulator, a config.xml pointing at it, a new log client installed as the
// main log client, and a real login state. That login state sends its logins through the centre,
// which each test builds itself, through Start or directly.
class LoginRoad : public MiddlewareTest {
protected:
    // The login's sender reaches centre, which only exists once a test has built it. For that
    // reason every OnLoginEx call in these tests comes after Start.
    void SetUp() override {
        MiddlewareTest::SetUp();
        // As in the program, k9sdk.dll stays loaded for the whole process: the centres of the
        // tests load and free it, and a free would otherwise unload it between two tests.
        ASSERT_NE(-1, RealSdk().GetVersionInfo());
        // This equals the scenario's soft_min_version of 2.1.0, so the version answer is accepted.
        // The upgrade test lowers it to 2.0.9 before building its own centre.
        other.version = "2.1.0";
        // The retry runs in simFolder2, so the second simulator does not share files with the
        // first. Resetting first destroys the first simulator before the second is constructed.
        sim.reset(new middlewaresim::CMiddlewareSim(simFolder.Path(), kScenario));
        if (!sim->Running()) {
            // Now and then the simulator's port file reads empty although it listens; a second
            // simulator is started rather than the test lost.
            sim.reset();
            sim.reset(new middlewaresim::CMiddlewareSim(simFolder2.Path(), kScenario));
        }
        ASSERT_TRUE(sim->Running()) << "port " << sim->Port() << "; log: " << sim->Log();
        // The centre reads config\config.xml under the test folder, so the simulator's servers are
        // written there before any centre is built.
        ASSERT_TRUE(testsupport::WriteWholeFile(ProgramConfigFolder() + "config.xml", ServerConfigXml(sim->Servers())));
        logFile = testhost::Folder() + "log\\ShellMiddlewareTest.log";
        sdkLog = testhost::Folder() + "k9sdk.log";
        // Both logs are deleted so that later searches only see text written by this test.
        DeleteFileA(logFile.c_str());
        DeleteFileA(sdkLog.c_str());
        logClient.reset(new CLogClient("ShellMiddlewareTest"));
        // Restored in TearDown before logClient is destroyed, so the main log client never points
        // at a freed object between tests.
        logBefore = GetMainLogClient();
        SetMainLogClient(logClient.get());
        login.reset(new CLoginInterfaceImpl([this](int type, CString account, CString password, CString wstgt,
                                                   CString clientId) {
            return centre->SendPacket_LoginMIV(type, account, password, wstgt, clientId);
        }));
        // TearDown unregisters the login with UseLogin(nullptr) before destroying it.
        UseLogin(login.get());
    }

    // The order matters. The centre goes first because its callbacks reach the login state. The
    // login is then unregistered and freed, then the simulator is destroyed, and the earlier log
    // client is restored before this test's one is freed.
    void TearDown() override {
        centre.reset();  // its callbacks reach the login state
        UseLogin(nullptr);
        login.reset();
        sim.reset();
        SetMainLogClient(logBefore);
        logClient.reset();
        MiddlewareTest::TearDown();
    }

    // Creates the folder on every call; if it already exists, the failed CreateDirectoryA is
    // ignored. The path is returned with a trailing backslash so file names can be appended.
    static std::string ProgramConfigFolder() {
        std::string folder = testhost::Folder() + "config\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        return folder;
    }

    // The centre of the program over the test's folder (k9sdk.dll and config\config.xml there),
    // connected and registered.
    void Start(DWORD subscriptionTimeoutMs = 600000) {
        // A heartbeat delay of 300 ms lets the first test see three function 62003 requests within
        // its wait. The large default subscription timeout leaves the subscription alone unless a
        // test lowers it, as the heartbeat test does with 1500.
        CenterSettings settings;
        settings.appFolder = testhost::Folder().c_str();
        settings.heartbeatDelayMs = 300;
        settings.subscriptionTimeoutMs = subscriptionTimeoutMs;
        settings.connectTimeoutMs = 2000;
        centre.reset(new CBusinessProcessCenter(settings, pushes.Hooks()));
        // BuildNet answers 0 when it starts. The tests then treat StartupSoftwareManager(1) on the
        // app as the sign that connection and registration are done, including after a
        // reconnection.
        ASSERT_EQ(0, centre->BuildNet());
        ASSERT_TRUE(Calls().WaitFor("app.StartupSoftwareManager(1)")) << Diagnostics();
    }

    std::string ShellLog() const { return testsupport::ReadWholeFile(logFile); }
    // What the simulator, the SDK and the configuration say, for failure messages.
    std::string Diagnostics() const {
        // Collects the simulator log, the SDK log and the config file into one failure message.
        return "\n--- simulator:\n" + sim->Log() + "\n--- k9sdk.log:\n" + testsupport::ReadWholeFile(sdkLog) +
               "\n--- config.xml:\n" + testsupport::ReadWholeFile(ProgramConfigFolder() + "config.xml");
    }

    // Both folders use the same prefix. The second is only used when the first simulator does not
    // report Running.
    testsupport::ScratchFolder simFolder{"mwsim"};
    testsupport::ScratchFolder simFolder2{"mwsim"};
    std::unique_ptr<middlewaresim::CMiddlewareSim> sim;
    std::unique_ptr<CLoginInterfaceImpl> login;
    std::unique_ptr<CLogClient> logClient;
    CLogClient* logBefore = nullptr;
    std::string logFile;
    std::string sdkLog;
};

TEST_F(LoginRoad, RegistersSubscribesAsVisitorAndAcceptsTheVersion) {
    Start();
    EXPECT_TRUE(sim->WaitForLog("request function=62004"));
    // The visitor registration must carry these three fields.
    EXPECT_NE(std::string::npos, sim->Log().find("user_account=[vistor] user_onlineid=[1] user_type=[4]"));
    EXPECT_TRUE(sim->WaitForLog("soft_id=[0]"));
    // With the installed version equal to the minimum, the version check ends in state 2. The
    // upgrade test shows state 1 for a lower version.
    EXPECT_EQ(2, other.versionCheckState);
    // The subscription answer brings the first heartbeat, its answer the next one.
    EXPECT_TRUE(sim->WaitForLog("request function=62003"));
    // At least three heartbeats show the chain keeps going: each answer brings the next one.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return sim->CountInLog("request function=62003") >= 3; }));
    EXPECT_NE(std::string::npos, ShellLog().find("发送主推心跳包：user_account：vistor"));
    EXPECT_NE(std::string::npos, ShellLog().find("注册成功"));
}

TEST_F(LoginRoad, HallLoginReachesTheLoginStateAndTheQuoteClient) {
    Start();
    // Asking for the client's login dialog records exactly one 1005 with success 1.
    login->SendLoginRequestByIPC();
    EXPECT_EQ((std::vector<std::string>{"ipc.1005(1,,0,)"}), Calls().Starting("ipc.1005"));

    // The quote client's login dialog answers with 1008: account and password.
    login->OnLoginEx(1, kHallAccount, "", kHallPassword, "");
    ASSERT_TRUE(Calls().WaitFor("ipc.1009")) << sim->Log();
    EXPECT_EQ((std::vector<std::string>{"ipc.1009(1,,0,)"}), Calls().Starting("ipc.1009"));
    // Built as hex text because FakeIPC records the bytes it gets for 1019 through Hex.
    std::string block = "48002200"
                        "01000000" "00000000000000000000" "383830303031" + std::string(28, '0') +
                        "04000000" "00000000000000000000" "363630303033" + std::string(28, '0');
    EXPECT_EQ((std::vector<std::string>{"ipc.1019(" + block + ")"}), Calls().Starting("ipc.1019"));
    // The scenario row's last_login_date 20140305 and last_login_time 93015 come out as
    // "2014-03-05 09:30:15". The time is padded to six digits, giving 09:30:15.
    EXPECT_EQ((std::vector<std::string>{"sync." + std::to_string(WMU_SYNC_LOGIN_STATE) + "(1,2014-03-05 09:30:15)"}),
              Calls().Starting("sync." + std::to_string(WMU_SYNC_LOGIN_STATE)));
    // The row carries fund accounts, so neither the pop-up page nor the no-fund notice may be
    // posted.
    EXPECT_EQ(1u, Calls().Starting("main.NotifyWebLogin(0)").size());
    EXPECT_TRUE(Calls().Starting("sync." + std::to_string(WMU_SYNC_POPUP_PAGE)).empty());
    EXPECT_TRUE(Calls().Starting("sync." + std::to_string(WMU_SYNC_NO_FUND_ACCOUNT)).empty());

    EXPECT_EQ(1, login->IsLogged(1));
    EXPECT_STREQ(kHallAccount, login->GetAccountText());
    EXPECT_STREQ("2014-03-05 09:30:15", login->GetLastLoginText());
    CString fund;
    login->GetFundAccount(fund);
    // The first fund account of the row's appclienttrans, 880001, becomes the fund account.
    EXPECT_STREQ("880001", fund);

    // The middleware saw the digest; no log holds the password.
    std::string digest = MD5OfBytes(kHallPassword, static_cast<unsigned>(strlen(kHallPassword)), FALSE);
    EXPECT_NE(std::string::npos, sim->Log().find("password=[" + digest + "]"));
    EXPECT_EQ(std::string::npos, sim->Log().find(kHallPassword));
    EXPECT_EQ(std::string::npos, ShellLog().find(kHallPassword));
}

TEST_F(LoginRoad, WrongPasswordAnswersTheClientWithTheErrorText) {
    Start();
    login->OnLoginEx(1, kHallAccount, "", "wrong-pass", "");
    ASSERT_TRUE(Calls().WaitFor("ipc.1009")) << sim->Log();
    // The message is the scenario's table-wide error_text, and success is 0.
    EXPECT_EQ((std::vector<std::string>{"ipc.1009(0,用户名或密码错误,0,)"}), Calls().Starting("ipc.1009"));
    // Waited for rather than checked once, because the 1009 answer can be recorded before
    // IsLogged(1) turns 0.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return login->IsLogged(1) == 0; }));
    EXPECT_TRUE(Calls().Starting("ipc.1019").empty());
    EXPECT_EQ(std::string::npos, ShellLog().find("wrong-pass"));
}

TEST_F(LoginRoad, TradeLoginIsCheckedWithThePlainPassword) {
    Start();
    // A trade login with type 2 and client id C01 against the scenario's second account.
    login->OnLoginEx(2, "880001", "", "trade-pass", "C01");
    ASSERT_TRUE(Calls().WaitFor("ipc.1009")) << sim->Log();
    EXPECT_EQ((std::vector<std::string>{"ipc.1009(1,,0,)"}), Calls().Starting("ipc.1009"));
    // The login type travels as input_content and the account as account_content.
    EXPECT_NE(std::string::npos, sim->Log().find("input_content=[2] account_content=[880001]"));
    EXPECT_EQ(std::string::npos, ShellLog().find("trade-pass"));
}

TEST_F(LoginRoad, PushesAndDetailsReachThePushHooks) {
    Start();
    ASSERT_TRUE(sim->Command("push notice"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return pushes.RecordCount() == 1; }));
    {
        // The pushes are filled from the centre's thread through the hooks, so they are read under
        // the hook's lock.
        std::lock_guard<std::mutex> hold(pushes.lock);
        EXPECT_STREQ("通知", pushes.records[0]->title);
        EXPECT_STREQ("内容", pushes.records[0]->content);
        EXPECT_EQ(7, pushes.records[0]->msg_id);
        EXPECT_EQ(1, pushes.records[0]->biz_type);
    }
    // The news push has biz_type 256. It posts WMU_SYNC_ZIXUN_NEW and adds no push record, so the
    // count stays at 1.
    ASSERT_TRUE(sim->Command("push news"));
    EXPECT_TRUE(Calls().WaitFor("sync." + std::to_string(WMU_SYNC_ZIXUN_NEW) + "(0,0)"));
    EXPECT_EQ(1u, pushes.RecordCount());

    // The scenario answers function 52811 only when l_serial_no is 12, and its vc_content should
    // arrive in pushes.details.
    EXPECT_GT(centre->SendPacket_PushDetailQuery(12), 0);
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        std::lock_guard<std::mutex> hold(pushes.lock);
        return pushes.details == std::vector<std::string>{"详情十二"};
    }));
}

// Builds its own centre instead of calling Start, because Start waits for StartupSoftwareManager
// and this case expects no app call at all. Version 2.0.9 is below the minimum of 2.1.0.
TEST_F(LoginRoad, MinimumVersionAboveTheInstalledOneForcesTheUpgrade) {
    other.version = "2.0.9";
    CenterSettings settings;
    settings.appFolder = testhost::Folder().c_str();
    settings.connectTimeoutMs = 2000;
    centre.reset(new CBusinessProcessCenter(settings, pushes.Hooks()));
    ASSERT_EQ(0, centre->BuildNet());
    ASSERT_TRUE(Calls().WaitFor("sync." + std::to_string(WMU_SYNC_FORCE_UPGRADE) + "(0,0)")) << sim->Log();
    EXPECT_EQ(1, other.versionCheckState);
    EXPECT_TRUE(Calls().Starting("app.").empty());
}

TEST_F(LoginRoad, DroppedLinkIsConnectedAgainAndCarriesTheNextLogin) {
    Start();
    // Cleared so that the wait below can only be met by the StartupSoftwareManager that follows
    // the reconnection.
    Calls().Clear();
    ASSERT_TRUE(sim->Command("drop"));
    ASSERT_TRUE(Calls().WaitFor("app.StartupSoftwareManager(1)")) << Diagnostics();
    // At least two visitor registrations: the first link and the one after the drop.
    EXPECT_GE(sim->CountInLog("user_account=[vistor] user_onlineid=[1] user_type=[4]"), 2);

    login->OnLoginEx(1, kHallAccount, "", kHallPassword, "");
    ASSERT_TRUE(Calls().WaitFor("ipc.1009"));
    EXPECT_EQ((std::vector<std::string>{"ipc.1009(1,,0,)"}), Calls().Starting("ipc.1009"));
}

TEST_F(LoginRoad, LoginInFlightWhenTheLinkDropsIsAnsweredOnceAndTheNextOneGoesThrough) {
    Start();
    // The simulator drops the link on a request of function 710200. The login that follows is then
    // answered with a failure, and IsLogged(1) stays 0.
    ASSERT_TRUE(sim->Command("drop_on 710200"));
    Calls().Clear();
    login->OnLoginEx(1, kHallAccount, "", kHallPassword, "");
    ASSERT_TRUE(Calls().WaitFor("ipc.1009")) << Diagnostics();
    EXPECT_EQ(0, login->IsLogged(1));

    // The link comes back; the dropped login is not answered a second time, the next one is.
    ASSERT_TRUE(Calls().WaitFor("app.StartupSoftwareManager(1)")) << Diagnostics();
    login->OnLoginEx(1, kHallAccount, "", kHallPassword, "");
    // Waits for two 1009 answers. The exact list then shows the dropped login was answered once,
    // with the disconnection text, and the next login succeeded.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Calls().Starting("ipc.1009").size() >= 2; })) << Diagnostics();
    EXPECT_EQ((std::vector<std::string>{"ipc.1009(0,与服务器的连接已断开，登录未完成，请稍后重试。,0,)", "ipc.1009(1,,0,)"}),
              Calls().Starting("ipc.1009"));
    EXPECT_NE(std::string::npos, ShellLog().find("个登录请求未得到应答"));
}

TEST_F(LoginRoad, LoginThatCannotLeaveAnswersTheClient) {
    Start();
    // With registration refused and the link dropped, the link stays down. The probe send is
    // repeated until it fails, which is shown by a negative answer.
    ASSERT_TRUE(sim->Command("refuse_register 1"));
    ASSERT_TRUE(sim->Command("drop"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return centre->SendPacket_62005("probe", "") < 0; }));

    login->OnLoginEx(1, kHallAccount, "", kHallPassword, "");
    // Checked without waiting: when the send fails, the login is answered within the OnLoginEx
    // call itself.
    EXPECT_EQ((std::vector<std::string>{"ipc.1009(0,登录请求发送失败，请检查网络连接后重试。,0,)"}),
              Calls().Starting("ipc.1009"));
    EXPECT_EQ(0, login->IsLogged(1));
    EXPECT_NE(std::string::npos, ShellLog().find("K9登录失败，清空本地登录数据"));

    // Once the middleware takes registrations again the link comes back by itself.
    Calls().Clear();
    // Re-enabling registration lets the link come back without further action. The earlier Clear
    // means only the new StartupSoftwareManager counts.
    ASSERT_TRUE(sim->Command("refuse_register 0"));
    EXPECT_TRUE(Calls().WaitFor("app.StartupSoftwareManager(1)")) << sim->Log();
}

TEST_F(LoginRoad, UnansweredHeartbeatsBringTheSubscriptionBack) {
    // A subscription timeout of 1500 ms. After the first heartbeat is seen, heartbeats are muted,
    // and the count of 62004 requests taken at that point has to grow.
    Start(1500);
    ASSERT_TRUE(sim->WaitForLog("request function=62003"));
    ASSERT_TRUE(sim->Command("mute 62003"));
    int subscriptions = sim->CountInLog("request function=62004");
    EXPECT_TRUE(testsupport::WaitUntil([&] { return sim->CountInLog("request function=62004") > subscriptions; }))
        << sim->Log();
    EXPECT_NE(std::string::npos, ShellLog().find("发送主推订阅包：user_account：vistor"));
}

TEST_F(LoginRoad, ProxyPasswordReachesTheSdkButNoLog) {
    // GetProxy answers 1 with an enabled proxy of type 3 on the simulator's port. The SDK log
    // shows that type as socks5 and the password as ***.
    other.proxyAnswer = 1;
    strcpy(other.proxy.user_name, "proxyuser");
    strcpy(other.proxy.user_pswd, "ProxySecret9");
    strcpy(other.proxy.ip, "127.0.0.1");
    other.proxy.port = sim->Port();
    other.proxy.type = 3;
    other.proxy.enable = 1;
    CenterSettings settings;
    settings.appFolder = testhost::Folder().c_str();
    settings.connectTimeoutMs = 1000;
    centre.reset(new CBusinessProcessCenter(settings, pushes.Hooks()));
    ASSERT_EQ(0, centre->BuildNet());
    ASSERT_TRUE(testsupport::WaitForFileText(sdkLog, "config proxy.password=[***]"));
    EXPECT_NE(std::string::npos, testsupport::ReadWholeFile(sdkLog).find("config proxy.proxy_type=[socks5]"));
    // The centre is destroyed before the final searches, so anything written while it closes is
    // searched too.
    centre.reset();
    EXPECT_EQ(std::string::npos, testsupport::ReadWholeFile(sdkLog).find("ProxySecret9"));
    EXPECT_EQ(std::string::npos, ShellLog().find("ProxySecret9"));
}

}  // namespace
}  // namespace mwtest
