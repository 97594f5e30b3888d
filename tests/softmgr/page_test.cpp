// The catalogue page contract through a fake page: the script functions called with their
// argument forms, the texts shown, failures of the page, and the methods page script calls.
#include <windows.h>

#include <gtest/gtest.h>

#include "CataloguePage.h"
#include "CataloguePageHost.h"
#include "ManagerNames.h"
#include "SoftwareListManager.h"
#include "manager_fixture.h"

namespace {

using kitharntest::FakePage;

// Tests of the catalogue's page calls, with FakePage recording each script function name and its
// wide-string arguments. The fixture fills the catalogue with three programs, gives a
// CommandWindow to the core as the main window, and attaches the page. The tests then check the
// row texts, icon paths, progress and speed texts, page failures, and the methods page script
// calls into. Two further groups test IsOwnLocalPage's URL check and the event map of
// CDHTMLDialogDlg.
class PageTest : public kitharntest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        StartCore();
        Core()->SetMainWindow(window.Handle());
        // Program 3 fills every field: an icon path that climbs out of the resource folder, a
        // caption with markup and a newline, and 1536 bytes. Programs 5 and 6 sit just above and
        // exactly at 1048576 bytes, to show where sizes switch to M.
        IK9UnPacker* answer = Rows({{{"soft_id", "3"}, {"soft_name", "行情"}, {"soft_version", "2.1.0"}, {"soft_size", "1536"},
                                     {"soft_publish_date", "20130507"}, {"soft_caption", "<b>快</b>\n第二行"},
                                     {"soft_md5", "abc"}, {"soft_icon", "..\\..\\x.png"}},
                                    {{"soft_id", "5"}, {"soft_name", "交易"}, {"soft_size", "1048577"}},
                                    {{"soft_id", "6"}, {"soft_name", "资讯"}, {"soft_size", "1048576"}}});
        Core()->GetSoftwareList()->OnSoftwareListAnswer(answer);
        answer->Release();
        Core()->GetSoftwareList()->SetPage(&page);
    }
    void TearDown() override {
        // The page is detached before the base fixture tears down the core, because page is a
        // member that dies with this fixture.
        Core()->GetSoftwareList()->SetPage(nullptr);
        ManagerTest::TearDown();
    }
    FakePage page;
    kitharntest::CommandWindow window;
    kitharntest::BoxRecorder boxes;
};

TEST_F(PageTest, ListsEveryProgramWithItsTexts) {
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    // Each program gets one showList call, and the first argument is "true" only on the first row.
    EXPECT_EQ(3, catalogue->ShowList());
    EXPECT_TRUE(catalogue->IsListed());
    ASSERT_EQ(3u, page.calls.size());
    EXPECT_EQ(L"showList", page.names[0]);
    EXPECT_EQ("true", page.Argument(0, 0));
    EXPECT_EQ("false", page.Argument(1, 0));
    EXPECT_EQ("false", page.Argument(2, 0));
    const std::string resources = Core()->Settings().mainProgramFolder + "software\\resource\\";
    // Traced for program 3: 20130507 becomes 2013-05-07, and 1536 bytes are shown as 2K. The
    // installed version is empty and the published one is offered as the upgrade. The caption's
    // markup is escaped and its newline becomes <br/>.
    const char* expected[] = {"true", "3", "行情", "", "更新时间：2013-05-07", "下载次数：0", "当前版本：", "可升级至：2.1.0",
                              "大 小：2K", "MD5：abc", "&lt;b&gt;快&lt;/b&gt;<br/>第二行", "1"};
    for (size_t i = 0; i < 12; ++i) {
        if (i == 3) EXPECT_EQ(resources + "noimage.png", page.Argument(0, i)) << "a picture outside the resource folder";
        else EXPECT_EQ(expected[i], page.Argument(0, i)) << i;
    }
    // 1048577 bytes is above 1048576 and shows as 1.00M, while exactly 1048576 stays in K as
    // 1024K.
    EXPECT_EQ("大 小：1.00M", page.Argument(1, 8));
    EXPECT_EQ("大 小：1024K", page.Argument(2, 8));
}

