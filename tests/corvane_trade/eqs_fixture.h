// A strategy-trading configuration over a scratch program folder, with a system file holding
// fees, slippage, margins, the market tree, test instances, display counts and modules.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "ConfigDocuments.h"
#include "QVeQSConfigObj.h"
#include "TradeConfigObj.h"
#include "trade_fixture.h"

namespace tradetest {

// 0x1101 4353, 0x1102 4354, 0x1100 4352, 0x1200 4608, 0x1201 4609, 0x4100 16640, 0x4200 16896.
inline const char* StrategySystemFile() {
    // Fee type 1 has two stock items with the same market and trade type, so tests can tell the
    // first match from the second. Futures fee and margin entries exist only for IF. IF and IC
    // share market 16640 and differ only by kind_type. Test instance t1 appears twice, and one
    // display count lacks max_count.
    return "<root>"
           "<StockData>"
           "<Fee Fee_type=\"1\"><Item market_type=\"4353\" trade_type=\"1\" radio=\"0.0003\" unit=\"0\" min_fee=\"5\"/>"
           "<Item market_type=\"4353\" trade_type=\"1\" radio=\"0.0009\" unit=\"1\" min_fee=\"6\"/></Fee>"
           "<Fee Fee_type=\"0\"><Item market_type=\"4354\" trade_type=\"2\" radio=\"0.0001\" unit=\"0\" min_fee=\"1\"/></Fee>"
           "<Slippage><Item market_type=\"4353\" trade_type=\"1\" radio=\"0.01\" unit=\"1\"/></Slippage>"
           "</StockData>"
           "<FutureData>"
           "<Fee Fee_type=\"1\"><Item market_type=\"16640\" kind_type=\"IF\" trade_type=\"1\" radio=\"0.000025\" unit=\"0\"/></Fee>"
           "<MarginRate><Item market_type=\"16640\" kind_type=\"IF\" margin_ratio=\"12\" unit=\"0\"/></MarginRate>"
           "</FutureData>"
           "<PriorityData><Slippage><Item code=\"600000\" market_type=\"4353\" trade_type=\"1\" radio=\"0.02\" unit=\"1\"/>"
           "</Slippage></PriorityData>"
           "<Market>"
           "<MarketItem market_type=\"4096\" name=\"Stocks\">"
           "<Bourse market_type=\"4352\" name=\"SH\"><Kind market_type=\"4353\" name=\"SH A\"/><Kind market_type=\"4354\" name=\"SH B\"/></Bourse>"
           "<Bourse market_type=\"4608\" name=\"SZ\"><Kind market_type=\"4609\" name=\"SZ A\"/></Bourse>"
           "</MarketItem>"
           "<MarketItem market_type=\"16384\" name=\"Futures\">"
           "<Bourse market_type=\"16640\" name=\"CFFEX\">"
           "<Kind market_type=\"16640\" kind_type=\"IF\" name=\"IF index\" contract_unit=\"300\" min_wave_price=\"0.2\"/>"
           "<Kind market_type=\"16640\" kind_type=\"IC\" name=\"IC index\" contract_unit=\"200\"/></Bourse>"
           "<Bourse market_type=\"16896\" name=\"SHFE\"><Kind market_type=\"16896\" kind_type=\"cu\" name=\"Copper\"/></Bourse>"
           "</MarketItem>"
           "</Market>"
           "<TestInstance><Item instance_id=\"t1\" instance_type=\"3\"/><Item instance_id=\"t1\" instance_type=\"4\"/>"
           "<Item instance_id=\"t2\" instance_type=\"5\"/></TestInstance>"
           "<DisplayDataCount><Item data_type=\"1\" max_count=\"50\"/><Item data_type=\"2\"/></DisplayDataCount>"
           "<StrategyDLL><Path value=\"strategy\"/><Info>"
           "<Item id=\"1\" remark=\"one\" filename=\"one.dll\" guid=\"{1}\"/>"
           "<Item id=\"2\" remark=\"two\" filename=\"two.dll\" guid=\"{2}\"/>"
           "</Info></StrategyDLL>"
           "</root>";
}

class StrategyTest : public ::testing::Test {
protected:
    // The system file is written before Open, because the configuration objects read it when they
    // are built.
    StrategyTest() {
        folder.Config("eQSStrategy.xml", StrategySystemFile());
        Open();
    }
    // A new run of the plug-in over the same files.
    void Open() {
        // eqs is reset first because it was built on the documents and trade objects that are
        // replaced next.
        eqs.reset();
        documents.reset(new CConfigDocuments(folder.Path()));
        trade.reset(new CTradeConfigObj(folder.Path()));
        // eqs keeps a reference to the documents and a pointer to the trade configuration, so both
        // must outlive it.
        eqs.reset(new CQVeQSConfigObj(*documents, trade.get(), folder.Path()));
        // fees and registry belong to eqs. They are fetched again on every Open and must not be
        // used after Close.
        fees = eqs->GetTradeFeeCfg();
        registry = eqs->GetStrategyDLLInfo();
    }
    void Close() {
        // eqs goes first, then the trade configuration and the documents it was built on.
        eqs.reset();
        trade.reset();
        documents.reset();
    }
    ~StrategyTest() override { Close(); }

    ProgramFolder folder;
    std::unique_ptr<CConfigDocuments> documents;
    std::unique_ptr<CTradeConfigObj> trade;
    std::unique_ptr<CQVeQSConfigObj> eqs;
    IeQSTradeFeeCfg* fees = nullptr;
    IStrategyDLLInfo* registry = nullptr;
};

}  // namespace tradetest
