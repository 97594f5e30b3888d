// The forced-upgrade dialog (its start, size texts and progress) and the settings dialog (the
// download folder handed to the settings page).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "ManagerNames.h"
#include "SoftwareListManager.h"
#include "UpgradeDialogs.h"
#include "manager_fixture.h"

namespace {

// The buffer starts zeroed, so a read that writes nothing gives an empty string; texts longer than
// 255 characters come back cut.
std::string TextOf(HWND dialog, int id) {
    char text[256] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

class UpgradeDialogsTest : public kitharntest::ManagerTest {
protected:
    // Feeds the core a one-row catalogue for program 0 at version 2.0.0, so the upgrade dialog has
    // a main-program entry to read from.
    void SetUp() override {
        ManagerTest::SetUp();
        StartCore();
        IK9UnPacker* answer = Rows({{{"soft_id", "0"}, {"soft_name", "大厅"}, {"soft_version", "2.0.0"}}});
        Core()->GetSoftwareList()->OnSoftwareListAnswer(answer);
        answer->Release();
    }
};

// Sizes up to 1048576 bytes show in kilobytes rounded to the nearest whole, never below 1K: 0
// gives 1K, 1536 gives 2K, and 1048576 is still 1024K. One byte more switches to megabytes with
// two decimals, so 1048577 gives 1.00M.
TEST(SizeTextTest, BytesAreShownInKilobytesOrMegabytes) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "1K"}, {1024, "1K"}, {1025, "1K"}, {1536, "2K"}, {1048576, "1024K"}, {1048577, "1.00M"}, {15 * 1048576, "15.00M"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.second, FormatSizeText(c.first)) << c.first;
}

TEST_F(UpgradeDialogsTest, TheUpgradeDialogStartsCentredAndKeepsTheHiddenStart) {
    // Each pass sets hiddenFlag to the opposite of hideFlag, so the check after Create shows that
    // creating the dialog leaves hiddenFlag unchanged. The window's centre must lie within one
    // pixel of the work area's centre.
    for (int hide : {1, 0}) {
        Core()->hideFlag = hide;
        Core()->hiddenFlag = 1 - hide;
        CDlgUpgrade dialog;
        ASSERT_TRUE(dialog.Create(4016));
        EXPECT_EQ(hide, Core()->hiddenFlag.load()) << hide;
        RECT work, own;
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        GetWindowRect(dialog.m_hWnd, &own);
        EXPECT_NEAR((work.left + work.right) / 2, (own.left + own.right) / 2, 1) << hide;
        EXPECT_NEAR((work.top + work.bottom) / 2, (own.top + own.bottom) / 2, 1) << hide;
        EXPECT_EQ("正在升级下载，请稍候...", [&] {
            char text[128] = {};
            GetWindowTextA(dialog.m_hWnd, text, sizeof text);
            return std::string(text);
        }());
        dialog.DestroyWindow();
    }
}

TEST_F(UpgradeDialogsTest, TheUpgradeDialogShowsTheDownloadOfTheMainProgram) {
    CDlgUpgrade dialog;
    ASSERT_TRUE(dialog.Create(4016));
    // Starting values: the status text, a speed of 0K/S, and 0K over the total size formatted as
    // in FormatSizeText.
    dialog.SetStartValues("正在连接文件服务器...", 1048577);
    EXPECT_EQ("正在连接文件服务器...", TextOf(dialog.m_hWnd, 1030));
    EXPECT_EQ("0K/S", TextOf(dialog.m_hWnd, 1029));
    EXPECT_EQ("0K/1.00M", TextOf(dialog.m_hWnd, 1031));

    CSoftwareEntry* hall = Core()->GetSoftwareList()->FindSoftware(0);
    hall->SetCurrentFile("Tavlen.exe");
    hall->percent = 42;
    hall->speed = 2048;
    hall->doneBytes = 3 * 1048576;
    hall->presentBytes = 2 * 1048576;
    hall->neededBytes = 10 * 1048576;
    // Reads program 0's entry. The size text adds presentBytes to both sides: 3+2 = 5 MB over 10+2
    // = 12 MB. A speed of 2048 bytes shows as 2K/S, and the percent sets the progress bar.
    dialog.UpdateProgress(0);
    EXPECT_EQ("正在下载Tavlen.exe", TextOf(dialog.m_hWnd, 1030));
    EXPECT_EQ("2K/S", TextOf(dialog.m_hWnd, 1029));
    EXPECT_EQ("5.00M/12.00M", TextOf(dialog.m_hWnd, 1031));
    EXPECT_EQ(42, SendDlgItemMessageA(dialog.m_hWnd, 1028, PBM_GETPOS, 0, 0));

    dialog.UpdateProgress(9);   // not in the catalogue: nothing changes
    EXPECT_EQ("正在下载Tavlen.exe", TextOf(dialog.m_hWnd, 1030));
    dialog.DestroyWindow();
}

// Runs the settings dialog modally with the page given and the commands posted to it at its start.
class ScriptedSetting : public CDialogSetting {
public:
    ScriptedSetting(ICataloguePage* page, std::vector<WPARAM> codes) : m_scriptPage(page), m_codes(std::move(codes)) {}
    // The page is set after the base initialisation. The commands are posted rather than sent, so
    // the modal loop handles them in order once the dialog is running.
    BOOL OnInitDialog() override {
        BOOL result = CDialogSetting::OnInitDialog();
        SetPage(m_scriptPage);
        for (WPARAM code : m_codes) ::PostMessageA(m_hWnd, WMU_SOFTWARE_MANAGER_CMD, code, 0);
        return result;
    }

private:
    ICataloguePage* m_scriptPage;
    std::vector<WPARAM> m_codes;
};

// For each closing button, the script asks for the folder, sends codes 17 and 99, then closes.
// Either way DoModal returns IDCANCEL, and the page gets exactly one call, setDirection with the
// configured folder, so the extra codes reach the page with nothing.
TEST_F(UpgradeDialogsTest, TheSettingsPageGetsTheFolderAndItsButtonsCloseTheDialog) {
    Core()->Settings().downloadFolder = "D:\\下载\\";
    for (WPARAM closing : {SMC_SETTING_OK, SMC_SETTING_CANCEL}) {
        kitharntest::FakePage page;
        page.loaded = true;
        ScriptedSetting dialog(&page, {SMC_SETTING_GET_DIR, 17, 99, closing});
        EXPECT_EQ(IDCANCEL, dialog.DoModal()) << closing;
        ASSERT_EQ(1u, page.calls.size()) << closing;
        EXPECT_EQ(L"setDirection", page.names.at(0));
        EXPECT_EQ("D:\\下载\\", page.Argument(0, 0));
    }
}

}  // namespace
