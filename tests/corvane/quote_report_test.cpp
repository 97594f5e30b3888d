// Report columns, the user's display groups and the report tabs over files of the program folder.
#include <gtest/gtest.h>

#include "corvane/IQvReportColProp.h"
#include "corvane/IQvReportTab.h"
#include "corvane_fixture.h"
#include "quote_fixture.h"

namespace corvanetest {
namespace {

// Bond repeats id 5 with another name and an unreadable mask "zz"; id 7 has the mask "1F0g" and no
// width.
const char kColumns[] =
    "<root><ColumnProperty DefaultGroup=\"StockQuote\">"
    "<StockQuote name=\"行情\"><Item id=\"1\" name=\"代码\" CellMask=\"08\" width=\"70\"/>"
    "<Item id=\"5\" name=\"最新\" CellMask=\"38\" width=\"65\"/></StockQuote>"
    "<Bond name=\"债券\"><Item id=\"5\" name=\"另一个\" CellMask=\"zz\" width=\"1\"/>"
    "<Item id=\"7\" name=\"利率\" CellMask=\"1F0g\"/></Bond>"
    "</ColumnProperty></root>";

// The 行情 group's second item has no ColumnWidth, and 扩展 repeats column 1 of 行情.
const char kDisplay[] =
    "<root><DefaultDispColGroup name=\"行情\"/><DispColumn name=\"default\">"
    "<ColumnGroup name=\"行情\"><Item ColumnID=\"1\" ColumnWidth=\"40\"/><Item ColumnID=\"5\"/></ColumnGroup>"
    "<ColumnGroup name=\"扩展\"><Item ColumnID=\"1\" ColumnWidth=\"40\"/></ColumnGroup>"
    "<ColumnGroup name=\"财务\"><Item ColumnID=\"7\" ColumnWidth=\"80\"/></ColumnGroup>"
    "</DispColumn></root>";

// Builds a CUIntArray in the given order; display columns are passed as flat id,width pairs.
CUIntArray Values(std::initializer_list<UINT> values) {
    CUIntArray array;
    for (UINT value : values) array.Add(value);
    return array;
}

// Joins the names with commas for a single comparison; an empty array gives an empty string.
std::string Names(const CStringArray& names) {
    std::string joined;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) joined += std::string(i ? "," : "") + names[i].GetString();
    return joined;
}

class QuoteReportTest : public QuoteConfigTest {
protected:
    // Both shipped files are written before any test reads through the manager.
    QuoteReportTest() {
        WriteXml("config\\ReportColumn.xml", kColumns);
        WriteXml("config\\DispColumn.xml", kDisplay);
    }
    IQvReportColProp& Columns() { return *Manager().GetReportColProp(); }
    // Reads DispColumnUser.xml back from disk through a fresh CConfigBase, so the checks see what
    // was saved.
    std::string UserDisplay() {
        CConfigBase saved;
        saved.Load(0, "", (scratch.Path() + "config\\DispColumnUser.xml").c_str());
        return Outline(saved.userDoc.RootElement());
    }
};

TEST_F(QuoteReportTest, ColumnsAreReadOnceAndTheFirstDefinitionWins) {
    // The first definition of id 5 is the one in StockQuote, whose mask "38" is read as
    // hexadecimal 0x38.
    TableColProperty* latest = Columns().GetColumn(5);
    ASSERT_NE(latest, nullptr);
    EXPECT_STREQ(latest->name, "最新");
    EXPECT_EQ(latest->cellMask, 0x38);
    // "1F0g" is read up to its first non-hexadecimal character: 0x1F0, which is 496.
    EXPECT_EQ(Columns().GetColumnCellMask(7), 0x1F0) << "the leading hexadecimal digits";
    // An item without a width attribute reports 0.
    EXPECT_EQ(Columns().GetColumnWidth(7), 0);
    EXPECT_EQ(Columns().GetDefaultColumnGroup(), "StockQuote");
    CArray<TableColProperty*>* bond = Columns().GetColumnGroup("债券");
    ASSERT_NE(bond, nullptr);
    ASSERT_EQ(bond->GetSize(), 2);
    // Bond's first entry is the same pointer as the StockQuote record, so the later id 5 with mask
    // zz creates no record of its own.
    EXPECT_EQ(bond->GetAt(0), latest) << "the group shares the first record of id 5";
    // Asking again returns the same array, and an unknown group name gives null.
    EXPECT_EQ(Columns().GetColumnGroup("债券"), bond);
    EXPECT_EQ(Columns().GetColumnGroup("没有"), nullptr);
    CMapWordToPtr map;
    // The map holds the two columns of 行情, ids 1 and 5.
    EXPECT_TRUE(Columns().GetColumnGroupMap(&map, "行情"));
    EXPECT_EQ(map.GetCount(), 2);
}

TEST_F(QuoteReportTest, DisplayGroupsOfTheUserFileFollowTheShippedOnes) {
    // The user file repeats 财务 with no items and adds a new group, 我的.
    WriteXml("config\\DispColumnUser.xml",
             "<root><DispColumn><ColumnGroup name=\"财务\"/><ColumnGroup name=\"我的\"/></DispColumn></root>");
    CStringArray names, shipped;
    // Shipped names come first and then user-only ones; the repeated 财务 is counted once, so the
    // total is 4 against the 3 shipped names.
    EXPECT_EQ(Columns().GetDispGroupNames(&names), 4);
    EXPECT_EQ(Names(names), "行情,扩展,财务,我的");
    EXPECT_EQ(Columns().GetShippedDispGroupNames(&shipped), 3);
    CUIntArray* values = nullptr;
    // 行情 flattens to 1,40,5 plus a fourth value: column 5 has no width, so the 5 before it is
    // repeated, giving 4 values.
    EXPECT_EQ(Columns().GetDispGroupColumns("行情", &values), 4);
    EXPECT_EQ(values->GetAt(3), 5u) << "a missing width repeats the value before it";
    // The user's empty 财务 is used instead of the shipped one, so 0 values; an unknown group gives
    // -1.
    EXPECT_EQ(Columns().GetDispGroupColumns("财务", &values), 0) << "the user's group comes first";
    EXPECT_EQ(Columns().GetDispGroupColumns("没有", &values), -1);
}

TEST_F(QuoteReportTest, UnchangedColumnsWriteNothing) {
    // 1,40,5,5 is what 行情 already reads as, so nothing changes; the unknown default group is not
    // stored either, and Unload writes no file.
    CUIntArray same = Values({1, 40, 5, 5});
    EXPECT_TRUE(Columns().SetDispGroupColumns("行情", &same));
    Columns().SetDefaultDispGroup("没有的组");
    Unload();
    EXPECT_FALSE(Exists("config\\DispColumnUser.xml"));
}

// Each group customised keeps its own name and columns; customising one never renames another.
TEST_F(QuoteReportTest, ChangedColumnsGoToTheirOwnGroupInTheUserFile) {
    // 2,50,9 has an odd count: the pair (2,50) is kept and 9 is dropped.
    CUIntArray first = Values({2, 50, 9});
    CUIntArray second = Values({3, 60});
    Columns().SetDispGroupColumns("行情", &first);
    CUIntArray* values = nullptr;
    EXPECT_EQ(Columns().GetDispGroupColumns("行情", &values), 2) << "a last value without a partner is dropped";
    Columns().SetDispGroupColumns("扩展", &second);
    Columns().SetDefaultDispGroup("扩展");
    Unload();
    // The user file holds each changed group under its own name, followed by the default group.
    EXPECT_EQ(UserDisplay(),
              "DispColumn(ColumnGroup[name=行情](Item[ColumnID=2,ColumnWidth=50]) "
              "ColumnGroup[name=扩展](Item[ColumnID=3,ColumnWidth=60])) DefaultDispColGroup[name=扩展]");

    Reload();
    CUIntArray third = Values({7, 70});
    // After a reload, changing 扩展 again replaces only its columns; 行情 still starts with column 2.
    Columns().SetDispGroupColumns("扩展", &third);
    EXPECT_EQ(Columns().GetDispGroupColumns("行情", &values), 2);
    EXPECT_EQ(values->GetAt(0), 2u) << "the other group is untouched";
    Unload();
    EXPECT_EQ(UserDisplay(),
              "DispColumn(ColumnGroup[name=行情](Item[ColumnID=2,ColumnWidth=50]) "
              "ColumnGroup[name=扩展](Item[ColumnID=7,ColumnWidth=70])) DefaultDispColGroup[name=扩展]");
    Reload();
    CStringArray names;
    Columns().GetDispGroupNames(&names);
    // The user groups carry shipped names, so after a reload the name list is just the three
    // shipped groups, and 财务 still has its shipped columns 7 and 80.
    EXPECT_EQ(Names(names), "行情,扩展,财务");
    EXPECT_EQ(Columns().GetDispGroupColumns("财务", &values), 2);
    EXPECT_EQ(values->GetAt(0), 7u) << "the shipped group as it was";
}

TEST_F(QuoteReportTest, GroupsAreAddedOnceAndDeletedFromTheUserFile) {
    CUIntArray values = Values({1, 10});
    // Adding fails for a name that already exists, whether shipped or added just before.
    EXPECT_FALSE(Columns().AddDispGroup("行情", &values));
    EXPECT_TRUE(Columns().AddDispGroup("我的", &values));
    EXPECT_FALSE(Columns().AddDispGroup("我的", &values));
    // Deleting a shipped group succeeds but writes nothing for it, so after a reload it is listed
    // again.
    EXPECT_TRUE(Columns().DeleteDispGroup("扩展")) << "only in memory: the shipped file keeps it";
    Unload();
    EXPECT_EQ(UserDisplay(), "DispColumn(ColumnGroup[name=我的](Item[ColumnID=1,ColumnWidth=10]))");

    Reload();
    CStringArray names;
    Columns().GetDispGroupNames(&names);
    EXPECT_EQ(Names(names), "行情,扩展,财务,我的");
    // Deleting the user's group leaves an empty DispColumn in the user file; an unknown name
    // fails.
    EXPECT_TRUE(Columns().DeleteDispGroup("我的"));
    EXPECT_FALSE(Columns().DeleteDispGroup("没有"));
    Unload();
    EXPECT_EQ(UserDisplay(), "DispColumn");
}

TEST_F(QuoteReportTest, TabsFollowTheSwitchesAndTheBlockDefinitions) {
    // The tab file has an unnamed node with default item 2, a futures node, a Hong Kong node, two
    // block nodes and an element that is not a Node.
    WriteXml("config\\ReportTab.xml",
             "<root><Node name=\"\" defualtItem=\"2\"><Item id=\"1\" name=\"A股\" PageType=\"82\" PageTagType=\"8100\" "
             "MarketType=\"1,2,3,4,5,6,7,8,9,a,b,c,d,e,f\" ColGroup=\"行情\"/></Node>"
             "<Node name=\"期货\"><Item id=\"2\" name=\"上期所\"/></Node><Node name=\"港股\"><Item id=\"3\"/></Node>"
             "<Node name=\"系统板块\"/><Node name=\"自选板块\"/><Other name=\"x\"/></root>");
    // Futures support is off, Hong Kong support is on, and the self-block count is 2.
    WriteXml("config\\QvSystem.xml",
             "<root><QvSystem><SupportFutures value=\"0\"/><SupportHK value=\"1\"/></QvSystem>"
             "<Block><SelfBlockCount value=\"2\"/></Block></root>");
    // The system block file has one group with two blocks and one empty group; the user block file
    // has one group with one block.
    scratch.WriteFile("Block\\block.def", "[行业]\r\n银行=\r\n地产=\r\n[空组]\r\n");
    scratch.WriteFile("Block\\UsrDefblock.def", "[我的组]\r\n观察=\r\n");
    TabTree tabs;
    CUIntArray defaults;
    // 4 trees come back: the futures node is dropped and Other is not read as a node.
    ASSERT_EQ(Manager().GetReportTab()->GetTabs(&tabs, &defaults), 4) << "no futures node, Other is no Node";
    EXPECT_EQ(defaults[0], 2u);
    const TabItem* shares = tabs[0]->GetAt(0);
    EXPECT_EQ(shares->marketTypes[0], 1);
    // Of the 15 market codes listed, only the first twelve are kept, so index 11 holds c, which is
    // 12.
    EXPECT_EQ(shares->marketTypes[11], 0xc) << "the first twelve codes";
    EXPECT_STREQ(shares->colGroup, "行情");
    // The second tree is the Hong Kong node, whose only item has id 3.
    EXPECT_EQ(tabs[1]->GetAt(0)->id, 3) << "Hong Kong is switched on";

    const TabItemArray& system = *tabs[2];
    // The system tree is the heading 行业, with subItemCount 2, followed by its two blocks; the
    // empty group adds no entries.
    ASSERT_EQ(system.GetSize(), 3) << "one heading and two blocks; the empty group has none";
    EXPECT_STREQ(system[0]->name, "行业");
    EXPECT_EQ(system[0]->subItemCount, 2);
    EXPECT_STREQ(system[2]->blockName, "地产");
    EXPECT_EQ(system[2]->pageType, 0x90);
    EXPECT_EQ(system[2]->pageTagType, 0x8200);
    const TabItemArray& own = *tabs[3];
    // One block comes from the user block file, and two further entries named 自选 and 自选1 follow
    // it.
    ASSERT_EQ(own.GetSize(), 3);
    EXPECT_STREQ(own[0]->name, "观察");
    EXPECT_STREQ(own[1]->name, "自选");
    EXPECT_STREQ(own[2]->name, "自选1");
}

}  // namespace
}  // namespace corvanetest
