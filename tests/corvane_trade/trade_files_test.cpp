// The trade-side files this module rewrites (the arbitrage settings at unload, the account list
// when it gains its container) are replaced whole or not at all.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "TradeConfigObj.h"
#include "corvane/ITradeArbitrage.h"
#include "testsupport/EarlierReader.h"
#include "trade_fixture.h"

namespace tradetest {
namespace {

using testsupport::EarlierReader;

struct Writer {
    const char* what;
    const char* file;
    const char* body;
    const char* written;                      // a text the rewritten file holds
    void (*change)(CTradeConfigObj& trade);  // what leads to the write; the rest is the unload
};

const Writer kWriters[] = {
    {"arbitrage settings", "Arbitrage.xml", "<root><fund><totalfund value=\"100000\"/></fund></root>",
     "<totalfund value=\"5.000000\"",
     [](CTradeConfigObj& trade) {
         ASSERT_NE(trade.GetArbitrage(), nullptr);
         trade.GetArbitrage()->GetFundConfig()->SetTotalFund(5.0);
     }},
    {"account list", "TradeConfigUser.xml", "<root><Other/></root>", "<AccountConfig",
     [](CTradeConfigObj& trade) {
         ICCommParamList* accounts = trade.GetAccountConfig("3", "42");
         ASSERT_NE(accounts, nullptr);
         accounts->Release();
     }},
};

// While another program reads the file, it cannot be replaced: the reader finds the old file
// whole and the file keeps its bytes; without the reader the change is written.
TEST(TradeFilesTest, AFileHeldByAReaderIsKeptWhole) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.what);
        for (bool held : {true, false}) {
            ProgramFolder folder;
            const std::string old = Xml(w.body);
            const std::string path = folder.Config(w.file, w.body);
            EarlierReader reader(path);
            ASSERT_TRUE(reader.IsOpen());
            if (!held) reader.Close();
            {
                CTradeConfigObj trade(folder.Path());
                w.change(trade);
            }
            if (held) {
                EXPECT_EQ(reader.ReadAll(), old);
                EXPECT_EQ(folder.Read(w.file), old);
            } else {
                EXPECT_NE(folder.Read(w.file).find(w.written), std::string::npos) << folder.Read(w.file);
            }
        }
    }
}

}  // namespace
}  // namespace tradetest
