// Trade tables: tables and columns, number formats, dictionaries and colour rules, also for the
// strategy side's tables, whose dictionaries come from the trade tables.
#include <gtest/gtest.h>

#include <memory>

#include "ConfigDocuments.h"
#include "QVeQSConfigObj.h"
#include "TradeConfigObj.h"
#include "trade_fixture.h"

namespace tradetest {
namespace {

// Table 12 has four columns: one with a format that has decimals, one with a dictionary, one with
// a colour rule and a format, and one with a colour rule alone. Table 13 has one column.
// Dictionary "status" maps 0 and 1. Colour "profit_float" has g, l and e entries, and the e colour
// lacks its leading "#". ReqParam 5 holds one item.
const char kTables[] =
    "<root><Tables>"
    "<Item Name=\"12\">"
    "<Column Name=\"amount\" DispName=\"Amount\" DispFormat=\"###.00\" Align=\"R\"/>"
    "<Column Name=\"status\" DataDict=\"status\" Align=\"r\"/>"
    "<Column Name=\"profit\" Color=\"profit_float\" DispFormat=\"###\" Align=\"M\"/>"
    "<Column Name=\"side\" Color=\"side\"/>"
    "</Item>"
    "<Item Name=\"13\"><Column Name=\"only\"/></Item>"
    "</Tables>"
    "<DataDict><Item Name=\"status\"><Column Name=\"0\" DispName=\"new\"/><Column Name=\"1\" DispName=\"done\"/>"
    "</Item></DataDict>"
    "<Color><Item Name=\"profit_float\"><Column Name=\"g\" Color=\"#FF0000\"/><Column Name=\"l\" Color=\"#00FF00\"/>"
    "<Column Name=\"e\" Color=\"000000\"/></Item>"
    "<Item Name=\"side\"><Column Name=\"B\" Color=\"#0000FF\"/></Item></Color>"
    "<ReqParam><Item Name=\"5\"><Item Name=\"p\" Value=\"v\"/></Item></ReqParam>"
    "</root>";

// Each test gets a fresh folder holding Tables.xml, a configuration object built over it, and
// table 12 already fetched.
class TradeTablesTest : public ::testing::Test {
protected:
    TradeTablesTest() {
        folder.Config("Tables.xml", kTables);
        trade.reset(new CTradeConfigObj(folder.Path()));
        // Tables are looked up by number. The fixture owns this table pointer and releases it in
        // the destructor, so tests must not release it themselves.
        table = trade->GetTable(12);
    }
    ~TradeTablesTest() override {
        if (table) table->Release();
    }
    ITradeColumn* Column(const char* name) {
        // A missing column records a non-fatal failure naming it and returns null, so the test's
        // own ASSERT decides whether to go on.
        ITradeColumn* column = table ? table->FindColumn(name) : nullptr;
        EXPECT_NE(column, nullptr) << name;
        return column;
    }

    ProgramFolder folder;
    std::unique_ptr<CTradeConfigObj> trade;
    ITradeTable* table = nullptr;
};

// Each "#" run sets the group width and the zeros after the dot set the decimals. "##" groups
// "12345" in twos as "1,23,45", and "###.0#0" gives one decimal because counting stops at "#".
// Text that is not a number formats as zero.
TEST(DispFormatTest, NumbersAreRoundedAndGrouped) {
    struct Case {
        const char* format;
        const char* value;
        const char* expected;
    } cases[] = {
        {"###.00", "1234567.891", "1,234,567.89"},
        {"###", "-1234", "-1,234"},
        {"###", "-123", "-123"},  // no comma straight after the sign
        {"###", "-123456", "-123,456"},
        {"###.00", "not a number", "0.00"},
        {"0.000", "2.5", "2.500"},  // no "#": no grouping
        {"##", "12345", "1,23,45"},
        {"###.0#0", "7", "7.0"},    // decimals stop at the first other character
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FormatByDispFormat(c.format, c.value).GetString(), c.expected) << c.format << " " << c.value;
}

TEST_F(TradeTablesTest, TablesAndColumnsAreFoundByNameAndPosition) {
    ASSERT_NE(table, nullptr);
    // Table 12 lists four columns and table 13 one; asking for table 14, which Tables.xml lacks,
    // gives null.
    EXPECT_EQ(table->GetColumnCount(), 4);
    ITradeTable* other = trade->GetTable(13);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetColumnCount(), 1);
    other->Release();
    EXPECT_EQ(trade->GetTable(14), nullptr);

