// The soft keyboard: key captions under Shift, Caps Lock and the rotation, the filter's enabled
// keys, the characters posted to the target, and its skinning.
#include <gtest/gtest.h>

#include <string>

#include "KeyboardKeys.h"
#include "WidgetsSupport.h"
#include "wexgrid/KeyboardDlg.h"

namespace {

class ProbeKeyboard : public CKeyboardDlg {
public:
    explicit ProbeKeyboard(CWnd* parent) : CKeyboardDlg(parent) {}
    int StartPos() const { return m_nStartPos; }
    void SetStartPos(int start) {
        m_nStartPos = start;
        // OnShow lays the captions out again from the new start, so the checks right after
        // SetStartPos see the new rotation at once.
        OnShow();
    }
};

class KeyboardTest : public ::testing::Test {
protected:
    // The skin engine is loaded before Create because the skinning test only reads the record
    // afterwards and builds nothing itself, so the key bindings it looks for must be recorded
    // while the dialog is created.
    void SetUp() override {
        LoadSkinEngine();
        ASSERT_TRUE(keyboard.Create(&parent));
    }
    // Keys have consecutive control ids from IDC_FIRST_KEY, so index 0 is the first key and
    // kKeyCount - 1 the last.
    std::string Caption(int index) const {
        return std::string(keyboard.GetDlgItem(CKeyboardDlg::IDC_FIRST_KEY + index)->GetWindowText());
    }
    // Each key shows one character, so the result holds one character per key in id order, 47 in
    // all as the expected strings show.
    std::string Captions() const {
        std::string all;
        for (int i = 0; i < kKeyCount; ++i) all += Caption(i);
        return all;
    }
    int Enabled() const {
        int count = 0;
        for (int i = 0; i < kKeyCount; ++i) count += keyboard.GetDlgItem(CKeyboardDlg::IDC_FIRST_KEY + i)->IsWindowEnabled() ? 1 : 0;
        return count;
    }
    // The click reaches the dialog synchronously as a button notification, so its effect can be
    // checked on the next line without pumping messages.
    void Click(int id) { keyboard.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The start position is random, so a test must look up which key currently shows a character
    // instead of using a fixed index; it returns -1 when no key shows it.
    int IndexShowing(char ch) const {
        for (int i = 0; i < kKeyCount; ++i)
            if (Caption(i) == std::string(1, ch)) return i;
        return -1;
    }
    RecordingParent parent;
    // The parent is declared first, so it is built before the keyboard that takes its address and
    // destroyed after it.
    ProbeKeyboard keyboard{&parent};
};

TEST_F(KeyboardTest, CaptionsFollowShiftCapsLockAndTheRotation) {
    EXPECT_FALSE(keyboard.IsWindowVisible());
    EXPECT_GE(keyboard.StartPos(), 0);
    EXPECT_LT(keyboard.StartPos(), kKeyCount);
    keyboard.SetStartPos(0);
    EXPECT_EQ("abcdefghijklmnopqrstuvwxyz`-=\\[];',./1234567890", Captions());
    // Key i shows the character at (i + start) % 47 of the base order: with start 46, key 0 shows
    // base[46] = '0' and key 1 wraps round to base[0] = 'a'.
    keyboard.SetStartPos(46);
    EXPECT_EQ("0", Caption(0));
    EXPECT_EQ("a", Caption(1));

    keyboard.SetStartPos(0);
    // Shift changes only the symbols and digits, Caps Lock only the letters, and a second Shift
    // click turns Shift off again.
    Click(CKeyboardDlg::IDC_SHIFT);
    EXPECT_EQ("abcdefghijklmnopqrstuvwxyz~_+|{}:\"<>?!@#$%^&*()", Captions());
    Click(CKeyboardDlg::IDC_CAPSLOCK);
    EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ~_+|{}:\"<>?!@#$%^&*()", Captions());
    Click(CKeyboardDlg::IDC_SHIFT);
    EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ`-=\\[];',./1234567890", Captions());
}

TEST_F(KeyboardTest, TheFilterEnablesOnlyTheKeysItLetsThrough) {
    struct Case {
        int filter;
        bool shift;
        int enabled;
    } cases[] = {{1, false, 10}, {1, true, 0}, {2, false, 36}, {2, true, 26}, {0, false, 47}, {0, true, 47}};
    int start = keyboard.StartPos();
    for (const Case& c : cases) {
        keyboard.SetCharFilter(c.filter);
        if (c.shift) Click(CKeyboardDlg::IDC_SHIFT);
        keyboard.OnShow();
        EXPECT_EQ(c.enabled, Enabled()) << "filter " << c.filter << (c.shift ? " shifted" : "");
        // Shift is clicked again so that the next case starts unshifted.
        if (c.shift) Click(CKeyboardDlg::IDC_SHIFT);
    }
    EXPECT_EQ(start, keyboard.StartPos());   // the rotation stays
}

TEST_F(KeyboardTest, KeysPostTheCharacterTheyShowToTheTarget) {
    RecordingParent target;
    // With no target set, the click must post nothing that would later show up at the target.
    Click(CKeyboardDlg::CKeyboardDlg::IDC_FIRST_KEY);   // no target: nothing happens
    PumpMessages();
    keyboard.SetWnd(&target);
    // Caps Lock is turned on so that a key shows 'Q'.
    Click(CKeyboardDlg::IDC_CAPSLOCK);
    Click(CKeyboardDlg::IDC_FIRST_KEY + IndexShowing('Q'));
    Click(CKeyboardDlg::IDC_FIRST_KEY + IndexShowing('7'));
    Click(CKeyboardDlg::IDC_BACKSPACE);
    // The characters are posted, so they reach the target only once messages are pumped.
    PumpMessages();
    std::vector<Received> chars = target.Of(WM_CHAR);
    ASSERT_EQ(3u, chars.size());
    EXPECT_EQ(static_cast<WPARAM>('Q'), chars[0].wParam);
    EXPECT_EQ(static_cast<WPARAM>('7'), chars[1].wParam);
    // Backspace reaches the target as character code 8.
    EXPECT_EQ(8u, chars[2].wParam);
    EXPECT_EQ(0, chars[0].lParam);
}

TEST_F(KeyboardTest, KeysAreSkinnedSmallAndTheBigButtonsBig) {
    std::string record = SkinEngineRecord();
    auto bound = [&](int id, const char* key) {
        // The record holds one line per binding in the form bind, tab, window handle as a number,
        // tab, skin key.
        std::string line = "bind\t" + std::to_string(reinterpret_cast<UINT_PTR>(::GetDlgItem(keyboard.m_hWnd, id))) + "\t" + key;
        return record.find(line) != std::string::npos;
    };
    EXPECT_TRUE(bound(CKeyboardDlg::IDC_FIRST_KEY, "small.keyboard.btn"));
    EXPECT_TRUE(bound(CKeyboardDlg::IDC_LAST_KEY, "small.keyboard.btn"));
    EXPECT_TRUE(bound(CKeyboardDlg::IDC_SHIFT, "small.keyboard.btn"));
    EXPECT_TRUE(bound(CKeyboardDlg::IDC_BACKSPACE, "big.keyboard.btn"));
    EXPECT_TRUE(bound(IDCANCEL, "big.keyboard.btn"));
}

TEST(KeyboardRandom, OffsetsComeOutInRangeAndVary) {
    std::vector<int> seen(kKeyCount, 0);
    // 2000 draws over 47 values give about 42 per value, so every value should turn up at least
    // once.
    for (int i = 0; i < 2000; ++i) {
        int value = SecureRandomBelow(kKeyCount);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, kKeyCount);
        ++seen[value];
    }
    for (int count : seen) EXPECT_GT(count, 0);
}

}  // namespace
