// The files the manager rewrites (the catalogue the main program reads, the private settings):
// when the new file cannot take the old one's place, the old bytes stay and the save answers 0.
#include <windows.h>

#include <gtest/gtest.h>

#include "SoftwareListManager.h"
#include "manager_fixture.h"
#include "testsupport/Files.h"

namespace {

class ManagerSavesTest : public kitharntest::ManagerTest {};

TEST_F(ManagerSavesTest, AFileThatCannotBeReplacedKeepsItsBytesAndTheSaveAnswersZero) {
    StartCore("127.0.0.1:1", "<filedir>D:\\旧目录</filedir><hallconfigno>3</hallconfigno>");
    IK9UnPacker* answer = Rows({{{"soft_id", "3"}, {"soft_name", "行情"}}, {{"soft_id", "5"}, {"soft_name", "交易"}}});
    Core()->GetSoftwareList()->OnSoftwareListAnswer(answer);   // writes the catalogue file
    answer->Release();
    struct Case {
        const char* file;
        void (*change)(CSoftwareManagerCore* core);
        int (*save)(CSoftwareManagerCore* core);
        int saved;   // the answer once the file can be replaced
    };
    const Case cases[] = {
        {"software.xml", [](CSoftwareManagerCore* core) { core->GetSoftwareList()->FindSoftware(5)->disabled = 1; },
         [](CSoftwareManagerCore* core) { return core->GetSoftwareList()->SaveCatalogue(); }, 2},
        {"MngPrivateConfig.xml", [](CSoftwareManagerCore* core) { core->Settings().hallConfigNo = 12; },
         [](CSoftwareManagerCore* core) { return core->SavePrivateConfig(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = programFolder + "config\\" + c.file;
        const std::string old = testsupport::ReadWholeFile(path);
        ASSERT_FALSE(old.empty());
        c.change(Core());
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));

        EXPECT_EQ(0, c.save(Core()));
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(old, testsupport::ReadWholeFile(path));

        EXPECT_EQ(c.saved, c.save(Core()));
        EXPECT_NE(old, testsupport::ReadWholeFile(path));
    }
}

}  // namespace
