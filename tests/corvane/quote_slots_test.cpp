// Outside modules call the configuration interfaces by slot: the positions are the contract.
#include <gtest/gtest.h>

#include "corvane/IBlockManager.h"
#include "corvane/IQVInterfaceMng.h"
#include "corvane/IQvColor.h"
#include "corvane/IQvCommunication.h"
#include "corvane/IQvFont.h"
#include "corvane/IQvPyjcMgr.h"
#include "corvane/IQvReportColProp.h"
#include "corvane/IQvScrollNews.h"
#include "corvane/IQvDockMng.h"
#include "corvane/IQvKLine.h"
#include "HostBinding.h"
#include "quote_fixture.h"
#include "slot_call.h"

namespace corvanetest {
namespace {

// The manager's getters must sit at these vtable positions, counted from 0 in declaration order.
TEST(QuoteSlotsTest, TheManagerHandsOutTheObjectsInTheirSlots) {
    EXPECT_EQ(SlotOf(&IQVInterfaceMng::GetColorCfg), 0);
    EXPECT_EQ(SlotOf(&IQVInterfaceMng::GetFontCfg), 1);
    EXPECT_EQ(SlotOf(&IQVInterfaceMng::GetReportColProp), 6);
    EXPECT_EQ(SlotOf(&IQVInterfaceMng::GetCommunication), 8);
    EXPECT_EQ(SlotOf(&IQVInterfaceMng::GetBlockManager), 11);
    EXPECT_EQ(SlotOf(&IQVInterfaceMng::GetKLinePosition), 15);
    EXPECT_EQ(SlotOf(&IQVInterfaceMng::GetDataCacheCfg), 20);
    // The last of the 23 getters is at 22, matching the 23 slots that the plug-in test below
    // walks.
    EXPECT_EQ(SlotOf(&IQVInterfaceMng::GetPyjcMgr), 22);
}

TEST(QuoteSlotsTest, TheControlsLibraryFindsColoursAndFontsWhereItLooks) {
    // Each case pairs the position SlotOf computes with the position the controls library calls;
    // the name is printed if they differ.
    struct Case {
        int actual;
        int expected;
        const char* name;
    } const cases[] = {
        {SlotOf(&IQvColor::Save), 0, "Save"},
        {SlotOf(&IQvColor::GetColor), 1, "GetColor"},
        {SlotOf(&IQvColor::GetUpColor), 6, "GetUpColor"},
        {SlotOf(&IQvColor::GetDownColor), 7, "GetDownColor"},
        {SlotOf(&IQvColor::GetFlatColor), 8, "GetFlatColor"},
        {SlotOf(&IQvColor::GetTipTitleBkColor), 19, "GetTipTitleBkColor"},
        {SlotOf(&IQvColor::GetTipTextColor), 20, "GetTipTextColor"},
        {SlotOf(&IQvColor::GetTipBkColor), 22, "GetTipBkColor"},
        {SlotOf(&IQvColor::GetColorRecord31), 35, "GetColorRecord31"},
        {SlotOf(&IQvColor::GetColor39), 37, "GetColor39"},
        {SlotOf(&IQvColor::GetIndicatorLineColor), 58, "GetIndicatorLineColor"},
        {SlotOf(&IQvColor::SetColor1010), 60, "SetColor1010"},
        {SlotOf(&IQvFont::GetTipTitleFont), 1, "GetTipTitleFont"},
        {SlotOf(&IQvFont::GetTipTextFont), 2, "GetTipTextFont"},
        {SlotOf(&IQvFont::GetFont2005), 7, "GetFont2005"},
        {SlotOf(&IQvFont::SetFont2034), 23, "SetFont2034"},
    };
    // Large gaps, such as 8 to 19 or 37 to 58, mean every method between those positions must keep
    // its place too.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// Each of these is the last method its callers count to, so adding, removing or reordering any
// earlier method would move it.
TEST(QuoteSlotsTest, TheLastSlotOfEachLongInterfaceIsWhereItsCallersCountIt) {
    EXPECT_EQ(SlotOf(&IQvReportColProp::DeleteDispGroup), 18);
    EXPECT_EQ(SlotOf(&IQvCommunication::GetFirstAccount), 31);
    EXPECT_EQ(SlotOf(&IQvScrollNews::SetFourthList), 34);
    EXPECT_EQ(SlotOf(&IBlockManager::GetSelfStockMaxCount), 19);
    EXPECT_EQ(SlotOf(&IQvDockMng::SetAccountKey), 10);
    EXPECT_EQ(SlotOf(&IQvKLineTab::SetMultiDayLine), 9);
    EXPECT_EQ(SlotOf(&IQvPyjcMgr::ReleaseInitials), 2);
}

// As the quote plug-ins call it: the plug-in's own manager, every object fetched by its slot.
TEST(QuoteSlotsTest, ThePluginsManagerHandsOutEachObjectFromItsSlot) {
    // The manager is taken from the host by name, as a quote plug-in receives it.
    IQVInterfaceMng* manager = static_cast<IQVInterfaceMng*>(HostGetObject("Corvane.QuoteConfig", ""));
    ASSERT_NE(manager, nullptr);
    const void* const named[] = {
        manager->GetColorCfg(),     manager->GetFontCfg(),       manager->GetQuoteSysCfg(),   manager->GetGraphCfg(),
        manager->GetInfoCfg(),      manager->GetMiscellanyCfg(), manager->GetReportColProp(), manager->GetReportTab(),
        manager->GetCommunication(), manager->GetKeyboardCfg(),  manager->GetUserDataCfg(),   manager->GetBlockManager(),
        manager->GetDockMng(),      manager->GetMenuBar(),       manager->GetFormulaCfg(),    manager->GetKLinePosition(),
        manager->GetKLineTab(),     manager->GetCostData(),      manager->GetMemoData(),
        manager->GetKLineDrawToolGraph(), manager->GetDataCacheCfg(), manager->GetScrollNews(), manager->GetPyjcMgr(),
    };
    // Every slot from 0 to 22 is called as a no-argument function returning void*, and each must
    // return the same object as the named getter.
    for (int slot = 0; slot < 23; ++slot) {
        EXPECT_NE(named[slot], nullptr) << "slot " << slot;
        EXPECT_EQ(slottest::Slot<void*()>::Call(manager, slot), named[slot]) << "slot " << slot;
    }
}

}  // namespace
}  // namespace corvanetest
