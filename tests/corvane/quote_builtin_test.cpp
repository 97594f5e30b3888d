// The objects over the real resource module's built-in documents, with no file in the program
// folder: what a fresh installation reads.
#include <gtest/gtest.h>

#include "corvane/IBlockManager.h"
#include "corvane/IQVMemoData.h"
#include "corvane/IQvCommunication.h"
#include "corvane/IQvDockMng.h"
#include "corvane/IQvFont.h"
#include "corvane/IQvKLine.h"
#include "corvane/IQvKeyboardCfg.h"
#include "corvane/IQvMenuBar.h"
#include "corvane/IQvReportColProp.h"
#include "corvane/IQvReportTab.h"
#include "corvane/IQvScrollNews.h"
#include "corvane/IQvSystemSettings.h"
#include "fw/Gdi.h"
#include "quote_fixture.h"

namespace corvanetest {
namespace {

class QuoteBuiltinTest : public QuoteConfigTest {};

// Joins texts[from] up to the entry before from + count with commas. A negative count means to the
// end, and a range past the end stops at GetSize. For {a,b,c,d} with from 1 and count 2: i=1 adds
// "b", i=2 adds ",c", and i=3 fails i < 3, giving "b,c".
std::string Joined(const CStringArray& texts, INT_PTR from = 0, INT_PTR count = -1) {
    std::string joined;
    for (INT_PTR i = from; i < texts.GetSize() && (count < 0 || i < from + count); ++i)
        joined += std::string(i > from ? "," : "") + texts[i].GetString();
    return joined;
}

// The shortcut list is flat, three entries per shortcut, so 330 entries are 110 shortcuts. The
// user test below shows the three: key, caption, command id. Entry 3 * n starts shortcut n,
// counted from zero.
TEST_F(QuoteBuiltinTest, KeyboardShortcutsAndOrderTypes) {
    IQvKeyboardCfg* keyboard = Manager().GetKeyboardCfg();
    CStringArray shortcuts;
    EXPECT_EQ(keyboard->GetShortcuts(&shortcuts), 330);
    EXPECT_EQ(Joined(shortcuts, 0, 3), "1,1分钟线,200");
    EXPECT_EQ(Joined(shortcuts, 3 * 26, 3), "61,上Ａ涨幅,135");
    EXPECT_EQ(Joined(shortcuts, 3 * 101, 3), "01,热键F1 成交明细,160");
    // Shortcut 109 is the last of the 110. Only its key, "10", is checked, by the first three
    // characters of the joined text.
    EXPECT_EQ(Joined(shortcuts, 3 * 109, 3).substr(0, 3), "10,");

    // The array holds "kept" before the call. A style that exists with no markets still answers 1,
    // and an unknown style answers -1.
    CStringArray markets;
    markets.Add("kept");
    EXPECT_EQ(keyboard->GetOrderTypeMarkets(&markets, "股票风格"), 1) << "present but empty";
    EXPECT_EQ(keyboard->GetOrderTypeMarkets(&markets, "没有的风格"), -1);
    // A style name carrying quotes must match nothing rather than every style, so it answers -1
    // like any unknown name.
    EXPECT_EQ(keyboard->GetOrderTypeMarkets(&markets, "x' or '1'='1"), -1);
    CStringArray all;
    // A fresh array for the full style: 90 markets, each text four characters long.
    EXPECT_EQ(keyboard->GetOrderTypeMarkets(&all, "综合风格"), 90);
    EXPECT_EQ(all[0].GetLength(), 4);
}

// One user item replaces the whole built-in list, giving 3 entries rather than 333. The item has
// no caption, so the middle entry is empty.
TEST_F(QuoteBuiltinTest, AUserKeyboardListReplacesTheBuiltinOne) {
    WriteXml("config\\KeyboardUser.xml", "<root><KeyboardCutShort><Item Key=\"7\" CmdID=\"9\"/></KeyboardCutShort></root>");
    CStringArray shortcuts;
    EXPECT_EQ(Manager().GetKeyboardCfg()->GetShortcuts(&shortcuts), 3);
    EXPECT_EQ(Joined(shortcuts), "7,,9");
}

// Item ids run on in document order across the top menus: 1 to 5 in the first, and 6 onwards in
// the second.
TEST_F(QuoteBuiltinTest, MainMenuIdsInDocumentOrder) {
    IQvMenuBar* menu = Manager().GetMenuBar();
    CPtrArray tops;
    ASSERT_EQ(menu->GetMainMenu(&tops), 7);
    CMenuTopButton* system = static_cast<CMenuTopButton*>(tops[0]);
    EXPECT_EQ(system->caption, "系统(&F)");
    EXPECT_EQ(system->accessKey, "F");
    const char* const captions[] = {"打印", "打印设置", "打印预览", "打印当前", "退出系统"};
    for (WORD id = 1; id <= 5; ++id) {
        void* item = nullptr;
        ASSERT_TRUE(system->items.Lookup(id, item)) << id;
        EXPECT_EQ(static_cast<CMenuItem*>(item)->caption, captions[id - 1]);
    }
    void* exit = nullptr;
    system->items.Lookup(5, exit);
    EXPECT_EQ(static_cast<CMenuItem*>(exit)->target, "Tavlen");
    EXPECT_EQ(static_cast<CMenuItem*>(exit)->command, "ExitApp");
    void* formula = nullptr;
    ASSERT_TRUE(static_cast<CMenuTopButton*>(tops[1])->items.Lookup(6, formula));
    EXPECT_EQ(static_cast<CMenuItem*>(formula)->caption, "公式管理");
    // The items map holds all five entries. The Win32 menu holds only two, because the four print
    // entries sit in a submenu.
    EXPECT_EQ(GetMenuItemCount(system->hMenu), 2) << "the print submenu and exit";

    CMenuTopButton* formulas = static_cast<CMenuTopButton*>(tops[1]);
    // Item 8 is marked enable=false in the built-in document, so it is grayed. Item 7 is not
    // grayed.
    EXPECT_TRUE(GetMenuState(formulas->hMenu, 8, MF_BYCOMMAND) & MF_GRAYED) << "enable=false";
    EXPECT_FALSE(GetMenuState(formulas->hMenu, 7, MF_BYCOMMAND) & MF_GRAYED);

    // A second call hands back the same objects, so they are built once and kept.
    CPtrArray again;
    menu->GetMainMenu(&again);
    EXPECT_EQ(again[0], tops[0]);
    CPtrArray buttons;
    // The menu buttons, close button and minimize button come from the same built-in document.
    ASSERT_EQ(menu->GetMenuButtons(&buttons), 4);
    EXPECT_EQ(static_cast<CMenuPopupInfo*>(buttons[0])->id, 5);
    EXPECT_EQ(static_cast<CMenuPopupInfo*>(buttons[0])->caption, "行情");
    EXPECT_EQ(menu->GetCloseButton()->normal, "top_btn_close_normal.bmp");
    EXPECT_EQ(menu->GetMinButton()->type, 3);
}

// A MenuBar.xml in the folder replaces the built-in menus. MenuBarUser.xml changes nothing: the
// user's "用户" menu never appears, so one top menu remains.
TEST_F(QuoteBuiltinTest, OnlyTheExactTextFalseDisablesAnEntryAndTheUserFileHasNoSay) {
    WriteXml("config\\MenuBar.xml",
             "<root><MainMenu><Menu caption=\"菜单\"><Item caption=\"一\" action=\"NoPoint\" enable=\"False\"/>"
             "<Item caption=\"二\" action=\".Lead\" enable=\"0\"/><Item caption=\"三\" enable=\"false\"/></Menu></MainMenu>"
             "</root>");
    WriteXml("config\\MenuBarUser.xml", "<root><MainMenu><Menu caption=\"用户\"/><Menu caption=\"菜单\"/></MainMenu></root>");
    CPtrArray tops;
    ASSERT_EQ(Manager().GetMenuBar()->GetMainMenu(&tops), 1);
    CMenuTopButton* top = static_cast<CMenuTopButton*>(tops[0]);
    // With no '&' in the caption, the access key is the caption's first byte, not a whole
    // character.
    EXPECT_EQ(top->accessKey, "\xB2") << "the first byte when there is no '&'";
    void* item = nullptr;
    ASSERT_TRUE(top->items.Lookup(1, item));
    // "False" keeps the entry enabled. With "0" below, this shows that only the exact text "false"
    // disables.
    EXPECT_TRUE(static_cast<CMenuItem*>(item)->enabled);
    // An action without a dot leaves the target empty and becomes the whole command.
    EXPECT_EQ(static_cast<CMenuItem*>(item)->target, "");
    EXPECT_EQ(static_cast<CMenuItem*>(item)->command, "NoPoint");
    ASSERT_TRUE(top->items.Lookup(2, item));
    EXPECT_TRUE(static_cast<CMenuItem*>(item)->enabled);
    // A leading dot is dropped: the target stays empty and the command is "Lead".
    EXPECT_EQ(static_cast<CMenuItem*>(item)->command, "Lead");
    ASSERT_TRUE(top->items.Lookup(3, item));
    EXPECT_FALSE(static_cast<CMenuItem*>(item)->enabled);
    EXPECT_TRUE(GetMenuState(top->hMenu, 3, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(QuoteBuiltinTest, ReportColumnsGroupsAndTabs) {
    IQvReportColProp* columns = Manager().GetReportColProp();
    // Unknown column ids answer -1 for width and an empty name.
    EXPECT_EQ(columns->GetColumnCellMask(5), 0x38);
    EXPECT_EQ(columns->GetColumnWidth(4), 135);
    EXPECT_EQ(columns->GetColumnWidth(99999), -1);
    EXPECT_EQ(columns->GetColumnName(99999), "");
    CStringArray groups;
    EXPECT_EQ(columns->GetDispGroupNames(&groups), 3);
    EXPECT_EQ(Joined(groups), "行情,扩展,财务");
    EXPECT_EQ(columns->GetDefaultDispGroup(), "行情");
    CUIntArray* values = nullptr;
    // In the "行情" group, entries 4 and 5 hold column id 4 and the 135 that GetColumnWidth(4)
    // gives.
    ASSERT_GT(columns->GetDispGroupColumns("行情", &values), 0);
    EXPECT_EQ(values->GetAt(4), 4u);
    EXPECT_EQ(values->GetAt(5), 135u);
    ReportHighlightStyle* style = columns->GetHighlightStyle();
    EXPECT_EQ(style->background, 0xFF000000u);
    // The highlight style holds the same font object as GetFont2005, not a copy of it.
    EXPECT_EQ(style->font, Manager().GetFontCfg()->GetFont2005());

    // Futures are supported by the built-in switches; the block nodes come from the (empty) block manager.
    TabTree tabs;
    CUIntArray defaults;
    // Nine tabs, each with one default entry.
    EXPECT_EQ(Manager().GetReportTab()->GetTabs(&tabs, &defaults), 9);
    EXPECT_EQ(defaults.GetSize(), 9);
    EXPECT_STREQ(tabs[0]->GetAt(0)->name, "沪深A股");
    EXPECT_EQ(tabs[0]->GetAt(0)->pageType, 0x82);
    EXPECT_EQ(tabs[0]->GetAt(0)->pageTagType, 0x8100);
    EXPECT_EQ(tabs[0]->GetAt(0)->marketTypes[3], 0x120d);
    // Tab 7 is empty because the fixture writes no block definitions.
    EXPECT_EQ(tabs[7]->GetSize(), 0) << "system blocks";
}

TEST_F(QuoteBuiltinTest, ServersAndSwitches) {
    IQvCommunication* comm = Manager().GetCommunication();
    EXPECT_EQ(comm->GetHeartBeat(SERVER_KIND_QUOTE), 30000);
    EXPECT_EQ(comm->GetHeartBeat(SERVER_KIND_TRADE), 60000);
    EXPECT_EQ(comm->GetHeartBeat(SERVER_KIND_LEVEL2), 10000);
    EXPECT_EQ(comm->GetConnectTimeOut(), 5000);
    EXPECT_EQ(comm->GetSwitch(SERVER_KIND_HK), 0);
    EXPECT_EQ(comm->GetSwitch(SERVER_KIND_QUOTE), 1);
    // Kind 9 has no switch and answers 0. Kind 0 below has no site list and answers -1.
    EXPECT_EQ(comm->GetSwitch(9), 0);
    EXPECT_EQ(comm->GetAutoChooseBest(), 0);
    EXPECT_EQ(comm->GetSaveAccount(), 0);
    CommInfoArray sites;
    EXPECT_EQ(comm->GetSiteList(SERVER_KIND_LEVEL2, &sites, -1), 3);
    EXPECT_EQ(comm->GetSiteList(SERVER_KIND_TRADE, &sites, 1), 4);
    EXPECT_EQ(comm->GetSiteList(SERVER_KIND_TRADE, &sites, 7), 5) << "no cell 7: the direct trade sites";
    EXPECT_EQ(comm->GetUserSiteList(SERVER_KIND_TRADE, &sites, 7), 5);
    EXPECT_EQ(comm->GetSiteList(0, &sites, -1), -1);
    CMap<int, int, int, int> switches;
    comm->GetSwitches(&switches);
    // The switch map holds 8 kinds: the built-in document's Commodities entry adds none.
    EXPECT_EQ(switches.GetCount(), 8) << "Commodities is no kind";
    EXPECT_FALSE(comm->GetDefaultSite(SERVER_KIND_QUOTE, -1).IsEmpty());
    // The trade kind has no default site without a cell, but cell 2 has one.
    EXPECT_TRUE(comm->GetDefaultSite(SERVER_KIND_TRADE, -1).IsEmpty());
    EXPECT_FALSE(comm->GetDefaultSite(SERVER_KIND_TRADE, 2).IsEmpty());
}

TEST_F(QuoteBuiltinTest, SystemSettings) {
    EXPECT_EQ(Manager().GetQuoteSysCfg()->GetSupportHK(), 0);
    EXPECT_EQ(Manager().GetQuoteSysCfg()->GetSupportLevel2(), 1);
    int times = 0, span = 0;
    EXPECT_TRUE(Manager().GetGraphCfg()->GetHighlight(&times, &span));
    EXPECT_EQ(times, 5);
    EXPECT_EQ(span, 300);
    EXPECT_EQ(Manager().GetInfoCfg()->GetInfoProvider(), "资讯路径-特色资讯");
    CArray<CodeInfo, CodeInfo&> lead;
    ASSERT_EQ(Manager().GetMiscellanyCfg()->GetLeadStocks(&lead), 2);
    EXPECT_EQ(lead[0].codeType, 4352);
    EXPECT_EQ(std::string(lead[0].code, 6), "1A0001");
    IQVDatcCacheCfg* cache = Manager().GetDataCacheCfg();
    // Period 7 is unknown and gets the day capacity of 500.
    EXPECT_EQ(cache->GetPageCapability(7), 500) << "unknown periods read as day";
    EXPECT_EQ(cache->GetPageCapability(192), 1000);
    EXPECT_EQ(cache->GetIndexCount(48), 3000);
    EXPECT_EQ(cache->GetIndexCapability(16), 20);
    // No block definitions are written here, so the block manager has loaded nothing and its limit
    // is 0.
    EXPECT_EQ(Manager().GetBlockManager()->GetSelfStockMaxCount(), 0) << "no block definitions, nothing loaded";
}

TEST_F(QuoteBuiltinTest, StatusBarAndNewsBar) {
    IQvScrollNews* news = Manager().GetScrollNews();
    CStringArray list;
    EXPECT_EQ(news->GetFirstList(&list), 2);
    // The first list gives each code followed by its code type, two entries per stock.
    EXPECT_EQ(Joined(list), "1A0001,4352");
    CStringArray names;
    EXPECT_EQ(news->GetStockNames(&names), 4);
    // Stock names also come in pairs: a code, then its short name.
    EXPECT_EQ(Joined(names), "1A0001,沪指,2A01,深指");
    EXPECT_EQ(news->GetShowScrollAlone(), 2);
    EXPECT_EQ(news->GetNewsScrollSpeed(), 50);
    EXPECT_EQ(news->GetStatusScrollSpeed(), 2);
    EXPECT_EQ(news->GetStatusName(), "");
    EXPECT_EQ(news->GetHorizonScrollWay(), 3);
}

TEST_F(QuoteBuiltinTest, ChartSettingsAndMemos) {
    IQvKLineTab* tabs = Manager().GetKLineTab();
    EXPECT_EQ(tabs->GetDefaultGroup(), "指标");
    EXPECT_EQ(tabs->GetIndexGroupCount(), 2);
    EXPECT_EQ(tabs->GetIndexGroupName(1), "更多指标");
    EXPECT_EQ(tabs->GetIndexGroupName(5), "");
    CArray<TechIndex*> indexes;
    EXPECT_EQ(tabs->GetIndexGroup(0, &indexes), 22);
    EXPECT_STREQ(indexes[0]->index_name, "MACD");
    CArray<TechIndex*> more;
    EXPECT_EQ(tabs->GetIndexGroup(1, &more), 2);
    // Each call appends to the array rather than clearing it, so the second call returns 4.
    // Entries 0 and 2 are the same pointer, which shows the group's records are cached.
    EXPECT_EQ(tabs->GetIndexGroup(1, &more), 4);
    EXPECT_EQ(more[0], more[2]) << "the same cached records again";
    CArray<TechTemplete*> templates;
    ASSERT_EQ(tabs->GetTemplateGroup(0, &templates), 6);
    // The first template's default indexes and its 0.6 ratio come straight from the built-in
    // document.
    EXPECT_STREQ(templates[0]->Default_Index, "VOL,1:MACD,1");
    EXPECT_DOUBLE_EQ(templates[0]->raito, 0.6);
    int type = -1, value = -1;
    tabs->GetMultiDayLine(&type, &value);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(value, 10);

    CArray<int> huoYanShan, huoYueDu;
    CStringArray setData;
    // Three cost-data groups are read. The first two arrays get nine values each, the last being
    // 90 here.
    EXPECT_EQ(Manager().GetCostData()->GetCostData(&huoYanShan, &huoYueDu, &setData), 3);
    EXPECT_EQ(huoYanShan.GetSize(), 9);
    EXPECT_EQ(huoYueDu[8], 90);

    CStringArray comments;
    EXPECT_EQ(Manager().GetMemoData()->GetComments(&comments), 5);
    EXPECT_EQ(Joined(comments), "机构买入,机构卖出,券商推荐,严重关注,值得关注");
    CStringArray memos;
    // A fresh installation has no memos and no dock groups, so both lists are empty.
    EXPECT_EQ(Manager().GetMemoData()->GetMemoIds(&memos), 0);

    CStringArray dockNames, panels;
    // Three quote dock windows, listed in document order.
    EXPECT_EQ(Manager().GetDockMng()->GetQuoteDockWnds(&dockNames, &panels), 3);
    EXPECT_EQ(Joined(panels), "dock_quote_report,dock_quote_tech_analysis,dock_quote_fenshi");
    CStringArray groups;
    EXPECT_EQ(Manager().GetDockMng()->GetDockGroupNames(&groups), 0);
}

TEST_F(QuoteBuiltinTest, FontsComeFromTheBuiltinDocument) {
    IQvFont* fonts = Manager().GetFontCfg();
    LOGFONTA title = {}, news = {};
    ASSERT_TRUE(fonts->GetTipTitleFont()->GetLogFont(&title));
    EXPECT_STREQ(title.lfFaceName, "Arial");
    EXPECT_EQ(title.lfWeight, FW_BOLD);
    ASSERT_TRUE(fonts->GetFont2024()->GetLogFont(&news));
    // The news font keeps the charset and output precision the document gives.
    EXPECT_EQ(news.lfCharSet, 134);
    EXPECT_EQ(news.lfOutPrecision, 1);
    // Font2009 and its twin are one object. Font2010 is a separate one.
    EXPECT_EQ(fonts->GetFont2009(), fonts->GetFont2009Twin());
    EXPECT_NE(fonts->GetFont2009(), fonts->GetFont2010());
}

}  // namespace
}  // namespace corvanetest
