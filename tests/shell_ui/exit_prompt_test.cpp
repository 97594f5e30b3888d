// The exit prompt: its texts and skin, the stored options it starts from, and what each answer
// writes; driven from inside its modal loop.
#include <gtest/gtest.h>

#include "MinPromtDlg.h"
#include "ui_test_support.h"

namespace {

using uitest::Click;
using uitest::IsChecked;
using uitest::ItemText;

// Each test gets its own registered objects. objects.other holds the stored exit type and
// confirmation that the dialog reads, and objects.log records the calls made on them.
class ExitPromptTest : public ::testing::Test {
protected:
    // Runs the prompt with the stored exit type and confirmation; the action answers it.
    INT_PTR Run(int exitType, BOOL confirmation, std::function<void(HWND)> action) {
        // Set before DoModal, because the dialog reads them when it opens.
        objects.other.exitType = exitType;
        objects.other.exitConfirmation = confirmation;
        CMinPromtDlg prompt;
        // The driver runs the action inside the modal loop. Every action here ends with a click on
        // OK or Cancel, and that click is what ends DoModal.
        uitest::ModalDriver driver(prompt, std::move(action));
        return prompt.DoModal();
    }

    // Keeps only the setter calls on the options object; 9 is the length of "other.Set".
    std::vector<std::string> Writes() const {
        std::vector<std::string> writes;
        for (const std::string& call : objects.log.Calls())
            if (call.compare(0, 9, "other.Set") == 0) writes.push_back(call);
        return writes;
    }

    uitest::RegisteredObjects objects;
};

TEST_F(ExitPromptTest, ShowsItsTextsAndSkinItems) {
    INT_PTR result = Run(0, TRUE, [](HWND dialog) {
        EXPECT_EQ("提示关闭", uitest::TextOf(dialog));
        EXPECT_EQ("您点击了关闭按钮，您是想：", ItemText(dialog, IDC_STATIC_PROMPT));
        EXPECT_EQ("最小化到系统托盘，不退出程序", ItemText(dialog, IDC_RADIO_MINIMIZE));
        EXPECT_EQ("退出程序", ItemText(dialog, IDC_RADIO_EXIT));
        EXPECT_EQ("不再提醒", ItemText(dialog, IDC_CHECK_NO_PROMPT));
        EXPECT_EQ("确定", ItemText(dialog, IDOK));
        EXPECT_EQ("取消", ItemText(dialog, IDCANCEL));
        const std::pair<int, const char*> skins[] = {
            {IDC_STATIC_PROMPT, "static"},
            {IDC_RADIO_MINIMIZE, "radio"},
            {IDC_RADIO_EXIT, "radio"},
            {IDC_CHECK_NO_PROMPT, "checkbutton"},
            {IDOK, "pushmsgPage.button.ok"},
            {IDCANCEL, "pushmsgPage.button.cancel"},
            {IDC_BTN_WARNING, "mainframe.btn.warning"},
        };
        EXPECT_EQ("popup_dlg", uitest::SkinItemOf(dialog));
        for (const auto& skin : skins) EXPECT_EQ(skin.second, uitest::SkinItemOf(GetDlgItem(dialog, skin.first))) << skin.first;
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, result);
}

TEST_F(ExitPromptTest, StartsFromTheStoredOptions) {
    const struct {
        int exitType;
        BOOL confirmation;
        bool minimize, exit, noPrompt;
    } cases[] = {
        {3, TRUE, true, false, false},
        {2, FALSE, false, true, true},
        {1, FALSE, true, false, true},
    };
    for (const auto& c : cases) {
        Run(c.exitType, c.confirmation, [&](HWND dialog) {
            EXPECT_EQ(c.minimize, IsChecked(dialog, IDC_RADIO_MINIMIZE)) << c.exitType;
            EXPECT_EQ(c.exit, IsChecked(dialog, IDC_RADIO_EXIT)) << c.exitType;
            EXPECT_EQ(c.noPrompt, IsChecked(dialog, IDC_CHECK_NO_PROMPT)) << c.exitType;
            Click(dialog, IDCANCEL);
        });
    }
    // Opening the dialog and cancelling without any change writes nothing.
    EXPECT_TRUE(Writes().empty());
}

TEST_F(ExitPromptTest, ChoosingExitClearsTheTrayBitAtOnce) {
    INT_PTR result = Run(3, TRUE, [](HWND dialog) {
        Click(dialog, IDC_RADIO_EXIT);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    // Choosing exit writes the new type at once (2, from a stored 3). OK then stores confirmation
    // 1, because the no-prompt box stays unchecked.
    EXPECT_EQ((std::vector<std::string>{"other.SetClientExitOptional(2)", "other.SetEnableExitConfirmation(1)"}), Writes());
}

TEST_F(ExitPromptTest, MinimizeWithoutAskingAgainIsStoredOnOk) {
    INT_PTR result = Run(0, TRUE, [](HWND dialog) {
        Click(dialog, IDC_RADIO_MINIMIZE);
        Click(dialog, IDC_CHECK_NO_PROMPT);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    // Read from the fake's stored values: minimize together with no-prompt leaves type 1 and
    // confirmation FALSE.
    EXPECT_EQ(1, objects.other.exitType);
    EXPECT_EQ(FALSE, objects.other.exitConfirmation);
}

TEST_F(ExitPromptTest, CancelKeepsTheChosenTypeAndLeavesConfirmation) {
    INT_PTR result = Run(0, TRUE, [](HWND dialog) {
        Click(dialog, IDC_RADIO_MINIMIZE);
        Click(dialog, IDC_CHECK_NO_PROMPT);
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, result);
    // Cancel keeps the type written on the radio click, but it does not store the no-prompt
    // choice.
    EXPECT_EQ((std::vector<std::string>{"other.SetClientExitOptional(1)"}), Writes());
}

TEST_F(ExitPromptTest, WithoutTheOptionsObjectNothingIsCheckedAndOkStillCloses) {
    // With no options object registered under "IOTHERINTERFACE", there is nothing to read or
    // write, and OK still closes with IDOK.
    objects.Unregister("IOTHERINTERFACE");
    INT_PTR result = Run(3, FALSE, [](HWND dialog) {
        EXPECT_FALSE(IsChecked(dialog, IDC_RADIO_MINIMIZE));
        EXPECT_FALSE(IsChecked(dialog, IDC_RADIO_EXIT));
        EXPECT_FALSE(IsChecked(dialog, IDC_CHECK_NO_PROMPT));
        Click(dialog, IDC_RADIO_EXIT);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(Writes().empty());
}

}  // namespace
