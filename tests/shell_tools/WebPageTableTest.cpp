// The web-page address table of config\WebPagecfg.xml.
#include "ToolFixture.h"

namespace tooltest {
namespace {

// The table covers these cases: a POPUP block that must be ignored; a first WEBPAGEURL block with
// repeated, empty, unknown and keyless entries; and a second WEBPAGEURL block.
const char kTable[] =
    "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
    "<block index=\"POPUP\"><params index=\"index\"><pageurl>http://popup/</pageurl></params></block>\n"
    "<block index=\"WEBPAGEURL\">\n"
    "  <!-- the pages of the tabs -->\n"
    "  <params index=\"index\">\n"
    "    <pageurl>http://home/index.html</pageurl>\n"
    "    <gotopage>http://home/goto.html</gotopage>\n"
    "    <visitorpage>http://home/visitor.html</visitorpage>\n"
    "    <tabkey>首页</tabkey><tabkey>home</tabkey>\n"
    "  </params>\n"
    "  <params index=\"zixun\"><tabkey>news</tabkey></params>\n"
    "  <params index=\"wealth\"><pageurl>http://wealth/old</pageurl></params>\n"
    "  <params index=\"wealth\"><pageurl>http://wealth/new</pageurl></params>\n"
    "  <params index=\"register\"><pageurl>http://reg/</pageurl><tabkey>ignored</tabkey></params>\n"
    "  <params index=\"forlogin\"><pageurl></pageurl></params>\n"
    "  <params index=\"findpassword\"><gotopage>http://find/</gotopage></params>\n"
    "  <params index=\"elsewhere\"><pageurl>http://other/</pageurl></params>\n"
    "  <params><pageurl>http://nokey/</pageurl></params>\n"
    "</block>\n"
    "<block index=\"WEBPAGEURL\"><params index=\"product\"><pageurl>http://second/</pageurl></params></block>\n";

TEST_F(ToolFixture, ReadsTheAddressTableByPageKey) {
    WriteConfig("WebPagecfg.xml", kTable);
    // Load answers 1 on success and 0 on failure.
    ASSERT_EQ(1, tool->LoadWebPageConfig());

    WebPageConfig* index = tool->GetWebPageConfig("index");
    ASSERT_NE(nullptr, index);
    EXPECT_STREQ("http://home/index.html", index->pageurl);
    EXPECT_STREQ("http://home/goto.html", index->gotopage);
    EXPECT_STREQ("http://home/visitor.html", index->visitorpage);
    ASSERT_EQ(2u, index->tabkeys.size());
    EXPECT_STREQ("首页", index->tabkeys[0]);
    // Tab keys keep the order they have in the file.
    EXPECT_STREQ("home", index->tabkeys[1]);

    WebPageConfig* wealth = tool->GetWebPageConfig("wealth");
    ASSERT_NE(nullptr, wealth);
    // "wealth" appears twice, and the later entry is the one kept.
    EXPECT_STREQ("http://wealth/new", wealth->pageurl);

    WebPageConfig* reg = tool->GetWebPageConfig("register");
    ASSERT_NE(nullptr, reg);
    EXPECT_STREQ("http://reg/", reg->pageurl);
    // "register" keeps its address, but its tabkey is expected to be dropped.
    EXPECT_TRUE(reg->tabkeys.empty());
}

TEST_F(ToolFixture, TabPageWithoutAddressKeepsItsTabKeys) {
    WriteConfig("WebPagecfg.xml", kTable);
    ASSERT_EQ(1, tool->LoadWebPageConfig());
    WebPageConfig* zixun = tool->GetWebPageConfig("zixun");
    ASSERT_NE(nullptr, zixun);
    // "zixun" has no pageurl, yet it still gets a record with an empty address and its tab key.
    EXPECT_STREQ("", zixun->pageurl);
    ASSERT_EQ(1u, zixun->tabkeys.size());
    EXPECT_STREQ("news", zixun->tabkeys[0]);
}

TEST_F(ToolFixture, AddressPagesWithoutAddressAndUnknownKeysHaveNoRecord) {
    WriteConfig("WebPagecfg.xml", kTable);
    ASSERT_EQ(1, tool->LoadWebPageConfig());
    // Each key is traced through the table. "forlogin" has an empty pageurl, and "findpassword"
    // only a gotopage. "elsewhere" has an address but no record is expected for it, nor for
    // "product" from the second block. Keys are matched case-sensitively, so "INDEX" fails, and
    // the entry without an index attribute is stored under neither "" nor "nokey".
    for (const char* key : {"forlogin", "findpassword", "elsewhere", "product", "INDEX", "", "nokey"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(nullptr, tool->GetWebPageConfig(key));
    }
}

TEST_F(ToolFixture, LoadFailsWithoutFileOrAddressBlock) {
    // No file has been written yet, so the load fails and leaves no records.
    EXPECT_EQ(0, tool->LoadWebPageConfig());
    EXPECT_EQ(nullptr, tool->GetWebPageConfig("index"));

    // Block names are compared case-sensitively, so "webpageurl" is not the address block.
    WriteConfig("WebPagecfg.xml",
                "<block index=\"webpageurl\"><params index=\"index\"><pageurl>x</pageurl></params></block>");
    // A fresh tool object, so no state from the earlier load carries into this one.
    Make();
    EXPECT_EQ(0, tool->LoadWebPageConfig());

    // XML cut off inside its elements must make the load fail as well.
    WriteConfig("WebPagecfg.xml", "<block index=\"WEBPAGEURL\"><params index=\"index\">");
    Make();
    EXPECT_EQ(0, tool->LoadWebPageConfig());
}

}  // namespace
}  // namespace tooltest
