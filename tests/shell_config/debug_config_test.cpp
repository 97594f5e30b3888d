// The debug switches of the program folder's config\debug.ini: defaults, the accepted spellings,
// a single read per object, the registry's one instance, and the switch that picks the plain files.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "MIVDebugConfig.h"
#include "TestHost.h"
#include "config_test_support.h"
#include "shell/MIVConfigObjects.h"
#include "shell/SecrityConfigReader.h"
#include "testsupport/ScratchFolder.h"

namespace configtest {
namespace {

// In interface order: ShowMessage, F1, F5, ContextMenu, JSErrorCatcher, DisableCrushCatch, ConfigSecrity.
typedef std::array<BOOL, 7> Switches;

Switches Read(IMIVDebugConfig& config) {
    return {config.GetEnableBrowserShowMessage(), config.GetEnableBrowserF1(),          config.GetEnableBrowserF5(),
            config.GetEnableBrowserContextMenu(), config.GetEnableBrowserJSErrorCatcher(), config.GetDisableCrushCatch(),
            config.GetEnableConfigSecrity()};
}

const Switches kDefaults = {FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, TRUE};

TEST(DebugConfig, ReadsEachSwitchWithItsDefault) {
    struct Case {
        const char* name;
        const char* ini;  // NULL: no file
        Switches expected;
    };
    const Case cases[] = {
        {"no file", nullptr, kDefaults},
        {"empty section", "[DebugCfg]\r\n", kDefaults},
        {"other section only", "[Debug]\r\nEnableBrowserF1=1\r\nEnableConfigSecrity=0\r\n", kDefaults},
        {"every switch turned",
         "[DebugCfg]\r\nEnableBrowserShowMessage=1\r\nEnableBrowserF1=true\r\nEnableBrowserF5=YES\r\n"
         "EnableBrowserContextMenu=2\r\nEnableBrowserJSErrorCatcher=0\r\nDisableCrushCatch=True\r\n"
         "EnableConfigSecrity=no\r\n",
         {TRUE, TRUE, TRUE, TRUE, FALSE, TRUE, FALSE}},
        {"empty values keep the defaults",
         "[DebugCfg]\r\nEnableBrowserF1=\r\nEnableBrowserJSErrorCatcher=\r\nEnableConfigSecrity=\r\n", kDefaults},
        {"other words are FALSE",
         "[DebugCfg]\r\nEnableBrowserF5=on\r\nEnableBrowserJSErrorCatcher=abc\r\nEnableConfigSecrity=off\r\n",
         {FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE}},
    };
    for (const Case& c : cases) {
        ProgramConfigFiles files;
        if (c.ini) files.Write("debug.ini", c.ini);
        CMIVDebugConfig config;
        EXPECT_EQ(config.Load(), 0) << c.name;
        EXPECT_EQ(Read(config), c.expected) << c.name;
    }
}

TEST(DebugConfig, ReadsTheFileOnlyTheFirstTime) {
    ProgramConfigFiles files;
    files.Write("debug.ini", "[DebugCfg]\r\nEnableBrowserF1=1\r\n");
    CMIVDebugConfig config;
    config.Load();
    files.Write("debug.ini", "[DebugCfg]\r\nEnableBrowserF1=0\r\nEnableConfigSecrity=0\r\n");
    config.Load();
    EXPECT_TRUE(config.GetEnableBrowserF1());
    EXPECT_TRUE(config.GetEnableConfigSecrity());
}

TEST(DebugConfig, RegistryAnswerIsOneObjectLoadedOnce) {
    ProgramConfigFiles files;
    files.Write("debug.ini", "[DebugCfg]\r\nEnableBrowserContextMenu=yes\r\n");
    IMIVDebugConfig* first = GetMIVDebugConfig();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetEnableBrowserContextMenu());
    files.Write("debug.ini", "[DebugCfg]\r\nEnableBrowserContextMenu=no\r\n");
    EXPECT_EQ(GetMIVDebugConfig(), first);
    EXPECT_TRUE(first->GetEnableBrowserContextMenu());
}

TEST(DebugConfig, SecrityTurnedOffReadsThePlainFileAndNoCompanion) {
    ProgramConfigFiles files;
    files.Write("debug.ini", "[DebugCfg]\r\nEnableConfigSecrity=no\r\n");
    CMIVDebugConfig config;
    config.Load();
    testhost::SetObject("MIVDebugConfig", static_cast<IMIVDebugConfig*>(&config));

    SqueezelStandIn squeezel;
    testsupport::ScratchFolder scratch("debugcfg");
    std::string plain = scratch.WriteFile("setting.xml", "<plain/>");
    scratch.WriteFile("setting.xml.data", PackedBytes(squeezel, "<packed/>"));
    squeezel.TakeCalls();

    TSecrityConfigReader reader;
    EXPECT_TRUE(reader.LoadConfigFile(plain.c_str()));
    ASSERT_NE(reader.RootElement(), nullptr);
    EXPECT_STREQ(reader.RootElement()->Value(), "plain");
    EXPECT_TRUE(squeezel.TakeCalls().empty());
    testhost::SetObject("MIVDebugConfig", nullptr);
}

}  // namespace
}  // namespace configtest
