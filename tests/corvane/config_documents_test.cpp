// The module's table of documents: one document per file, opened on first request and kept.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

#include "ConfigBase.h"
#include "ConfigDocuments.h"
#include "corvane_fixture.h"

namespace corvanetest {
namespace {

using testsupport::FileExists;
using testsupport::ReadWholeFile;
using testsupport::ScratchFolder;

// Members are built in declaration order, so scratch exists before the initializer hands its path
// to the table; swapping the two fields would pass the path of an unbuilt folder.
class ConfigDocumentsTest : public ::testing::Test {
protected:
    ConfigDocumentsTest() : documents(new CConfigDocuments(scratch.Path().c_str())) {}

    ScratchFolder scratch;
    std::unique_ptr<CConfigDocuments> documents;
};

TEST_F(ConfigDocumentsTest, AFileIsReadOnceOnTheFirstRequest) {
    const std::string color =
        scratch.WriteFile("config\\ColorFont\\QvColor.xml", Xml("<root><Group><ID7 ColorValue=\"1\"/></Group></root>"));
    // The first request opens and parses QvColor.xml.
    CConfigBase* first = documents->Get(CFG_DOC_COLOR);
    ASSERT_NE(first, nullptr);
    // The file is removed after the first Get. The second Get returning the same pointer and still
    // reading 1 shows the document is kept, not read again.
    ASSERT_TRUE(DeleteFileA(color.c_str()));
    EXPECT_EQ(documents->Get(CFG_DOC_COLOR), first);
    EXPECT_EQ(first->GetInt("//ID7", "ColorValue", 0, "", "", CFG_LAYER_ALL), 1) << "not read again";
    // An id equal to CFG_DOC_COUNT lies past the table and yields nullptr.
    EXPECT_EQ(documents->Get(CFG_DOC_COUNT), nullptr);
}

TEST_F(ConfigDocumentsTest, EntriesOverOneFileShareOneDocument) {
    scratch.WriteFile("config\\QvSystem.xml", Xml("<root><Switch a=\"0\" b=\"0\"/></root>"));
    CConfigBase* system = documents->Get(CFG_DOC_QVSYSTEM);
    CConfigBase* dataCache = documents->Get(CFG_DOC_DATACACHE);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(dataCache, system);
    // The two strategy entries share their own document, distinct from the QvSystem one.
    EXPECT_EQ(documents->Get(CFG_DOC_EQS_STRATEGY_FEE), documents->Get(CFG_DOC_EQS_STRATEGY_DLL));
    EXPECT_NE(documents->Get(CFG_DOC_EQS_STRATEGY_DLL), system);

    ASSERT_TRUE(system->SetInt("//Switch", "a", 1, "", ""));
    // Both pointers are one object, so the second write lands in the same user layer as the first
    // and the read through dataCache sees a=1.
    ASSERT_TRUE(dataCache->SetInt("//Switch", "b", 2, "", ""));
    EXPECT_EQ(dataCache->GetInt("//Switch", "a", 0, "", "", CFG_LAYER_ALL), 1);
    // No Save is called: destroying the table is what writes each modified user layer, here
    // QvSystemUser.xml holding both attributes.
    documents.reset();

    const std::string saved = ReadWholeFile(scratch.Path() + "config\\QvSystemUser.xml");
    EXPECT_NE(saved.find("a=\"1\""), std::string::npos);
    EXPECT_NE(saved.find("b=\"2\""), std::string::npos) << "neither change overwrites the other";
}

TEST_F(ConfigDocumentsTest, EachEntryWritesItsOwnUserFile) {
    struct Case {
        ConfigDocumentId id;
        const char* systemFile;  // "" for a file with a user layer only
        const char* userFile;
    } const cases[] = {
        {CFG_DOC_KEYBOARD, "config\\Keyboard.xml", "config\\KeyboardUser.xml"},
        {CFG_DOC_TECHKLINE, "config\\TechKLine.xml", "config\\TechKLineUser.xml"},
        {CFG_DOC_SERVER, "config\\Server.xml", "config\\ServerUser.xml"},
        {CFG_DOC_FONT, "config\\ColorFont\\QvFont.xml", "config\\ColorFont\\QvFontUser.xml"},
        {CFG_DOC_EQS_STRATEGY_FEE, "config\\eQSStrategy.xml", "config\\eQSStrategyUser.xml"},
        {CFG_DOC_FORMULA, "", "config\\formula.xml"},
        {CFG_DOC_CODEMARK, "", "config\\QvCodeMarkUser.xml"},
        {CFG_DOC_KLINEPOSITION, "", "config\\KLinePositionLayout.xml"},
    };
    // With a system file, SetInt finds Setting by path in the system layer and copies it up.
    // User-only entries have nothing to find, so the element is first linked under the user root
    // and written through the node setter.
    for (const Case& c : cases) {
        if (*c.systemFile) scratch.WriteFile(c.systemFile, Xml("<root><Setting v=\"0\"/></root>"));
        CConfigBase* document = documents->Get(c.id);
        ASSERT_NE(document, nullptr) << c.userFile;
        // systemDoc.loaded holds exactly for the entries given a system file.
        EXPECT_EQ(document->systemDoc.loaded != FALSE, *c.systemFile != 0) << c.userFile;
        if (*c.systemFile) {
            ASSERT_TRUE(document->SetInt("//Setting", "v", 1, "", "")) << c.userFile;
        } else {
            TiXmlElement* setting = new TiXmlElement("Setting");
            document->GetCurrentNode(CFG_LAYER_USER)->LinkEndChild(setting);
            ASSERT_TRUE(document->SetInt(setting, "v", 1)) << c.userFile;
        }
    }
    documents.reset();
    for (const Case& c : cases) {
        EXPECT_NE(ReadWholeFile(scratch.Path() + c.userFile).find("v=\"1\""), std::string::npos) << c.userFile;
        if (*c.systemFile) {
            // The change must reach only the user file; the system file keeps v="0".
            EXPECT_EQ(ReadWholeFile(scratch.Path() + c.systemFile).find("v=\"1\""), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace corvanetest
