// The server entry of config\config.xml and the building of the connection: what the SDK's
// configuration is given (server, queue, proxy), the connection's creation and replacement.
#include <gtest/gtest.h>

#include <cstring>

#include "K9ServerConfig.h"
#include "MIVCallback.h"
#include "MiddlewareFixture.h"
#include "testsupport/Files.h"

namespace mwtest {
namespace {

// Picks the recorded "section/key=value" settings of one section. It matches the name followed by
// a slash, so "proxy" would not also match a section such as "proxyx".
std::vector<std::string> Section(const std::vector<std::string>& settings, const std::string& section) {
    std::vector<std::string> found;
    for (const std::string& setting : settings)
        if (setting.compare(0, section.size() + 1, section + "/") == 0) found.push_back(setting);
    return found;
}

class ServerEntry : public MiddlewareTest {};

// localhost is replaced by its address while the ":9100" port is kept. The describe text and queue
// size come from the same params entry.
TEST_F(ServerEntry, ResolvesTheHostToItsFirstAddress) {
    WriteServerConfig(ServerConfigXml("localhost:9100", "<send_queue_size>64</send_queue_size>"));
    const K9_SERVER_CFG& entry = MakeCentre().GetServerConfig();
    EXPECT_STREQ("127.0.0.1:9100", entry.servers);
    EXPECT_STREQ("测试接入", entry.describe);
    EXPECT_EQ(64, entry.send_queue_size);
}

// When the host cannot be resolved, the servers text is kept exactly as written rather than
// emptied.
TEST_F(ServerEntry, KeepsAnUnresolvableServerAsWritten) {
    WriteServerConfig(ServerConfigXml("no-such-host.invalid:9100"));
    EXPECT_STREQ("no-such-host.invalid:9100", MakeCentre().GetServerConfig().servers);
}

// Only params indexed K9JR inside the KZPQ_NETWORK block count. A later matching entry overrides
// just the fields it contains, so servers comes from the third entry while describe and
// send_queue_size stay from the first.
TEST_F(ServerEntry, LaterEntriesWinFieldByField) {
    WriteServerConfig(
        "<block index=\"OTHER\"><params index=\"K9JR\"><servers>10.0.0.1:1</servers></params></block>"
        "<block index=\"KZPQ_NETWORK\">"
        "<params index=\"K9JR\" describe=\"first\"><servers>127.0.0.1:7001</servers>"
        "<send_queue_size>8</send_queue_size></params>"
        "<params index=\"OTHER\"><servers>10.0.0.2:2</servers></params>"
        "<params index=\"K9JR\"><servers>127.0.0.1:7002</servers></params>"
        "</block>");
    const K9_SERVER_CFG& entry = MakeCentre().GetServerConfig();
    EXPECT_STREQ("127.0.0.1:7002", entry.servers);
    EXPECT_STREQ("first", entry.describe);
    EXPECT_EQ(8, entry.send_queue_size);
}

TEST_F(ServerEntry, DefaultsStayWithoutFileOrBlock) {
    const K9_SERVER_CFG& missing = MakeCentre().GetServerConfig();
    EXPECT_STREQ("K9接入", missing.describe);
    EXPECT_STREQ("", missing.servers);
    EXPECT_EQ(0, missing.send_queue_size);

    WriteServerConfig("<block index=\"ELSEWHERE\"/>");
    // A file without the network block is not an error: InitConfig still returns 0.
    EXPECT_EQ(0, MakeCentre().InitConfig());
    std::string longHost(80, 'h');
    WriteServerConfig(ServerConfigXml(longHost));
    // An 80-character host is cut to 63 characters in the stored servers text.
    EXPECT_EQ(63u, strlen(MakeCentre().GetServerConfig().servers));
}

class Connecting : public MiddlewareTest {};

TEST_F(Connecting, GivesTheSdkTheServerQueueAndErrorLog) {
    WriteServerConfig(ServerConfigXml("127.0.0.1:9100", "<send_queue_size>32</send_queue_size>"));
    MakeConnectedCentre();
    // A build asks the SDK for exactly one configuration object.
    ASSERT_EQ(1u, sdk.configs.size());
    EXPECT_EQ((std::vector<std::string>{"k9sdk/servers=127.0.0.1:9100", "k9sdk/send_queue_size=32",
                                        "k9sdk/if_error_log=1"}),
              sdk.configs[0]->settings);
    // references counts AddRef minus Release on the fake configuration. Back at 0, every reference
    // the centre took was given back.
    EXPECT_EQ(0, sdk.configs[0]->references) << "the configuration is released after the call";
    // The centre keeps one reference on the connection it holds.
    EXPECT_EQ(1, Connection().References());
    EXPECT_NE(nullptr, dynamic_cast<CMIVCallback*>(Connection().callback));
    // The reconnect thread makes the first connect.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Connection().Connects() == 1; }));
}

// Types 1 to 3 map to http, socks4 and socks5, and that setting comes first in the section. An
// unknown type such as 0 or 7 adds no proxy_type, yet address, port, user name and password are
// still passed.
TEST_F(Connecting, PassesAnEnabledProxyByType) {
    struct Case {
        int type;
        const char* typeSetting;  // nullptr: none
    } const cases[] = {{1, "proxy/proxy_type=http"}, {2, "proxy/proxy_type=socks4"}, {3, "proxy/proxy_type=socks5"},
                       {0, nullptr}, {7, nullptr}};
    for (const Case& c : cases) {
        // The proxy is reset before each case because every MakeConnectedCentre reads it afresh.
        // Only the newest configuration is checked.
        other.proxyAnswer = 1;
        other.proxy = ProxyConfig{};
        strcpy(other.proxy.user_name, "proxyuser");
        strcpy(other.proxy.user_pswd, "ProxySecret9");
        strcpy(other.proxy.ip, "192.0.2.5");
        other.proxy.port = 8080;
        other.proxy.type = c.type;
        other.proxy.enable = 1;
        MakeConnectedCentre();
        std::vector<std::string> expected;
        if (c.typeSetting) expected.push_back(c.typeSetting);
        for (const char* setting : {"proxy/ip=192.0.2.5", "proxy/port=8080", "proxy/user_name=proxyuser",
                                    "proxy/password=ProxySecret9"})
            expected.push_back(setting);
        EXPECT_EQ(expected, Section(sdk.configs.back()->settings, "proxy")) << "type " << c.type;
    }
}

// Three ways to get no proxy section: the proxy is disabled, the proxy read answers 0, or no
// IOTHERINTERFACE object is registered at all.
TEST_F(Connecting, SetsNoProxyWhenDisabledOrUnread) {
    other.proxy = ProxyConfig{};
    strcpy(other.proxy.ip, "192.0.2.5");
    other.proxy.type = 1;
    other.proxyAnswer = 1;
    other.proxy.enable = 0;
    MakeConnectedCentre();
    EXPECT_TRUE(Section(sdk.configs.back()->settings, "proxy").empty());

    other.proxy.enable = 1;
    other.proxyAnswer = 0;
    MakeConnectedCentre();
    EXPECT_TRUE(Section(sdk.configs.back()->settings, "proxy").empty());

    testhost::SetObject("IOTHERINTERFACE", nullptr);
    MakeConnectedCentre();
    EXPECT_TRUE(Section(sdk.configs.back()->settings, "proxy").empty());
}

// BuildNet gives -1 both when the SDK hands out no configuration and when Create on the new
// connection returns a nonzero code such as 5.
TEST_F(Connecting, FailsWithoutConfigurationConnectionOrCreate) {
    sdk.refuseConfig = true;
    EXPECT_EQ(-1, MakeCentre().BuildNet());
    sdk.refuseConfig = false;

    sdk.nextConnection.reset(new FakeConnection);
    sdk.nextConnection->createResult = 5;
    EXPECT_EQ(-1, MakeCentre().BuildNet());
    EXPECT_EQ(0, Connection().Connects()) << "a connection that was not created is not connected";
}

TEST_F(Connecting, FailsWhenTheSdkIsMissing) {
    // A program folder without k9sdk.dll.
    CenterSettings settings;
    settings.appFolder = folder.Path().c_str();
    // The settings point at a folder without the library, so every call must fail: -1 from
    // BuildNet and the send, and a null connection.
    centre.reset(new CBusinessProcessCenter(settings, MiddlewarePushHooks()));
    EXPECT_EQ(-1, centre->BuildNet());
    EXPECT_EQ(-1, centre->SendPacket_MinVersionQuery(0));
    EXPECT_EQ(nullptr, centre->GetConnection(0));
}

// A rebuild makes a second connection, which the reconnect thread connects. The first is closed
// and its reference released. Both share one callback object, and later sends go only to the new
// connection.
TEST_F(Connecting, RebuildReplacesTheConnectionAndReleasesTheOldOne) {
    MakeConnectedCentre();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Connection(0).Connects() == 1; }));
    EXPECT_EQ(0, centre->ReBuildNet());
    ASSERT_EQ(2u, sdk.connections.size());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Connection(1).Connects() == 1; }));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Connection(0).References() == 0; }));
    EXPECT_TRUE(Connection(0).Closed());
    EXPECT_EQ(Connection(0).callback, Connection(1).callback) << "one callback object for the item";

    centre->SendPacket_MinVersionQuery(0);
    EXPECT_EQ(0u, Connection(0).Sent().size());
    EXPECT_EQ(1u, Connection(1).Sent().size());
}

TEST_F(Connecting, RetriesAFailingConnectUntilItSucceeds) {
    sdk.nextConnection.reset(new FakeConnection);
    // A connectResult of -2 makes every Connect fail, so the reconnect thread keeps retrying until
    // the result is set to 0.
    sdk.nextConnection->connectResult = -2;
    MakeConnectedCentre();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Connection().Connects() >= 3; }));
    Connection().connectResult = 0;
    // Passes once 300 ms go by with no further connect, which shows the retries stop after a
    // success.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        int before = Connection().Connects();
        Sleep(300);
        return Connection().Connects() == before;
    }));
    // A closed link is connected again.
    int before = Connection().Connects();
    // A close reported through the callback triggers exactly one more connect.
    Connection().callback->OnClose(&Connection());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Connection().Connects() == before + 1; }));
}

}  // namespace
}  // namespace mwtest
