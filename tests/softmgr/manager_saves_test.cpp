// The files the manager rewrites (the catalogue the main program reads, the private settings):
// when the new file cannot take the old one's place, the old bytes stay and the save answers 0; a
// catalogue that does not parse is kept aside before a new one takes its name.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CataloguePage.h"
#include "ManagerNames.h"
#include "SoftwareListManager.h"
#include "fw/MessageBox.h"
#include "manager_fixture.h"
#include "testsupport/Files.h"
#include "testsupport/HeldFile.h"

namespace {

class ManagerSavesTest : public kitharntest::ManagerTest {
protected:
    // A failed save is an error, shown in a box as well as logged.
    kitharntest::BoxRecorder boxes;
};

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

// The download folder chosen in the settings page that cannot be saved, whatever the reason: it
// counts for this run, the failure is logged with the file, and the customer is told in one box.
TEST_F(ManagerSavesTest, AChosenFolderThatCannotBeSavedIsLoggedAndTheCustomerTold) {
    StartCore("127.0.0.1:1", "<filedir>D:\\旧目录</filedir><hallconfigno>3</hallconfigno>");
    const std::string path = programFolder + "config\\MngPrivateConfig.xml";
    const std::string old = testsupport::ReadWholeFile(path);
    kitharntest::CommandWindow window;
    kitharntest::FakePage page;
    CCataloguePageMethods methods(&page, window.Handle());
    enum class Kind { ReadOnly, Held, Missing, Written };
    struct Case {
        const char* what;
        Kind kind;
        std::string content;   // for Written: what the file holds
        std::string logged;
    };
    const std::string loadFailed = "加载XML[" + path + "]失败!";
    const Case cases[] = {
        {"read-only", Kind::ReadOnly, "", "保存XML[" + path + "]下载目录[E:\\新目录\\]大厅配置编号[3]失败!错误[5]"},
        {"held", Kind::Held, "", "加载XML[" + path + "]失败!错误[32]"},
        {"missing", Kind::Missing, "", loadFailed},
        {"damaged", Kind::Written, "<root><block index=\"KITHARN\">", loadFailed},
        {"without its block", Kind::Written, "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<block index=\"OTHER\" />\n",
         "加载XML[" + path + "] 结点[KITHARN]不存在!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.texts.clear();
        boxes.captions.clear();
        boxes.owners.clear();
        boxes.types.clear();
        Core()->Settings().downloadFolder = "D:\\旧目录\\";
        std::unique_ptr<testsupport::HeldFile> holder;
        std::string before = old;
        switch (c.kind) {
        case Kind::ReadOnly: ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY)); break;
        case Kind::Held: holder.reset(new testsupport::HeldFile(path)); break;
        case Kind::Missing: ASSERT_TRUE(DeleteFileA(path.c_str())); before.clear(); break;
        case Kind::Written: ASSERT_TRUE(testsupport::WriteWholeFile(path, c.content)); before = c.content; break;
        }

        methods.BtnOk("E:\\新目录");
        holder.reset();
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);

        EXPECT_EQ(before, testsupport::ReadWholeFile(path));
        EXPECT_EQ(c.kind != Kind::Missing, testsupport::FileExists(path));
        EXPECT_EQ("E:\\新目录\\", Core()->Settings().downloadFolder) << "for this run";
        EXPECT_NE(std::string::npos, LogText().find(c.logged));
        ASSERT_EQ(1u, boxes.captions.size()) << "one box, in the customer's words";
        EXPECT_EQ("升级提示", boxes.captions.back());
        EXPECT_EQ(window.Handle(), boxes.owners.back());
        EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), boxes.types.back());
        EXPECT_NE(std::string::npos, boxes.texts.back().find("临时目录未能保存")) << boxes.texts.back();
        window.Commands(20);
        ASSERT_FALSE(window.others.empty());
        EXPECT_EQ(static_cast<WPARAM>(SMC_SETTING_OK), window.others.back().second.first) << "the dialog closes";
        ASSERT_TRUE(testsupport::WriteWholeFile(path, old));
    }
}

