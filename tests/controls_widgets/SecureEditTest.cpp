// The password edit: the character filter, and how changes to the masked text reach the real
// text, typed '*' included.
#include <gtest/gtest.h>

#include <cstring>

#include "MaskedText.h"
#include "WidgetsSupport.h"
#include "wexgrid/SecureEdit.h"

namespace {

// Holds the Control key down for the calling thread while it lives.
class ControlHeld {
public:
    // The current state of the thread's keyboard is saved first, so the destructor can put it back
    // exactly.
    explicit ControlHeld(bool held) {
        ::GetKeyboardState(m_saved);
        BYTE keys[256];
        std::memcpy(keys, m_saved, sizeof keys);
        // Setting the high bit 0x80 marks the key as down in the thread's key state, and 0 marks
        // it as up.
        keys[VK_CONTROL] = held ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    ~ControlHeld() { ::SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256];
};

TEST(SecureEditFilter, PassesTheCharactersOfItsFilter) {
    struct Case {
        int filter;
        unsigned char ch;
        bool control;
        int passes;
    } cases[] = {
        {1, '7', false, 1}, {1, 'a', false, 0}, {1, '7', true, 1},
        {2, 'a', false, 1}, {2, 'Z', false, 1}, {2, '5', false, 1}, {2, '#', false, 0}, {2, 'v', true, 0},
        {3, '#', false, 1}, {3, '*', false, 1}, {3, 0xB0, false, 1}, {3, 0x16, true, 0},
        {0, '1', false, 0}, {7, 'a', false, 0},
    };
    CSecureEdit edit;
    for (const Case& c : cases) {
        // The object lives only for one case, so each case restores the key state before the next
        // one sets its own.
        ControlHeld control(c.control);
        edit.SetCharFilter(c.filter);
        EXPECT_EQ(c.passes, edit.IsPassed(c.ch)) << "filter " << c.filter << " char " << int(c.ch);
    }
}

TEST(MaskedText, ChangesToTheShownTextReachTheRealText) {
    struct Case {
        const char* real;
        const char* shown;
        int caret;
        int editStart;
        int showCount;
        const char* after;
    } cases[] = {
        {"", "a", 1, 0, 0, "a"},
        {"ab", "***", 3, 2, 0, "ab*"},        // a typed '*' is a character like any other
        {"ab", "*c*", 2, 1, 0, "acb"},
        {"abcd", "*x*", 2, 1, 0, "axd"},      // two selected characters replaced by one
        {"ab", "*xyz*", 4, 1, 0, "axyzb"},    // pasted at the caret, in order
        {"abc", "**", 2, 3, 0, "ab"},         // backspace at the end
        {"abc", "**", 0, 0, 0, "bc"},         // delete at the start
        {"abc", "*bcd", 4, 3, 2, "abcd"},     // clear tail shown
        {"ab", "**c", 3, -1, 0, "abc"},       // start unknown: the run of other characters
        {"abc", "*bcd", 4, -1, 2, "abcd"},
        {"abc", "**", 1, -1, 0, "ac"},
    };
    for (const Case& c : cases) {
        CString real(c.real);
        ApplyShownChange(real, c.shown, c.caret, c.editStart, c.showCount);
        EXPECT_STREQ(c.after, real.GetString()) << c.real << " / " << c.shown;
    }
}

TEST(MaskedText, ShowsAllButTheLastCharactersAsStars) {
    EXPECT_STREQ("*****67", MaskedDisplay("1234567", 2).GetString());
    // Text no longer than the clear count is shown whole, and empty text stays empty.
    EXPECT_STREQ("ab", MaskedDisplay("ab", 2).GetString());
    EXPECT_STREQ("***", MaskedDisplay("abc", 0).GetString());
    EXPECT_STREQ("", MaskedDisplay("", 0).GetString());
}

TEST(MaskedText, WipingEmptiesTheText) {
    CString secret("hunter2");
    WipeText(secret);
    EXPECT_TRUE(secret.IsEmpty());
}

class SecureEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 200, 34), &parent, 1003));
        // Filter 3 lets letters and '*' through, so the tests can type both.
        edit.SetCharFilter(3);
    }
    void Type(const char* keys) {
        for (const char* k = keys; *k; ++k) edit.SendMessage(WM_CHAR, static_cast<unsigned char>(*k), 1);
    }
    std::string Shown() const { return std::string(edit.GetWindowText()); }
    std::string Real() const { return std::string(edit.GetRealText()); }
    RecordingParent parent;
    CSecureEdit edit;
};