TEST_F(PageTest, IconsComeFromTheMainProgramsResourceFolderWhateverItsSeparator) {
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    const std::string main = folder.MakeFolder("大厅");   // with its trailing separator
    folder.WriteFile("大厅\\software\\resource\\x.png", "picture");
    // The registered folder is tried both with and without its trailing separator, and both must
    // give the same resource path.
    for (const std::string& registered : {main, main.substr(0, main.size() - 1)}) {
        Core()->Settings().mainProgramFolder = registered;
        page.calls.clear();
        ASSERT_EQ(1, catalogue->UpdateListItem(3));
        EXPECT_EQ(main + "software\\resource\\x.png", page.Argument(0, 2)) << registered;
        // Program 5 has no icon, so the default picture from the same folder is used.
        ASSERT_EQ(1, catalogue->UpdateListItem(5));
        EXPECT_EQ(main + "software\\resource\\noimage.png", page.Argument(1, 2)) << registered;
    }
}

// The second byte of 運 (DF 5C) is the byte of '\': the base name is cut after the real separators only.
TEST_F(PageTest, AnIconNamedWithATrailByteLikeABackslashKeepsItsWholeBaseName) {
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    const std::string main = folder.MakeFolder("大厅");
    folder.WriteFile("大厅\\software\\resource\\海運.png", "picture");
    Core()->Settings().mainProgramFolder = main;
    CSoftwareEntry* entry = catalogue->FindSoftware(3);
    // Each form is cut after its last real separator, whether '\\', '/' or the drive colon. The DF
    // 5C inside 運 is not a separator, so every case ends in 海運.png.
    for (const char* icon : {"海運.png", "pics\\海運.png", "..\\運\\海運.png", "c:海運.png", "a/海運.png"}) {
        SoftwareInfo info = *entry->Info();
        info.icon = icon;
        entry->SetInfo(info);
        page.calls.clear();
        ASSERT_EQ(1, catalogue->UpdateListItem(3));
        EXPECT_EQ(main + "software\\resource\\海運.png", page.Argument(0, 2)) << icon;
    }
}

TEST_F(PageTest, ProgressAndDownloadingShowPercentAndSpeed) {
    CSoftwareListManager* catalogue = Core()->GetSoftwareList();
    CSoftwareEntry* entry = catalogue->FindSoftware(3);
    entry->percent = 7;
    entry->speed = 1024;
    entry->taskStep = 3;
    // ShowProgress answers -1 until the page reports itself loaded.
    EXPECT_EQ(-1, catalogue->ShowProgress(3)) << "not before the page is loaded";
    page.loaded = true;
    EXPECT_EQ(1, catalogue->ShowProgress(3));
    EXPECT_EQ(1, catalogue->ShowDownloading(3));
    ASSERT_EQ(2u, page.calls.size());
    // The percent is padded to three characters, and the row's speed to twelve. The speed from
    // ShowDownloading carries no padding.
    EXPECT_EQ("  7", page.Argument(0, 5));
    EXPECT_EQ("1024B/S     ", page.Argument(0, 6));
    EXPECT_EQ("1", page.Argument(0, 7));
    EXPECT_EQ("1K/S", page.Argument(1, 2));
    EXPECT_EQ("5.00M/S     ", SpeedText(5 * 1048576 + 1, false).substr(0, 12));
    EXPECT_EQ(12u, SpeedText(2048, false).size());
}

TEST_F(PageTest, PageFailuresAreLoggedAndShortNamesIgnored) {
    // This four-byte name never reaches GetFunctionId.
    EXPECT_EQ(0, CallPageScript(&page, "abcd", {}));
    EXPECT_TRUE(page.names.empty());
    EXPECT_EQ(0, CallPageScript(&page, "missing", {}));
    ASSERT_EQ(1u, boxes.texts.size());
    // The number is the DISP_E_UNKNOWNNAME that the fake returns for "missing", printed as a
    // signed decimal.
    EXPECT_EQ("函数GetJScrip调用[missing]失败,错误返回值:-2147352570！", boxes.texts[0]);
    page.script = false;
    // A page without script fails with only a log entry and no new box.
    EXPECT_EQ(0, CallPageScript(&page, "showDetail", {}));
    EXPECT_NE(std::string::npos, LogText().find("函数GetJScrip调用[showDetail]失败！"));
    page.script = true;
    std::string result;
    EXPECT_EQ(1, CallPageScript(&page, "setDirection", {"D:\\下载\\"}, &result));
    EXPECT_EQ("done", result);
    // While the core is closing, even a known function answers 0.
    Core()->closing = true;
    EXPECT_EQ(0, CallPageScript(&page, "setDirection", {"x"}));
}

