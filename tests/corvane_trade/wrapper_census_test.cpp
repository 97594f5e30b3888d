// Every wrapper handed out over a whole walk of the trade configuration is given back once:
// the number alive returns to where it started, with nothing released twice.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "NodeData.h"
#include "TradeConfigObj.h"
#include "trade_fixture.h"

namespace tradetest {
namespace {

// Visits every item of a tree by position and by key.
void WalkTree(INodeTreeData* tree) {
    // A null tree is ignored, so getters that return null can be passed straight through Take.
    if (!tree) return;
    const int count = tree->GetCount();
    // Positions from -1 to count probe one below and one past the valid range. Null items are
    // skipped. Each item returned, and each one found again by its name, is released once.
    for (int i = -1; i <= count; ++i) {
        INodeData* item = tree->GetItem(i);
        if (!item) continue;
        CString name, value;
        item->GetName(name);
        item->GetValue(value);
        if (INodeData* again = tree->FindItem(name)) again->Release();
        item->Release();
    }
}

// Runs the optional check on a non-null object, walks it as a tree and releases it once. WalkTree
// takes an INodeTreeData*, so T must convert to it.
template <class T>
void Take(T* object, const std::function<void(T*)>& use = nullptr) {
    if (!object) return;
    if (use) use(object);
    WalkTree(object);
    object->Release();
}

// Calls every parameter getter of the list and releases each result through Take.
void WalkParameters(ICCommParamList* list) {
    Take<INodeTreeData>(list->GetDefaultReqData(""));
    Take<ITradeAccountTypeList>(list->GetAccountTypeList(""), [](ITradeAccountTypeList* types) {
        CString out;
        types->GetBackType(out, "x");
        types->GetMarketType(out, "x");
        // The item from GetItem is released here, since only the list itself goes through Take.
        if (ITradeAccountTypeItem* item = types->GetItem(0)) item->Release();
    });
    Take<INodeTreeData>(list->GetParam("MoneyType", ""));
    Take<IModifyPassowrdTypeList>(list->GetModifyPasswordTypeList());
    Take<ITradeMarketList>(list->GetMarketTypeList());
    // All eleven getters run while the list is built, before any result is taken.
    for (INodeTreeData* parameter :
         {list->GetSHSJWTType(), list->GetSZSJWTType(), list->GetExceedFlag(), list->GetChargeType(),
          list->GetDividendMethod(), list->GetMoneyType(), list->GetStockEntrustType(), list->GetIDKind(),
          list->GetEntrustStatus(), list->GetFundAccRiskTypes(), list->GetQXPriceSelect()})
        Take<INodeTreeData>(parameter);
    Take<IFundRiskQuestionList>(list->GetQuestionParam());
    Take<IFareSetList>(list->GetStockFareSet());
    Take<IFareSetList>(list->GetFutureFareSet());
}

void WalkTable(ITradeTable* table) {
    const int columns = table->GetColumnCount();
    // The loop runs to columns inclusive, so the index one past the end is also asked for and must
    // give null.
    for (int i = 0; i <= columns; ++i) {
        ITradeColumn* column = table->GetColumn(i);
        if (!column) continue;
        CString out;
        column->GetName(out);
        column->TranslateValue(out, "1");
        column->GetValueColor("-1");
        column->FormatValue(out, "1234.5");
        // The dictionary and colour pointers are not released, yet the census still expects the
        // alive count to return. So these getters keep ownership with the column.
        column->GetDataDict();
        column->GetColor();
        // out now holds the text FormatValue wrote, not the name; whatever column the lookup
        // returns is released.
        if (ITradeColumn* same = table->FindColumn(out)) same->Release();
        column->Release();
    }
}

TEST(WrapperCensusTest, AWholeWalkGivesBackEveryWrapper) {
    ProgramFolder folder;
    // Cell 1 names section B in its config attribute and carries its own MoneyType. Cell 2 has
    // nothing, so both a filled cell and an empty cell are walked.
    folder.Config("TradeConfig.xml",
                  "<root><CellConfig><Cell id=\"1\" config=\"B\"><MoneyType><Item Name=\"m\"/></MoneyType></Cell>"
                  "<Cell id=\"2\"/></CellConfig><B><IDKind><Item Name=\"b\"/></IDKind><FunctionTree/></B></root>");
    folder.Config("TradeConfigUser.xml", "<root><AccountConfig><Account id=\"1-9\"><ExceedFlag><Item Name=\"e\"/>"
                                         "</ExceedFlag></Account></AccountConfig></root>");
    // Column "a" uses a dictionary, colour and format that exist, while "b" names a dictionary
    // that does not, so a failed lookup is walked too.
    folder.Config("Tables.xml",
                  "<root><Tables><Item Name=\"1\"><Column Name=\"a\" DataDict=\"d\" Color=\"c\" DispFormat=\"###\"/>"
                  "<Column Name=\"b\" DataDict=\"missing\"/></Item></Tables>"
                  "<DataDict><Item Name=\"d\"><Column Name=\"1\" DispName=\"one\"/></Item></DataDict>"
                  "<Color><Item Name=\"c\"><Column Name=\"-1\" Color=\"#010203\"/></Item></Color>"
                  "<ReqParam><Item Name=\"1\"><Item Name=\"x\"/></Item></ReqParam></root>");
    // Both counters are read before the configuration object exists, so wrappers made while
    // loading count toward the walk.
    const long alive = WrapperCensus::Alive();
    const long made = WrapperCensus::Made();
    {
        CTradeConfigObj trade(folder.Path());
        ICellList* cells = trade.GetCellConfig();
        ASSERT_NE(cells, nullptr);
        // For each cell, the id drives the function tree lookup, the list's key and three account
        // chains. Every wrapper taken is released before the next cell.
        for (int i = 0; i < cells->GetCount(); ++i) {
            ICellItem* cell = cells->GetItem(i);
            ASSERT_NE(cell, nullptr);
            CString id;
            cell->GetId(id);
            cell->GetFunctionTree();
            trade.GetCellFunctionTree(id, "");
            // The cell list is also a parameter list. After its key is set to the current id, it
            // is walked through every parameter getter.
            cells->SetKey(id, "");
            WalkParameters(cells);
            for (const char* account : {"", "9", "8"}) {
                ICCommParamList* chain = trade.GetAccountConfig(id, account);
                ASSERT_NE(chain, nullptr);
                WalkParameters(chain);
                WalkTree(chain);
                chain->Release();
            }
            cell->Release();
        }
        WalkTree(cells);
        cells->Release();

        for (int id : {1, 2}) {
            // Table 2 is not in Tables.xml, so its null result is skipped.
            if (ITradeTable* table = trade.GetTable(id)) {
                WalkTable(table);
                table->Release();
            }
        }
        Take<ITradeDict>(trade.GetDataDict("d"));
        Take<ITradeColor>(trade.GetColor("c"));
        Take<INodeTreeData>(trade.GetReqParam(1));
        // Checked while the configuration object is still alive, so no wrapper may rely on its
        // destruction to be released.
        EXPECT_EQ(WrapperCensus::Alive(), alive) << "every wrapper released";
    }
    // The made count must rise by more than 200, so an unchanged alive count cannot come from a
    // walk that made nothing.
    EXPECT_GT(WrapperCensus::Made() - made, 200) << "the walk made wrappers";
    // After the configuration object is destroyed, the alive count is still back where it started.
    EXPECT_EQ(WrapperCensus::Alive(), alive);
}

}  // namespace
}  // namespace tradetest
