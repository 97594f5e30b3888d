/*
 * Writes the configuration files that the trade and strategy-trading objects read, then gives the
 * slot tests access to those objects and to small readers of node text. A global gtest environment
 * writes TradeConfig.xml, TradeConfigUser.xml, both table files, Arbitrage.xml and eQSStrategy.xml
 * into the host's config folder once, before any test runs. It also deletes the strategy user
 * file, so the objects start from these bodies and anything written back comes from the current
 * run. Each body is built so that a single lookup yields a distinct, checkable value. The object
 * accessors go through the host by exact name each time, and the readers release the node they
 * read.
 */
#include "slots_fixture.h"

#include <gtest/gtest.h>

#include <testsupport/Files.h>

#include "HostBinding.h"
#include "TestHost.h"

namespace slottest {
namespace {

// Every written file begins with this declaration, so each body is read as GB2312.
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n";

// One parameter element of a cell: its first item named for the cell and the element.
std::string Parameter(const char* tag) {
    // For example, the tag "MoneyType" gives a MoneyType element whose one item is named
    // "cell-MoneyType" with Value "cell".
    return std::string("<") + tag + "><Item Name=\"cell-" + tag + "\" Value=\"cell\"/></" + tag + ">";
}

std::string TradeConfig() {
    // Cell 3 carries a distinct value in every attribute and parameter. Its config attribute names
    // the Block3 element written after CellConfig, and cell 4 has only a caption.
    std::string cell =
        "<Cell id=\"3\" caption=\"cap\" type=\"typ\" typename=\"tname\" serverid=\"12\" branchno=\"br\" celltype=\"2\" "
        "config=\"Block3\" Name=\"cell-name\" Value=\"cell-value\" ValueEx=\"cell-valueex\">"
        "<AccountType><Item Name=\"acct\" Type=\"t\" BackType=\"bt\" ShortName=\"sn\" MarketType=\"mt\" VisibleName=\"vn\"/>"
        "</AccountType>"
        "<ModifyPassWordType><Item Name=\"mp\" OldCharType=\"oct\" OldMaxLen=\"11\" OldMinLen=\"12\" NewCharType=\"nct\" "
        "NewMaxLen=\"13\" NewMinLen=\"14\"/></ModifyPassWordType>"
        "<MarketType><Item Name=\"mkt\" DisplayName=\"dn\" AccountType=\"at\" MoneyType=\"7\"/></MarketType>"
        "<QuestionParam><Item code=\"q1\" title=\"ti\" choice=\"ch\" choicetext=\"ct\" choicescore=\"21\" remark=\"rm\"/>"
        "</QuestionParam>"
        "<StockFareSet><Item Name=\"sf\" Id=\"65537\" FareName=\"fn\" ExchangeType=\"et\" EntrustBs=\"eb\" YJRatio=\"0.5\" "
        "YHRatio=\"1.5\" GHRatio=\"2.5\" QTRatio=\"3.5\" YJMin=\"4.5\" YHMin=\"5.5\" GHMin=\"6.5\" QTMin=\"7.5\" "
        "FareType=\"ft\" BalanceRatio=\"8.5\" ParRatio=\"9.5\" MaxFare=\"10.5\" MinFare=\"11.5\"/></StockFareSet>"
        "<FutureFareSet><Item Name=\"ff\" Id=\"3\"/></FutureFareSet>";
    // Each of these twelve tags becomes a parameter with one item named after the tag.
    const char* const plain[] = {"DefaultReqData", "SHSJWTType", "SZSJWTType", "ExceedFlag", "ChargeType",
                                 "DividendMethod", "MoneyType", "StockEntrustType", "IDKind", "EntrustStatus",
                                 "FundAccRiskTypes", "QXPriceSelect"};
    for (const char* tag : plain) cell += Parameter(tag);
    cell += "</Cell>";
    return std::string(kDeclaration) + "<root><CellConfig Name=\"cells\" Value=\"cv\" ValueEx=\"cvx\">" + cell + "<Cell id=\"4\" caption=\"four\"/></CellConfig>" +
           "<Block3><FunctionTree><Node Name=\"tree-root\"/></FunctionTree></Block3>"
           "<Switch><QuickTrade value=\"quick\"/></Switch></root>";
}

// Account 3-42 carries an IDKind parameter, while account 3-43 is empty.
const char kAccounts[] =
    "<root><AccountConfig><Account id=\"3-42\"><IDKind><Item Name=\"account-IDKind\"/></IDKind></Account>"
    "<Account id=\"3-43\"/></AccountConfig></root>";

// Dictionaries and colour rules before the tables, so that the tables are the only items counted.
const char kTables[] =
    "<Tables>"
    "<DataDict><Item Name=\"dd\" Value=\"dv\"><Column Name=\"1\" DispName=\"One\"/></Item></DataDict>"
    "<Color><Item Name=\"cc\"><Column Name=\"v\" Color=\"#FF0000\"/><Column Name=\"g\" Color=\"#00FF00\"/></Item></Color>"
    "<ReqParam><Item Name=\"5\" Value=\"rv\"><Item Name=\"req-a\"/><Item Name=\"req-b\"/></Item></ReqParam>"
    "<Item Name=\"12\" Value=\"tv\" ValueEx=\"tvx\">"
    "<Column Name=\"c1\" DispName=\"Col one\" DispFormat=\"###.00\" Align=\"R\" DataDict=\"dd\" Color=\"cc\"/>"
    "<Column Name=\"c2\" DispName=\"Col two\" Align=\"M\"/></Item>"
    "<Item Name=\"13\"/>"
    "</Tables>";

// Each alarm, cost and fund setting has its own value so that the setting read can be told apart.
const char kArbitrage[] =
    "<root><alarm>"
    "<voice><Item Name=\"v1\" id=\"1\" path=\"a.wav\" color=\"255\" isopen=\"1\"/><Item Name=\"v2\" id=\"2\"/></voice>"
    "<basisalarm isopen=\"1\" basistype=\"3\"><Item Name=\"b1\" id=\"4\" openbasis=\"1.5\" closebasis=\"2.5\"/></basisalarm>"
    "<yield isopen=\"1\" value=\"0.25\"/></alarm>"
    "<Miscellaneous><entrust><Item Name=\"e1\" id=\"6\" buy=\"b\" sell=\"s\"/></entrust><limit value=\"9\"/></Miscellaneous>"
    "<cost><stock><Item Name=\"s1\" id=\"7\" type=\"ty\" market=\"mk\" commissionrate=\"1\" stampdutyrate=\"2\" "
    "transferfeerate=\"3\" otherfeerate=\"4\" mincommission=\"5\" minstampduty=\"6\" mintransferfee=\"7\" "
    "minotherfee=\"8\" amountrate=\"9\" nominalvaluerate=\"10\" minvalue=\"11\" maxvalue=\"12\"/></stock>"
    "<futures><Item Name=\"f1\" id=\"8\"/></futures></cost>"
    "<fund><totalfund value=\"1000\"/><maxriskratio value=\"0.5\"/><marginratio value=\"0.25\"/></fund></root>";

// The stock fee radio 0.0003, the IF and IC kinds under CFFEX, test instance t1 of type 3, display
// count 50 and module one.dll are the values the strategy tests expect.
const char kStrategy[] =
    "<root>"
    "<StockData><Fee Fee_type=\"1\"><Item market_type=\"4353\" trade_type=\"1\" radio=\"0.0003\" unit=\"2\" min_fee=\"5\"/>"
    "</Fee><Slippage><Item market_type=\"4353\" trade_type=\"1\" radio=\"0.01\" unit=\"1\"/></Slippage></StockData>"
    "<FutureData><Fee Fee_type=\"1\"><Item market_type=\"16640\" kind_type=\"IF\" trade_type=\"1\" radio=\"0.000025\" "
    "unit=\"0\"/></Fee><MarginRate><Item market_type=\"16640\" kind_type=\"IF\" margin_ratio=\"12\" unit=\"0\"/>"
    "</MarginRate></FutureData>"
    "<Market>"
    "<MarketItem market_type=\"4096\" name=\"Stocks\"><Bourse market_type=\"4352\" name=\"SH\">"
    "<Kind market_type=\"4353\" name=\"SH A\"/></Bourse></MarketItem>"
    "<MarketItem market_type=\"16384\" name=\"Futures\"><Bourse market_type=\"16640\" name=\"CFFEX\">"
    "<Kind market_type=\"16640\" kind_type=\"IF\" name=\"IF index\" contract_unit=\"300\" min_wave_price=\"0.2\"/>"
    "<Kind market_type=\"16640\" kind_type=\"IC\" name=\"IC index\" contract_unit=\"200\"/></Bourse></MarketItem>"
    "</Market>"
    "<TestInstance><Item instance_id=\"t1\" instance_type=\"3\"/></TestInstance>"
    "<DisplayDataCount><Item data_type=\"1\" max_count=\"50\"/></DisplayDataCount>"
    "<StrategyDLL><Path value=\"strategy\"/><Info><Item id=\"1\" remark=\"one\" filename=\"one.dll\" guid=\"{1}\"/></Info>"
    "</StrategyDLL></root>";

class SlotFiles : public ::testing::Environment {
public:
    // This runs before the first test of the program, so every test sees these files.
    void SetUp() override {
        const std::string config = HostFolder() + "config\\";
        CreateDirectoryA(config.c_str(), nullptr);
        testsupport::WriteWholeFile(config + "TradeConfig.xml", TradeConfig());
        testsupport::WriteWholeFile(config + "TradeConfigUser.xml", kDeclaration + std::string(kAccounts));
        testsupport::WriteWholeFile(config + "Tables.xml", kDeclaration + std::string(kTables));
        testsupport::WriteWholeFile(config + "eQSTables.xml", kDeclaration + std::string(kTables));
        testsupport::WriteWholeFile(config + "Arbitrage.xml", kDeclaration + std::string(kArbitrage));
        testsupport::WriteWholeFile(config + "eQSStrategy.xml", kDeclaration + std::string(kStrategy));
        DeleteFileA((config + "eQSStrategyUser.xml").c_str());  // left by an earlier run
    }
};

::testing::Environment* const kFiles = ::testing::AddGlobalTestEnvironment(new SlotFiles);

}  // namespace

// Callers append "config\\" directly to this folder.
std::string HostFolder() { return testhost::Folder(); }

// Each call looks the object up again by exact name, and the host returns the same object every
// time.
ITradeConfigObj* Trade() { return static_cast<ITradeConfigObj*>(HostGetObject("Corvane.TradeConfigObj", "")); }

IQVeQSConfigObj* Strategy() { return static_cast<IQVeQSConfigObj*>(HostGetObject("Corvane.CQVeQSConfigObj", "")); }

// Returns "null" for no tree and "none" for a tree without items. The item is released but the
// tree is not.
std::string FirstItem(INodeTreeData* tree, const char* attribute) {
    if (!tree) return "null";
    INodeData* item = tree->GetItem(0);
    if (!item) return "none";
    CString text;
    item->GetAttribute(text, attribute);
    item->Release();
    return text.GetString();
}

// The dictionary is released after one lookup, so each call needs a fresh one. In the fixture, key
// "1" of dictionary "dd" translates to "One".
std::string Translation(ITradeDict* dictionary, const char* key) {
    if (!dictionary) return "null";
    CString out;
    const std::string text = dictionary->Translate(out, key).GetString();
    dictionary->Release();
    return text;
}

// The rule is released after one lookup. In the fixture, rule "cc" gives "#00FF00" for the value
// "g".
std::string ColourText(ITradeColor* rule, const char* value) {
    if (!rule) return "null";
    CString out;
    const std::string text = rule->GetColorText(out, value).GetString();
    rule->Release();
    return text;
}

}  // namespace slottest
