// Trade parameters: the account -> cell -> defaults chain, shared configuration blocks, cell and
// account keys, the typed item lists, the function tree and the quick-trade switch.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>

#include "NodeData.h"
#include "TradeConfigObj.h"
#include "parameter_names.h"
#include "trade_fixture.h"

namespace tradetest {
namespace {

// Cell 3 has its own MoneyType and StockFareSet and names Block3 for the rest; cell 7 names a
// block that does not exist; cell 9 has no attributes at all.
const char kCells[] =
    "<root><CellConfig>"
    "<Cell id=\"3\" caption=\"Cell three\" serverid=\"\" branchno=\"8\" config=\"Block3\">"
    "<MoneyType><Item Name=\"cell money\" Value=\"9\"/></MoneyType>"
    "<StockFareSet><Item Name=\"f\" Id=\"65537\" YJRatio=\"0.0003\"/></StockFareSet>"
    "</Cell>"
    "<Cell id=\"7\" serverid=\"12\" celltype=\"2\" config=\"Missing\"/>"
    "<Cell id=\"9\"/>"
    "</CellConfig>"
    "<Block3><MoneyType><Item Name=\"block money\"/></MoneyType><IDKind><Item Name=\"block id\"/></IDKind>"
    "<FunctionTree><Node Name=\"n\"/></FunctionTree></Block3>"
    "<Switch><QuickTrade value=\"1\"/></Switch>"
    "</root>";

// The only account element, keyed "3-42" as cell and account joined by a dash, supplies just
// IDKind.
const char kAccounts[] =
    "<root><AccountConfig><Account id=\"3-42\"><IDKind><Item Name=\"account id\"/></IDKind></Account>"
    "</AccountConfig></root>";

// Both files are written before the object is built over the folder, and each test gets a folder
// of its own.
class TradeParamsTest : public ::testing::Test {
protected:
    TradeParamsTest() {
        folder.Config("TradeConfig.xml", kCells);
        folder.Config("TradeConfigUser.xml", kAccounts);
        trade.reset(new CTradeConfigObj(folder.Path()));
    }
    ProgramFolder folder;
    std::unique_ptr<CTradeConfigObj> trade;
};

TEST_F(TradeParamsTest, AnAccountFallsBackToItsCellAndThenToTheDefaults) {
    // The live-wrapper count taken now is compared after Release, so any link of the account, cell
    // or defaults chain left alive shows as a difference.
    const long before = WrapperCensus::Alive();
    ICCommParamList* account = trade->GetAccountConfig("3", "42");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(FirstItemName(account->GetIDKind()), "account id");
    // Both cell 3 and Block3 have a MoneyType; the cell's own element is the one that answers.
    EXPECT_EQ(FirstItemName(account->GetMoneyType()), "cell money") << "from the cell, not its block";
    // DefaultReqData appears in neither file, so the answer comes from the shipped defaults.
    EXPECT_EQ(FirstItemName(account->GetParam("DefaultReqData", "")), "op_branch_no") << "from the defaults";
    EXPECT_EQ(FirstItemName(account->GetParam("NoSuchParameter", "")), "(none)");
    account->Release();
    EXPECT_EQ(WrapperCensus::Alive(), before) << "releasing the account list releases the chain";
}

TEST_F(TradeParamsTest, AnAccountWithoutElementAnswersFromTheCell) {
    // "3-43" has no Account element but still gets a list; its IDKind skips the account and the
    // cell, which lacks one, and comes from Block3.
    ICCommParamList* account = trade->GetAccountConfig("3", "43");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(FirstItemName(account->GetIDKind()), "block id") << "the cell's block";
    account->Release();
    // An empty account keys the account list by the cell id alone.
    ICCommParamList* cellOnly = trade->GetAccountConfig("3", "");
    EXPECT_EQ(FirstItemName(cellOnly->GetMoneyType()), "cell money");
    cellOnly->Release();
}

TEST_F(TradeParamsTest, SetKeyJoinsCellAndAccount) {
    ICellList* cells = trade->GetCellConfig();
    ASSERT_NE(cells, nullptr);
    CCommParamList* list = dynamic_cast<CCommParamList*>(cells);
    ASSERT_NE(list, nullptr);
    // With an empty account the stored key is the cell id alone, with no trailing dash.
    cells->SetKey("3", "");
    EXPECT_STREQ(list->StoredKey().GetString(), "3");
    cells->SetKey("3", "42");
    EXPECT_STREQ(list->StoredKey().GetString(), "3-42");
    cells->Release();
}

TEST_F(TradeParamsTest, CellKeysAreNumbersAndNothingElse) {
    ICellList* cells = trade->GetCellConfig();
    ASSERT_NE(cells, nullptr);
    struct Case {
        const char* key;
        const char* money;
    } cases[] = {
        {"3", "cell money"},
        {"03", "cell money"},          // the id compares as a number
        {"3-42", "人民币"},  // no cell: the defaults' first MoneyType item
        {"3 or 1=1", "人民币"},
        {"3]|//Cell[@id=3", "人民币"},
    };
    for (const Case& c : cases) {
        // The key is passed straight to GetParam here, without SetKey, so the list keeps no state
        // between cases.
        INodeTreeData* money = cells->GetParam("MoneyType", c.key);
        EXPECT_EQ(FirstItemName(money), c.money) << c.key;
    }
    cells->Release();
}

TEST_F(TradeParamsTest, ABlockAnswersWhatTheCellLacksAndTheCellWins) {
    ICellList* cells = trade->GetCellConfig();
    cells->SetKey("3", "");
    EXPECT_EQ(FirstItemName(cells->GetIDKind()), "block id");
    EXPECT_EQ(FirstItemName(cells->GetMoneyType()), "cell money");
    // Cell 7 names the block "Missing"; no such element exists, so the lookup goes past it to the
    // defaults rather than failing.
    cells->SetKey("7", "");  // its block does not exist
    EXPECT_EQ(FirstItemName(cells->GetIDKind()), "身份证") << "the defaults";
    cells->Release();
}

TEST_F(TradeParamsTest, CellItemsReadTheirAttributes) {
    ICellList* cells = trade->GetCellConfig();
    ASSERT_NE(cells, nullptr);
    // Three Cell elements; GetItem(1) is the second in file order, cell 7.
    EXPECT_EQ(cells->GetCount(), 3);
    ICellItem* three = cells->FindItem("3");
    ICellItem* seven = cells->GetItem(1);
    ICellItem* nine = cells->FindItem("9");
    ASSERT_TRUE(three && seven && nine);
    // Cell 9 has no celltype, which reads as 0; cell 3's empty serverid falls back to its id 3,
    // while cell 7's 12 is used as written.
    EXPECT_EQ(three->GetServerId(), 3) << "an empty serverid takes the id";
    EXPECT_EQ(seven->GetServerId(), 12);
    EXPECT_EQ(seven->GetCellType(), 2);
    EXPECT_EQ(nine->GetCellType(), 0);
    EXPECT_EQ(Text([&](CString& s) { three->GetCaption(s); }), "Cell three");
    EXPECT_EQ(Text([&](CString& s) { three->GetBranchNo(s); }), "8");
    EXPECT_EQ(Text([&](CString& s) { nine->GetTypeName(s); }), "");
    three->Release();
    seven->Release();
    nine->Release();
    cells->Release();
}

TEST_F(TradeParamsTest, TheFunctionTreeComesFromTheCellsBlock) {
    // The returned element sits in the loaded document under Block3 and is not released by the
    // caller.
    TiXmlElement* tree = trade->GetCellFunctionTree("3", "ignored");
    ASSERT_NE(tree, nullptr);
    EXPECT_STREQ(tree->Value(), "FunctionTree");
    EXPECT_STREQ(tree->Parent()->Value(), "Block3");
    const long before = WrapperCensus::Alive();
    // Cell 7's missing block and the unknown cell 99 both give null, and neither path leaves a
    // wrapper alive.
    EXPECT_EQ(trade->GetCellFunctionTree("7", ""), nullptr);
    EXPECT_EQ(trade->GetCellFunctionTree("99", ""), nullptr);
    EXPECT_EQ(WrapperCensus::Alive(), before) << "the cell and the list are released";
}

TEST_F(TradeParamsTest, TheQuickTradeSwitchIsOneObject) {
    ISwitchConfig* first = trade->GetSwitchConfig();
    ASSERT_NE(first, nullptr);
    // Each call hands back the same pointer, and the test never releases it.
    EXPECT_EQ(trade->GetSwitchConfig(), first);
    EXPECT_EQ(Text([&](CString& s) { first->GetQuickTrade(s); }), "1");
}

TEST_F(TradeParamsTest, TypedListsReadTheirItems) {
    ICCommParamList* account = trade->GetAccountConfig("3", "42");
    ASSERT_NE(account, nullptr);

    ITradeMarketList* markets = account->GetMarketTypeList();
    ASSERT_NE(markets, nullptr);
    ITradeMarketItem* market = markets->FindItem("D");
    ASSERT_NE(market, nullptr);
    // Neither test file has a MarketType list, so "D" and its money type 1 come from the shipped
    // defaults.
    EXPECT_EQ(market->GetMoneyType(), 1);
    EXPECT_EQ(Text([&](CString& s) { market->GetAccountType(s); }), "D");
    market->Release();
    markets->Release();

    ITradeAccountTypeList* types = account->GetAccountTypeList("");
    ASSERT_NE(types, nullptr);
    // A name missing from the list still answers, with back type "1" and market type "0".
    EXPECT_EQ(Text([&](CString& s) { types->GetBackType(s, "nobody"); }), "1");
    EXPECT_EQ(Text([&](CString& s) { types->GetMarketType(s, "nobody"); }), "0");
    EXPECT_EQ(Text([&](CString& s) { types->GetBackType(s, "上海B股"); }), "D");
    ITradeAccountTypeItem* shanghaiB = types->GetItem(2);
    ASSERT_NE(shanghaiB, nullptr);
    EXPECT_EQ(Text([&](CString& s) { shanghaiB->GetVisibleName(s); }), "上海B股")
        << "no VisibleName: the Name";
    shanghaiB->Release();
    types->Release();

    IFareSetList* fares = account->GetStockFareSet();
    ASSERT_NE(fares, nullptr);
    IFareSetItem* fare = fares->GetItem(0);
    ASSERT_NE(fare, nullptr);
    // 65537 is 65536 + 1, so its low 16 bits leave 1.
    EXPECT_EQ(fare->GetId(), 1) << "16 bits of 65537";
    EXPECT_DOUBLE_EQ(fare->GetYJRatio(), 0.0003);
    EXPECT_DOUBLE_EQ(fare->GetMinFare(), 0.0);
    fare->Release();
    fares->Release();

    IModifyPassowrdTypeList* passwords = account->GetModifyPasswordTypeList();
    ASSERT_NE(passwords, nullptr);
    IModifyPassowrdTypeItem* rule = passwords->GetItem(0);
    ASSERT_NE(rule, nullptr);
    // Neither file has password rules or risk questions; these values come from the defaults too.
    EXPECT_EQ(rule->GetNewMaxLen(), 6);
    rule->Release();
    passwords->Release();

    IFundRiskQuestionList* questions = account->GetQuestionParam();
    ASSERT_NE(questions, nullptr);
    IFundRiskQuestionItem* question = questions->FindItem("3");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetChoiceScore(), 10);
    question->Release();
    questions->Release();
    account->Release();
}

TEST(TradeConfigFilesTest, AFreshInstallationGetsItsFilesAndAccountConfig) {
    ProgramFolder folder;
    // The config folder exists but is empty, so both files are created: TradeConfig.xml as an
    // empty root, the user file with an empty AccountConfig.
    folder.scratch.MakeFolder("config");
    CTradeConfigObj trade(folder.Path());
    // Cell "1" exists nowhere, yet an account list is still handed out and answers from the
    // defaults.
    ICCommParamList* account = trade.GetAccountConfig("1", "");
    ASSERT_NE(account, nullptr) << "the cell list is missing: the account falls back to the defaults";
    EXPECT_EQ(FirstItemName(account->GetMarketTypeList()), "1");
    account->Release();
    EXPECT_NE(folder.Read("TradeConfig.xml").find("<root />"), std::string::npos);
    EXPECT_NE(folder.Read("TradeConfigUser.xml").find("<AccountConfig />"), std::string::npos)
        << folder.Read("TradeConfigUser.xml");
    // The created TradeConfig.xml has no CellConfig element, so there is no cell list to hand out.
    EXPECT_EQ(trade.GetCellConfig(), nullptr) << "no CellConfig";
}

TEST(TradeConfigFilesTest, AnUnreadableUserFileIsNotOverwritten) {
    ProgramFolder folder;
    folder.Config("TradeConfig.xml", kCells);
    // The text ends inside an open Account element, so the user file fails to parse.
    const std::string broken = "<root><AccountConfig><Account id=\"1\">";
    folder.scratch.WriteFile("config\\TradeConfigUser.xml", broken);
    CTradeConfigObj trade(folder.Path());
    ICCommParamList* account = trade.GetAccountConfig("3", "");
    ASSERT_NE(account, nullptr);
    // The account still answers through the cells file, and the next check shows the broken user
    // file's bytes are left as they were.
    EXPECT_EQ(FirstItemName(account->GetMoneyType()), "cell money");
    account->Release();
    EXPECT_EQ(folder.Read("TradeConfigUser.xml"), broken);
}

}  // namespace
}  // namespace tradetest
