// The files behind the layers: which user file a system file gets, when it is written, and that
// the shipped files are never touched.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

#include "ConfigBase.h"
#include "FakeResources.h"
#include "corvane_fixture.h"

namespace corvanetest {
namespace {

using testsupport::FileExists;
using testsupport::ReadWholeFile;
using testsupport::ScratchFolder;

const char kKeyboard[] = "<root><Key id=\"1\" code=\"F1\"/><Key id=\"2\" code=\"F2\"/></root>";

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
    EXPECT_TRUE(config.Load(3042, systemPath.c_str(), ""));
    EXPECT_TRUE(config.IsLoaded());
    EXPECT_TRUE(config.userDoc.loaded);
    EXPECT_TRUE(config.Save(""));
    EXPECT_FALSE(FileExists(userPath)) << "nothing changed, nothing written";

    ASSERT_TRUE(config.SetString("//Key", "code", "F12", "id", "2"));
    ASSERT_TRUE(config.Save(""));
    ASSERT_TRUE(FileExists(userPath));
    EXPECT_NE(ReadWholeFile(userPath).find("code=\"F12\""), std::string::npos);
    EXPECT_EQ(ReadWholeFile(systemPath), shipped);
}

TEST_F(ConfigFilesTest, ALoadWithoutASystemFileHasOnlyTheUserLayer) {
    const std::string formula = scratch.Path() + "config\\formula.xml";
    CConfigBase config;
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
    EXPECT_FALSE(config.Save(""));
    EXPECT_TRUE(config.userDoc.modified);

    ASSERT_TRUE(RemoveDirectoryA(userPath.c_str()));
    EXPECT_TRUE(config.Save(""));
    EXPECT_NE(ReadWholeFile(userPath).find("mod=\"7\""), std::string::npos);
}

TEST_F(ConfigFilesTest, ClosingWritesAModifiedUserLayer) {
    {
        CConfigBase untouched;
        untouched.Load(0, systemPath.c_str(), "");
    }
    EXPECT_FALSE(FileExists(userPath));
    {
        CConfigBase changed;
        changed.Load(0, systemPath.c_str(), "");
        ASSERT_TRUE(changed.SetString("//Key", "code", "F5", "id", "1"));
    }
    EXPECT_NE(ReadWholeFile(userPath).find("code=\"F5\""), std::string::npos);
}

TEST_F(ConfigFilesTest, ShippedFilesNeverChange) {
    const std::string builtin = Xml("<root><Extra v=\"1\"/></root>");
    SetBuiltinXml(3042, builtin);
    {
        CConfigBase config;
        config.Load(3042, systemPath.c_str(), "");
        ASSERT_TRUE(config.SetString("//Key", "code", "F9", "id", "1"));
        ASSERT_TRUE(config.SetInt("//Extra", "v", 2, "", ""));
        ASSERT_TRUE(config.DeleteNode("//Key", "id", "1"));
        ASSERT_TRUE(config.Save(""));
        ASSERT_TRUE(config.SetInt("//Extra", "v", 3, "", ""));
        EXPECT_EQ(config.GetInt("//Extra", "v", 0, "", "", CFG_LAYER_BUILTIN), 1);
    }
    EXPECT_EQ(ReadWholeFile(systemPath), shipped);
    RemoveBuiltinXml(3042);
}

TEST(ConfigTextTest, GbkTextRoundTripsThroughTheUserFile) {
    ScratchFolder scratch("配置测试");
    const std::string systemPath =
        scratch.WriteFile("config\\QvSystem.xml", Xml("<root><Block name=\"自选股\" id=\"1\"/></root>"));
    const char value[] = "沪深 A股 [深证\"成指\"] <行情>";
    {
        CConfigBase config;
        config.Load(0, systemPath.c_str(), "");
        EXPECT_EQ(std::string(config.GetString("//Block", "name", "", "", "", CFG_LAYER_ALL)), "自选股");
        ASSERT_TRUE(config.SetString("//Block", "title", value, "name", "自选股"));
        ASSERT_TRUE(config.Save(""));
    }
    const std::string saved = ReadWholeFile(scratch.Path() + "config\\QvSystemUser.xml");
    EXPECT_NE(saved.find("encoding=\"GB2312\""), std::string::npos);
    EXPECT_NE(saved.find("name=\"自选股\""), std::string::npos) << "GBK bytes are written as they are";

    CConfigBase reread;
    reread.Load(0, systemPath.c_str(), "");
    EXPECT_EQ(std::string(reread.GetString("//Block", "title", "", "name", "自选股", CFG_LAYER_USER)), value);
}

}  // namespace
}  // namespace corvanetest
