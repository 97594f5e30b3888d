// Packets the quote and trade client sends and what the shell does with each: the logins of its
// login dialogs, its windows, its stock list and page requests; and that only the peer which
// showed a window of the client process is listened to.
#include <cstring>

#include "LinkFixture.h"
#include "TestHost.h"
#include "shell/SyncMessages.h"
#include "testsupport/Files.h"

namespace linktest {
namespace {

using ReceiveTest = LinkTest;
using testsupport::WaitUntil;

// The 1317-byte block of packet 1006, texts at their places.
std::string TradeLoginBlock(const char* type, const char* account, const char* extra, const char* password,
                            const char* clientId, size_t size = 1317) {
    // The block is zero-filled and each text is copied without its NUL; the zeros after it end it.
    // Places: type at 4 (10 bytes), account at 14 (24), extra at 38 (512), password at 550 (712),
    // client id at 1262 (55), ending at 1317.
    std::string block(size, '\0');
    auto put = [&](size_t at, const char* text) { block.replace(at, strlen(text), text); };
    put(4, type);
    put(14, account);
    put(38, extra);
    put(550, password);
    // The client id is written only when it fits within size; for a 560-byte block, 1262 lies past
    // the end, so it is left out.
    if (size >= 1262 + strlen(clientId)) put(1262, clientId);
    return block;
}

CIPCFieldMap TradeLogin(const std::string& block) {
    CIPCFieldMap fields;
    // The whole block goes out as one bytes field, zeros included.
    fields.AddBytes("hq_login", block.data(), static_cast<int>(block.size()));
    return fields;
}

TEST_F(ReceiveTest, TradeLoginOfEachTypeLogsInItsBusinessType) {
    TestClient client(module);
    ConnectAsClient(client);
    // Cleared after connecting so the attach from ConnectAsClient is not counted.
    Calls().Clear();
    // Type text "4" arrives at the login object as 3, and "1" below arrives as 2.
    ASSERT_EQ(0, client.Send(1006, TradeLogin(TradeLoginBlock("4", "F004", "x4", "pw4", "c4"))));
    Settle(client);
    EXPECT_EQ((std::vector<std::string>{"login.OnLoginEx(3,F004,x4,pw4,c4)", "other.SaveMycode(marker1,1)"}),
              Calls().Calls());

    Calls().Clear();
    ASSERT_EQ(0, client.Send(1006, TradeLogin(TradeLoginBlock("1", "F001", "x1", "pw1", "c1"))));
    Settle(client);
    // Only the type-2 login also posts the pending-login message through the sync object, between
    // the login call and the marker.
    EXPECT_EQ((std::vector<std::string>{"login.OnLoginEx(2,F001,x1,pw1,c1)",
                                        "sync.PostSyncMessage(" + std::to_string(WMU_SYNC_PROCESS_PENDING_LOGIN) +
                                            ",0,0)",
                                        "other.SaveMycode(marker2,1)"}),
              Calls().Calls());
    EXPECT_NE(std::string::npos, NewLog().find("CDatingIPCAdapter::OnIPCDataReceive 交易登录成功：返回相关信息"));
    // The password pw1 sent above must not appear in any log line of this test.
    EXPECT_EQ(std::string::npos, NewLog().find("pw1")) << "no password in the log";
}

TEST_F(ReceiveTest, TradeLoginTextsStopAtTheirPlaces) {
    TestClient client(module);
    ConnectAsClient(client);
    // Every text fills its place to the end, without a NUL; the client id runs to the block's end.
    std::string block(1317, '\0');
    // Each text fills its place to the last byte, so the expected call shows that reading stops at
    // each place's width instead of running into the next text.
    block.replace(4, 10, "0000000004");
    block.replace(14, 24, std::string(24, 'A'));
    block.replace(38, 512, std::string(512, 'E'));
    block.replace(550, 712, std::string(712, 'P'));
    block.replace(1262, 55, std::string(55, 'C'));
    Calls().Clear();
    ASSERT_EQ(0, client.Send(1006, TradeLogin(block)));
    // A shorter block reads as if the rest were zero; a longer one is refused.
    ASSERT_EQ(0, client.Send(1006, TradeLogin(TradeLoginBlock("4", "SHORT", "", "p", "", 560))));
    ASSERT_EQ(0, client.Send(1006, TradeLogin(TradeLoginBlock("4", "LONG", "", "p", "", 1318))));
    // Of these four, only the 560-byte block gives a call; the 1318-byte block, type "2" and the
    // text-typed hq_login give none.
    ASSERT_EQ(0, client.Send(1006, TradeLogin(TradeLoginBlock("2", "TYPE2", "", "p", ""))));
    CIPCFieldMap wrongType;
    wrongType.AddString("hq_login", "4");
    ASSERT_EQ(0, client.Send(1006, wrongType));
    Settle(client);
    const std::vector<std::string> logins = Calls().Starting("login.OnLoginEx");
    ASSERT_EQ(2u, logins.size());
    EXPECT_EQ("login.OnLoginEx(3," + std::string(24, 'A') + "," + std::string(512, 'E') + "," +
                  std::string(712, 'P') + "," + std::string(55, 'C') + ")",
              logins[0]);
    // The short block reads as SHORT with empty extra and client id, because its missing tail
    // counts as zero.
    EXPECT_EQ("login.OnLoginEx(3,SHORT,,p,)", logins[1]);
}

TEST_F(ReceiveTest, AccountLoginNeedsBothTexts) {
    TestClient client(module);
    ConnectAsClient(client);
    Calls().Clear();
    CIPCFieldMap accountOnly;
    // An account without a password gives no call; only the second packet reaches OnLoginEx.
    accountOnly.AddString("account", "13800000000");
    ASSERT_EQ(0, client.Send(1008, accountOnly));
    CIPCFieldMap both;
    both.AddString("account", "13800000000");
    both.AddString("password", "secret");
    ASSERT_EQ(0, client.Send(1008, both));
    Settle(client);
    // Arguments are type, account, extra, password and client id, so the 1008 login sends type 1
    // with extra and client id empty.
    EXPECT_EQ((std::vector<std::string>{"login.OnLoginEx(1,13800000000,,secret,)", "other.SaveMycode(marker1,1)"}),
              Calls().Calls());
    EXPECT_NE(std::string::npos, NewLog().find("由Lumora登录框返回用户名密码相关信息"));
    EXPECT_EQ(std::string::npos, NewLog().find("secret"));
}

TEST_F(ReceiveTest, ClientRequestsReachTheirObjects) {
    TestClient client(module);
    ConnectAsClient(client);
    Calls().Clear();
    CIPCFieldMap fields;
    fields.AddInt("type", 2);
    ASSERT_EQ(0, client.Send(1023, fields));  // registration window, find-password mode
    fields.Clear();
    const BYTE block[] = {38, 0, 34, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          'F', '7', '7', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    static_assert(sizeof block == 38, "one record behind its head");
    fields.AddBytes("hall_account_info", block, sizeof block);
    ASSERT_EQ(0, client.Send(1020, fields));
    fields.Clear();
    const BYTE emptyBlock[] = {4, 0, 34, 0};
    fields.AddBytes("hall_account_info", emptyBlock, sizeof emptyBlock);
    // A block of only its 4-byte head gives no OnHallAccountInfo call.
    ASSERT_EQ(0, client.Send(1020, fields));
    fields.Clear();
    fields.AddInt("mode", 1);
    ASSERT_EQ(0, client.Send(1013, fields));
    // 1013 and the unknown 4999 give no call at all, as the expected list shows.
    ASSERT_EQ(0, client.Send(4999, fields));
    Settle(client);
    // The 1023 with type 2 reaches the main window as WMU_MAINDLG_CMD with 2 as both parameters.
    EXPECT_EQ((std::vector<std::string>{
                  "main.PostMessage(" + std::to_string(WMU_MAINDLG_CMD) + ",2,2)",
                  "login.OnHallAccountInfo(F77)",
                  "other.SaveMycode(marker1,1)",
              }),
              Calls().Calls());
    EXPECT_NE(std::string::npos, NewLog().find("CDatingIPCAdapter::OnIPCDataReceive 收到行情客户端发起自选股同步操作。"));
    EXPECT_NE(std::string::npos, NewLog().find("Recv Client Handle["));

    // Without the main window object the registration request is logged as an error.
    testhost::SetObject("MainDlgObj", nullptr);
    fields.Clear();
    fields.AddInt("type", 1);
    ASSERT_EQ(0, client.Send(1023, fields));
    Settle(client);
    // The error line must start with 40000 and a tab, not merely contain the text.
    EXPECT_EQ(0u, LogLineWith(">CDatingIPCAdapter::OnIPCDataReceive 无法获取到程序运行主窗口！").find("40000\t"));
}

TEST_F(ReceiveTest, ConfigRequestIsAnsweredToTheClient) {
    TestClient client(module);
    ConnectAsClient(client);
    CIPCFieldMap fields;
    fields.AddInt("app_file", 1);  // not a text: no answer
    ASSERT_EQ(0, client.Send(1004, fields));
    fields.Clear();
    fields.AddString("app_file", "Tavlen.exe");
    ASSERT_EQ(0, client.Send(1004, fields));
    // The answer is awaited, then Settle makes sure the int-typed request was handled too, so
    // exactly one packet means it got no answer.
    ASSERT_TRUE(client.WaitForPackets(1));
    Settle(client);
    ASSERT_EQ(1u, client.Packets().size());
    CIPCFieldMap answer;
    EXPECT_EQ(1004, ReadPacket(client.Packets()[0], answer));
    CString config;
    int window = 0;
    EXPECT_EQ(0, answer.GetString("config_file", config));
    // The answer names the setting file under the host folder and carries the main window's handle
    // as an int.
    EXPECT_EQ(testhost::Folder() + "config\\setting.xml", config.GetString());
    EXPECT_EQ(0, answer.GetInt("hwnd", window));
    EXPECT_EQ(WindowText(mainWindow), std::to_string(window));
}

TEST_F(ReceiveTest, ClientWindowIsAdoptedAndRaisedOnlyWhenItIsTheClients) {
    TestClient client(module);
    ConnectAsClient(client);
    EXPECT_EQ(clientWindow, adapter->GetClientWindow());
    DWORD desktopOwner = 0;
    // The desktop window belongs to another process, so reporting it must be ignored; the
    // assertion makes sure that premise holds.
    GetWindowThreadProcessId(GetDesktopWindow(), &desktopOwner);
    ASSERT_NE(GetCurrentProcessId(), desktopOwner) << "a window of another process";

    Calls().Clear();
    HWND second = CreateTestWindow("client 2");
    CIPCFieldMap fields;
    fields.AddInt("hwnd", static_cast<int>(reinterpret_cast<INT_PTR>(GetDesktopWindow())));
    ASSERT_EQ(0, client.Send(4001, fields));
    ASSERT_EQ(0, client.Send(1016, fields));
    fields.Clear();
    fields.AddInt("hwnd", static_cast<int>(reinterpret_cast<INT_PTR>(second)));
    ASSERT_EQ(0, client.Send(1016, fields));
    ASSERT_EQ(0, client.Send(4001, fields));
    Settle(client);
    // The desktop reports give nothing; 1016 with the second window sets it as the client window
    // and 4001 attaches it.
    EXPECT_EQ((std::vector<std::string>{"main.SetClientWindow(" + WindowText(second) + ")",
                                        "main.AttachProcessWindow(" + WindowText(second) + ")",
                                        "other.SaveMycode(marker1,1)"}),
              Calls().Calls());
    EXPECT_EQ(second, adapter->GetClientWindow());
    MSG raise;
    // The raise request is posted to the main window, which belongs to this thread, so it is taken
    // from this thread's queue with PeekMessage.
    EXPECT_TRUE(WaitUntil([&] {
        return PeekMessageA(&raise, mainWindow, WMU_RAISE_CLIENT, WMU_RAISE_CLIENT, PM_REMOVE) != FALSE;
    })) << "the main window is asked to raise the client";

    // A window that is gone is no longer handed out (its handle may come back for another window).
    DestroyWindow(second);
    EXPECT_EQ(nullptr, adapter->GetClientWindow());
}

TEST_F(ReceiveTest, SecondClientIsIgnoredAndItsDisconnectChangesNothing) {
    TestClient client(module);
    ConnectAsClient(client);
    TestClient stranger(module);
    // The stranger connects but never reports a window of the client process.
    ASSERT_TRUE(stranger.Connect(adapter->GetServerName()));
    Calls().Clear();

    CIPCFieldMap fields;
    fields.AddInt("hwnd", static_cast<int>(reinterpret_cast<INT_PTR>(GetDesktopWindow())));
    ASSERT_EQ(0, stranger.Send(4001, fields));  // a window that is not the client's proves nothing
    fields.Clear();
    fields.AddString("account", "intruder");
    fields.AddString("password", "x");
    ASSERT_EQ(0, stranger.Send(1008, fields));
    fields.Clear();
    fields.AddInt("type", 1);
    ASSERT_EQ(0, stranger.Send(1023, fields));
    fields.Clear();
    fields.AddString("app_file", "x");
    ASSERT_EQ(0, stranger.Send(1004, fields));
    stranger.Disconnect();
    ASSERT_TRUE(WaitForDisconnects(1));  // after the stranger's last packet

    // On failure the first unexpected call is printed.
    EXPECT_TRUE(Calls().Calls().empty()) << Calls().Calls().front();
    EXPECT_TRUE(stranger.Packets().empty());
    EXPECT_EQ(clientWindow, adapter->GetClientWindow());
    // The real client still receives packets, so the stranger's disconnect did not drop it.
    EXPECT_EQ(0, adapter->SendToClientByIPC_1015(3));
    ASSERT_TRUE(client.WaitForPackets(1));
    Settle(client);
}

TEST_F(ReceiveTest, ClientDisconnectLogsOutAndTellsTheMainWindow) {
    TestClient client(module);
    ConnectAsClient(client);
    Calls().Clear();
    client.Disconnect();
    // The last of the three calls is waited for; the order is Logout, then commands 5 and 6 to the
    // main window.
    ASSERT_TRUE(Calls().WaitFor("main.PostMessage(" + std::to_string(WMU_MAINDLG_CMD) + ",6,0)"));
    EXPECT_EQ((std::vector<std::string>{"login.Logout",
                                        "main.PostMessage(" + std::to_string(WMU_MAINDLG_CMD) + ",5,0)",
                                        "main.PostMessage(" + std::to_string(WMU_MAINDLG_CMD) + ",6,0)"}),
              Calls().Calls());
    // The disconnect line must end right after its text.
    EXPECT_NE(std::string::npos, NewLog().find("断开与服务端的连接\n"));
    EXPECT_LT(adapter->SendToClientByIPC_1014(), 0) << "no client any more";

    // A new connection of the client process is the client once it shows its window again.
    TestClient again(module);
    // The new connection becomes the client only after ConnectAsClient reports its window, after
    // which 1014 is delivered.
    ConnectAsClient(again);
    EXPECT_EQ(0, adapter->SendToClientByIPC_1014());
    EXPECT_TRUE(again.WaitForPackets(1));

    // Without the main window object the disconnect is logged.
    testhost::SetObject("MainDlgObj", nullptr);
    again.Disconnect();
    // The adapter logs the missing main window object when the client leaves.
    ASSERT_TRUE(WaitUntil([&] { return NewLog().find("无法找到主窗口的窗口对象接口。") != std::string::npos; }));
}

TEST_F(ReceiveTest, WhatAPeerSendsBeforeItProvesItselfIsActedOnOnceItDoes) {
    // The client may ask for its configuration or send a login before its 4001, and may report
    // its window before the launcher has handed the shell its process id.
    enum Step { kConfig, kLogin, kWindow, kProcessKnown, kLeave };
    struct Case {
        const char* name;
        bool processKnownAtStart;
        std::vector<Step> steps;
        std::vector<std::string> calls;  // after the steps; "window" stands for the attach
        bool configAnswered;
        bool isClient;
    };
    const std::string attach = "main.AttachProcessWindow(" + WindowText(clientWindow) + ")";
    const std::string login = "login.OnLoginEx(1,13800000001,,pw,)";
    // A process id of 0 at the start means the launcher has not handed it over yet. Held packets
    // are acted on in arrival order once both the 4001 and the process id are in; a peer that
    // leaves first gets nothing.
    const Case cases[] = {
        {"1004 before 4001", true, {kConfig, kWindow}, {attach}, true, true},
        {"1008 before 4001", true, {kLogin, kWindow}, {login, attach}, false, true},
        {"4001 before the process id, then 1004", false, {kWindow, kConfig, kProcessKnown}, {attach}, true, true},
        {"1008, 4001, 1004, then the process id", false, {kLogin, kWindow, kConfig, kProcessKnown}, {login, attach},
         true, true},
        {"leaves before the process id", false, {kLogin, kWindow, kLeave, kProcessKnown}, {}, false, false},
    };
    for (const Case& c : cases) {
        adapter->SetClientProcessId(c.processKnownAtStart ? GetCurrentProcessId() : 0);
        TestClient client(module);
        // Each case gets a fresh peer, and Deliver runs the adapter on this thread, so calls can
        // be checked after every step without waiting.
        const int peer = ConnectNewPeer(client);
        ASSERT_NE(0, peer) << c.name;
        Calls().Clear();
        for (Step step : c.steps) {
            CIPCFieldMap fields;
            switch (step) {
            case kConfig:
                fields.AddString("app_file", "Tavlen.exe");
                Deliver(peer, 1004, fields);
                break;
            case kLogin:
                fields.AddString("account", "13800000001");
                fields.AddString("password", "pw");
                Deliver(peer, 1008, fields);
                break;
            case kWindow:
                fields.AddInt("hwnd", static_cast<int>(reinterpret_cast<INT_PTR>(clientWindow)));
                Deliver(peer, 4001, fields);
                break;
            case kProcessKnown:
                adapter->SetClientProcessId(GetCurrentProcessId());
                break;
            case kLeave:
                client.Disconnect();
                ASSERT_TRUE(WaitUntil([&] { return LogLineWith("[" + std::to_string(peer) + "] 断开") != ""; }));
                break;
            }
            // Before the last step, nothing may have been acted on; after the process id arrives,
            // held calls may appear, so that step is not checked.
            if (step != c.steps.back() && step != kProcessKnown) { EXPECT_TRUE(Calls().Calls().empty()) << c.name; }
        }
        EXPECT_EQ(c.calls, Calls().Calls()) << c.name;
        if (c.configAnswered) {
            ASSERT_TRUE(client.WaitForPackets(1)) << c.name;
            CIPCFieldMap answer;
            EXPECT_EQ(1004, ReadPacket(client.Packets()[0], answer)) << c.name;
        }
        // 1014 succeeds only while the adapter has a client, so this tells whether the peer was
        // taken as one.
        EXPECT_EQ(c.isClient, adapter->SendToClientByIPC_1014() == 0) << c.name;
        // The departure is over before the next case counts calls.
        client.Disconnect();
        EXPECT_TRUE(WaitUntil([&] { return LogLineWith("[" + std::to_string(peer) + "] 断开") != ""; })) << c.name;
        // Waiting for command 6 keeps a client's departure calls out of the next case's count.
        if (c.isClient) { EXPECT_TRUE(Calls().WaitFor("main.PostMessage(" + std::to_string(WMU_MAINDLG_CMD) + ",6,0)")); }
    }
}

TEST_F(ReceiveTest, APeerHoldsAtMostItsBoundBeforeItProvesItself) {
    adapter->SetClientProcessId(0);
    TestClient client(module);
    const int peer = ConnectNewPeer(client);
    ASSERT_NE(0, peer);
    // Three logins of 100 KB each: the third passes the bound and is dropped.
    const std::string pad(100 * 1024, 'x');
    for (const char* account : {"first", "second", "third"}) {
        CIPCFieldMap fields;
        fields.AddString("account", account);
        fields.AddString("password", "pw");
        fields.AddString("pad", pad.c_str());
        Deliver(peer, 1008, fields);
    }
    CIPCFieldMap report;
    report.AddInt("hwnd", static_cast<int>(reinterpret_cast<INT_PTR>(clientWindow)));
    Deliver(peer, 4001, report);
    // With the process id still unknown, nothing is acted on, not even the 4001.
    EXPECT_TRUE(Calls().Calls().empty());
    // Setting the process id replays what was kept in order: the two logins, then the attach.
    adapter->SetClientProcessId(GetCurrentProcessId());
    EXPECT_EQ((std::vector<std::string>{"login.OnLoginEx(1,first,,pw,)", "login.OnLoginEx(1,second,,pw,)",
                                        "main.AttachProcessWindow(" + WindowText(clientWindow) + ")"}),
              Calls().Calls());
    EXPECT_EQ(clientWindow, adapter->GetClientWindow());
}

TEST_F(ReceiveTest, ShutDownTellsTheClientWindowToLeave) {
    TestClient client(module);
    ConnectAsClient(client);
    // Cleared so only the shutdown's module calls are searched below.
    module.ClearCallLog();
    adapter->StopIPCService();
    adapter.reset();
    // Only calls starting with "window." are compared, so the fakes' calls during shutdown do not
    // matter.
    EXPECT_EQ((std::vector<std::string>{"window.CustomNotify(1,0)"}), Calls().Starting("window."));
    EXPECT_NE(std::string::npos, module.CallLog().find("IPC_S_Uninitialize"));
}

}  // namespace
}  // namespace linktest
