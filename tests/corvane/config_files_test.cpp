// The files behind the layers: which user file a system file gets, when it is written, and that
// the shipped files are never touched.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include <testsupport/EarlierReader.h>
#include <testsupport/Files.h>
#include <testsupport/HeldFile.h>
#include <testsupport/ScratchFolder.h>

#include "ConfigBase.h"
#include "FakeResources.h"
#include "TestHost.h"
#include "corvane/IQvColor.h"
#include "corvane/IQvCommunication.h"
#include "corvane/IQvFont.h"
#include "corvane/IQvFormualCfg.h"
#include "corvane/IQvReportColProp.h"
#include "corvane/IQvReportTab.h"
#include "corvane/IQvScrollNews.h"
#include "corvane/IQvSystemSettings.h"
#include "corvane_fixture.h"
#include "quote_fixture.h"

namespace corvanetest {
namespace {

using testsupport::EarlierReader;
using testsupport::FileExists;
using testsupport::HeldFile;
using testsupport::ReadWholeFile;
using testsupport::ScratchFolder;

// Two keys told apart by id, standing for the shipped system file that the tests check is never
// rewritten.
const char kKeyboard[] = "<root><Key id=\"1\" code=\"F1\"/><Key id=\"2\" code=\"F2\"/></root>";

// Each test starts from a fresh Keyboard.xml. shipped holds its bytes, and userPath is the name
// the layer derives from it by appending User before the extension, which the tests expect.
class ConfigFilesTest : public ::testing::Test {
protected:
    ConfigFilesTest() {
        systemPath = scratch.WriteFile("config\\Keyboard.xml", Xml(kKeyboard));
        userPath = scratch.Path() + "config\\KeyboardUser.xml";
        shipped = ReadWholeFile(systemPath);
    }

