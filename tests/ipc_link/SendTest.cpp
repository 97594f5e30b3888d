// Packets the shell sends to the quote and trade client: their exact bytes where the fields are
// fixed, the business types as the client numbers them, prices, and nothing for a peer that has
// not shown itself to be the client.
#include <cstring>

#include "LinkFixture.h"
#include "TestHost.h"
#include "testsupport/Files.h"

namespace linktest {
namespace {

using SendTest = LinkTest;

std::string FromHex(const char* hex) {
    std::string bytes;
    // Two hex digits make one byte; at a space i steps back one, so the loop's += 2 lands on the
    // next character. A lone trailing digit is dropped.
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) {
        if (hex[i] == ' ') {
            --i;
            continue;
        }
        char pair[3] = {hex[i], hex[i + 1], 0};
        bytes += static_cast<char>(strtol(pair, nullptr, 16));
    }
    return bytes;
}

// The int's four bytes in the machine's order, as a packet carries an int field.
std::string IntBytes(int value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

std::string Text(const CIPCFieldMap& fields, const char* name) {
    CString text;
    // "<missing>" makes an absent or non-text field show in the failure message.
    return fields.GetString(name, text) == 0 ? std::string(text.GetString()) : std::string("<missing>");
}

int Int(const CIPCFieldMap& fields, const char* name) {
    // -12345 is left when the field is absent or not an int.
    int value = -12345;
    fields.GetInt(name, value);
    return value;
}

TEST_F(SendTest, FixedPacketsGoOutByteForByte) {
    TestClient client(module);
    ConnectAsClient(client);
    adapter->SendToClientByIPC_1001();
    adapter->SendToClientByIPC_Login(1009, 1, "ok", 0, "");
    adapter->SendToClientByIPC_1014();
    // Three packets are awaited before any byte is compared.
    ASSERT_TRUE(client.WaitForPackets(3));
    const std::vector<std::string> packets = client.Packets();

    EXPECT_EQ("00000000" "00000000" "0e000000" "e903" "0100" "01040000" "6d6f6465" "01" "01000000" "0000",
              Hex(packets[0]));
    EXPECT_EQ("00000000" "00000000" "2a000000" "f103" "0200"
              "01040000" "6572726f725f636f6465" "01" "00000000"
              "03030000" "6572726f725f6d657373616765" "01" "6f6b00"
              "000000",
              Hex(packets[1]));
    // 1014 carries the main window.
    EXPECT_EQ(Hex(FromHex("00000000 00000000 0e000000 f603 0100 01040000 68776e64 01") +
                  IntBytes(static_cast<int>(reinterpret_cast<INT_PTR>(mainWindow))) + std::string(2, '\0')),
              Hex(packets[2]));
}

TEST_F(SendTest, BusinessTypesGoOutAsTheClientNumbersThem) {
    TestClient client(module);
    ConnectAsClient(client);
    struct Case {
        int shell;
        int wire;
    } cases[] = {{2, 1}, {3, 4}, {1, 1}, {0, 0}, {4, 4}};
    size_t expected = 0;
    for (const Case& c : cases) {
        adapter->SendToClientByIPC_1005(c.shell, "F100");
        adapter->SendToClientByIPC_1012(c.shell, "F100");
        adapter->SendToClientByIPC_1017(c.shell, "F100", "000001", 1, "T9", 1000.5f);
        adapter->SendToClientByIPC_1024(c.shell, "F100", 1, "600000", 2, 10.0f, 3);
        expected += 4;
        ASSERT_TRUE(client.WaitForPackets(expected));
        const std::vector<std::string> packets = client.Packets();
        // Only the four packets of this round are checked, from expected - 4 to expected.
        for (size_t i = expected - 4; i < expected; ++i) {
            CIPCFieldMap fields;
            const int id = ReadPacket(packets[i], fields);
            EXPECT_EQ(c.wire, Int(fields, "business_type")) << "packet " << id << " for business type " << c.shell;
            EXPECT_EQ("F100", Text(fields, "func_account")) << id;
        }
        // The login state learns the shell's own number.
        EXPECT_TRUE(Calls().Has("login.SetCurrentType(" + std::to_string(c.shell) + ")"));
    }
}

TEST_F(SendTest, EachPacketCarriesItsFields) {
    TestClient client(module);
    ConnectAsClient(client);
    // A block of only its 4-byte head, the smallest the link sends.
    const BYTE block[] = {4, 0, 34, 0};
    adapter->SendToClientByIPC_1005(2, "F200");
    adapter->SendToClientByIPC_1007();
    adapter->SendToClientByIPC_1018();
    adapter->SendToClientByIPC_1015(2);
    adapter->SendToClientByIPC_1017(3, "F300", "519888", 1, "022", 12.25f);
    adapter->SendToClientByIPC_1011(1, "600000", 2, 12.5f, 7);
    adapter->SendToClientByIPC_1024(2, "F200", 1, "600000", 1, 12.99f, 5);
    adapter->SendToClientByIPC_1024(2, "F200", 1, "600000", 1, -3.7f, 5);
    adapter->SendToClientByIPC_1020(block, 4);
    adapter->SendToClientByIPC_1019(block, 4);
    adapter->SendToClientByIPC_SelfCode("{\"self\":[]}");
    adapter->SendToClientByIPC_1021(77, 1);
    adapter->SendToClientByIPC_4005(1, "000001");
    adapter->SendToClientByIPC_1026("{\"businesstype\":\"1\"}");
    adapter->SendToClientByIPC_Login(1009, 0, "密码错误", 0, "");
    // All 15 calls send one packet each, so 15 are awaited.
    ASSERT_TRUE(client.WaitForPackets(15));
    std::vector<std::string> packets = client.Packets();

    std::vector<std::string> described;
    for (const std::string& bytes : packets) {
        CIPCFieldMap fields;
        const int id = ReadPacket(bytes, fields);
        std::string line = std::to_string(id);
        for (const auto& field : fields.GetFields()) {
            line += " " + field.first + "=";
            const IPC_FIELD_VALUE& value = field.second;
            if (value.type == IPC_FIELD_INT) line += "i" + std::to_string(value.intValue);
            if (value.type == IPC_FIELD_DOUBLE) {
                char number[64];
                snprintf(number, sizeof number, "d%g", value.doubleValue);
                line += number;
            }
            if (value.type == IPC_FIELD_STRING) line += "s" + std::string(value.bytes.c_str());
            if (value.type == IPC_FIELD_BYTES) line += "b" + Hex(value.bytes);
        }
        described.push_back(line);
    }
    const std::string main = WindowText(mainWindow);
    const std::string config = testhost::Folder() + "config\\setting.xml";
    // 1024 sends its price as an int cut toward zero: 12.99 becomes 12 and -3.7 becomes -3. 1011
    // and 1017 keep a double; 1017 turns shell type 3 into 4.
    const std::vector<std::string> expected = {
        "1005 business_type=i1 func_account=sF200 hwnd=i" + main,
        "1007 hwnd=i" + main,
        "1018 config_file=s" + config,
        "1015 mode=i2",
        "1017 balance=d12.25 business_type=i4 code=s519888 direct=i1 func_account=sF300 transcode=s022",
        "1011 code=s600000 direction=i2 hands=i7 market=i1 price=d12.5",
        "1024 business_type=i1 code=s600000 direction=i1 func_account=sF200 hands=i5 market=i1 price=i12",
        "1024 business_type=i1 code=s600000 direction=i1 func_account=sF200 hands=i5 market=i1 price=i-3",
        "1020 hall_account_info=b04002200",
        "1019 hall_account_info=b04002200",
        "1022 self_block=s{\"self\":[]}",
        "1021 hwnd=i77 type=i1",
        "4005 code=s000001 market=i1",
        "1026 method=i107 params=s{\"businesstype\":\"1\"}",
        "1009 error_code=i1 error_message=s密码错误",
    };
    EXPECT_EQ(expected, described);
    // The quote tab is shown before the client is asked to show the security.
    EXPECT_TRUE(Calls().Has("main.ShowTabPage(2)"));
    const std::string log = NewLog();
    EXPECT_NE(std::string::npos, log.find("CDatingIPCAdapter::SendToClientByIPC_SelfCode 向行情客户端发起自选股同步操作。"));
    EXPECT_NE(std::string::npos, log.find("CDatingIPCAdapter::SendToClientByIPC_1026 向行情客户端发起多金融代销操作。"));
    // Both the Begin and the End lines of the 1009 login send are logged.
    EXPECT_NE(std::string::npos, log.find("调用2.5登录模块，type=1009, bSucessed=0 Begin.."));
    EXPECT_NE(std::string::npos, log.find("调用2.5登录模块，type=1009, bSucessed=0 End.."));
}

TEST_F(SendTest, AFundOrdersBalanceGoesOutAsTheDoubleItWasGiven) {
    TestClient client(module);
    ConnectAsClient(client);
    // Given as double, the balance goes out unchanged; 300000.01 given as float does not, since a
    // float cannot hold it exactly.
    const double balances[] = {300000.01, 123456789.12};
    for (double balance : balances) adapter->SendToClientByIPC_1017Double(2, "F100", "000001", 1, "T9", balance);
    // The float slot of outside callers sends its value widened.
    adapter->SendToClientByIPC_1017(2, "F100", "000001", 1, "T9", 300000.01f);
    ASSERT_TRUE(client.WaitForPackets(3));
    const std::vector<std::string> packets = client.Packets();
    // The third expected value is widened the same way, so exact equality holds.
    const double expected[] = {300000.01, 123456789.12, static_cast<double>(300000.01f)};
    for (size_t i = 0; i < 3; ++i) {
        CIPCFieldMap fields;
        ASSERT_EQ(1017, ReadPacket(packets[i], fields));
        const auto found = fields.GetFields().find("balance");
        ASSERT_NE(fields.GetFields().end(), found);
        ASSERT_EQ(IPC_FIELD_DOUBLE, found->second.type);
        EXPECT_EQ(expected[i], found->second.doubleValue) << i;
        EXPECT_EQ(1, Int(fields, "business_type"));
    }
}

TEST_F(SendTest, WithoutMainWindowObjectLoginRequestsCarryNoWindow) {
    TestClient client(module);
    ConnectAsClient(client);
    // Without the main window object, 1014 goes out with no fields, 1005 has only two, and 1010 is
    // not sent at all, so three packets arrive for four calls.
    testhost::SetObject("MainDlgObj", nullptr);
    adapter->SendToClientByIPC_1014();
    adapter->SendToClientByIPC_1005(3, "F9");
    adapter->SendToClientByIPC_Login(1010, 1, "", 0, "");  // an id the link does not send
    adapter->SendToClientByIPC_1015(1);
    ASSERT_TRUE(client.WaitForPackets(3));
    const std::vector<std::string> packets = client.Packets();
    ASSERT_EQ(3u, packets.size());
    EXPECT_EQ("00000000" "00000000" "00000000" "f603" "0000" "00", Hex(packets[0]));
    CIPCFieldMap fields;
    EXPECT_EQ(1005, ReadPacket(packets[1], fields));
    EXPECT_EQ(2, fields.GetCount());
    // Shell type 3 still goes out as 4.
    EXPECT_EQ(4, Int(fields, "business_type"));
    EXPECT_EQ(1015, ReadPacket(packets[2], fields));
}

TEST_F(SendTest, TwoLoginRequestsInARowBothReachTheClient) {
    TestClient client(module);
    ConnectAsClient(client);
    adapter->SendToClientByIPC_1014();
    adapter->SendToClientByIPC_1014();
    ASSERT_TRUE(client.WaitForPackets(2));
    const std::vector<std::string> packets = client.Packets();
    // The second 1014 is not suppressed; both carry the same bytes.
    EXPECT_EQ(packets[0], packets[1]);
    CIPCFieldMap fields;
    EXPECT_EQ(1014, ReadPacket(packets[1], fields));
}

TEST_F(SendTest, NothingGoesToAPeerThatHasNotShownTheClientWindow) {
    TestClient stranger(module);
    ASSERT_TRUE(stranger.Connect(adapter->GetServerName()));
    // With only a stranger connected, both sends report failure with a negative result.
    EXPECT_LT(adapter->SendToClientByIPC_1014(), 0);
    EXPECT_LT(adapter->SendToClientByIPC_Login(1009, 1, "", 0, ""), 0);

    TestClient client(module);
    ConnectAsClient(client);
    EXPECT_EQ(0, adapter->SendToClientByIPC_1015(1));
    ASSERT_TRUE(client.WaitForPackets(1));
    CIPCFieldMap fields;
    EXPECT_EQ(1015, ReadPacket(client.Packets()[0], fields));
    // The stranger gets nothing even after a real client is taken.
    EXPECT_TRUE(stranger.Packets().empty());
}

}  // namespace
}  // namespace linktest
