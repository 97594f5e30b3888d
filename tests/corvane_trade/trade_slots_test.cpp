// The trade configuration's interfaces called by slot on the plug-in's own objects: every
// operation must sit where the outside trade modules count it. The node interfaces are virtual
// bases that this compiler lays out first, so a derived interface's own operations follow them.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>

#include "TradeTables.h"
#include "slot_call.h"
#include "slots_fixture.h"

namespace slottest {
namespace {

// The operations of the node itself, which every tree, table and item has in slots 0 to 5.
const int kNodeSlots = 6;
// A node tree adds GetCount, GetItem and FindItem in slots 6 to 8.
const int kTreeSlots = 9;

// What a getter handing out a new tree gives, read and given back.
std::string TakeFirst(INodeTreeData* tree, const char* attribute = "Name") {
    // FirstItem already answers "null" for a null tree, so only a real tree is released.
    const std::string text = FirstItem(tree, attribute);
    if (tree) tree->Release();
    return text;
}

// Reads one attribute and releases the node it was handed, so every slot-returned item is freed
// right after it is checked.
std::string TakeAttribute(INodeData* node, const char* attribute) {
    if (!node) return "null";
    CString text;
    node->GetAttribute(text, attribute);
    node->Release();
    return text.GetString();
}

// Same pattern for columns, which are read through GetName instead of an attribute.
std::string ColumnName(ITradeColumn* column) {
    if (!column) return "null";
    CString name;
    column->GetName(name);
    column->Release();
    return name.GetString();
}

// Slots 1 to 5 of a node whose Name, Value and ValueEx are given; slot 5 sets "Extra".
void ExpectNodeSlots(INodeData* node, const std::string& name, const std::string& value, const std::string& valueEx) {
    // The cases start at slot 1: slot 0 is Release, which the Release helper below calls, and
    // calling it here would free the node mid-check.
    const SlotCase<INodeData> cases[] = {
        {1, "GetAttribute",
         [](INodeData* o, int s) {
             CString out;
             // Asking GetAttribute for ValueEx must give the same text slot 4 returns.
             return std::string(Slot<CString&(CString&, const CString&)>::Call(o, s, out, "ValueEx").GetString());
         },
         valueEx},
        {2, "GetName", Text<INodeData>, name},
        {3, "GetValue", Text<INodeData>, value},
        {4, "GetValueEx", Text<INodeData>, valueEx},
        {5, "SetAttribute",
         [](INodeData* o, int s) {
             // Read back through the ordinary GetAttribute call, so only the slot under test goes
             // through the slot table.
             Slot<void(const CString&, const CString&)>::Call(o, s, "Extra", "set");
             CString out;
             return std::string(o->GetAttribute(out, "Extra").GetString());
         },
         "set"},
    };
    ExpectSlots(node, cases);
}

// Slots 6 to 8 of a tree with count items: the attribute of the item at index 1 and of the item of key.
void ExpectTreeSlots(INodeTreeData* tree, const std::string& count, const std::string& second, const char* key,
                     const std::string& found, const char* attribute) {
    // The case lambdas capture nothing, so the key and attribute reach them through these statics,
    // set on every call before its cases run.
    static const char* lookupKey;
    static const char* lookupAttribute;
    lookupKey = key;
    lookupAttribute = attribute;
    // GetItem is asked for index 1, the second item, so it cannot be mistaken for the first item
    // that FindItem might also return.
    const SlotCase<INodeTreeData> cases[] = {
        {6, "GetCount", Int<INodeTreeData>, count},
        {7, "GetItem",
         [](INodeTreeData* o, int s) { return TakeAttribute(Slot<INodeData*(int)>::Call(o, s, 1), lookupAttribute); },
         second},
        {8, "FindItem",
         [](INodeTreeData* o, int s) {
             return TakeAttribute(Slot<INodeData*(const CString&)>::Call(o, s, lookupKey), lookupAttribute);
         },
         found},
    };
    ExpectSlots(tree, cases);
}

// INodeData::Release, by slot.
void Release(INodeData* node) { Slot<void()>::Call(node, 0); }

TEST(TradeSlotsTest, TheServiceObjectAnswersInItsSlots) {
    // The service object is shared for the whole run; every case calls Trade() again rather than
    // keeping its own copy.
    ITradeConfigObj* trade = Trade();
    ASSERT_NE(trade, nullptr);
    const SlotCase<ITradeConfigObj> cases[] = {
        {0, "Release",
         [](ITradeConfigObj* o, int s) {
             Slot<void()>::Call(o, s);
             // Release through slot 0 must leave the service object in place, so Trade() still
             // returns the same pointer afterwards.
             return std::string(Trade() == o ? "kept" : "gone");
         },
         "kept"},
        {1, "GetCellConfig",
         [](ITradeConfigObj* o, int s) { return TakeFirst(Slot<ICellList*()>::Call(o, s), "caption"); }, "cap"},
        {2, "GetTable",
         [](ITradeConfigObj* o, int s) { return TakeAttribute(Slot<ITradeTable*(int)>::Call(o, s, 12), "Value"); }, "tv"},
        {3, "GetDataDict",
         [](ITradeConfigObj* o, int s) { return Translation(Slot<ITradeDict*(const CString&)>::Call(o, s, "dd"), "1"); },
         "One"},
        {4, "GetColor",
         [](ITradeConfigObj* o, int s) { return ColourText(Slot<ITradeColor*(const CString&)>::Call(o, s, "cc"), "v"); },
         "#FF0000"},
        {5, "GetReqParam", [](ITradeConfigObj* o, int s) { return TakeFirst(Slot<INodeTreeData*(int)>::Call(o, s, 5)); },
         "req-a"},
        {6, "GetCellFunctionTree",
         [](ITradeConfigObj* o, int s) {
             // The function tree is a TiXmlElement handed out as is and is not released; its first
             // child element's Name is compared.
             TiXmlElement* tree = Slot<TiXmlElement*(const CString&, const CString&)>::Call(o, s, "3", "");
             TiXmlElement* first = tree ? tree->FirstChildElement() : nullptr;
             return std::string(first && first->Attribute("Name") ? first->Attribute("Name") : "null");
         },
         "tree-root"},
        {7, "GetAccountConfig",
         [](ITradeConfigObj* o, int s) {
             ICCommParamList* account = Slot<ICCommParamList*(const CString&, const CString&)>::Call(o, s, "3", "42");
             if (!account) return std::string("null");
             const std::string text = TakeFirst(account->GetIDKind());
             account->Release();
             return text;
         },
         "account-IDKind"},
        {8, "GetArbitrage",
         [](ITradeConfigObj* o, int s) {
             ITradeArbitrage* arbitrage = Slot<ITradeArbitrage*()>::Call(o, s);
             // The arbitrage object and its alarm and voice lists are read without any Release.
             return arbitrage ? std::to_string(arbitrage->GetAlarmConfig()->GetVoiceList()->GetCount()) : "null";
         },
         "2"},
        {9, "GetSwitchConfig",
         [](ITradeConfigObj* o, int s) {
             ISwitchConfig* switches = Slot<ISwitchConfig*()>::Call(o, s);
             return switches ? Text(switches, 0) : std::string("null");  // ISwitchConfig::GetQuickTrade
         },
         "quick"},
    };
    ExpectSlots(trade, cases);
}

TEST(TradeSlotsTest, ParameterListsAnswerInTheirSlots) {
    // A fresh cell list starts unkeyed.
    ICellList* cells = Trade()->GetCellConfig();
    ASSERT_NE(cells, nullptr);
    // The cell list is itself a node and a node tree, so slots 0 to 8 come first and its parameter
    // operations start at slot 9.
    ExpectNodeSlots(cells, "cells", "cv", "cvx");
    // The host's file has two cells: cell 3 with caption "cap" and a second whose caption is
    // "four".
    ExpectTreeSlots(cells, "2", "four", "3", "cap", "caption");
    ICCommParamList* parameters = cells;

    // Unkeyed, the cell list answers from its fallback, the shipped defaults.
    EXPECT_EQ(TakeFirst(Slot<INodeTreeData*()>::Call(parameters, 21), "Value"), "0") << "GetMoneyType, from the defaults";
    Slot<void(const CString&, const CString&)>::Call(parameters, 10, "3", "");  // SetKey
    // After SetKey through slot 10 the same slot answers from cell 3, so the list's order is
    // SetDefaultList 9, SetKey 10, then the getters.
    EXPECT_EQ(TakeFirst(Slot<INodeTreeData*()>::Call(parameters, 21), "Value"), "cell") << "SetKey";

    // These run with the list keyed to cell 3, so each answer is cell 3's own element; with the
    // plain table below they cover slots 11 to 29.
    const SlotCase<ICCommParamList> cases[] = {
        {11, "GetDefaultReqData",
         [](ICCommParamList* o, int s) { return TakeFirst(Slot<INodeTreeData*(const CString&)>::Call(o, s, "")); },
         "cell-DefaultReqData"},
        {12, "GetAccountTypeList",
         [](ICCommParamList* o, int s) {
             return TakeFirst(Slot<ITradeAccountTypeList*(const CString&)>::Call(o, s, ""));
         },
         "acct"},
        {13, "GetParam",
         [](ICCommParamList* o, int s) {
             return TakeFirst(Slot<INodeTreeData*(const CString&, const CString&)>::Call(o, s, "IDKind", ""));
         },
         "cell-IDKind"},
        {14, "GetModifyPasswordTypeList",
         [](ICCommParamList* o, int s) { return TakeFirst(Slot<IModifyPassowrdTypeList*()>::Call(o, s)); }, "mp"},
        {15, "GetMarketTypeList",
         [](ICCommParamList* o, int s) { return TakeFirst(Slot<ITradeMarketList*()>::Call(o, s)); }, "mkt"},
        {25, "GetQuestionParam",
         [](ICCommParamList* o, int s) { return TakeFirst(Slot<IFundRiskQuestionList*()>::Call(o, s), "code"); },
         "q1"},
        {28, "GetStockFareSet", [](ICCommParamList* o, int s) { return TakeFirst(Slot<IFareSetList*()>::Call(o, s)); },
         "sf"},
        {29, "GetFutureFareSet", [](ICCommParamList* o, int s) { return TakeFirst(Slot<IFareSetList*()>::Call(o, s)); },
         "ff"},
    };
    ExpectSlots(parameters, cases);

    // The plain parameters, each named for its element.
    const struct {
        int slot;
        const char* element;
    } plain[] = {{16, "SHSJWTType"}, {17, "SZSJWTType"}, {18, "ExceedFlag"},       {19, "ChargeType"},
                 {20, "DividendMethod"}, {21, "MoneyType"}, {22, "StockEntrustType"}, {23, "IDKind"},
                 {24, "EntrustStatus"}, {26, "FundAccRiskTypes"}, {27, "QXPriceSelect"}};
    // Slot 25 is left out of this table because GetQuestionParam is typed and is checked above.
    for (const auto& p : plain)
        EXPECT_EQ(TakeFirst(Slot<INodeTreeData*()>::Call(parameters, p.slot)), std::string("cell-") + p.element)
            << "slot " << p.slot;

    // The typed lookups of the cell list follow the parameter getters.
    EXPECT_EQ(TakeAttribute(Slot<ICellItem*(int)>::Call(cells, 30, 1), "caption"), "four") << "GetItem (typed)";
    // Slots 30 and 31 are ICellList's own lookups, returning ICellItem rather than INodeData.
    EXPECT_EQ(TakeAttribute(Slot<ICellItem*(const CString&)>::Call(cells, 31, "3"), "caption"), "cap")
        << "FindItem (typed)";

    ICellList* unkeyed = Trade()->GetCellConfig();
    // A second, separate list is used so that dropping the defaults does not change the keyed list
    // the test still holds.
    Slot<void(ICCommParamList*)>::Call(static_cast<ICCommParamList*>(unkeyed), 9, nullptr);  // SetDefaultList
    // With no defaults and no key, GetMoneyType has nowhere to look and hands out no tree.
    EXPECT_EQ(TakeFirst(unkeyed->GetMoneyType()), "null") << "SetDefaultList dropped the defaults";
    Release(unkeyed);
    // Both lists are released through INodeData's slot 0.
    Release(cells);
}

TEST(TradeSlotsTest, CellsAndAccountsAnswerInTheirSlots) {
    ICellList* cells = Trade()->GetCellConfig();
    ASSERT_NE(cells, nullptr);
    ICellItem* cell = cells->FindItem("3");
    ASSERT_NE(cell, nullptr);
    // A cell item is a node, so slots 0 to 5 are the node operations and its own getters start at
    // slot 6.
    ExpectNodeSlots(cell, "cell-name", "cell-value", "cell-valueex");
    const SlotCase<ICellItem> cases[] = {
        {kNodeSlots + 0, "GetId", Text<ICellItem>, "3"},
        {kNodeSlots + 1, "GetCaption", Text<ICellItem>, "cap"},
        {kNodeSlots + 2, "GetType", Text<ICellItem>, "typ"},
        {kNodeSlots + 3, "GetTypeName", Text<ICellItem>, "tname"},
        {kNodeSlots + 4, "GetServerId", Int<ICellItem>, "12"},
        {kNodeSlots + 5, "GetBranchNo", Text<ICellItem>, "br"},
        {kNodeSlots + 6, "GetCellType", Int<ICellItem>, "2"},
        {kNodeSlots + 7, "GetFunctionTree",
         [](ICellItem* o, int s) {
             // Cell 3's function tree comes back as the FunctionTree element itself.
             TiXmlElement* tree = Slot<TiXmlElement*()>::Call(o, s);
             return std::string(tree ? tree->Value() : "null");
         },
         "FunctionTree"},
    };
    ExpectSlots(cell, cases);
    Release(cell);
    cells->Release();

    ICCommParamList* chain = Trade()->GetAccountConfig("3", "42");
    // The account chain from GetAccountConfig is also an account list, so its own item lookups can
    // be reached.
    IAccountConfigList* accounts = dynamic_cast<IAccountConfigList*>(chain);
    ASSERT_NE(accounts, nullptr);
    // The typed GetItem and FindItem sit at 30 and 31, the same places as in the cell list.
    IAccountConfigItem* account = Slot<IAccountConfigItem*(int)>::Call(accounts, 30, 0);  // GetItem
    ASSERT_NE(account, nullptr);
    // Slot 6 of the item, its first operation after the node slots, is GetId.
    EXPECT_EQ(Text(account, kNodeSlots), "3-42") << "IAccountConfigItem::GetId";
    account->Release();
    // The host's file holds a second account, "3-43", that FindItem must find by its full key.
    account = Slot<IAccountConfigItem*(const CString&)>::Call(accounts, 31, "3-43");  // FindItem
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(Text(account, kNodeSlots), "3-43");
    account->Release();
    chain->Release();
}

TEST(TradeSlotsTest, TypedParameterItemsAnswerInTheirSlots) {
    ICellList* cells = Trade()->GetCellConfig();
    // Keyed to cell 3, so each typed list below is cell 3's.
    cells->SetKey("3", "");

    ITradeAccountTypeList* types = cells->GetAccountTypeList("");
    ASSERT_NE(types, nullptr);
    // A typed list is a node tree, so its own operations start at slot 9 after the nine tree
    // slots.
    const SlotCase<ITradeAccountTypeList> listCases[] = {
        {kTreeSlots + 0, "GetBackType",
         [](ITradeAccountTypeList* o, int s) {
             CString out;
             return std::string(Slot<CString&(CString&, const CString&)>::Call(o, s, out, "acct").GetString());
         },
         "bt"},
        {kTreeSlots + 1, "GetMarketType",
         [](ITradeAccountTypeList* o, int s) {
             CString out;
             return std::string(Slot<CString&(CString&, const CString&)>::Call(o, s, out, "acct").GetString());
         },
         "mt"},
        {kTreeSlots + 2, "GetItem (typed)",
         [](ITradeAccountTypeList* o, int s) {
             return TakeAttribute(Slot<ITradeAccountTypeItem*(int)>::Call(o, s, 0), "ShortName");
         },
         "sn"},
        {kTreeSlots + 3, "FindItem (typed)",
         [](ITradeAccountTypeList* o, int s) {
             return TakeAttribute(Slot<ITradeAccountTypeItem*(const CString&)>::Call(o, s, "acct"), "ShortName");
         },
         "sn"},
    };
    ExpectSlots(types, listCases);
    ITradeAccountTypeItem* type = types->GetItem(0);
    ASSERT_NE(type, nullptr);
    const SlotCase<ITradeAccountTypeItem> typeCases[] = {
        {kNodeSlots + 0, "GetName", Text<ITradeAccountTypeItem>, "acct"},
        {kNodeSlots + 1, "GetType", Text<ITradeAccountTypeItem>, "t"},
        {kNodeSlots + 2, "GetBackType", Text<ITradeAccountTypeItem>, "bt"},
        {kNodeSlots + 3, "GetShortName", Text<ITradeAccountTypeItem>, "sn"},
        {kNodeSlots + 4, "GetMarketType", Text<ITradeAccountTypeItem>, "mt"},
        {kNodeSlots + 5, "GetVisibleName", Text<ITradeAccountTypeItem>, "vn"},
    };
    ExpectSlots(type, typeCases);
    // Slot 2 is INodeData::GetName; it must read the same attribute as the item's own GetName at
    // slot 6.
    EXPECT_EQ(Text(static_cast<INodeData*>(type), 2), "acct") << "INodeData::GetName reads the same attribute";
    type->Release();
    types->Release();

    ITradeMarketList* markets = cells->GetMarketTypeList();
    ASSERT_NE(markets, nullptr);
    // The market list has no operations of its own before its typed lookups, so GetItem is slot 9
    // and FindItem slot 10.
    ITradeMarketItem* market = Slot<ITradeMarketItem*(int)>::Call(markets, kTreeSlots, 0);  // GetItem (typed)
    ASSERT_NE(market, nullptr);
    const SlotCase<ITradeMarketItem> marketCases[] = {
        {kNodeSlots + 0, "GetName", Text<ITradeMarketItem>, "mkt"},
        {kNodeSlots + 1, "GetDisplayName", Text<ITradeMarketItem>, "dn"},
        {kNodeSlots + 2, "GetAccountType", Text<ITradeMarketItem>, "at"},
        {kNodeSlots + 3, "GetMoneyType", Int<ITradeMarketItem>, "7"},
    };
    ExpectSlots(market, marketCases);
    market->Release();
    EXPECT_EQ(TakeAttribute(Slot<ITradeMarketItem*(const CString&)>::Call(markets, kTreeSlots + 1, "mkt"), "DisplayName"),
              "dn")
        << "FindItem (typed)";
    markets->Release();

    IModifyPassowrdTypeList* passwords = cells->GetModifyPasswordTypeList();
    ASSERT_NE(passwords, nullptr);
    // The password rule list has the same layout: typed GetItem at 9, typed FindItem at 10.
    IModifyPassowrdTypeItem* password = Slot<IModifyPassowrdTypeItem*(int)>::Call(passwords, kTreeSlots, 0);
    ASSERT_NE(password, nullptr);
    const SlotCase<IModifyPassowrdTypeItem> passwordCases[] = {
        {kNodeSlots + 0, "GetOldCharType", Text<IModifyPassowrdTypeItem>, "oct"},
        {kNodeSlots + 1, "GetOldMaxLen", Int<IModifyPassowrdTypeItem>, "11"},
        {kNodeSlots + 2, "GetOldMinLen", Int<IModifyPassowrdTypeItem>, "12"},
        {kNodeSlots + 3, "GetNewCharType", Text<IModifyPassowrdTypeItem>, "nct"},
        {kNodeSlots + 4, "GetNewMaxLen", Int<IModifyPassowrdTypeItem>, "13"},
        {kNodeSlots + 5, "GetNewMinLen", Int<IModifyPassowrdTypeItem>, "14"},
    };
    ExpectSlots(password, passwordCases);
    password->Release();
    EXPECT_EQ(TakeAttribute(Slot<IModifyPassowrdTypeItem*(const CString&)>::Call(passwords, kTreeSlots + 1, "mp"),
                            "OldCharType"),
              "oct");
    passwords->Release();

    IFundRiskQuestionList* questions = cells->GetQuestionParam();
    ASSERT_NE(questions, nullptr);
    // The risk question list follows the same layout.
    IFundRiskQuestionItem* question = Slot<IFundRiskQuestionItem*(int)>::Call(questions, kTreeSlots, 0);
    ASSERT_NE(question, nullptr);
    const SlotCase<IFundRiskQuestionItem> questionCases[] = {
        {kNodeSlots + 0, "GetCode", Text<IFundRiskQuestionItem>, "q1"},
        {kNodeSlots + 1, "GetTitle", Text<IFundRiskQuestionItem>, "ti"},
        {kNodeSlots + 2, "GetChoice", Text<IFundRiskQuestionItem>, "ch"},
        {kNodeSlots + 3, "GetChoiceText", Text<IFundRiskQuestionItem>, "ct"},
        {kNodeSlots + 4, "GetChoiceScore", Int<IFundRiskQuestionItem>, "21"},
        {kNodeSlots + 5, "GetRemark", Text<IFundRiskQuestionItem>, "rm"},
    };
    ExpectSlots(question, questionCases);
    question->Release();
    questions->Release();

    IFareSetList* fares = cells->GetStockFareSet();
    ASSERT_NE(fares, nullptr);
    // The fare list is reached first through its FindItem at slot 10, by the item's name "sf".
    IFareSetItem* fare = Slot<IFareSetItem*(const CString&)>::Call(fares, kTreeSlots + 1, "sf");  // FindItem
    ASSERT_NE(fare, nullptr);
    // Seventeen getters from slot 6 to 22; GetId is read as a 16-bit word, the others as text,
    // ints or doubles.
    const SlotCase<IFareSetItem> fareCases[] = {
        {kNodeSlots + 0, "GetId", Word<IFareSetItem>, "1"},
        {kNodeSlots + 1, "GetFareName", Text<IFareSetItem>, "fn"},
        {kNodeSlots + 2, "GetExchangeType", Text<IFareSetItem>, "et"},
        {kNodeSlots + 3, "GetEntrustBs", Text<IFareSetItem>, "eb"},
        {kNodeSlots + 4, "GetYJRatio", Double<IFareSetItem>, "0.5"},
        {kNodeSlots + 5, "GetYHRatio", Double<IFareSetItem>, "1.5"},
        {kNodeSlots + 6, "GetGHRatio", Double<IFareSetItem>, "2.5"},
        {kNodeSlots + 7, "GetQTRatio", Double<IFareSetItem>, "3.5"},
        {kNodeSlots + 8, "GetYJMin", Double<IFareSetItem>, "4.5"},
        {kNodeSlots + 9, "GetYHMin", Double<IFareSetItem>, "5.5"},
        {kNodeSlots + 10, "GetGHMin", Double<IFareSetItem>, "6.5"},
        {kNodeSlots + 11, "GetQTMin", Double<IFareSetItem>, "7.5"},
        {kNodeSlots + 12, "GetFareType", Text<IFareSetItem>, "ft"},
        {kNodeSlots + 13, "GetBalanceRatio", Double<IFareSetItem>, "8.5"},
        {kNodeSlots + 14, "GetParRatio", Double<IFareSetItem>, "9.5"},
        {kNodeSlots + 15, "GetMaxFare", Double<IFareSetItem>, "10.5"},
        {kNodeSlots + 16, "GetMinFare", Double<IFareSetItem>, "11.5"},
    };
    ExpectSlots(fare, fareCases);
    fare->Release();
    // GetItem at slot 9 must return the same item FindItem found.
    EXPECT_EQ(TakeAttribute(Slot<IFareSetItem*(int)>::Call(fares, kTreeSlots, 0), "FareName"), "fn");
    fares->Release();
    cells->Release();
}

TEST(TradeSlotsTest, TablesColumnsDictionariesAndColoursAnswerInTheirSlots) {
    ITradeTable* table = Trade()->GetTable(12);
    ASSERT_NE(table, nullptr);
    // A table is a node whose Name is its number, here "12".
    ExpectNodeSlots(table, "12", "tv", "tvx");
    // A table is not a node tree, so its own operations follow directly after the six node slots.
    const SlotCase<ITradeTable> tableCases[] = {
        {kNodeSlots + 0, "GetColumnCount", Int<ITradeTable>, "2"},
        {kNodeSlots + 1, "GetColumn",
         [](ITradeTable* o, int s) { return ColumnName(Slot<ITradeColumn*(int)>::Call(o, s, 1)); }, "c2"},
        {kNodeSlots + 2, "FindColumn",
         [](ITradeTable* o, int s) { return ColumnName(Slot<ITradeColumn*(const CString&)>::Call(o, s, "c1")); },
         "c1"},
    };
    ExpectSlots(table, tableCases);

    ITradeColumn* column = table->FindColumn("c1");
    ASSERT_NE(column, nullptr);
    // A column's slots run from Release at 0 and GetAttribute at 1, like a node's first two, and
    // its own getters from 2.
    const SlotCase<ITradeColumn> columnCases[] = {
        {1, "GetAttribute",
         [](ITradeColumn* o, int s) {
             CString out;
             return std::string(Slot<CString&(CString&, const CString&)>::Call(o, s, out, "DispFormat").GetString());
         },
         "###.00"},
        {2, "GetName", Text<ITradeColumn>, "c1"},
        {3, "GetDispName", Text<ITradeColumn>, "Col one"},
        {4, "GetAlign", Int<ITradeColumn>, "2"},
        {5, "GetDataDict",
         [](ITradeColumn* o, int s) {
             ITradeDict* dictionary = Slot<ITradeDict*()>::Call(o, s);
             CString out;
             return std::string(dictionary ? dictionary->Translate(out, "1").GetString() : "null");
         },
         "One"},
        {6, "TranslateValue",
         [](ITradeColumn* o, int s) {
             CString out;
             return std::string(Slot<CString&(CString&, const CString&)>::Call(o, s, out, "1").GetString());
         },
         "One"},
        {7, "GetValueColor",
         [](ITradeColumn* o, int s) { return std::to_string(Slot<COLORREF(CString)>::Call(o, s, CString("v"))); },
         "255"},
        {8, "FormatValue",
         [](ITradeColumn* o, int s) {
             // 1234.5 comes back with a thousands separator and two decimals.
             CString out;
             return std::string(Slot<CString&(CString&, const CString&)>::Call(o, s, out, "1234.5").GetString());
         },
         "1,234.50"},
        {9, "GetColor",
         [](ITradeColumn* o, int s) {
             ITradeColor* rule = Slot<ITradeColor*()>::Call(o, s);
             CString out;
             return std::string(rule ? rule->GetColorText(out, "g").GetString() : "null");
         },
         "#00FF00"},
    };
    ExpectSlots(column, columnCases);
    // The column is released through its slot 0 before the table is released.
    Slot<void()>::Call(column, 0);  // ITradeColumn::Release
    Release(table);

    ITradeDict* dictionary = Trade()->GetDataDict("dd");
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(Text(static_cast<INodeData*>(dictionary), 3), "dv") << "INodeData::GetValue";
    EXPECT_EQ(Int(static_cast<INodeTreeData*>(dictionary), 6), "0") << "INodeTreeData::GetCount: its entries are Column elements";
    CString out;
    // Translate is the dictionary's first own operation, at slot 9 after the tree slots.
    EXPECT_STREQ(Slot<CString&(CString&, const CString&)>::Call(dictionary, kTreeSlots, out, "1").GetString(), "One")
        << "ITradeDict::Translate";
    dictionary->Release();
    ITradeColor* rule = Trade()->GetColor("cc");
    ASSERT_NE(rule, nullptr);
    // The colour rule uses the same layout: GetColorText at slot 9.
    EXPECT_STREQ(Slot<CString&(CString&, const CString&)>::Call(rule, kTreeSlots, out, "g").GetString(), "#00FF00")
        << "ITradeColor::GetColorText";
    rule->Release();

    INodeTreeData* request = Trade()->GetReqParam(5);
    ASSERT_NE(request, nullptr);
    // The request tree has Name "5", Value "rv" and no ValueEx.
    ExpectNodeSlots(request, "5", "rv", "");
    // It has two items: item 1 is "req-b", and the key "req-a" finds "req-a".
    ExpectTreeSlots(request, "2", "req-b", "req-a", "req-a", "Name");
    Release(request);
}

// The table list itself is not handed out by the plug-in; the same class over the same file.
TEST(TradeSlotsTest, TheTableListHasItsOwnOperationsBeforeTheTypedLookups) {
    // The list is built directly over the host's own Tables.xml, and Load must succeed before any
    // slot is called.
    std::unique_ptr<CTradeTables> owned(new CTradeTables((HostFolder() + "config\\Tables.xml").c_str(), nullptr));
    ASSERT_TRUE(owned->Load());
    // The unique_ptr gives up ownership because the object is freed by the slot-0 Release at the
    // end of the test.
    ITradeTables* tables = owned.release();
    INodeDataList* list = tables;
    // The table list is not a node: its slot 0 is Release, and GetCount follows at 1.
    const SlotCase<INodeDataList> listCases[] = {
        {1, "GetCount", Int<INodeDataList>, "2"},
        {2, "GetItem",
         [](INodeDataList* o, int s) { return TakeAttribute(Slot<INodeData*(int)>::Call(o, s, 1), "Name"); }, "13"},
        {3, "FindItem",
         [](INodeDataList* o, int s) {
             return TakeAttribute(Slot<INodeData*(const CString&)>::Call(o, s, "12"), "Value");
         },
         "tv"},
        {4, "GetNode",
         [](INodeDataList* o, int s) { return TakeFirst(Slot<INodeTreeData*(const CString&)>::Call(o, s, "Color")); },
         "cc"},
    };
    ExpectSlots(list, listCases);
    // The table list's own operations start at slot 5, after the five of the node list, with the
    // typed lookups last at 8 and 9.
    const SlotCase<ITradeTables> cases[] = {
        {5, "GetDataDict",
         [](ITradeTables* o, int s) { return Translation(Slot<ITradeDict*(const CString&)>::Call(o, s, "dd"), "1"); },
         "One"},
        {6, "GetColor",
         [](ITradeTables* o, int s) { return ColourText(Slot<ITradeColor*(const CString&)>::Call(o, s, "cc"), "v"); },
         "#FF0000"},
        {7, "GetReqParam", [](ITradeTables* o, int s) { return TakeFirst(Slot<INodeTreeData*(int)>::Call(o, s, 5)); },
         "req-a"},
        {8, "GetItem (typed)",
         [](ITradeTables* o, int s) { return TakeAttribute(Slot<ITradeTable*(int)>::Call(o, s, 0), "Name"); }, "12"},
        {9, "FindItem (typed)",
         [](ITradeTables* o, int s) {
             return TakeAttribute(Slot<ITradeTable*(const CString&)>::Call(o, s, "13"), "Name");
         },
         "13"},
    };
    ExpectSlots(tables, cases);
    // This Release frees the object the unique_ptr gave up.
    Slot<void()>::Call(list, 0);  // INodeDataList::Release
}

}  // namespace
}  // namespace slottest
