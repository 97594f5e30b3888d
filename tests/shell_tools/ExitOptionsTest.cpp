// The exit options of config\othercfg.xml.
#include <tinyxml.h>

#include "ToolFixture.h"

namespace tooltest {
namespace {

// The attribute texts are kept as strings, so a missing attribute ("-"), a missing file or a
// missing cfg element can be told apart from a value.
struct WrittenCfg {
    std::string enable, isexist, type;
};

// The attributes of config/closecfg/cfg as the file now holds them ("-" when missing).
WrittenCfg ReadCfg(const std::string& path) {
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str())) return {"no file", "no file", "no file"};
    // Each step of the handle chain yields null if that child is missing, so a single check on
    // ToElement covers the whole path.
    TiXmlHandle cfg = TiXmlHandle(&document).FirstChild("config").FirstChild("closecfg").FirstChild("cfg");
    TiXmlElement* element = cfg.ToElement();
    if (!element) return {"no cfg", "no cfg", "no cfg"};
    auto value = [element](const char* name) {
        const char* text = element->Attribute(name);
        return std::string(text ? text : "-");
    };
    return {value("enable"), value("isexist"), value("type")};
}

TEST_F(ToolFixture, ExitOptionsDefaultWithoutFile) {
    // Without a file, the options default to 1, 1 and 0, and reading them does not create the
    // file.
    EXPECT_EQ(1, tool->GetEnableExitConfirmation());
    EXPECT_EQ(1, tool->GetExitWithSoftwareManager());
    EXPECT_EQ(0, tool->GetClientExitOptional());
    EXPECT_FALSE(testsupport::FileExists(ConfigPath("othercfg.xml")));
}

TEST_F(ToolFixture, ExitOptionsReadFromFileWithSwitchesAsZeroOrOne) {
    WriteConfig("othercfg.xml",
                "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\" ?>\n"
                "<config><closecfg><cfg enable=\"0\" isexist=\"5\" type=\"3\" /></closecfg></config>\n");
    // Switches are read as 0 or 1, so isexist 5 gives 1; type is taken as written.
    EXPECT_EQ(0, tool->GetEnableExitConfirmation());
    EXPECT_EQ(1, tool->GetExitWithSoftwareManager());
    EXPECT_EQ(3, tool->GetClientExitOptional());
}

// Only isexist is written, and 7 is stored as "1". The new file gets the declaration and the
// describe attributes, while enable and type stay absent.
TEST_F(ToolFixture, FirstSetWritesNewFileWithAllElements) {
    tool->SetExitWithSoftwareManager(7);
    std::string text = ReadConfig("othercfg.xml");
    EXPECT_EQ(0u, text.find("<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\" ?>")) << text;
    EXPECT_NE(std::string::npos, text.find("<config describe=\"其他配置文件\">")) << text;
    EXPECT_NE(std::string::npos, text.find("<closecfg describe=\"关闭窗口配置文件\">")) << text;
    WrittenCfg cfg = ReadCfg(ConfigPath("othercfg.xml"));
    EXPECT_EQ("-", cfg.enable);
    EXPECT_EQ("1", cfg.isexist);
    EXPECT_EQ("-", cfg.type);
}

TEST_F(ToolFixture, EachSetWritesItsOptionAndKeepsTheOthers) {
    struct Step {
        const char* what;
        void (*apply)(IOtherInterface*);
        WrittenCfg expected;
    } steps[] = {
        {"enable off", [](IOtherInterface* o) { o->SetEnableExitConfirmation(FALSE); }, {"0", "-", "-"}},
        {"type 7 as given", [](IOtherInterface* o) { o->SetClientExitOptional(7); }, {"0", "-", "7"}},
        {"isexist 7 as 1", [](IOtherInterface* o) { o->SetExitWithSoftwareManager(7); }, {"0", "1", "7"}},
        {"enable -3 as 1", [](IOtherInterface* o) { o->SetEnableExitConfirmation(-3); }, {"1", "1", "7"}},
        {"isexist off", [](IOtherInterface* o) { o->SetExitWithSoftwareManager(FALSE); }, {"1", "0", "7"}},
        {"type -2 as given", [](IOtherInterface* o) { o->SetClientExitOptional(-2); }, {"1", "0", "-2"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply(tool.get());
        WrittenCfg cfg = ReadCfg(ConfigPath("othercfg.xml"));
        EXPECT_EQ(step.expected.enable, cfg.enable);
        EXPECT_EQ(step.expected.isexist, cfg.isexist);
        EXPECT_EQ(step.expected.type, cfg.type);
    }
    // A new object reads back the last values written: 1, 0 and -2.
    Make();  // read back by a new object, as after a restart
    EXPECT_EQ(1, tool->GetEnableExitConfirmation());
    EXPECT_EQ(0, tool->GetExitWithSoftwareManager());
    EXPECT_EQ(-2, tool->GetClientExitOptional());
}

TEST_F(ToolFixture, SetKeepsOtherContentOfTheFile) {
    WriteConfig("othercfg.xml",
                "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\" ?>\n"
                "<config describe=\"mine\"><other keep=\"1\" /><closecfg><cfg enable=\"1\" extra=\"x\" /></closecfg></config>\n");
    // Setting type keeps the root's own describe, unknown elements and extra attributes, and adds
    // type after the existing attributes of cfg.
    tool->SetClientExitOptional(2);
    std::string text = ReadConfig("othercfg.xml");
    EXPECT_NE(std::string::npos, text.find("<config describe=\"mine\">")) << text;
    EXPECT_NE(std::string::npos, text.find("<other keep=\"1\" />")) << text;
    EXPECT_NE(std::string::npos, text.find("<cfg enable=\"1\" extra=\"x\" type=\"2\" />")) << text;
}

TEST_F(ToolFixture, FileIsReadOnceAndWrittenWholeOnTheNextSet) {
    WriteConfig("othercfg.xml", "<config><closecfg><cfg enable=\"0\" isexist=\"0\" type=\"1\" /></closecfg></config>");
    EXPECT_EQ(0, tool->GetEnableExitConfirmation());
    // After the first read the file is deleted; the next get still answers 0 from memory. The next
    // Set writes all three values held in memory, so enable and isexist are 0 from the first read
    // and type is 4.
    ASSERT_TRUE(DeleteFileA(ConfigPath("othercfg.xml").c_str()));
    EXPECT_EQ(0, tool->GetExitWithSoftwareManager());  // from memory
    tool->SetClientExitOptional(4);
    WrittenCfg cfg = ReadCfg(ConfigPath("othercfg.xml"));
    EXPECT_EQ("0", cfg.enable);
    EXPECT_EQ("0", cfg.isexist);
    EXPECT_EQ("4", cfg.type);
}

}  // namespace
}  // namespace tooltest
