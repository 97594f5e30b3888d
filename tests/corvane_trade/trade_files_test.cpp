// The trade-side files this module rewrites (the arbitrage settings at unload, the account list
// when it gains its container) are saved safely: replaced whole, or written into where a reader
// holds them and shares writing, and never lost when the save fails.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

// While another program reads the file sharing no writing, it keeps its bytes; while one reads it
// sharing writing, as fopen does, the change is written into the file it holds and it reads the
// new file whole; without a reader the file is replaced.
TEST(TradeFilesTest, AFileHeldByAReaderIsWrittenWholeOrKeptWhole) {
    struct Reader {
        const char* what;
        bool present;
        DWORD share;
    };
    const Reader readers[] = {{"a reader sharing no writing", true, FILE_SHARE_READ},
                              {"a reader sharing writing", true, FILE_SHARE_READ | FILE_SHARE_WRITE},
                              {"no reader", false, 0}};
    for (const Writer& w : kWriters) {
        for (const Reader& r : readers) {
            SCOPED_TRACE(std::string(w.what) + ", " + r.what);
            ProgramFolder folder;
            const std::string old = Xml(w.body);
            const std::string path = folder.Config(w.file, w.body);
            std::unique_ptr<EarlierReader> reader;
            if (r.present) {
                reader.reset(new EarlierReader(path, r.share));
                ASSERT_TRUE(reader->IsOpen());
            }
            {
                CTradeConfigObj trade(folder.Path());
                w.change(trade);
            }
            const std::string now = folder.Read(w.file);
            if (reader) { EXPECT_EQ(reader->ReadAll(), now) << "the reader finds the file whole"; }
            if (r.share == FILE_SHARE_READ)
                EXPECT_EQ(now, old);
            else
                EXPECT_NE(now.find(w.written), std::string::npos) << now;
        }
    }
}

}  // namespace
}  // namespace tradetest