// A catalogue file that does not parse at start, as one cut short by a crash, is moved aside under
// the name the log gives before the first answer writes the catalogue anew. One that cannot be
// moved aside, as while another program holds it without letting it be renamed, is not written
// over in this run, even once it is let go.
TEST_F(ManagerSavesTest, ADamagedCatalogueIsKeptAsideOrNeverWrittenOver) {
    const std::string path = programFolder + "config\\software.xml";
    const std::string damaged = "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<application>\n<record>\n<item id=\"3\" name=\"行";
    struct Case {
        const char* what;
        bool held;
        std::string logged;
        std::string keptAs;   // "" where it stays
    };
    const Case cases[] = {
        {"free", false, "加载XML[" + path + "]失败!已损坏的文件保留为[" + path + ".damaged1]", path + ".damaged1"},
        {"held", true, "加载XML[" + path + "]失败!已损坏的文件无法另行保留,错误[32],不覆盖保存", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.WriteFile("Software\\config\\software.xml", damaged);
        folder.WriteFile("Software\\config\\software.xml.damaged", "an older one");
        DeleteFileA((path + ".damaged1").c_str());
        const size_t logged = LogText().size();
        std::unique_ptr<testsupport::HeldFile> holder;
        if (c.held) holder.reset(new testsupport::HeldFile(path, FILE_SHARE_READ));
        StartCore();
        holder.reset();

        IK9UnPacker* answer = Rows({{{"soft_id", "3"}, {"soft_name", "行情"}}});
        EXPECT_EQ(1, Core()->GetSoftwareList()->OnSoftwareListAnswer(answer));   // saves the catalogue
        answer->Release();
        EXPECT_NE(std::string::npos, LogText().substr(logged).find(c.logged)) << LogText().substr(logged);
        EXPECT_EQ("an older one", testsupport::ReadWholeFile(path + ".damaged"));
        if (c.keptAs.empty()) {
            EXPECT_EQ(damaged, testsupport::ReadWholeFile(path));
            EXPECT_EQ(0, Core()->GetSoftwareList()->SaveCatalogue());
            EXPECT_EQ(damaged, testsupport::ReadWholeFile(path));
        } else {
            EXPECT_EQ(damaged, testsupport::ReadWholeFile(c.keptAs));
            EXPECT_NE(std::string::npos, testsupport::ReadWholeFile(path).find("name=\"行情\"")) << "written anew";
        }
        CSoftwareManagerCore::DestroyInstance();
    }
}

// A catalogue save that fails is logged with the file and the reason, without a box: the saves
// come from transfer and callback threads too, which must not wait for the customer.
TEST_F(ManagerSavesTest, AFailedCatalogueSaveIsLoggedWithoutABox) {
    StartCore();
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    IK9UnPacker* answer = Rows({{{"soft_id", "3"}, {"soft_name", "行情"}}, {{"soft_id", "5"}, {"soft_name", "交易"}}});
    catalogue->OnSoftwareListAnswer(answer);
    answer->Release();
    const std::string path = programFolder + "config\\software.xml";
    const std::string old = testsupport::ReadWholeFile(path);
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));

    std::vector<std::string> shown;
    FwSetMessageBoxHook([&](HWND, const char* text, const char*, UINT) {
        shown.push_back(text);
        return IDOK;
    });
    catalogue->DisableButtons(5);   // the page's disable, which saves the catalogue and drops the result
    FwSetMessageBoxHook(nullptr);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_EQ(old, testsupport::ReadWholeFile(path));
    EXPECT_NE(std::string::npos, LogText().find("保存XML[" + path + "]失败!错误[5]"));
    EXPECT_EQ(std::vector<std::string>{}, shown);
}

}  // namespace