TEST_F(PageTest, PageMethodsReachTheCatalogueAndTheWindow) {
    CCataloguePageMethods methods(&page, window.Handle());
    // HtmlInit marks the page loaded; ShowWindowAndLocateSoft hands over SMC_RUN_OR_UPGRADE with
    // the program's id.
    methods.HtmlInit();
    EXPECT_TRUE(page.loaded);
    methods.ShowWindowAndLocateSoft(5);
    EXPECT_EQ((std::vector<std::pair<int, LPARAM>>{{SMC_RUN_OR_UPGRADE, 5}}), window.Commands());

    Core()->GetSoftwareList()->FindSoftware(5)->taskKind = 1;
    Core()->GetSoftwareList()->FindSoftware(5)->taskStep = 2;
    // While program 5 has a task step running, the folder change is refused with a box; once the
    // step is 0, it is accepted with a separator appended.
    methods.BtnOk("E:\\新目录");
    EXPECT_EQ((std::vector<std::string>{"有下载任务，暂不能更改临时目录，请稍候."}), boxes.texts);
    Core()->GetSoftwareList()->FindSoftware(5)->taskStep = 0;
    methods.BtnOk("E:\\新目录");
    EXPECT_EQ("E:\\新目录\\", Core()->Settings().downloadFolder);
    methods.BtnOk("E:\\海運");
    EXPECT_EQ("E:\\海運\\", Core()->Settings().downloadFolder) << "the last byte of 運 is no separator";
    // "E:\\" plus 255 bytes makes 258. 海 would add two bytes and pass 259, so the cut falls before
    // it, and the appended separator brings the length to exactly 259.
    const std::string along = "E:\\" + std::string(255, 'a');
    methods.BtnOk((along + "海運").c_str());
    EXPECT_EQ(along + "\\", Core()->Settings().downloadFolder) << "cut to 259 bytes between characters";
    // SMC_SETTING_OK comes as a posted message of the other kind, so the window's queue is pumped
    // to receive it.
    window.Commands(20);
    ASSERT_FALSE(window.others.empty());
    EXPECT_EQ(WMU_SOFTWARE_MANAGER_CMD, window.others.back().first);
    EXPECT_EQ(static_cast<WPARAM>(SMC_SETTING_OK), window.others.back().second.first);

    Core()->pendingProgramId = 0;
    // Id 0 is not in the catalogue. The call still clears pendingProgramId to -1 and logs that the
    // pause failed.
    methods.SetDownTask(0, 2);
    EXPECT_EQ(-1, Core()->pendingProgramId);
    EXPECT_NE(std::string::npos, LogText().find("软件[0]不存在，操作[暂停]失败!"));
}

}  // namespace

namespace {

// A URL counts as its own only when it names a file inside the template folder. It may be a file
// URL or a plain path, compared without case, and may carry a query. Parent steps, encoded or not,
// another host, another scheme, a sibling folder sharing the prefix, and the folder itself are all
// refused.
TEST(PageHostTest, OnlyTheManagersOwnPagesGetTheExternalObject) {
    const std::string folder = "C:\\Lumora\\software\\Templates\\";
    struct Case {
        const char* url;
        bool own;
    } cases[] = {
        {"file:///C:/Lumora/software/Templates/index.html", true},
        {"file:///c:/lumora/SOFTWARE/templates/Setting.html?x=1", true},
        {"C:\\Lumora\\software\\Templates\\loadpage.html", true},
        {"file:///C:/Lumora/software/Templates/../../evil.html", false},
        {"file:///C:/Lumora/software/Templates/%2e%2e/evil.html", false},
        {"file://server/share/Templates/index.html", false},
        {"http://www.example.com/C:/Lumora/software/Templates/index.html", false},
        {"file:///C:/Lumora/software/TemplatesX/index.html", false},
        {"file:///C:/Lumora/software/Templates/", false},
        {"about:blank", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.own, IsOwnLocalPage(c.url, folder)) << c.url;
}

}  // namespace

namespace {

// Element ids match exactly and by case. Only ButtonOK shows a box, and ButtonCancel is handled
// silently.
TEST(PageHostTest, TheEventMapAnswersClicksOnItsTwoButtonsOnly) {
    kitharntest::BoxRecorder boxes;
    CDHTMLDialogDlg host(0);
    EXPECT_TRUE(host.OnElementClick("ButtonOK"));
    EXPECT_EQ((std::vector<std::string>{"Test success!"}), boxes.texts);
    EXPECT_TRUE(host.OnElementClick("ButtonCancel"));
    EXPECT_FALSE(host.OnElementClick("buttonok"));
    EXPECT_FALSE(host.OnElementClick(""));
    EXPECT_EQ(1u, boxes.texts.size());
}

}  // namespace
