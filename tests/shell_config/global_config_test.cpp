// The global configuration read from the program folder's config\global_config.xml, in the plain
// form and from its ".data" companion: every setting, the replacement chain and the failures.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "config_test_support.h"
#include "shell/MIVConfigObjects.h"

namespace configtest {
namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n";

const char kFullFile[] =
    "<config>\n"
    "  <application title=\"量子财富\">\n"
    "    <replace key=\"A\" value=\"B\"/>\n"
    "    <replace key=\"B\" value=\"C\"/>\n"
    "  </application>\n"
    "  <toolbar><toolbartype key=\"10110\"/><defaultindex key=\"3\"/></toolbar>\n"
    "  <homepage key=\"http://www.example.com/首页.html\"/>\n"
    "  <regeditkey key=\"QVTavlen\"/>\n"
    "  <splash_config wait=\"1\"/>\n"
    "</config>\n";

struct Expected {
    BOOL loads;
    const char* title;
    const char* toolbarType;
    int defaultIndex;
    const char* homepage;
    const char* regeditKey;
    BOOL splashWait;
    const char* replaceIn;
    const char* replaceOut;
};

struct Case {
    const char* name;
    const char* body;  // after the declaration
    Expected expected;
};

const Case kCases[] = {
    {"every setting", kFullFile,
     {TRUE, "量子财富", "10110", 3, "http://www.example.com/首页.html", "QVTavlen", TRUE, "欢迎A，A与B", "欢迎C，C与C"}},
    {"application without title reads no replacements",
     "<r><application><replace key=\"A\" value=\"B\"/></application></r>",
     {TRUE, "", "", 0, "", "", FALSE, "A", "A"}},
    {"pairs start at the first replace and take every later element with both attributes",
     "<r><application title=\"t\"><note key=\"X\" value=\"0\"/><replace key=\"A\" value=\"1\"/><note/>"
     "<alias key=\"B\" value=\"2\"/><replace key=\"C\"/></application></r>",
     {TRUE, "t", "", 0, "", "", FALSE, "XABC", "X12C"}},
    {"each pair replaces every occurrence", "<r><application title=\"t\"><replace key=\"ab\" value=\"x\"/></application></r>",
     {TRUE, "t", "", 0, "", "", FALSE, "ababab-ab", "xxx-x"}},
    {"no toolbar", "<r><homepage key=\"h\"/></r>", {TRUE, "", "", 0, "h", "", FALSE, "A", "A"}},
    {"toolbar without its children", "<r><toolbar/></r>", {TRUE, "", "", 0, "", "", FALSE, "", ""}},
    {"splash wait 2", "<r><splash_config wait=\"2\"/></r>", {TRUE, "", "", 0, "", "", TRUE, "", ""}},
    {"splash wait not a number", "<r><splash_config wait=\"abc\"/></r>", {TRUE, "", "", 0, "", "", FALSE, "", ""}},
    {"splash without wait", "<r><splash_config/></r>", {TRUE, "", "", 0, "", "", FALSE, "", ""}},
    {"no root element", "", {FALSE}},
    {"not XML", "<r><application title=\"t\"></r>", {FALSE}},
};

// true: the secured form, with the file's ".data" companion; false: the plain file.
class GlobalConfigFile : public ::testing::TestWithParam<bool> {
protected:
    GlobalConfigFile() : debug(GetParam()) {}

    void WriteConfig(const std::string& content) {
        if (GetParam())
            files.WritePacked("global_config.xml", content);
        else
            files.Write("global_config.xml", content);
    }

    ProgramConfigFiles files;
    RegisteredDebugConfig debug;
};

TEST_P(GlobalConfigFile, ReadsEachSettingAsWritten) {
    for (const Case& c : kCases) {
        WriteConfig(std::string(kDeclaration) + c.body);
        std::unique_ptr<IMIVGlobalConfigObject> config(CreateMIVGlobalConfig());
        const Expected& e = c.expected;
        ASSERT_EQ(config->Load(), e.loads) << c.name;
        if (!e.loads) continue;
        EXPECT_STREQ(config->GetTitle(), e.title) << c.name;
        EXPECT_STREQ(config->GetToolbarType(), e.toolbarType) << c.name;
        EXPECT_EQ(config->GetDefaultIndex(), e.defaultIndex) << c.name;
        EXPECT_STREQ(config->GetHomepage(), e.homepage) << c.name;
        EXPECT_STREQ(config->GetRegeditKey(), e.regeditKey) << c.name;
        EXPECT_EQ(config->GetSplashWait(), e.splashWait) << c.name;
        EXPECT_STREQ(config->Replace(e.replaceIn), e.replaceOut) << c.name;
    }
}

TEST_P(GlobalConfigFile, MissingFileFailsTheLoad) {
    files.Remove("global_config.xml");
    files.Remove("global_config.xml.data");
    std::unique_ptr<IMIVGlobalConfigObject> config(CreateMIVGlobalConfig());
    EXPECT_FALSE(config->Load());
}

TEST_P(GlobalConfigFile, ReachesTheApplicationThroughItsInterface) {
    WriteConfig(std::string(kDeclaration) + kFullFile);
    std::unique_ptr<IMIVGlobalConfigObject> config(CreateMIVGlobalConfig());
    ASSERT_TRUE(config->Load());
    IMIVGLobalConfig* shared = config.get();
    EXPECT_STREQ(shared->GetTitle(), "量子财富");
    EXPECT_STREQ(shared->Replace("程序出错了!A"), "程序出错了!C");
    EXPECT_STREQ(shared->Replace(nullptr), "");
}

INSTANTIATE_TEST_SUITE_P(Forms, GlobalConfigFile, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Secured" : "Plain"; });

TEST(GlobalConfigSecured, OnlyThePlainFileFailsForWantOfARootElement) {
    ProgramConfigFiles files;
    RegisteredDebugConfig debug(TRUE);
    files.Write("global_config.xml", std::string(kDeclaration) + kFullFile);
    files.Remove("global_config.xml.data");
    std::unique_ptr<IMIVGlobalConfigObject> config(CreateMIVGlobalConfig());
    EXPECT_FALSE(config->Load());
}

TEST(GlobalConfigSecured, DamagedCompanionFailsTheLoad) {
    ProgramConfigFiles files;
    RegisteredDebugConfig debug(TRUE);
    SqueezelStandIn squeezel;
    std::string packed = PackedBytes(squeezel, std::string(kDeclaration) + kFullFile);
    ASSERT_GT(packed.size(), 30u);
    files.Write("global_config.xml.data", packed.substr(0, packed.size() - 7));
    std::unique_ptr<IMIVGlobalConfigObject> config(CreateMIVGlobalConfig());
    EXPECT_FALSE(config->Load());
}

TEST(GlobalConfigDefaults, UnloadedConfigurationHasEmptySettings) {
    std::unique_ptr<IMIVGlobalConfigObject> config(CreateMIVGlobalConfig());
    EXPECT_STREQ(config->GetTitle(), "");
    EXPECT_EQ(config->GetDefaultIndex(), 0);
    EXPECT_STREQ(config->GetToolbarType(), "");
    EXPECT_FALSE(config->GetSplashWait());
    EXPECT_STREQ(config->Replace("A"), "A");
}

}  // namespace
}  // namespace configtest
