// Trade-side files deeper or wider than any real one: each list refuses its file before the parser
// sees it, on a worker thread as on the window's, works from an empty document instead and never
// writes over the file, not even where it saves a change or a container it adds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <testsupport/OutsizedXml.h>

#include "TradeConfigObj.h"
#include "corvane/ITradeArbitrage.h"
#include "parameter_names.h"
#include "trade_fixture.h"

namespace tradetest {
namespace {

using testsupport::Outsized;

struct TradeFile {
    const char* what;
    const char* file;  // its name in the config folder
    const char* body;  // "{deep}" where the chain goes
    // What the product takes from the file, and what it may write back.
    std::string (*read)(CTradeConfigObj& trade);
    const char* loaded;     // read's answer when the file was read
    const char* notLoaded;  // its answer from the empty document used instead
};

const TradeFile kFiles[] = {
    {"trade tables", "Tables.xml",
     "<root>{deep}<Tables><Item Name=\"12\"><Column Name=\"amount\"/><Column Name=\"status\"/></Item></Tables></root>",
     [](CTradeConfigObj& trade) -> std::string {
         ITradeTable* table = trade.GetTable(12);
         if (!table) return "(none)";
         const int columns = table->GetColumnCount();
         table->Release();
         return std::to_string(columns);
     },
     "2", "(none)"},
    {"cells and switches", "TradeConfig.xml", "<root>{deep}<Switch><QuickTrade value=\"1\"/></Switch></root>",
     [](CTradeConfigObj& trade) -> std::string {
         CString quick;
         ISwitchConfig* switches = trade.GetSwitchConfig();
         return switches ? switches->GetQuickTrade(quick).GetString() : "(none)";
     },
     "1", ""},
    // A list without its container adds one and saves it at once.
    {"account list", "TradeConfigUser.xml",
     "<root>{deep}<AccountConfig><Account id=\"3-42\"><Probe><Item Name=\"mine\"/></Probe></Account>"
     "</AccountConfig></root>",
     [](CTradeConfigObj& trade) -> std::string {
         ICCommParamList* account = trade.GetAccountConfig("3", "42");
         if (!account) return "(no list)";
         const std::string name = FirstItemName(account->GetParam("Probe", ""));
         account->Release();
         return name;
     },
     "mine", "(none)"},
    // The settings are saved whenever the object is released.
    {"arbitrage settings", "Arbitrage.xml", "<root>{deep}<fund><totalfund value=\"100000\"/></fund></root>",
     [](CTradeConfigObj& trade) -> std::string {
         ITradeArbitrage* arbitrage = trade.GetArbitrage();
         if (!arbitrage) return "(none)";
         IFundConfig* fund = arbitrage->GetFundConfig();
         char total[32];
         snprintf(total, sizeof total, "%g", fund->GetTotalFund());
         fund->SetTotalFund(5.0);
         return total;
     },
     "100000", "0"},
};

TEST(TradeDepthTest, AFileDeeperOrWiderThanAnyRealOneIsNotReadAndNeverWrittenOver) {
    for (const Outsized& outsized : testsupport::OutsizedCases()) {
        for (const TradeFile& f : kFiles) {
            const std::string trace = std::string(f.what) + ", " + outsized.What();
            ProgramFolder folder;
            const std::string text = testsupport::OutsizedXml(Xml(f.body), 1, outsized);
            testsupport::OnWorkerThenHere([&] {
                // Written for each run: a read at the limit may save over it.
                folder.scratch.WriteFile(std::string("config\\") + f.file, text);
                {
                    CTradeConfigObj trade(folder.Path());
                    EXPECT_EQ(f.read(trade), outsized.loads ? f.loaded : f.notLoaded) << trace;
                }
                if (!outsized.loads) {
                    EXPECT_TRUE(folder.Read(f.file) == text) << trace << ": the file is written over";
                }
            });
        }
    }
}

}  // namespace
}  // namespace tradetest
