// The strategy-trading configuration called by slot on the plug-in's own object: the service,
// fees and their entries, the market tree and its nodes, and the strategy module registry.
// Numbers go in by pointer.
#include <gtest/gtest.h>

#include <testsupport/Files.h>

#include "slot_call.h"
#include "slots_fixture.h"

namespace slottest {
namespace {

// The fee configuration is fetched through the strategy object on every call, and the host answers
// with the same object each time, so all the cases below work on one shared fee tree.
IeQSTradeFeeCfg* Fees() { return Strategy()->GetTradeFeeCfg(); }

// Returns "null" when a lookup found no kind. Otherwise it reads the kind's name without calling
// Release, unlike NameOf in the node tests.
std::string KindName(IeQSKindInfo* kind) {
    if (!kind) return "null";
    CString name;
    kind->GetName(name);
    return name.GetString();
}

// The return value of GetFeeList is the count the tests check, and the filled array is thrown
// away. Both selectors go in by pointer, as every number does here.
int FeeCount(int feeType, int dataKind) {
    CeQSTradeFeeArray out;
    return Fees()->GetFeeList(&feeType, &dataKind, &out);
}

// A stock slippage entry of market 0x1201 (4609).
IeQSTradeFee* NewSlippage(const char* ratio) {
    // Builds a detached entry of trade type 2 and unit 3 whose only varying field is the ratio
    // text. The caller either hands it to a fee call or releases it.
    IeQSTradeFee* entry = Fees()->CreateTradeFee();
    const short market = 0x1201;
    const int tradeType = 2, unit = 3;
    entry->SetMarket(&market, "");
    entry->SetValues(&tradeType, ratio, &unit, "");
    return entry;
}

// The setup deletes eQSStrategyUser.xml before any test, so text found in it was written by a
// change made in this run.
std::string UserFile() { return testsupport::ReadWholeFile(HostFolder() + "config\\eQSStrategyUser.xml"); }

// Each case pairs a slot number with a label, a call made through that raw slot, and the text the
// call must produce. This shows the slot order matches the named methods of the interface.
TEST(StrategySlotsTest, TheServiceObjectAnswersInItsSlots) {
    IQVeQSConfigObj* strategy = Strategy();
    ASSERT_NE(strategy, nullptr);
    const SlotCase<IQVeQSConfigObj> cases[] = {
        {0, "Release",
         [](IQVeQSConfigObj* o, int s) {
             // Release on the service object must not end it: the host still hands back the same
             // pointer afterwards, which is what "kept" checks.
             Slot<void()>::Call(o, s);
             return std::string(Strategy() == o ? "kept" : "gone");
         },
         "kept"},
        {1, "GetTable",
         [](IQVeQSConfigObj* o, int s) {
             // Table 12 is the Tables fixture item whose Value is "tv". The table is released once
             // its value is read.
             ITradeTable* table = Slot<ITradeTable*(int)>::Call(o, s, 12);
             if (!table) return std::string("null");
             CString value;
             table->GetValue(value);
             table->Release();
             return std::string(value.GetString());
         },
         "tv"},
        {2, "GetDataDict",
         [](IQVeQSConfigObj* o, int s) { return Translation(Slot<ITradeDict*(const CString&)>::Call(o, s, "dd"), "1"); },
         "One"},
        {3, "GetColor",
         [](IQVeQSConfigObj* o, int s) { return ColourText(Slot<ITradeColor*(const CString&)>::Call(o, s, "cc"), "g"); },
         "#00FF00"},
        {4, "GetTradeFeeCfg",
         [](IQVeQSConfigObj* o, int s) {
             // For data_type 1 the strategy fixture gives max_count 50.
             const int dataType = 1;
             IeQSTradeFeeCfg* fees = Slot<IeQSTradeFeeCfg*()>::Call(o, s);
             return fees ? std::to_string(fees->GetDisplayDataCount(&dataType)) : std::string("null");
         },
         "50"},
        {5, "GetStrategyDLLInfo",
         [](IQVeQSConfigObj* o, int s) {
             // Slot 0 of the registry is GetPath, which reads the Path value "strategy" from the
             // StrategyDLL element.
             IStrategyDLLInfo* registry = Slot<IStrategyDLLInfo*()>::Call(o, s);
             return registry ? VoidText(registry, 0) : std::string("null");  // IStrategyDLLInfo::GetPath
         },
         "strategy"},
    };
    // The cases run in the listed order.
    ExpectSlots(strategy, cases);
}

// Reads first, then the changes (UpdateKind adds a stock kind; the futures tree stays as shipped).
TEST(StrategySlotsTest, TheFeeConfigurationAnswersInItsSlots) {
    IeQSTradeFeeCfg* fees = Fees();
    ASSERT_NE(fees, nullptr);
    // The slots are not listed in numeric order. Slots 13, 14 and 15 build on each other: slot 14
    // expects the type 7 that slot 13 stored. UpdateKind comes last because it grows the market
    // tree.
    const SlotCase<IeQSTradeFeeCfg> cases[] = {
        {0, "CreateTradeFee",
         [](IeQSTradeFeeCfg* o, int s) {
             // A freshly created entry reports unit 0.
             IeQSTradeFee* entry = Slot<IeQSTradeFee*()>::Call(o, s);
             if (!entry) return std::string("null");
             const std::string text = std::to_string(entry->GetUnit());
             entry->Release();
             return text;
         },
         "0"},
        {1, "CreateKindItem",
         [](IeQSTradeFeeCfg* o, int s) {
             IeQSKindInfo* kind = Slot<IeQSKindInfo*()>::Call(o, s);
             if (!kind) return std::string("null");
             const std::string text = std::to_string(kind->GetMarginRatio());  // a plain kind: 0
             kind->Release();
             return text;
         },
         "0.000000"},
        {2, "CreateFutureKindItem",
         [](IeQSTradeFeeCfg* o, int s) {
             IeQSKindInfo* kind = Slot<IeQSKindInfo*()>::Call(o, s);
             if (!kind) return std::string("null");
             const std::string text = std::to_string(kind->GetMarginRatio());  // "100" percent at creation
             kind->Release();
             return text;
         },
         "1.000000"},
        {3, "GetMarketInfo",
         [](IeQSTradeFeeCfg* o, int s) {
             // The fixture's Market element has two MarketItem children, Stocks and Futures.
             IeQSMarketInfo* tree = Slot<IeQSMarketInfo*()>::Call(o, s);
             return tree ? std::to_string(tree->GetMarketCount()) : std::string("null");
         },
         "2"},
        {5, "GetFeeList",
         [](IeQSTradeFeeCfg* o, int s) {
             const int feeType = 1, dataKind = 0;
             CeQSTradeFeeArray out;
             // The selectors 1 and 0 pick a list that holds one entry in the fixture.
             return std::to_string(Slot<int(const int*, const int*, CeQSTradeFeeArray*)>::Call(o, s, &feeType, &dataKind, &out));
         },
         "1"},
        {9, "FindTradeFee",
         [](IeQSTradeFeeCfg* o, int s) {
             const int feeType = 1;
             const UINT bourse = 1;
             // The stock code "600000" on bourse 1 resolves to the stock fee entry whose radio
             // attribute is 0.0003. Its ratio text comes back unchanged.
             IeQSTradeFee* fee =
                 Slot<IeQSTradeFee*(const int*, const void*, const UINT*, const char*)>::Call(o, s, &feeType, nullptr,
                                                                                          &bourse, "600000");
             if (!fee) return std::string("null");
             CString ratio;
             fee->GetRatioText(ratio);
             return std::string(ratio.GetString());
         },
         "0.0003"},
        {10, "FindFutureKindByMarket",
         [](IeQSTradeFeeCfg* o, int s) {
             const int feeType = 1;
             const WORD market = 0x4101;
             // The contract code "IF2406" on market 0x4101 resolves to the CFFEX kind whose
             // kind_type is IF.
             return KindName(Slot<IeQSKindInfo*(const int*, const WORD*, const char*)>::Call(o, s, &feeType, &market,
                                                                                             "IF2406"));
         },
         "IF index"},
        {11, "FindFutureKindByBourse",
         [](IeQSTradeFeeCfg* o, int s) {
             const int feeType = 1;
             const UINT bourse = 6;
             // By bourse number 6, the contract "IC01" resolves to the IC kind.
             return KindName(
                 Slot<IeQSKindInfo*(const int*, const UINT*, const char*)>::Call(o, s, &feeType, &bourse, "IC01"));
         },
         "IC index"},
        {12, "GetTestInstanceType",
         [](IeQSTradeFeeCfg* o, int s) { return std::to_string(Slot<int(const char*)>::Call(o, s, "t1")); }, "3"},
        {16, "GetDisplayDataCount",
         [](IeQSTradeFeeCfg* o, int s) {
             const int dataType = 1;
             return std::to_string(Slot<int(const int*)>::Call(o, s, &dataType));
         },
         "50"},
        {13, "AddTestInstance",
         [](IeQSTradeFeeCfg* o, int s) {
             const int type = 7;
             Slot<void(const char*, const int*)>::Call(o, s, "t9", &type);
             // The type is read back through the named method, so the slot call and the ordinary
             // call are shown to reach the same store.
             return std::to_string(o->GetTestInstanceType("t9"));
         },
         "7"},
        {14, "(does nothing)",
         [](IeQSTradeFeeCfg* o, int s) {
             Slot<void(const void*, const void*)>::Call(o, s, "t9", nullptr);
             // The slot is given two untyped arguments. The instance added by the previous case
             // keeps its type 7.
             return std::to_string(o->GetTestInstanceType("t9"));
         },
         "7"},
        {15, "DeleteTestInstance",
         [](IeQSTradeFeeCfg* o, int s) {
             Slot<void(const char*)>::Call(o, s, "t9");
             // After deletion, the lookup of the unknown id "t9" answers 0.
             return std::to_string(o->GetTestInstanceType("t9"));
         },
         "0"},
        {4, "UpdateKind",
         [](IeQSTradeFeeCfg* o, int s) {
             // The SH bourse 0x1100 (4352) holds one kind in the fixture, SH A. Adding kind 0x1102
             // under it with flag 0 makes the count 2. The kind stays in the shared tree for the
             // rest of the run.
             IeQSKindInfo* kind = o->CreateKindItem();
             const short code = 0x1102;
             kind->SetInfo(&code, "SH B");
             const int add = 0;
             Slot<void(const int*, IeQSKindInfo*)>::Call(o, s, &add, kind);  // the tree owns it now
             const short bourse = 0x1100;
             return std::to_string(o->GetMarketInfo()->GetKindCount(&bourse));
         },
         "2"},
    };
    ExpectSlots(fees, cases);

    // The entry changes: add, rewrite and remove one stock slippage entry.
    const int feeType = 0, slippage = 2;
    IeQSTradeFee* entry = NewSlippage("0.05");
    Slot<void(const int*, const int*, IeQSTradeFee*)>::Call(fees, 6, &feeType, &slippage, entry);  // AddFeeItem
    EXPECT_EQ(FeeCount(feeType, slippage), 2);
    // The rewrite carries the same market, trade type and unit as the added entry and differs only
    // in its ratio. That ratio then shows up in the user file.
    IeQSTradeFee* change = NewSlippage("0.07");
    Slot<void(const int*, const int*, IeQSTradeFee*)>::Call(fees, 8, &feeType, &slippage, change);  // ModifyFeeItem
    // Only the rewrite is released here. The added entry is still named in the delete list below.
    change->Release();
    EXPECT_NE(UserFile().find("radio=\"0.07\""), std::string::npos) << UserFile();
    // The delete call is given the very pointer that was added, and the count returns to the
    // fixture's 1.
    CeQSTradeFeeArray doomed;
    doomed.Add(entry);
    Slot<void(const int*, const int*, CeQSTradeFeeArray*)>::Call(fees, 7, &feeType, &slippage, &doomed);  // DeleteFeeItems
    EXPECT_EQ(FeeCount(feeType, slippage), 1);
}

TEST(StrategySlotsTest, FeeEntriesAndKindNodesAnswerInTheirSlots) {
    IeQSTradeFee* entry = Fees()->CreateTradeFee();
    ASSERT_NE(entry, nullptr);
    // Each entry method is called through its raw slot number, with the method named in the
    // trailing comment.
    Slot<void(const CString&, const CString&)>::Call(entry, 0, "bourse", "display");  // SetNames
    CString bourse, display;
    Slot<void(CString&, CString&)>::Call(entry, 1, bourse, display);  // GetNames
    EXPECT_EQ(std::string(bourse.GetString()) + "|" + display.GetString(), "bourse|display");
    // 0x4100 is 16640, which GetMarketType returns. The text "IF" given with the market comes back
    // from GetKindType.
    const short market = 0x4100;
    Slot<void(const short*, const CString&)>::Call(entry, 2, &market, "IF");  // SetMarket
    const int tradeType = 2, unit = 3;
    // Slot 4 is SetValues, taking the trade type, ratio text, unit and minimum fee text. The
    // numeric and text getters below both return the values stored here.
    Slot<void(const int*, const CString&, const int*, const CString&)>::Call(entry, 4, &tradeType, "0.5", &unit, "4.5");
    const SlotCase<IeQSTradeFee> entryCases[] = {
        {3, "GetMarketType", Short<IeQSTradeFee>, "16640"},
        {5, "GetTradeType", Int<IeQSTradeFee>, "2"},
        {6, "GetRatio", Double<IeQSTradeFee>, "0.5"},
        {7, "GetRatioText", VoidText<IeQSTradeFee>, "0.5"},
        {8, "GetUnit", Int<IeQSTradeFee>, "3"},
        {9, "GetMinFee", Double<IeQSTradeFee>, "4.5"},
        {10, "GetMinFeeText", VoidText<IeQSTradeFee>, "4.5"},
        {11, "GetKindType", VoidText<IeQSTradeFee>, "IF"},
    };
    ExpectSlots(entry, entryCases);
    // For a fee entry, Release is the last slot. For a kind node it is slot 0.
    Slot<void()>::Call(entry, 12);  // Release

    IeQSKindInfo* kind = Fees()->CreateFutureKindItem();
    ASSERT_NE(kind, nullptr);
    // 0x4200 is 16896, the value GetCode reports.
    const short code = 0x4200;
    Slot<void(const short*, const CString&)>::Call(kind, 1, &code, "Copper");                            // SetInfo
    Slot<void(const CString&, const CString&, const CString&)>::Call(kind, 2, "cu", "5", "10");          // SetFutureInfo
    // The margin ratio is given as percent text: "15" reads back as 0.15, in the same way a new
    // future kind's "100" reads as 1.0.
    Slot<void(const char*)>::Call(kind, 8, "15");                                                        // SetMarginRatio
    const SlotCase<IeQSKindInfo> kindCases[] = {
        {3, "GetCode", Short<IeQSKindInfo>, "16896"},
        {4, "GetName", VoidText<IeQSKindInfo>, "Copper"},
        {5, "GetKindType", VoidText<IeQSKindInfo>, "cu"},
        {6, "GetContractUnitText", VoidText<IeQSKindInfo>, "5"},
        {7, "GetContractUnit", Int<IeQSKindInfo>, "5"},
        {9, "GetMarginRatio", Double<IeQSKindInfo>, "0.15"},
        {10, "GetMinWavePrice", VoidText<IeQSKindInfo>, "10"},
    };
    ExpectSlots(kind, kindCases);
    Slot<void()>::Call(kind, 0);  // Release
}

TEST(StrategySlotsTest, TheMarketTreeAnswersInItsSlots) {
    IeQSMarketInfo* tree = Fees()->GetMarketInfo();
    ASSERT_NE(tree, nullptr);
    const SlotCase<IeQSMarketInfo> cases[] = {
        {1, "GetMarketCount", Int<IeQSMarketInfo>, "2"},
        {2, "GetMarket",
         [](IeQSMarketInfo* o, int s) {
             // Markets are counted from 0, so index 1 is the second MarketItem, Futures.
             const int index = 1;
             return KindName(Slot<IeQSKindInfo*(const int*)>::Call(o, s, &index));
         },
         "Futures"},
        {3, "GetMarketName",
         [](IeQSMarketInfo* o, int s) {
             CString out;
             const short code = 0x4100;
             // Given the CFFEX bourse code 0x4100 (16640), the lookup answers with the name of the
             // market that contains it.
             Slot<void(CString&, const short*)>::Call(o, s, out, &code);
             return std::string(out.GetString());
         },
         "Futures"},
        {4, "GetBourseName",
         [](IeQSMarketInfo* o, int s) {
             CString out;
             const short code = 0x4101;
             Slot<void(CString&, const short*)>::Call(o, s, out, &code);
             return std::string(out.GetString());
         },
         "CFFEX"},
        {5, "GetFutureKindName",
         [](IeQSMarketInfo* o, int s) {
             CString out;
             const short code = 0x4100;
             // Within bourse 0x4100, the kind type "IC" selects the kind named "IC index".
             Slot<void(CString&, const short*, const CString&)>::Call(o, s, out, &code, "IC");
             return std::string(out.GetString());
         },
         "IC index"},
        {6, "GetKindName",
         [](IeQSMarketInfo* o, int s) {
             CString out;
             const short code = 0x1101;
             // 0x1101 is 4353, the fixture's SH A kind.
             Slot<void(CString&, const short*)>::Call(o, s, out, &code);
             return std::string(out.GetString());
         },
         "SH A"},
        {7, "FindFutureKind",
         [](IeQSMarketInfo* o, int s) {
             const short code = 0x4100;
             return KindName(Slot<IeQSKindInfo*(const short*, const CString&)>::Call(o, s, &code, "IF"));
         },
         "IF index"},
        {8, "GetBourseCount",
         [](IeQSMarketInfo* o, int s) {
             const short code = 0x4000;
             // 0x4000 is 16384, the Futures market, which has the single bourse CFFEX.
             return std::to_string(Slot<int(const short*)>::Call(o, s, &code));
         },
         "1"},
        {9, "GetBourse",
         [](IeQSMarketInfo* o, int s) {
             const short code = 0x4000;
             const int index = 0;
             return KindName(Slot<IeQSKindInfo*(const short*, const int*)>::Call(o, s, &code, &index));
         },
         "CFFEX"},
        {10, "GetKindCount",
         [](IeQSMarketInfo* o, int s) {
             const short code = 0x4100;
             // CFFEX holds IF and IC. The kind added earlier went under SH, so this count is still
             // 2.
             return std::to_string(Slot<int(const short*)>::Call(o, s, &code));
         },
         "2"},
        {11, "GetKind",
         [](IeQSMarketInfo* o, int s) {
             const short code = 0x4100;
             const int index = 1;
             return KindName(Slot<IeQSKindInfo*(const short*, const int*)>::Call(o, s, &code, &index));
         },
         "IC index"},
        {12, "GetMarketKindCount",
         [](IeQSMarketInfo* o, int s) {
             const short code = 0x4000;
             // This counts kinds across all bourses of the Futures market: IF and IC.
             return std::to_string(Slot<int(const short*)>::Call(o, s, &code));
         },
         "2"},
        {13, "GetMarketKindAt",
         [](IeQSMarketInfo* o, int s) {
             const short code = 0x4000;
             const int index = 1;
             IeQSKindInfo* kind = nullptr;
             // The found flag comes back as the result, and the kind comes back through the out
             // pointer. Index 1 is the second kind, IC.
             const BOOL found = Slot<BOOL(const short*, const int*, IeQSKindInfo**)>::Call(o, s, &code, &index, &kind);
             return std::to_string(found) + " " + KindName(kind);
         },
         "1 IC index"},
        {14, "UpdateKind",
         [](IeQSMarketInfo* o, int s) {
             IeQSKindInfo* kind = Fees()->CreateFutureKindItem();
             const short code = 0x4100;
             kind->SetInfo(&code, "IH index");
             const int add = 0, remove = 1;
             // Flag 0 adds IH under CFFEX, raising the count from 2 to 3. Flag 1 removes the same
             // pointer, bringing it back to 2.
             Slot<void(const int*, IeQSKindInfo*)>::Call(o, s, &add, kind);
             const std::string added = std::to_string(o->GetKindCount(&code));
             Slot<void(const int*, IeQSKindInfo*)>::Call(o, s, &remove, kind);  // and deleted
             return added + " " + std::to_string(o->GetKindCount(&code));
         },
         "3 2"},
    };
    ExpectSlots(tree, cases);
}

TEST(StrategySlotsTest, TheModuleRegistryAnswersInItsSlots) {
    IStrategyDLLInfo* registry = Strategy()->GetStrategyDLLInfo();
    ASSERT_NE(registry, nullptr);
    const SlotCase<IStrategyDLLInfo> cases[] = {
        {0, "GetPath", VoidText<IStrategyDLLInfo>, "strategy"},
        {2, "GetDLLList",
         [](IStrategyDLLInfo* o, int s) {
             // The registry fills the array with heap objects, and this caller deletes each one
             // after reading it. The fixture lists one module, id 1 with file one.dll.
             CStrategyDLLInfoArray modules;
             const int count = Slot<int(CStrategyDLLInfoArray*)>::Call(o, s, &modules);
             std::string text = std::to_string(count);
             for (INT_PTR i = 0; i < modules.GetSize(); ++i) {
                 text += std::string(" ") + std::to_string(modules[i]->id) + ":" + modules[i]->fileName.GetString();
                 delete modules[i];
             }
             return text;
         },
         "1 1:one.dll"},
        {3, "UpdateDLL",
         [](IStrategyDLLInfo* o, int s) {
             StrategyDLLInfo module;
             module.id = 2;
             module.fileName = "two.dll";
             module.guid = "{2}";
             // Saving module id 2 with mode 0 returns 1 and writes its filename into the user
             // file.
             const BOOL saved = Slot<BOOL(const StrategyDLLInfo*, int)>::Call(o, s, &module, 0);
             return std::to_string(saved) + " " + std::to_string(UserFile().find("filename=\"two.dll\"") != std::string::npos);
         },
         "1 1"},
        {4, "ChangeDLLID",
         [](IStrategyDLLInfo* o, int s) {
             // This renumbers the module the previous case saved, from id 2 to id 5. It depends on
             // that case having run first.
             const BOOL saved = Slot<BOOL(int, int)>::Call(o, s, 2, 5);
             return std::to_string(saved) + " " + std::to_string(UserFile().find("id=\"5\"") != std::string::npos);
         },
         "1 1"},
        {1, "SetPath",
         [](IStrategyDLLInfo* o, int s) {
             // SetPath runs last because it changes what GetPath answers for the rest of the run.
             // It returns 0, and the path then reads "elsewhere".
             const int result = Slot<int(const CString&)>::Call(o, s, "elsewhere");
             return std::to_string(result) + " " + VoidText(o, 0);
         },
         "0 elsewhere"},
    };
    ExpectSlots(registry, cases);
}

}  // namespace
}  // namespace slottest
