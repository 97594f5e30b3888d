// Arbitrage settings: alarms, named values, cost lists and fund limits over config\Arbitrage.xml,
// changed in memory and written when the trade configuration goes away.
#include <gtest/gtest.h>

#include <memory>

#include "TradeConfigObj.h"
#include "corvane/ITradeArbitrage.h"
#include "trade_fixture.h"

namespace tradetest {
namespace {

// Arbitrage.xml for every fixture test. It holds two voice items, the second with isopen 2 and no
// path or color, and one basis item. It also has a yield element, named Miscellaneous values (one
// of them empty) and a stock cost list whose second item has only a name and id. The fund part has
// only two values and no margin ratio element, which later checks rely on.
const char kArbitrage[] =
    "<root><alarm>"
    "<voice><Item Name=\"first\" id=\"1\" path=\"a.wav\" color=\"255\" isopen=\"1\"/><Item Name=\"second\" id=\"2\" isopen=\"2\"/></voice>"
    "<basisalarm isopen=\"1\" basistype=\"3\"><Item id=\"1\" openbasis=\"1.5\" closebasis=\"0.5\"/></basisalarm>"
    "<yield isopen=\"0\" value=\"2.5\"/>"
    "</alarm>"
    "<Miscellaneous><entrust><Item id=\"1\" buy=\"b\" sell=\"s\"/></entrust><price value=\"7\"/><blank value=\"\"/>"
    "</Miscellaneous>"
    "<cost><stock><Item Name=\"sh\" id=\"1\" commissionrate=\"0.0003\"/><Item Name=\"sz\" id=\"2\"/></stock></cost>"
    "<fund><totalfund value=\"100000\"/><maxriskratio value=\"0.8\"/></fund>"
    "</root>";

class ArbitrageTest : public ::testing::Test {
protected:
    // The file must be in the scratch config folder before GetArbitrage reads it, so Config runs
    // before the trade configuration is built.
    ArbitrageTest() {
        folder.Config("Arbitrage.xml", kArbitrage);
        trade.reset(new CTradeConfigObj(folder.Path()));
        arbitrage = trade->GetArbitrage();
    }
    ProgramFolder folder;
    std::unique_ptr<CTradeConfigObj> trade;
    // Borrowed from trade. It is not used after trade is reset, because the arbitrage goes with
    // its owner.
    ITradeArbitrage* arbitrage = nullptr;
};

TEST_F(ArbitrageTest, AlarmsReadTheirFlagsAndLists) {
    ASSERT_NE(arbitrage, nullptr);
    // A second call gives the same pointer, so the arbitrage is built once and kept for later
    // calls.
    EXPECT_EQ(trade->GetArbitrage(), arbitrage) << "kept";
    IAlarmConfig* alarm = arbitrage->GetAlarmConfig();
    EXPECT_EQ(arbitrage->GetAlarmConfig(), alarm);
    EXPECT_TRUE(alarm->IsBasisAlarmOpen());
    EXPECT_EQ(alarm->GetBasisType(), 3);
    EXPECT_FALSE(alarm->IsYieldAlarmOpen());
    EXPECT_DOUBLE_EQ(alarm->GetYield(), 2.5);

    IVoiceList* voices = alarm->GetVoiceList();
    ASSERT_NE(voices, nullptr);
    EXPECT_EQ(voices->GetCount(), 2);
    IVoiceItem* first = voices->GetItem(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(voices->GetItem(0), first) << "items belong to the list";
    EXPECT_TRUE(first->IsOpen());
    EXPECT_EQ(first->GetColor(), 255);
    // Only isopen 1 reads as open; any other value, 2 here, reads as closed.
    EXPECT_FALSE(voices->GetItem(1)->IsOpen()) << "isopen 2 is not open";
    // An index equal to the count gives null rather than failing.
    EXPECT_EQ(voices->GetItem(2), nullptr);
    IVoiceItem* byName = voices->FindItem("second");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->GetID(), 2);
    EXPECT_EQ(voices->FindItem("first")->GetID(), 1) << "two keys, two items";
    // After Release, GetItem still reaches the item and reads id 1, which shows the list kept it
    // alive.
    first->Release();  // does nothing: the list keeps it
    EXPECT_EQ(voices->GetItem(0)->GetID(), 1);

    IBasisList* basis = alarm->GetBasisList();
    ASSERT_EQ(basis->GetCount(), 1);
    EXPECT_DOUBLE_EQ(basis->GetItem(0)->GetOpenBasis(), 1.5);
}

TEST_F(ArbitrageTest, CostListsByCategory) {
    ICostConfig* cost = arbitrage->GetCostConfig();
    // A category code picks a child element under cost. 0x2000 and 0x4000 find no element and give
    // null, while 0x1000 finds the stock list.
    EXPECT_EQ(cost->GetCostList(0x2000), nullptr);
    EXPECT_EQ(cost->GetCostList(0x4000), nullptr) << "no futures element";
    ICostList* stock = cost->GetCostList(0x1000);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(cost->GetCostList(0x1000), stock);
    ICostItem* sh = stock->FindItem("sh");
    ASSERT_NE(sh, nullptr);
    EXPECT_DOUBLE_EQ(sh->GetCommissionRate(), 0.0003);
    // An attribute the item lacks reads as 0.0.
    EXPECT_DOUBLE_EQ(sh->GetMaxValue(), 0.0);
    EXPECT_EQ(stock->FindItem("sz")->GetID(), 2);
}

TEST_F(ArbitrageTest, NamedValuesAreTagsNotExpressions) {
    IMiscellaneousConfig* misc = arbitrage->GetMiscellaneousConfig();
    EXPECT_STREQ(misc->GetValue("price").GetString(), "7");
    EXPECT_STREQ(misc->GetValue("blank").GetString(), "");
    // The argument is a tag name, not an XPath expression, so a union or a wildcard matches
    // nothing and gives an empty string.
    EXPECT_STREQ(misc->GetValue("price | //totalfund").GetString(), "");
    EXPECT_STREQ(misc->GetValue("*").GetString(), "");
    // SetValue creates no element for an unknown name, so the next read still gives an empty
    // string.
    misc->SetValue("missing", "1");
    EXPECT_STREQ(misc->GetValue("missing").GetString(), "");
    IEntrustItem* entrust = misc->GetEntrustConfigList()->GetItem(0);
    ASSERT_NE(entrust, nullptr);
    // Text collects the CString that GetSell fills as an out-parameter.
    EXPECT_EQ(Text([&](CString& s) { entrust->GetSell(s); }), "s");
}

TEST_F(ArbitrageTest, FundValuesAreCachedUnlessNegative) {
    IFundConfig* fund = arbitrage->GetFundConfig();
    EXPECT_DOUBLE_EQ(fund->GetTotalFund(), 100000.0);
    // No maxriskratio sibling exists for margin either, so a missing element reads as 0.0.
    EXPECT_DOUBLE_EQ(fund->GetMarginRatio(), 0.0) << "no element";
    fund->SetTotalFund(-5.0);
    // A negative value is not served from the cache. The getter reads the element it has just
    // written and returns -5.
    EXPECT_DOUBLE_EQ(fund->GetTotalFund(), -5.0) << "read again from the element it wrote";
    fund->SetMaxRiskRatio(0.5);
    EXPECT_DOUBLE_EQ(fund->GetMaxRiskRatio(), 0.5);
}

TEST_F(ArbitrageTest, ChangesReachTheFileOnlyAtUnload) {
    arbitrage->GetMiscellaneousConfig()->SetValue("price", "8");
    arbitrage->GetAlarmConfig()->SetYieldAlarmOpen(1);
    arbitrage->GetAlarmConfig()->GetVoiceList()->GetItem(0)->SetColor(65280);
    arbitrage->GetCostConfig()->GetCostList(0x1000)->GetItem(1)->SetMinValue(2.5);
    EXPECT_STREQ(arbitrage->GetMiscellaneousConfig()->GetValue("price").GetString(), "8");
    // Setters change only the document in memory, so the file on disk still equals the text it
    // started with.
    EXPECT_EQ(folder.Read("Arbitrage.xml"), Xml(kArbitrage)) << "untouched until unload";
    // Destroying the trade configuration is what writes Arbitrage.xml.
    trade.reset();
    const std::string saved = folder.Read("Arbitrage.xml");
    EXPECT_NE(saved.find("<price value=\"8\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("<yield isopen=\"1\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("color=\"65280\""), std::string::npos) << saved;
    // Doubles are written with six decimals, so 2.5 becomes 2.500000. The attribute is added to
    // the sz item, which had none.
    EXPECT_NE(saved.find("minvalue=\"2.500000\""), std::string::npos) << saved;
}

TEST(ArbitrageFileTest, AFirstStartWritesAnEmptyRoot) {
    ProgramFolder folder;
    // The config folder exists but holds no file, so GetArbitrage writes an empty root and reads
    // that.
    folder.scratch.MakeFolder("config");
    CTradeConfigObj trade(folder.Path());
    ITradeArbitrage* arbitrage = trade.GetArbitrage();
    ASSERT_NE(arbitrage, nullptr);
    EXPECT_NE(folder.Read("Arbitrage.xml").find("<root />"), std::string::npos);
    IAlarmConfig* alarm = arbitrage->GetAlarmConfig();
    EXPECT_EQ(alarm->GetVoiceList()->GetCount(), 0);
    EXPECT_EQ(alarm->GetVoiceList()->GetItem(0), nullptr);
    EXPECT_FALSE(alarm->IsYieldAlarmOpen());
    EXPECT_EQ(alarm->GetBasisType(), 0);
    // SetYield only changes an existing element, so with none the yield stays 0.
    alarm->SetYield(3.0);  // no element: nothing is created
    EXPECT_DOUBLE_EQ(alarm->GetYield(), 0.0);
    EXPECT_EQ(arbitrage->GetCostConfig()->GetCostList(0x1000), nullptr);
    EXPECT_DOUBLE_EQ(arbitrage->GetFundConfig()->GetTotalFund(), 0.0);
}

TEST(ArbitrageFileTest, AFileThatDoesNotParseSurvivesTheUnload) {
    ProgramFolder folder;
    // Neither yield nor root is closed, so parsing fails. Every value reads as its default, and
    // unloading leaves the file byte for byte as it was.
    const std::string broken = "<root><alarm><yield isopen=\"1\"></alarm>";
    folder.scratch.WriteFile("config\\Arbitrage.xml", broken);
    {
        CTradeConfigObj trade(folder.Path());
        ITradeArbitrage* arbitrage = trade.GetArbitrage();
        ASSERT_NE(arbitrage, nullptr);
        EXPECT_FALSE(arbitrage->GetAlarmConfig()->IsYieldAlarmOpen());
    }
    EXPECT_EQ(folder.Read("Arbitrage.xml"), broken);
}

TEST(ArbitrageFileTest, NoFolderToWriteInMeansNoArbitrage) {
    // Without a config folder the empty file cannot be written, and GetArbitrage gives null.
    ProgramFolder folder;  // no config\ folder: the empty file cannot be written
    CTradeConfigObj trade(folder.Path());
    EXPECT_EQ(trade.GetArbitrage(), nullptr);
    folder.scratch.MakeFolder("config");
    // The failed attempt is not kept, so once the folder exists the next call builds the
    // arbitrage.
    EXPECT_NE(trade.GetArbitrage(), nullptr) << "tried again";
}

}  // namespace
}  // namespace tradetest