    ScratchFolder scratch;
    std::string systemPath;
    std::string userPath;
    std::string shipped;
};

TEST_F(ConfigFilesTest, TheUserFileIsNamedAfterTheSystemFileAndWrittenOnlyAfterAChange) {
    CConfigBase config;
    // The user file does not exist yet, yet the load succeeds and userDoc counts as loaded, so a
    // Save with no change succeeds and creates nothing.
    EXPECT_TRUE(config.Load(3042, systemPath.c_str(), ""));
    EXPECT_TRUE(config.IsLoaded());
    EXPECT_TRUE(config.userDoc.loaded);
    EXPECT_TRUE(config.Save(""));
    EXPECT_FALSE(FileExists(userPath)) << "nothing changed, nothing written";

    // The write is keyed by id="2", so only the F2 key takes F12, in the user file.
    ASSERT_TRUE(config.SetString("//Key", "code", "F12", "id", "2"));
    ASSERT_TRUE(config.Save(""));
    ASSERT_TRUE(FileExists(userPath));
    EXPECT_NE(ReadWholeFile(userPath).find("code=\"F12\""), std::string::npos);
    EXPECT_EQ(ReadWholeFile(systemPath), shipped);
}

TEST_F(ConfigFilesTest, ALoadWithoutASystemFileHasOnlyTheUserLayer) {
    const std::string formula = scratch.Path() + "config\\formula.xml";
    CConfigBase config;
    // An empty system path with an explicit user path gives a layer with no built-in or system
    // document. Its user root is named root even though formula.xml does not exist.
    EXPECT_TRUE(config.Load(0, "", formula.c_str()));
    EXPECT_FALSE(config.builtinDoc.loaded);
    EXPECT_FALSE(config.systemDoc.loaded);
    TiXmlNode* root = config.GetCurrentNode(CFG_LAYER_USER);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(std::string(root->Value()), "root");

    // Objects over such a file add their elements to the user root themselves.
    TiXmlElement* formulaElement = new TiXmlElement("Formula");
    root->LinkEndChild(formulaElement);
    ASSERT_TRUE(config.SetString(formulaElement, "name", "MA"));
    ASSERT_TRUE(config.Save(""));
    EXPECT_NE(ReadWholeFile(formula).find("<Formula name=\"MA\""), std::string::npos);
}

TEST_F(ConfigFilesTest, EachChangeIsSavedOnce) {
    CConfigBase config;
    config.Load(0, systemPath.c_str(), "");
    ASSERT_TRUE(config.SetInt("//Key", "mod", 1, "id", "1"));
    ASSERT_TRUE(config.Save(""));
    ASSERT_TRUE(FileExists(userPath));

    // After a successful Save the modified flag is clear, so the next Save writes nothing and the
    // deleted file stays absent. The new change at 401 sets the flag again.
    ASSERT_TRUE(DeleteFileA(userPath.c_str()));
    EXPECT_TRUE(config.Save(""));
    EXPECT_FALSE(FileExists(userPath)) << "saved already";

    ASSERT_TRUE(config.SetInt("//Key", "mod", 2, "id", "1"));
    ASSERT_TRUE(config.Save(""));
    EXPECT_NE(ReadWholeFile(userPath).find("mod=\"2\""), std::string::npos);
}

TEST_F(ConfigFilesTest, AFailedSaveIsReportedAndTriedAgain) {
    CConfigBase config;
    config.Load(0, systemPath.c_str(), "");
    ASSERT_TRUE(config.SetInt("//Key", "mod", 7, "id", "2"));
    // A folder where the user file should be: the write cannot succeed.
    ASSERT_TRUE(CreateDirectoryA(userPath.c_str(), nullptr));
    // Save reports FALSE and leaves modified set, so the change survives for the retry once the
    // folder is gone.
    EXPECT_FALSE(config.Save(""));
    EXPECT_TRUE(config.userDoc.modified);

    ASSERT_TRUE(RemoveDirectoryA(userPath.c_str()));
    EXPECT_TRUE(config.Save(""));
    EXPECT_NE(ReadWholeFile(userPath).find("mod=\"7\""), std::string::npos);
}

// A user file held by another program while the layer loads is still the user's: the layer
// serves from the lower layers, no save writes over the file, and the log says why.
TEST_F(ConfigFilesTest, AUserFileThatCannotBeOpenedIsNeverSavedOver) {
    const std::string mine = Xml("<root><Key id=\"1\" code=\"F7\"/><Key id=\"2\" code=\"F8\" mod=\"1\"/></root>");
    ASSERT_TRUE(testsupport::WriteWholeFile(userPath, mine));
    const std::string log = testhost::Folder() + "log\\Corvane.log";
    DeleteFileA(log.c_str());
    {
        CConfigBase config;
        // Share mode 0 makes every other open of the file fail while this handle is held,
        // including the layer's own read during Load.
        HANDLE held = CreateFileA(userPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(config.Load(0, systemPath.c_str(), ""));
        CloseHandle(held);

        // The user's F7 is not seen: the layer serves id 1 from the system file's F1.
        EXPECT_EQ(std::string(config.GetString("//Key", "code", "", "id", "1", CFG_LAYER_ALL)), "F1");
        ASSERT_TRUE(config.SetString("//Key", "code", "F12", "id", "2"));
        // Even with the handle now closed, Save refuses to write a user file it could not read
        // when loading, and the change stays marked.
        EXPECT_FALSE(config.Save(""));
        EXPECT_TRUE(config.userDoc.modified);
    }
    // The destructor does not write it either, so the user's bytes are intact.
    EXPECT_EQ(ReadWholeFile(userPath), mine) << "nor at unload";
    EXPECT_NE(ReadWholeFile(log).find("KeyboardUser.xml"), std::string::npos);
}

// Another program may hold a layer file open to rename it, with deletion access and sharing
// everything: the layers are read from it all the same.
TEST_F(ConfigFilesTest, LayerFilesHeldOpenForRenamingAreStillRead) {
    ASSERT_TRUE(testsupport::WriteWholeFile(userPath, Xml("<root><Key id=\"2\" code=\"F8\"/></root>")));
    const DWORD everything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // Both layer files are held with read and delete access while all three kinds of sharing are
    // allowed. Load must still open and read them.
    HeldFile system(systemPath, everything, GENERIC_READ | DELETE);
    HeldFile user(userPath, everything, GENERIC_READ | DELETE);
    ASSERT_TRUE(system.IsOpen() && user.IsOpen());

    CConfigBase config;
    EXPECT_TRUE(config.Load(0, systemPath.c_str(), ""));
    EXPECT_TRUE(config.systemDoc.loaded);
    EXPECT_EQ(std::string(config.GetString("//Key", "code", "", "id", "1", CFG_LAYER_ALL)), "F1");
    // The user layer alone yields F8, so the user file was read too.
    EXPECT_EQ(std::string(config.GetString("//Key", "code", "", "id", "2", CFG_LAYER_USER)), "F8");
}

TEST_F(ConfigFilesTest, ClosingWritesAModifiedUserLayer) {
    {
        // Loading and destroying without a change writes no user file.
        CConfigBase untouched;
        untouched.Load(0, systemPath.c_str(), "");
    }
    EXPECT_FALSE(FileExists(userPath));
    {
        // A change left unsaved is written by the destructor.
        CConfigBase changed;
        changed.Load(0, systemPath.c_str(), "");
        ASSERT_TRUE(changed.SetString("//Key", "code", "F5", "id", "1"));
    }
    EXPECT_NE(ReadWholeFile(userPath).find("code=\"F5\""), std::string::npos);
}

TEST_F(ConfigFilesTest, ShippedFilesNeverChange) {
    const std::string builtin = Xml("<root><Extra v=\"1\"/></root>");
    // A built-in document is set so that built-in values can be written too.
    SetBuiltinXml(3042, builtin);
    {
        CConfigBase config;
        config.Load(3042, systemPath.c_str(), "");
        ASSERT_TRUE(config.SetString("//Key", "code", "F9", "id", "1"));
        // The change to a built-in value and the delete of a system key both go through the user
        // layer.
        ASSERT_TRUE(config.SetInt("//Extra", "v", 2, "", ""));
        ASSERT_TRUE(config.DeleteNode("//Key", "id", "1"));
        ASSERT_TRUE(config.Save(""));
        ASSERT_TRUE(config.SetInt("//Extra", "v", 3, "", ""));
        // Even after a save and a further unsaved change, the built-in layer still reads its own
        // 1.
        EXPECT_EQ(config.GetInt("//Extra", "v", 0, "", "", CFG_LAYER_BUILTIN), 1);
    }
    EXPECT_EQ(ReadWholeFile(systemPath), shipped);
    // The fake built-in text is removed so it does not stay set for later loads of this id.
    RemoveBuiltinXml(3042);
}

class ObjectSaveTest : public QuoteConfigTest {};

// Every quote-side object answers its save. While another program reads its user file and shares
// no writing, the file keeps its bytes, the object says FALSE and keeps the change. While one
// reads it sharing writing, as fopen does, through the whole save, the change is written into the
// file it holds and it reads the new file whole.
TEST_F(ObjectSaveTest, EveryObjectSavesIntoAHeldUserFileOrReportsThatItCouldNot) {
    // get picks the object the manager hands out for a case. The column cells and display columns
    // cases reach the same object through different documents, and five objects share
    // QvSystemUser.xml and its document.
    struct Case {
        const char* object;
        const char* userFile;
        ConfigDocumentId document;
        ICfgBase* (*get)(IQVInterfaceMng& manager);
    } const cases[] = {
        {"colours", "config\\ColorFont\\QvColorUser.xml", CFG_DOC_COLOR,
         [](IQVInterfaceMng& m) -> ICfgBase* { return m.GetColorCfg(); }},
        {"fonts", "config\\ColorFont\\QvFontUser.xml", CFG_DOC_FONT,
         [](IQVInterfaceMng& m) -> ICfgBase* { return m.GetFontCfg(); }},
        {"column cells", "config\\ReportColumnUser.xml", CFG_DOC_REPORTCOLUMN,
         [](IQVInterfaceMng& m) -> ICfgBase* { return m.GetReportColProp(); }},
        {"display columns", "config\\DispColumnUser.xml", CFG_DOC_DISPCOLUMN,
         [](IQVInterfaceMng& m) -> ICfgBase* { return m.GetReportColProp(); }},
        {"report tabs", "config\\ReportTabUser.xml", CFG_DOC_REPORTTAB,
         [](IQVInterfaceMng& m) -> ICfgBase* { return m.GetReportTab(); }},
        {"formulas", "config\\formula.xml", CFG_DOC_FORMULA,
         [](IQVInterfaceMng& m) -> ICfgBase* { return m.GetFormulaCfg(); }},
        {"communication", "config\\ServerUser.xml", CFG_DOC_SERVER,
         [](IQVInterfaceMng& m) -> ICfgBase* { return m.GetCommunication(); }},
        {"quote system", "config\\QvSystemUser.xml", CFG_DOC_QVSYSTEM,
         [](IQVInterfaceMng& m) -> ICfgBase* { return m.GetQuoteSysCfg(); }},
        {"graph", "config\\QvSystemUser.xml", CFG_DOC_QVSYSTEM,
         [](IQVInterfaceMng& m) -> ICfgBase* { return m.GetGraphCfg(); }},
        {"information", "config\\QvSystemUser.xml", CFG_DOC_QVSYSTEM,
         [](IQVInterfaceMng& m) -> ICfgBase* { return m.GetInfoCfg(); }},
        {"miscellany", "config\\QvSystemUser.xml", CFG_DOC_QVSYSTEM,
         [](IQVInterfaceMng& m) -> ICfgBase* { return m.GetMiscellanyCfg(); }},
        {"scroll news", "config\\QvSystemUser.xml", CFG_DOC_QVSYSTEM,
         [](IQVInterfaceMng& m) -> ICfgBase* { return m.GetScrollNews(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // The probe file is written before Reload so the objects read it as their user layer.
        const std::string path = WriteXml(c.userFile, "<root><Probe v=\"1\"/></root>");
        const std::string before = ReadFile(c.userFile);
        Reload();
        ICfgBase* object = c.get(Manager());
        CConfigBase* document = Documents().Get(c.document);
        // The change is made through the document the object saves, which marks its user layer
        // modified.
        ASSERT_TRUE(document->SetInt("//Probe", "v", 2, "", ""));
        {
            // This reader shares only reading, so the save cannot open the file for writing. Save
            // must answer FALSE, keep the change marked and leave the reader's bytes as they were.
            EarlierReader reader(path, FILE_SHARE_READ);
            ASSERT_TRUE(reader.IsOpen());
            EXPECT_FALSE(object->Save());
            EXPECT_TRUE(document->userDoc.modified);
            EXPECT_EQ(reader.ReadAll(), before);
        }
        EXPECT_EQ(ReadFile(c.userFile), before);

        // The default sharing lets writers in, so the save succeeds and clears modified. The
        // handle opened before the save then reads the new contents whole, and they match the file
        // on disk.
        EarlierReader reader(path);
        ASSERT_TRUE(reader.IsOpen());
        EXPECT_TRUE(object->Save());
        EXPECT_FALSE(document->userDoc.modified);
        const std::string written = reader.ReadAll();
        EXPECT_NE(written.find("v=\"2\""), std::string::npos) << written;
        reader.Close();
        EXPECT_EQ(ReadFile(c.userFile), written);
        // With nothing modified, a second Save succeeds without writing.
        EXPECT_TRUE(object->Save()) << "nothing left to write";
    }
}

TEST(ConfigTextTest, GbkTextRoundTripsThroughTheUserFile) {
    // The folder name, the attribute values and the paths are non-ASCII narrow strings, so file
    // names and contents both go through the multibyte code page.
    ScratchFolder scratch("配置测试");
    const std::string systemPath =
        scratch.WriteFile("config\\QvSystem.xml", Xml("<root><Block name=\"自选股\" id=\"1\"/></root>"));
    // Besides the non-ASCII text, the value holds a double quote and angle brackets, which must
    // survive being written as an attribute and read back unchanged.
    const char value[] = "沪深 A股 [深证\"成指\"] <行情>";
    {
        CConfigBase config;
        config.Load(0, systemPath.c_str(), "");
        EXPECT_EQ(std::string(config.GetString("//Block", "name", "", "", "", CFG_LAYER_ALL)), "自选股");
        ASSERT_TRUE(config.SetString("//Block", "title", value, "name", "自选股"));
        ASSERT_TRUE(config.Save(""));
    }
    const std::string saved = ReadWholeFile(scratch.Path() + "config\\QvSystemUser.xml");
    // The saved user file declares GB2312 and keeps the non-ASCII bytes as they were, not escaped.
    EXPECT_NE(saved.find("encoding=\"GB2312\""), std::string::npos);
    EXPECT_NE(saved.find("name=\"自选股\""), std::string::npos) << "GBK bytes are written as they are";

    CConfigBase reread;
    reread.Load(0, systemPath.c_str(), "");
    // A fresh load reads the title back, byte for byte, from the user layer alone.
    EXPECT_EQ(std::string(reread.GetString("//Block", "title", "", "name", "自选股", CFG_LAYER_USER)), value);
}

}  // namespace
}  // namespace corvanetest
