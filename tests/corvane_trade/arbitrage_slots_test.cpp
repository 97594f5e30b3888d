// The arbitrage settings called by slot on the plug-in's own object: sections, lists and items.
// The lists are node trees (their own slots after the tree's 0 to 8); items are nodes (their own
// slots after the node's 0 to 5).
#include <gtest/gtest.h>

#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

#include "TradeArbitrage.h"
#include "slot_call.h"
#include "slots_fixture.h"

namespace slottest {
namespace {

// A node item's own operations start after the node interface's slots 0 to 5, so item slot
// kNodeSlots + n is its n-th own operation. A list's own operations start after the tree's slots 0
// to 8: GetItem is slot 9 and FindItem is slot 10.
const int kNodeSlots = 6;
const int kTreeSlots = 9;

ITradeArbitrage* Arbitrage() { return Trade()->GetArbitrage(); }

// Calls a BOOL getter by slot and gives its value as text, "1" or "0".
template <class I>
std::string Flag(I* object, int slot) {
    return std::to_string(Slot<BOOL()>::Call(object, slot));
}

TEST(ArbitrageSlotsTest, TheSectionsAnswerInTheirSlots) {
    ITradeArbitrage* arbitrage = Arbitrage();
    ASSERT_NE(arbitrage, nullptr);
    // Slots 1 to 4 hand out the four sections. Comparing them with the declared getters checks
    // that the slot numbers match the declarations. Slot 0 is the release operation of the last
    // test.
    IAlarmConfig* alarm = Slot<IAlarmConfig*()>::Call(arbitrage, 1);
    IMiscellaneousConfig* misc = Slot<IMiscellaneousConfig*()>::Call(arbitrage, 2);
    ICostConfig* cost = Slot<ICostConfig*()>::Call(arbitrage, 3);
    IFundConfig* fund = Slot<IFundConfig*()>::Call(arbitrage, 4);
    EXPECT_EQ(alarm, arbitrage->GetAlarmConfig());
    EXPECT_EQ(misc, arbitrage->GetMiscellaneousConfig());
    EXPECT_EQ(cost, arbitrage->GetCostConfig());
    EXPECT_EQ(fund, arbitrage->GetFundConfig());
    ASSERT_TRUE(alarm && misc && cost && fund);

    // Each setter case reads its value back through its getter's slot, so it must come after that
    // getter's case, which reads the original value. The returned lists are checked through slot
    // 6, an int getter of the tree interface, which reads 2 for voices and 1 for bases.
    const SlotCase<IAlarmConfig> alarmCases[] = {
        {0, "GetVoiceList", [](IAlarmConfig* o, int s) { return Int<INodeTreeData>(Slot<IVoiceList*()>::Call(o, s), 6); }, "2"},
        {1, "GetBasisList", [](IAlarmConfig* o, int s) { return Int<INodeTreeData>(Slot<IBasisList*()>::Call(o, s), 6); }, "1"},
        {2, "IsYieldAlarmOpen", Flag<IAlarmConfig>, "1"},
        {3, "GetYield", Double<IAlarmConfig>, "0.25"},
        {4, "IsBasisAlarmOpen", Flag<IAlarmConfig>, "1"},
        {5, "GetBasisType", Word<IAlarmConfig>, "3"},
        {6, "SetYieldAlarmOpen",
         [](IAlarmConfig* o, int s) {
             Slot<void(int)>::Call(o, s, 0);
             return Flag(o, 2);
         },
         "0"},
        {7, "SetBasisAlarmOpen",
         [](IAlarmConfig* o, int s) {
             Slot<void(int)>::Call(o, s, 0);
             return Flag(o, 4);
         },
         "0"},
        {8, "SetYield",
         [](IAlarmConfig* o, int s) {
             Slot<void(double)>::Call(o, s, 0.75);
             return Double(o, 3);
         },
         "0.75"},
        {9, "SetBasisType",
         [](IAlarmConfig* o, int s) {
             // SetBasisType takes a short, and the value reads back through the WORD getter in
             // slot 5.
             Slot<void(short)>::Call(o, s, 5);
             return Word(o, 5);
         },
         "5"},
    };
    ExpectSlots(alarm, alarmCases);

    // Cases run in listed order, not slot order. GetValue in slot 2 reads the original "9" before
    // SetValue in slot 1 writes "10", which is then read back through slot 2.
    const SlotCase<IMiscellaneousConfig> miscCases[] = {
        {0, "GetEntrustConfigList",
         [](IMiscellaneousConfig* o, int s) {
             return Int<INodeTreeData>(Slot<IEntrustConfigList*()>::Call(o, s), 6);
         }, "1"},
        {2, "GetValue",
         [](IMiscellaneousConfig* o, int s) {
             // The literal "limit" becomes a temporary CString bound to the const CString&
             // parameter.
             return std::string(Slot<CString(const CString&)>::Call(o, s, "limit").GetString());
         },
         "9"},
        {1, "SetValue",
         [](IMiscellaneousConfig* o, int s) {
             Slot<void(const CString&, const CString&)>::Call(o, s, "limit", "10");
             return std::string(Slot<CString(const CString&)>::Call(o, 2, "limit").GetString());
         },
         "10"},
    };
    ExpectSlots(misc, miscCases);

    // ICostConfig's slot 0 takes a WORD, here 0x1000. The list it gives reads 1 through the tree's
    // slot 6.
    EXPECT_EQ(Int<INodeTreeData>(Slot<ICostList*(WORD)>::Call(cost, 0, 0x1000), 6), "1") << "ICostConfig::GetCostList";

    const SlotCase<IFundConfig> fundCases[] = {
        {0, "GetTotalFund", Double<IFundConfig>, "1000"},
        {1, "GetMaxRiskRatio", Double<IFundConfig>, "0.5"},
        {2, "GetMarginRatio", Double<IFundConfig>, "0.25"},
        {3, "SetTotalFund",
         [](IFundConfig* o, int s) {
             Slot<void(double)>::Call(o, s, 2000.0);
             return Double(o, 0);
         },
         "2000"},
        {4, "SetMaxRiskRatio",
         [](IFundConfig* o, int s) {
             Slot<void(double)>::Call(o, s, 0.125);
             return Double(o, 1);
         },
         "0.125"},
        {5, "SetMarginRatio",
         [](IFundConfig* o, int s) {
             Slot<void(double)>::Call(o, s, 0.375);
             return Double(o, 2);
         },
         "0.375"},
    };
    ExpectSlots(fund, fundCases);
}

TEST(ArbitrageSlotsTest, ListsAndItemsAnswerInTheirSlots) {
    ITradeArbitrage* arbitrage = Arbitrage();
    ASSERT_NE(arbitrage, nullptr);

    IVoiceList* voices = arbitrage->GetAlarmConfig()->GetVoiceList();
    // GetItem(0) gives the first voice, whose ID is 1. FindItem("v2") gives the voice with ID 2,
    // read through the item's first own slot.
    IVoiceItem* voice = Slot<IVoiceItem*(int)>::Call(voices, kTreeSlots, 0);  // GetItem
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(Int(Slot<IVoiceItem*(const CString&)>::Call(voices, kTreeSlots + 1, "v2"), kNodeSlots), "2") << "FindItem";
    const SlotCase<IVoiceItem> voiceCases[] = {
        {kNodeSlots + 0, "GetID", Int<IVoiceItem>, "1"},
        {kNodeSlots + 1, "GetPath", Text<IVoiceItem>, "a.wav"},
        {kNodeSlots + 2, "GetColor", Long<IVoiceItem>, "255"},
        {kNodeSlots + 3, "IsOpen", Flag<IVoiceItem>, "1"},
        {kNodeSlots + 4, "SetPath",
         [](IVoiceItem* o, int s) {
             Slot<void(const CString&)>::Call(o, s, "b.wav");
             return Text(o, kNodeSlots + 1);
         },
         "b.wav"},
        {kNodeSlots + 5, "SetColor",
         [](IVoiceItem* o, int s) {
             Slot<void(long)>::Call(o, s, 65280L);
             return Long(o, kNodeSlots + 2);
         },
         "65280"},
        {kNodeSlots + 6, "SetOpen",
         [](IVoiceItem* o, int s) {
             Slot<void(int)>::Call(o, s, 0);
             return Flag(o, kNodeSlots + 3);
         },
         "0"},
    };
    ExpectSlots(voice, voiceCases);

    IBasisList* bases = arbitrage->GetAlarmConfig()->GetBasisList();
    IBasisItem* basis = Slot<IBasisItem*(const CString&)>::Call(bases, kTreeSlots + 1, "b1");
    ASSERT_NE(basis, nullptr);
    // FindItem("b1") and GetItem(0) both give a basis with ID 4.
    EXPECT_EQ(Int(Slot<IBasisItem*(int)>::Call(bases, kTreeSlots, 0), kNodeSlots), "4") << "GetItem";
    const SlotCase<IBasisItem> basisCases[] = {
        {kNodeSlots + 0, "GetID", Int<IBasisItem>, "4"},
        {kNodeSlots + 1, "GetOpenBasis", Double<IBasisItem>, "1.5"},
        {kNodeSlots + 2, "GetCloseBasis", Double<IBasisItem>, "2.5"},
        {kNodeSlots + 3, "SetOpenBasis",
         [](IBasisItem* o, int s) {
             Slot<void(double)>::Call(o, s, 3.5);
             return Double(o, kNodeSlots + 1);
         },
         "3.5"},
        {kNodeSlots + 4, "SetCloseBasis",
         [](IBasisItem* o, int s) {
             Slot<void(double)>::Call(o, s, 4.5);
             return Double(o, kNodeSlots + 2);
         },
         "4.5"},
    };
    ExpectSlots(basis, basisCases);

    IEntrustConfigList* entrusts = arbitrage->GetMiscellaneousConfig()->GetEntrustConfigList();
    IEntrustItem* entrust = Slot<IEntrustItem*(int)>::Call(entrusts, kTreeSlots, 0);
    ASSERT_NE(entrust, nullptr);
    // Entrust IDs are read as WORD values.
    EXPECT_EQ(Word(Slot<IEntrustItem*(const CString&)>::Call(entrusts, kTreeSlots + 1, "e1"), kNodeSlots), "6")
        << "FindItem";
    const SlotCase<IEntrustItem> entrustCases[] = {
        {kNodeSlots + 0, "GetID", Word<IEntrustItem>, "6"},
        {kNodeSlots + 1, "GetBuy", Text<IEntrustItem>, "b"},
        {kNodeSlots + 2, "GetSell", Text<IEntrustItem>, "s"},
        {kNodeSlots + 3, "SetBuy",
         [](IEntrustItem* o, int s) {
             Slot<void(const CString&)>::Call(o, s, "B2");
             return Text(o, kNodeSlots + 1);
         },
         "B2"},
        {kNodeSlots + 4, "SetSell",
         [](IEntrustItem* o, int s) {
             Slot<void(const CString&)>::Call(o, s, "S2");
             return Text(o, kNodeSlots + 2);
         },
         "S2"},
    };
    ExpectSlots(entrust, entrustCases);

    ICostList* costs = arbitrage->GetCostConfig()->GetCostList(0x1000);
    ASSERT_NE(costs, nullptr);
    ICostItem* item = Slot<ICostItem*(const CString&)>::Call(costs, kTreeSlots + 1, "s1");
    ASSERT_NE(item, nullptr);
    // GetItem(0) and FindItem("s1") both give a cost item with ID 7.
    EXPECT_EQ(Word(Slot<ICostItem*(int)>::Call(costs, kTreeSlots, 0), kNodeSlots), "7") << "GetItem";
    EXPECT_EQ(Word(item, kNodeSlots), "7") << "GetID";
    EXPECT_EQ(Text(item, kNodeSlots + 1), "ty") << "GetType";
    EXPECT_EQ(Text(item, kNodeSlots + 2), "mk") << "GetMarket";
    // The twelve rates and limits read 1 to 12 in slots 9 to 20; their setters follow in the same order.
    for (int i = 0; i < 12; ++i) {
        // Getter slots run from 9 + i and setter slots from 21 + i. For i = 0, slot 9 reads 1 and
        // slot 21 writes 100. For i = 11, slot 20 reads 12 and slot 32 writes 111.
        const int getter = kNodeSlots + 3 + i;
        // Double prints with %g, so 1.0 gives "1" and 100.0 gives "100", matching std::to_string
        // of the ints.
        EXPECT_EQ(Double(item, getter), std::to_string(i + 1)) << "getter in slot " << getter;
        Slot<void(double)>::Call(item, getter + 12, 100.0 + i);
        EXPECT_EQ(Double(item, getter), std::to_string(100 + i)) << "setter in slot " << getter + 12;
    }
}

// The plug-in releases its arbitrage object only at unload; an object of the same class shows slot 0.
TEST(ArbitrageSlotsTest, ReleaseWritesTheFileAndEndsTheObject) {
    // Uses a folder and an object of its own, because releasing the plug-in's object would end it
    // for the other tests.
    testsupport::ScratchFolder scratch("arbitrage-slots");
    scratch.WriteFile("config\\Arbitrage.xml",
                      "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<root><fund><totalfund value=\"1\"/></fund></root>");
    CTradeArbitrage* owned = new CTradeArbitrage(scratch.Path().c_str());
    // Load reads config\Arbitrage.xml below the folder given to the constructor.
    ASSERT_TRUE(owned->Load());
    ITradeArbitrage* arbitrage = owned;
    arbitrage->GetFundConfig()->SetTotalFund(7.0);
    // Slot 0 writes the changed total fund, printed with six decimals, into Arbitrage.xml and ends
    // the object, so owned must not be used after this call.
    Slot<void()>::Call(arbitrage, 0);
    EXPECT_NE(testsupport::ReadWholeFile(scratch.Path() + "config\\Arbitrage.xml").find("value=\"7.000000\""),
              std::string::npos);
}

}  // namespace
}  // namespace slottest
