// Servers, proxy and accounts over config\Server.xml and config\ServerUser.xml. The user file's
// proxy is read by the update client too, so its layout is compared whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "comm/QvCommunication.h"
#include "corvane/IQvCommunication.h"
#include "corvane_fixture.h"
#include "quote_fixture.h"
#include "FreedMemoryWatch.h"
#include "RefusedProtection.h"
#include "shell/common/ProtectedText.h"

namespace corvanetest {
namespace {

// Port 70000 does not fit 16 bits and reads as 70000 % 65536 = 4464. The HeartBeat of 5000 is
// below the floor, and HK under Switch has no value.
const char kServers[] =
    "<root><Quote default=\"主站\"><site name=\"主站\" IP=\"10.0.0.1\" port=\"70000\"/><site name=\"备站\" IP=\"10.0.0.2\" port=\"8002\"/>"
    "<HeartBeat value=\"5000\"/></Quote>"
    "<Trade><site name=\"交易\" IP=\"10.0.1.1\" port=\"9000\"/><Cell id=\"1\" default=\"一区\">"
    "<site name=\"一区\" IP=\"10.0.2.1\" port=\"9001\"/></Cell></Trade>"
    "<Switch><Quote value=\"1\"/><Commodities value=\"1\"/><HK/></Switch>"
    "<Account><SaveAccount value=\"1\"/><HideAccount value=\"0\"/></Account></root>";

// The record is zeroed first, so the unused bytes of the name and address buffers are defined when
// compared or written. The strings must fit their buffers, because strcpy does not check.
CommInfo Site(int kind, const char* name, int selected = 0) {
    CommInfo site;
    memset(&site, 0, sizeof site);
    site.kind = kind;
    site.selected = static_cast<uint8_t>(selected);
    strcpy(site.name, name);
    strcpy(site.ip, "127.0.0.1");
    site.port = 81;
    return site;
}

// Only the password varies between tests. Every other field is fixed, so a proxy built twice with
// the same password compares equal.
ProxyConfig Proxy(const char* password) {
    ProxyConfig proxy;
    memset(&proxy, 0, sizeof proxy);
    strcpy(proxy.user_name, "用户");
    strcpy(proxy.user_pswd, password);
    strcpy(proxy.ip, "192.168.1.9");
    proxy.port = 8080;
    proxy.type = 2;
    proxy.enable = 1;
    proxy.use_channel = 3;
    return proxy;
}

class QuoteCommTest : public QuoteConfigTest {
protected:
    // Written after the base constructor has built the manager. This works because Server.xml is
    // read at the first request.
    QuoteCommTest() { WriteXml("config\\Server.xml", kServers); }
    IQvCommunication& Comm() { return *Manager().GetCommunication(); }
    // Reads ServerUser.xml through a fresh document, apart from the manager, so it sees only what
    // Unload wrote. It is meant to be called after Unload.
    std::string UserOutline() {
        CConfigBase saved;
        saved.Load(0, "", (scratch.Path() + "config\\ServerUser.xml").c_str());
        return Outline(saved.userDoc.RootElement());
    }
    std::string UserAttribute(const char* path, const char* name) {
        CConfigBase saved;
        saved.Load(0, "", (scratch.Path() + "config\\ServerUser.xml").c_str());
        return AttributeOf(saved.FindNode(path, CFG_LAYER_USER), name);
    }
};

TEST_F(QuoteCommTest, HeartBeatsAreAtLeastTenSecondsAndSwitchesNameOnlyKinds) {
    // The heartbeat has a floor of 10000. A kind with no element, such as INFO or 42, gets the
    // same 10000.
    EXPECT_EQ(Comm().GetHeartBeat(SERVER_KIND_QUOTE), 10000) << "5000 is raised";
    EXPECT_EQ(Comm().GetHeartBeat(SERVER_KIND_INFO), 10000);
    EXPECT_EQ(Comm().GetHeartBeat(42), 10000);
    EXPECT_EQ(Comm().GetSwitch(SERVER_KIND_QUOTE), 1);
    EXPECT_EQ(Comm().GetSwitch(SERVER_KIND_HK), 0) << "the element holds no value";
    // A kind absent from Switch answers 0x7fffffff, not 0.
    EXPECT_EQ(Comm().GetSwitch(SERVER_KIND_WP), 0x7fffffff);
    CMap<int, int, int, int> switches;
    Comm().GetSwitches(&switches);
    // Switch has three children, but the map ends with two entries.
    EXPECT_EQ(switches.GetCount(), 2);
    EXPECT_EQ(Comm().GetConnectTimeOut(), 0);
    // kServers has no elements for these two settings.
    EXPECT_EQ(Comm().GetAutoChooseBest(), 0x7fffffff);
}

TEST_F(QuoteCommTest, SiteListsAreCachedAndTradeCellsFallBackToTheDirectSites) {
    CommInfoArray sites;
    ASSERT_EQ(Comm().GetSiteList(SERVER_KIND_QUOTE, &sites, -1), 2);
    EXPECT_STREQ(sites[0]->name, "主站");
    EXPECT_EQ(sites[0]->port, 70000 % 65536);
    EXPECT_EQ(sites[0]->kind, SERVER_KIND_QUOTE);
    // The list is appended to and not cleared, so the second call gives 2 + 2 = 4. Index 2 is the
    // very pointer at index 0: the records belong to the cache, not to the caller.
    EXPECT_EQ(Comm().GetSiteList(SERVER_KIND_QUOTE, &sites, -1), 4);
    EXPECT_EQ(sites[2], sites[0]) << "the cached records again";
    CommInfoArray trade;
    // Cell 1 exists, so its own site is given. For cell 7, which does not exist, the direct Trade
    // site is appended after it, for a count of 2.
    EXPECT_EQ(Comm().GetSiteList(SERVER_KIND_TRADE, &trade, 1), 1);
    EXPECT_STREQ(trade[0]->name, "一区");
    EXPECT_EQ(Comm().GetSiteList(SERVER_KIND_TRADE, &trade, 7), 2);
    EXPECT_STREQ(trade[1]->name, "交易");
    // No user file exists, so nothing is added and the array keeps its 2 entries.
    EXPECT_EQ(Comm().GetUserSiteList(SERVER_KIND_TRADE, &trade, 7), 2) << "the user layer has no cell 7";
    EXPECT_EQ(Comm().GetUserSiteList(0, &trade, 7), -1);
}

TEST_F(QuoteCommTest, ALongSiteNameIsCutTo127Characters) {
    const std::string name(200, 'n');
    // The name is 200 characters long, so it must be cut.
    WriteXml("config\\ServerUser.xml", "<root><Info><site name=\"" + name + "\" IP=\"1.2.3.4\" port=\"1\"/></Info></root>");
    CommInfoArray sites;
    ASSERT_EQ(Comm().GetUserSiteList(SERVER_KIND_INFO, &sites, -1), 1);
    EXPECT_EQ(std::string(sites[0]->name), name.substr(0, 127));
}

TEST_F(QuoteCommTest, TheShippedSitesGivenBackAsUserSitesAreCopiedBeforeTheirCacheGoes) {
    CommInfoArray shipped;
    // These records are pointers into the cached shipped list.
    ASSERT_EQ(Comm().GetSiteList(SERVER_KIND_QUOTE, &shipped, -1), 2);
    CommInfo other = Site(SERVER_KIND_INFO, "不是行情");
    // A record of another kind is added to the list.
    shipped.Add(&other);
    // The user list is set from records that may live in a cache this call replaces.
    Comm().SetUserSiteList(SERVER_KIND_QUOTE, &shipped, -1);
    CommInfoArray user;
    // The INFO record is dropped because its kind differs from the list's kind, leaving 2.
    EXPECT_EQ(Comm().GetUserSiteList(SERVER_KIND_QUOTE, &user, -1), 2);
    EXPECT_STREQ(user[1]->name, "备站");
    EXPECT_STREQ(user[1]->ip, "10.0.0.2");

    CommInfoArray cell;
    CommInfo first = Site(SERVER_KIND_TRADE, "新一区");
    cell.Add(&first);
    Comm().SetUserSiteList(SERVER_KIND_TRADE, &cell, 1);
    Unload();
    // The first site's port is written back as 4464, the value read from 70000, not the original
    // text.
    EXPECT_EQ(UserOutline(),
              "Quote(site[name=主站,IP=10.0.0.1,port=4464] site[name=备站,IP=10.0.0.2,port=8002]) "
              "Trade(Cell[id=1](site[name=新一区,IP=127.0.0.1,port=81]))");
}

// A site of every kind, two where a kind has more, as an operator's settings page shows them.
const char kEveryKind[] =
    "<root><Quote><site name=\"行情一\" IP=\"10.1.0.1\" port=\"7001\"/><site name=\"行情二\" IP=\"10.1.0.2\" port=\"7002\"/></Quote>"
    "<Trade><Cell id=\"1\"><site name=\"交易一\" IP=\"10.3.0.1\" port=\"9001\"/><site name=\"交易二\" IP=\"10.3.0.2\" port=\"9002\"/></Cell></Trade>"
    "<Level2><site name=\"深度一\" IP=\"10.2.0.1\" port=\"8001\"/><site name=\"深度二\" IP=\"10.2.0.2\" port=\"8002\"/></Level2>"
    "<Info><site name=\"资讯\" IP=\"10.4.0.1\" port=\"6001\"/></Info>"
    "<Center><site name=\"中心\" IP=\"10.5.0.1\" port=\"6002\"/></Center>"
    "<Futures><site name=\"期货一\" IP=\"10.6.0.1\" port=\"6003\"/><site name=\"期货二\" IP=\"10.6.0.2\" port=\"6004\"/></Futures>"
    "<HK><site name=\"港股\" IP=\"10.7.0.1\" port=\"6005\"/></HK>"
    "<WP><site name=\"外盘\" IP=\"10.8.0.1\" port=\"6006\"/></WP></root>";

// One "kind:name@ip:port " entry per site, so whole lists compare as one string.
std::string Described(const CommInfoArray& sites) {
    std::string text;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
        const CommInfo* site = sites[i];
        text += std::to_string(site->kind) + ":" + site->name + "@" + site->ip + ":" + std::to_string(site->port) + " ";
    }
    return text;
}

TEST_F(QuoteCommTest, EveryShippedSiteGivenBackAsTheUserSitesIsStoredExactly) {
    WriteXml("config\\Server.xml", kEveryKind);
    std::string expected;
    {
        // The watch counts reads of freed memory while it is in force. Without it in force, the
        // zero below would prove nothing.
        FreedMemoryWatch watch;
        ASSERT_TRUE(watch.InForce());
        CommInfoArray shipped;
        // The 12 sites are 2 Quote, 2 in Trade cell 1, 2 Level2, 1 Info, 1 Center, 2 Futures, 1 HK
        // and 1 WP.
        ASSERT_EQ(Comm().GetAllSiteLists(&shipped, 1), 12);
        expected = Described(shipped);  // the records go with their cached lists
        Comm().SetAllUserSiteLists(&shipped, 1);
        EXPECT_EQ(watch.FreedUses(), 0) << "a record was read after its list was freed";
    }

    CommInfoArray stored;
    EXPECT_EQ(Comm().GetAllUserSiteLists(&stored, 1), 12);
    EXPECT_EQ(Described(stored), expected);
    // The stored lists must survive writing and rereading the user file, not just live in memory.
    Reload();
    CommInfoArray reloaded;
    EXPECT_EQ(Comm().GetAllUserSiteLists(&reloaded, 1), 12);
    EXPECT_EQ(Described(reloaded), expected);
}

TEST_F(QuoteCommTest, DefaultSitesAreWrittenOnlyWhenTheChoiceChanges) {
    CommInfo kept = Site(SERVER_KIND_QUOTE, "主站", 1);
    CommInfo chosen = Site(SERVER_KIND_QUOTE, "备站", 1);
    CommInfoArray none, first, second;
    first.Add(&kept);
    second.Add(&chosen);
    // 主站 is already the Quote default in kServers, so nothing is modified and no user file
    // appears.
    Comm().SetDefaultSite(SERVER_KIND_QUOTE, &first, &none, -1);
    Comm().Save();
    EXPECT_FALSE(Exists("config\\ServerUser.xml")) << "the same default";
    // Both lists name a Quote default, and the later list's choice is the one kept.
    Comm().SetDefaultSites(&first, &second, 1);
    EXPECT_EQ(Comm().GetDefaultSite(SERVER_KIND_QUOTE, -1), "备站") << "the second list wins";
    CMap<int, int, CString, LPCTSTR> defaults;
    Comm().GetDefaultSites(&defaults, 1);
    EXPECT_EQ(defaults.GetCount(), 2);
}

TEST_F(QuoteCommTest, TheProxyIsWrittenInTheLayoutTheUpdateClientReads) {
    const ProxyConfig proxy = Proxy("秘密pw");
    EXPECT_TRUE(Comm().SetProxy(&proxy));
    ProxyConfig back;
    memset(&back, 0, sizeof back);
    EXPECT_TRUE(Comm().GetProxy(&back));
    EXPECT_STREQ(back.user_pswd, "秘密pw");
    Unload();

    // The file must begin with a GB2312 declaration, CRLF and then root, with nothing before them.
    EXPECT_EQ(ReadFile("config\\ServerUser.xml").find("<?xml version=\"1.0\" encoding=\"GB2312\" ?>\r\n<root>"), 0u);
    const std::string stored = UserAttribute("//Proxy/addr", "userpwd");
    EXPECT_EQ(UnprotectText(stored.c_str()), "秘密pw");
    EXPECT_EQ(stored.find("秘密"), std::string::npos) << "never in clear";
    std::string outline = UserOutline();
    // The protected text is replaced with '*' because its value cannot be written in the expected
    // outline.
    outline.replace(outline.find(stored), stored.size(), "*");
    EXPECT_EQ(outline, "Proxy[useChannel=3,enable=1](addr[type=2,IP=192.168.1.9,port=8080,username=用户,userpwd=*])");

    // The same proxy again writes nothing (protecting anew would change the stored text).
    const std::string written = ReadFile("config\\ServerUser.xml");
    // Reload makes the manager read the protected password back from the file before comparing.
    Reload();
    EXPECT_TRUE(Comm().SetProxy(&proxy));
    Comm().Save();
    EXPECT_EQ(ReadFile("config\\ServerUser.xml"), written);
    // After deleting the proxy and unloading, the user root has no children left, which gives the
    // empty outline.
    Comm().DeleteProxy();
    Unload();
    EXPECT_EQ(UserOutline(), "");
}

TEST_F(QuoteCommTest, APlainPasswordWrittenByHandIsReadAndStoredProtectedAtTheNextSave) {
    // Both passwords are plain text here, as a user might type them into the file by hand.
    WriteXml("config\\ServerUser.xml",
             "<root><Proxy useChannel=\"0\" enable=\"1\"><addr type=\"1\" IP=\"h\" port=\"1\" username=\"u\" "
             "userpwd=\"plain-secret\"/></Proxy><Account><Level2Acc name=\"l2\" pwd=\"other-secret\"/></Account></root>");
    ProxyConfig proxy;
    memset(&proxy, 0, sizeof proxy);
    EXPECT_TRUE(Comm().GetProxy(&proxy));
    EXPECT_STREQ(proxy.user_pswd, "plain-secret");
    CString name, password;
    EXPECT_TRUE(Comm().GetLevel2Account(name, password));
    EXPECT_EQ(password, "other-secret");
    // Nothing was set. Loading plain passwords alone is enough for Unload to rewrite them
    // protected.
    Unload();
    const std::string file = ReadFile("config\\ServerUser.xml");
    EXPECT_EQ(file.find("plain-secret"), std::string::npos);
    EXPECT_EQ(file.find("other-secret"), std::string::npos);
    EXPECT_EQ(UnprotectText(UserAttribute("//Proxy/addr", "userpwd").c_str()), "plain-secret");
}

TEST_F(QuoteCommTest, APasswordTheSystemWillNotProtectLeavesTheStoredSettingsAsTheyWere) {
    const ProxyConfig stored = Proxy("旧口令");
    ASSERT_TRUE(Comm().SetProxy(&stored));
    Comm().SetLevel2Account("二级", "旧二级口令");
    Comm().Save();
    const std::string before = ReadFile("config\\ServerUser.xml");
    {
        // While this object is in force, protection fails.
        RefusedProtection refused;
        ASSERT_TRUE(refused.InForce());
        ProxyConfig changed = Proxy("新口令");
        changed.port = 9090;
        // The new port 9090 is not applied either, so the stored proxy stays whole.
        EXPECT_FALSE(Comm().SetProxy(&changed)) << "not stored: the caller must not take it as saved";
        // This account change is dropped as well, as the checks below show.
        Comm().SetLevel2Account("新二级", "新二级口令");
    }
    ProxyConfig proxy;
    memset(&proxy, 0, sizeof proxy);
    EXPECT_TRUE(Comm().GetProxy(&proxy));
    EXPECT_STREQ(proxy.user_pswd, "旧口令");
    EXPECT_EQ(proxy.port, 8080);
    CString name, password;
    EXPECT_TRUE(Comm().GetLevel2Account(name, password));
    EXPECT_EQ(name, "二级");
    EXPECT_EQ(password, "旧二级口令");
    Unload();
    // The file is byte-identical, so no partial change was written.
    EXPECT_EQ(ReadFile("config\\ServerUser.xml"), before);

    // An empty password needs no protection and is stored as the empty text.
    Reload();
    // Protection is still refused here, yet an empty password is stored.
    RefusedProtection refused;
    const ProxyConfig withoutPassword = Proxy("");
    EXPECT_TRUE(Comm().SetProxy(&withoutPassword));
    memset(&proxy, 0, sizeof proxy);
    EXPECT_TRUE(Comm().GetProxy(&proxy));
    EXPECT_STREQ(proxy.user_pswd, "");
}

TEST_F(QuoteCommTest, AProxyElementWithoutAddressSetsOnlyTheSwitches) {
    WriteXml("config\\ServerUser.xml", "<root><Proxy useChannel=\"4\" enable=\"1\"/></root>");
    ProxyConfig proxy;
    memset(&proxy, 0, sizeof proxy);
    // Without an addr child, GetProxy answers false but still fills the two switches from the
    // Proxy element.
    EXPECT_FALSE(Comm().GetProxy(&proxy));
    EXPECT_EQ(proxy.use_channel, 4);
    EXPECT_EQ(proxy.enable, 1);
    // A null proxy is refused.
    EXPECT_FALSE(Comm().SetProxy(nullptr));
}

// Nothing can be stored without a document to hold it: the caller is not told it was saved.
TEST(QuoteCommProxyTest, AProxyWithNowhereToGoIsReportedAsNotStored) {
    const ProxyConfig proxy = Proxy("pw");
    ProxyConfig nothing;
    memset(&nothing, 0, sizeof nothing);
    // This object is bound to no document.
    CQvCommunication unbound;
    EXPECT_FALSE(unbound.SetProxy(&proxy));
    // Even a zeroed proxy is refused. No comparison with stored data can excuse the write.
    EXPECT_FALSE(unbound.SetProxy(&nothing)) << "not even one equal to what no document holds";
    CConfigBase neverLoaded;  // a document without a user layer
    CQvCommunication withoutUserLayer;
    // The document it is bound to was never loaded.
    withoutUserLayer.Bind(&neverLoaded);
    EXPECT_FALSE(withoutUserLayer.SetProxy(&proxy));
}

TEST_F(QuoteCommTest, SavedAccountsMoveToTheEndAndCellsCompareWithCase) {
    CStringArray accounts;
    // The accounts come as triples of name, type and cell. The count passed to SetAccountList is
    // the number of triples to take.
    const char* const triples[] = {"张三", "1", "CellA", "李四", "2", "cella", "张三", "1", "CellA"};
    for (const char* text : triples) accounts.Add(text);
    EXPECT_TRUE(Comm().SetAccountList(&accounts, 2));
    // Re-saving 张三 moves that account after 李四.
    EXPECT_TRUE(Comm().SetAccountList(&accounts, 3)) << "the third repeats the first";
    CStringArray listed;
    // The list is flattened into triples, so the count is 2 accounts but six strings. 张三 starts at
    // index 3.
    EXPECT_EQ(Comm().GetAccountList(&listed, ""), 2);
    EXPECT_EQ(listed[0], "李四");
    EXPECT_EQ(listed[3], "张三");
    CStringArray cellA;
    // Cells compare with case, so "cella" does not match "CellA".
    EXPECT_EQ(Comm().GetAccountList(&cellA, "CellA"), 1);
    CString name, type, cell;
    EXPECT_TRUE(Comm().GetFirstAccount(name, type, cell));
    // The first account is 李四 now that 张三 has moved to the end.
    EXPECT_EQ(cell, "cella");
    EXPECT_TRUE(Comm().SetSaveAccount(1)) << "unchanged";
    EXPECT_TRUE(Comm().SetHideAccount(1));
    EXPECT_EQ(Comm().GetHideAccount(), 1);
    EXPECT_TRUE(Comm().ClearAccountList());
    EXPECT_FALSE(Comm().GetFirstAccount(name, type, cell));
}

}  // namespace
}  // namespace corvanetest
