// The manager as a whole: every getter answers, objects share the documents of their files, and
// a user file that does not parse is kept aside instead of being overwritten.
#include <gtest/gtest.h>

#include <testsupport/Files.h>

#include "HostBinding.h"
#include "TestHost.h"
#include "corvane/IQvFont.h"
#include "corvane/IQvColor.h"
#include "corvane/IQvSystemSettings.h"
#include "corvane_fixture.h"
#include "quote_fixture.h"

namespace corvanetest {
namespace {

// The fixture adds nothing of its own; each test uses the manager and scratch folder from
// QuoteConfigTest.
class QuoteManagerTest : public QuoteConfigTest {};

TEST_F(QuoteManagerTest, EveryGetterAnswersWithoutAnyFile) {
    IQVInterfaceMng& manager = Manager();
    // The 23 getters are listed in slot order, so objects[0] is the colour object and objects[22]
    // the last one.
    void* const objects[] = {
        manager.GetColorCfg(),    manager.GetFontCfg(),        manager.GetQuoteSysCfg(),   manager.GetGraphCfg(),
        manager.GetInfoCfg(),     manager.GetMiscellanyCfg(),  manager.GetReportColProp(), manager.GetReportTab(),
        manager.GetCommunication(), manager.GetKeyboardCfg(),  manager.GetUserDataCfg(),   manager.GetBlockManager(),
        manager.GetDockMng(),     manager.GetMenuBar(),        manager.GetFormulaCfg(),    manager.GetKLinePosition(),
        manager.GetKLineTab(),    manager.GetCostData(),       manager.GetMemoData(),      manager.GetKLineDrawToolGraph(),
        manager.GetDataCacheCfg(), manager.GetScrollNews(),    manager.GetPyjcMgr(),
    };
    for (size_t i = 0; i < sizeof objects / sizeof objects[0]; ++i) EXPECT_NE(objects[i], nullptr) << "slot " << i;
    // Later calls return the same pointers, so each object is made once and then handed out again.
    EXPECT_EQ(manager.GetColorCfg(), objects[0]);
    EXPECT_EQ(manager.GetPyjcMgr(), objects[22]);
    // Unloading after reads alone must not create a user file.
    Unload();
    EXPECT_FALSE(Exists("config\\QvSystemUser.xml")) << "reading writes nothing";
}

// As the controls library reaches them: the plug-in's manager by name, then the tables by slot.
TEST(QuotePluginTest, TheControlsLibraryReadsColoursAndFontsThroughThePlugin) {
    // The manager is fetched from the host by name, as a separate library would get it, not
    // through the fixture.
    IQVInterfaceMng* manager = static_cast<IQVInterfaceMng*>(HostGetObject("Corvane.QuoteConfig", ""));
    ASSERT_NE(manager, nullptr);
    IQvColor* colors = manager->GetColorCfg();
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->GetUpColor(), 0x220DE5u);
    EXPECT_EQ(colors->GetDownColor(), 0x23DC4Du);
    EXPECT_EQ(colors->GetFlatColor(), 0xB2B2B2u);
    EXPECT_EQ(colors->GetTipTitleBkColor(), RGB(50, 51, 58));
    EXPECT_EQ(colors->GetTipTextColor(), RGB(255, 255, 255));
    EXPECT_EQ(colors->GetTipBkColor(), RGB(255, 255, 255));
    IQvFont* fonts = manager->GetFontCfg();
    ASSERT_NE(fonts, nullptr);
    EXPECT_NE(fonts->GetTipTitleFont(), nullptr);
    EXPECT_NE(fonts->GetTipTextFont(), nullptr);
    EXPECT_EQ(manager->GetColorCfg(), colors);
}

TEST_F(QuoteManagerTest, AUserFileThatDoesNotParseIsKeptAsideAndNotOverwritten) {
    // The shipped colour file gives ID7 RGB(1,2,3). The user file below stops in the middle of an
    // element, so it cannot parse.
    WriteXml("config\\ColorFont\\QvColor.xml",
             "<root><ClassicalColor><Group><ID7 ColorValue=\"RGB(1,2,3)\"/><ID1010 ColorValue=\"RGB(4,5,6)\"/>"
             "</Group></ClassicalColor></root>");
    const std::string damaged = "<root><ClassicalColor><ID7 ColorValue=\"RGB(9,9,9)\"";
    scratch.WriteFile("config\\ColorFont\\QvColorUser.xml", damaged);
    // A file already named .damaged forces the move to the next free name.
    scratch.WriteFile("config\\ColorFont\\QvColorUser.xml.damaged", "an older one");
    const std::string log = testhost::Folder() + "log\\Corvane.log";
    // The log is deleted first, so the later search can only find an entry from this run.
    DeleteFileA(log.c_str());

    IQvColor* colors = Manager().GetColorCfg();
    // The unparsable user layer is skipped, and the colour comes from the shipped file.
    EXPECT_EQ(colors->GetUpColor(), RGB(1, 2, 3)) << "the lower layers serve";
    // The damaged file is moved to .damaged1 and the existing .damaged is left unchanged; the log
    // names the new file.
    EXPECT_EQ(ReadFile("config\\ColorFont\\QvColorUser.xml.damaged1"), damaged);
    EXPECT_EQ(ReadFile("config\\ColorFont\\QvColorUser.xml.damaged"), "an older one");
    EXPECT_NE(testsupport::ReadWholeFile(log).find("QvColorUser.xml.damaged1"), std::string::npos);

    // A later write creates a fresh user file on Unload, and the moved copy stays as it was.
    EXPECT_TRUE(colors->SetColor1010(RGB(7, 7, 7)));
    Unload();
    EXPECT_NE(ReadFile("config\\ColorFont\\QvColorUser.xml").find("RGB(7,7,7)"), std::string::npos);
    EXPECT_EQ(ReadFile("config\\ColorFont\\QvColorUser.xml.damaged1"), damaged);
}

TEST_F(QuoteManagerTest, ADamagedFileThatCannotBeMovedIsNeverSavedOver) {
    WriteXml("config\\QvSystem.xml", "<root><Miscellany><ServerUpdateDate/></Miscellany></root>");
    const std::string path = scratch.WriteFile("config\\QvSystemUser.xml", "not xml at all <");
    // Held open sharing only reading: it can be neither replaced nor written into.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // The test is meaningful only if the handle opened, because the handle is what blocks both the
    // move and the save.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The setter still reports success, but after Unload and closing the handle the damaged
    // content is found unchanged.
    EXPECT_TRUE(Manager().GetMiscellanyCfg()->SetServerUpdateDate("quote", "day", "1"));
    Unload();
    CloseHandle(held);
    EXPECT_EQ(ReadFile("config\\QvSystemUser.xml"), "not xml at all <");
}

TEST_F(QuoteManagerTest, ObjectsOverOneFileSeeEachOthersChanges) {
    WriteXml("config\\QvSystem.xml",
             "<root><QvSystem><SupportHK value=\"0\"/></QvSystem><Miscellany><ServerUpdateDate/></Miscellany></root>");
    // The system and data-cache objects resolve to one shared document, so a change through one
    // object is seen by the other.
    EXPECT_EQ(Documents().Get(CFG_DOC_QVSYSTEM), Documents().Get(CFG_DOC_DATACACHE));
    Manager().GetMiscellanyCfg()->SetServerUpdateDate("quote", "day", "1");
    CString date;
    // The date just set is read back, and SupportHK still comes from the shipped file.
    EXPECT_TRUE(Manager().GetMiscellanyCfg()->GetServerUpdateDate("quote", "day", date));
    EXPECT_EQ(Manager().GetQuoteSysCfg()->GetSupportHK(), 0);
    Unload();
    // The date set through the miscellany object is saved in QvSystemUser.xml.
    EXPECT_NE(ReadFile("config\\QvSystemUser.xml").find("day=\"1\""), std::string::npos);
}

}  // namespace
}  // namespace corvanetest