    // Positions are zero-based, so index 1 is the second column, "status", and index 4 is one past
    // the end and gives null. The caller releases wrappers from GetColumn.
    ITradeColumn* second = table->GetColumn(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Text([&](CString& s) { second->GetName(s); }), "status");
    second->Release();
    EXPECT_EQ(table->GetColumn(4), nullptr);
    // A name carrying quotes and an always-true condition matches no column: the lookup takes the
    // whole text as one name.
    EXPECT_EQ(table->FindColumn("amount' or '1'='1"), nullptr);
}

TEST_F(TradeTablesTest, ColumnsFormatAlignTranslateAndColour) {
    ITradeColumn* amount = Column("amount");
    ITradeColumn* status = Column("status");
    ITradeColumn* profit = Column("profit");
    ITradeColumn* side = Column("side");
    ASSERT_TRUE(amount && status && profit && side);

    EXPECT_EQ(Text([&](CString& s) { amount->FormatValue(s, "1234567.891"); }), "1,234,567.89");
    EXPECT_EQ(Text([&](CString& s) { status->FormatValue(s, "1234.5"); }), "1234.5") << "no DispFormat";
    EXPECT_EQ(Text([&](CString& s) { amount->GetDispName(s); }), "Amount");
    // Align "R" reads as 2 and "M" as 1. Matching is case-sensitive, so "r" falls back to 0.
    EXPECT_EQ(amount->GetAlign(), 2);
    EXPECT_EQ(profit->GetAlign(), 1);
    EXPECT_EQ(status->GetAlign(), 0) << "lower-case r is not right";

    // Values missing from the dictionary, such as "7", pass through unchanged, as does any value
    // of a column without a dictionary.
    EXPECT_EQ(Text([&](CString& s) { status->TranslateValue(s, "1"); }), "done");
    EXPECT_EQ(Text([&](CString& s) { status->TranslateValue(s, "7"); }), "7");
    // Two calls return the same pointer and the test never releases it, so the dictionary stays
    // with the column.
    EXPECT_EQ(status->GetDataDict(), status->GetDataDict()) << "the column keeps its dictionary";
    EXPECT_EQ(amount->GetDataDict(), nullptr);
    EXPECT_EQ(Text([&](CString& s) { amount->TranslateValue(s, "x"); }), "x");

    // The "#RRGGBB" text becomes a Windows COLORREF with red in the low byte, so "#FF0000" reads
    // as 255 and "#0000FF" as 0xFF0000. A positive value takes the "g" entry, a negative one "l"
    // and zero "e".
    EXPECT_EQ(profit->GetValueColor("12.5"), 255u) << "g";
    EXPECT_EQ(profit->GetValueColor("-3"), 0xFF00u) << "l";
    EXPECT_EQ(profit->GetValueColor("0"), 0u) << "e has no #";
    EXPECT_EQ(side->GetValueColor("B"), 0xFF0000u);
    // A value with no entry, or a column with no colour rule, gives 0.
    EXPECT_EQ(side->GetValueColor("S"), 0u);
    EXPECT_EQ(amount->GetValueColor("1"), 0u) << "no colour rule";

    // The four column wrappers came from FindColumn, and each is released once here.
    for (ITradeColumn* column : {amount, status, profit, side}) column->Release();
}

TEST_F(TradeTablesTest, DictionariesColoursAndRequestParameters) {
    // Lookups on the configuration object hand out wrappers the caller releases; an unknown name
    // or number gives null.
    ITradeDict* dict = trade->GetDataDict("status");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(Text([&](CString& s) { dict->Translate(s, "0"); }), "new");
    dict->Release();
    EXPECT_EQ(trade->GetDataDict("missing"), nullptr);
    ITradeColor* color = trade->GetColor("side");
    ASSERT_NE(color, nullptr);
    // GetColorText returns the colour as written in the file, not the converted number.
    EXPECT_EQ(Text([&](CString& s) { color->GetColorText(s, "B"); }), "#0000FF");
    color->Release();
    INodeTreeData* request = trade->GetReqParam(5);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetCount(), 1);
    request->Release();
    EXPECT_EQ(trade->GetReqParam(6), nullptr);
}

TEST_F(TradeTablesTest, StrategyTablesTakeDictionariesFromTheTradeTables) {
    // eQSTables.xml is written into the same folder before the strategy objects are built. Its one
    // column names the "status" dictionary, which exists only in Tables.xml.
    folder.Config("eQSTables.xml", "<root><Tables><Item Name=\"1\"><Column Name=\"st\" DataDict=\"status\"/></Item>"
                                   "</Tables></root>");
    CConfigDocuments documents(folder.Path());
    // The strategy object is given the trade object, and through it the column resolves "0" to
    // "new".
    CQVeQSConfigObj eqs(documents, trade.get(), folder.Path());
    ITradeTable* strategyTable = eqs.GetTable(1);
    ASSERT_NE(strategyTable, nullptr);
    ITradeColumn* column = strategyTable->GetColumn(0);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(Text([&](CString& s) { column->TranslateValue(s, "0"); }), "new");
    column->Release();
    strategyTable->Release();
    EXPECT_EQ(eqs.GetDataDict("status"), nullptr) << "the strategy tables have no dictionaries of their own";
}

}  // namespace
}  // namespace tradetest