TEST_F(SecureEditTest, MaskedTypingKeepsTheRealText) {
    Type("abc");
    EXPECT_EQ("***", Shown());
    EXPECT_EQ("abc", Real());
    // Backspace passes the filter and removes the last real character along with its star.
    Type("\b");
    EXPECT_EQ("**", Shown());
    EXPECT_EQ("ab", Real());
}

TEST_F(SecureEditTest, TypedAndPastedStarsAreKept) {
    Type("a*b*");
    EXPECT_EQ("a*b*", Real());
    EXPECT_EQ("****", Shown());
    edit.SetSel(1, 1);
    // The inserted stars are kept as real characters, exactly like the 'x'.
    edit.ReplaceSel("**x");
    EXPECT_EQ("a**x*b*", Real());
}

TEST_F(SecureEditTest, ShowCountLeavesTheTailInClear) {
    edit.SetShowCount(2);
    Type("a");
    // With a clear count of 2, a single character is shown in clear; only characters before the
    // last two are starred.
    EXPECT_EQ("a", Shown());
    Type("bc");
    EXPECT_EQ("*bc", Shown());
    EXPECT_EQ("abc", Real());
}

TEST_F(SecureEditTest, ReplacingASelectionAndPastingWorkOnTheRealText) {
    Type("abcd");
    edit.SetSel(1, 3);
    Type("x");
    EXPECT_EQ("axd", Real());

    ASSERT_TRUE(::OpenClipboard(parent.m_hWnd));
    ::EmptyClipboard();
    // Four bytes hold "p*q" and its terminator, and once SetClipboardData succeeds the clipboard
    // owns the memory, so it is not freed here.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(::GlobalLock(memory), "p*q", 4);
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_TEXT, memory);
    ::CloseClipboard();
    edit.SetSel(3, 3);
    edit.SendMessage(WM_PASTE);
    EXPECT_EQ("axdp*q", Real());
    EXPECT_EQ("******", Shown());
}

TEST_F(SecureEditTest, FilteredCharactersNeverReachTheText) {
    edit.SetCharFilter(1);
    Type("1a2");
    EXPECT_EQ("12", Real());
    edit.SetCharFilter(0);
    // Filter 0 refuses '3', but backspace still passes and removes the '2'.
    Type("3\b");
    EXPECT_EQ("1", Real());
}

TEST_F(SecureEditTest, UnmaskedShowsAndTakesTheTextAsItIs) {
    // With masking off, the typed text is shown and kept exactly as it is, stars included.
    edit.SetUsed(0);
    Type("ab*");
    EXPECT_EQ("ab*", Shown());
    EXPECT_EQ("ab*", Real());
    edit.SetRealText("xyz");
    EXPECT_EQ("ab*", Shown());   // until OnShow
    edit.SetUsed(1);
    edit.OnShow();
    EXPECT_EQ("***", Shown());
    int start = 0, end = 0;
    edit.GetSel(start, end);
    // After OnShow the caret sits at the end of the newly shown text.
    EXPECT_EQ(3, start);
}

TEST_F(SecureEditTest, DestroyingTheWindowWipesTheRealText) {
    Type("secret");
    edit.DestroyWindow();
    // The real text is emptied when the window is destroyed, not only hidden from view.
    EXPECT_EQ("", Real());
}

}  // namespace
