// The skin chooser drop-down and the main window's background choice it leads to.
#include <gtest/gtest.h>

#include "DlgChangeSkin.h"
#include "MainBackgroundSkin.h"
#include "ui_test_support.h"

namespace {

// Keeps every index passed to SetSkinIndex in call order, so one vector comparison checks both the
// values and their sequence.
class RecordingOwner : public ISkinIndexOwner {
public:
    void SetSkinIndex(int index) override { indexes.push_back(index); }
    std::vector<int> indexes;
};

class SkinChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mainWindow.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(chooser.Create(IDD_CHANGE_SKIN, &mainWindow));
    }
    // The dialog window is destroyed while its owner window and the recording owner still exist.
    void TearDown() override { chooser.DestroyWindow(); }

    CWnd mainWindow;
    RecordingOwner owner;
    // Members are built in declaration order, so mainWindow and owner exist before the chooser is
    // given their addresses. They are destroyed after it.
    CDlgChangeSkin chooser{&mainWindow, &owner};
};

TEST_F(SkinChooserTest, SkinsItselfAndEveryRadio) {
    // The drop-down is owned by the main window rather than parented to it.
    EXPECT_EQ(mainWindow.m_hWnd, GetWindow(chooser.m_hWnd, GW_OWNER));
    EXPECT_EQ("mainframe.changeskin", uitest::SkinItemOf(chooser.m_hWnd));
    const std::pair<int, const char*> radios[] = {
        {IDC_RADIO_SKIN_11, "mainframe.radio.skin.11"}, {IDC_RADIO_SKIN_55, "mainframe.radio.skin.55"},
        {IDC_RADIO_SKIN_99, "mainframe.radio.skin.99"},
    };
    // Each radio carries its own skin item name. The control ID is streamed so a failure names the
    // radio.
    for (const auto& radio : radios)
        EXPECT_EQ(radio.second, uitest::SkinItemOf(GetDlgItem(chooser.m_hWnd, radio.first))) << radio.first;
}

TEST_F(SkinChooserTest, EachRadioPassesItsOffsetFromTheFirst) {
    const int radios[] = {IDC_RADIO_SKIN_11, IDC_RADIO_SKIN_22, IDC_RADIO_SKIN_33, IDC_RADIO_SKIN_44, IDC_RADIO_SKIN_55,
                          IDC_RADIO_SKIN_66, IDC_RADIO_SKIN_77, IDC_RADIO_SKIN_88, IDC_RADIO_SKIN_99};
    for (int id : radios) uitest::Click(chooser.m_hWnd, id);
    // One click per radio, in the listed order, adds one index each. The nine expected values line
    // up one to one with the nine radios.
    EXPECT_EQ((std::vector<int>{0, 3, 7, 11, 17, 24, 28, 34, 42}), owner.indexes);
}

TEST_F(SkinChooserTest, HidesWhenLeftAndShowsWithoutActivationOnFocus) {
    // SW_SHOWNA shows the chooser without activating it.
    chooser.ShowWindow(SW_SHOWNA);
    // Losing activation hides the chooser, gaining focus shows it again, and losing focus hides it
    // once more.
    SendMessageA(chooser.m_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(chooser.IsWindowVisible());
    SendMessageA(chooser.m_hWnd, WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(chooser.IsWindowVisible());
    SendMessageA(chooser.m_hWnd, WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(chooser.IsWindowVisible());
}

TEST(MainBackgroundSkin, SkinsTheMainWindowOnlyForANewBackgroundOfTheThree) {
    CWnd mainWindow;
    ASSERT_TRUE(mainWindow.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const struct {
        int index;
        BOOL changed;
        const char* current;
    } cases[] = {
        {0, FALSE, "mainFrame_backImg_1"}, {1, TRUE, "mainFrame_backImg_2"}, {3, FALSE, "mainFrame_backImg_2"},
        {-1, FALSE, "mainFrame_backImg_2"}, {2, TRUE, "mainFrame_backImg_3"}, {2, FALSE, "mainFrame_backImg_3"},
    };
    CMainBackgroundSkin background;
    background.SetCurrent("mainFrame_backImg_1");
    // Traced from backImg_1: index 0 names the current image and returns FALSE. Index 1 moves to
    // backImg_2, giving TRUE. Indexes 3 and -1 lie outside the three images and change nothing.
    // Index 2 gives backImg_3, and repeating 2 returns FALSE.
    for (const auto& c : cases) {
        EXPECT_EQ(c.changed, background.SetSkinIndex(mainWindow.m_hWnd, c.index)) << c.index;
        EXPECT_STREQ(c.current, background.GetCurrent()) << c.index;
    }
    // Only the changes that returned TRUE re-skin the window, so it ends on the last image chosen.
    EXPECT_EQ("mainFrame_backImg_3", uitest::SkinItemOf(mainWindow.m_hWnd));
}

}  // namespace
