// CString over GBK text: a double-byte character is one unit, so its trail byte never matches
// an ASCII search and case changes leave Chinese characters whole.
#include "fw/String.h"

#include <gtest/gtest.h>

namespace {
// GBK characters whose trail byte is an ASCII byte: 乗 is 81 5C ('\\'), 乤 is 81 61 ('a').
const char kBackslashTrail[] = "乗";
const char kLetterTrail[] = "乤";
}  // namespace

TEST(CStringMultibyte, TrailBytesAreNotFoundAsCharacters) {
    ASSERT_EQ('\\', kBackslashTrail[1]);
    ASSERT_EQ('a', kLetterTrail[1]);
    CString path = CString("C:") + kBackslashTrail + "\\x";
    // The bytes are 'C', ':', the two bytes of 乗 and the real '\' at 4; the trail byte at 3 is
    // skipped.
    EXPECT_EQ(4, path.Find('\\'));
    EXPECT_EQ(4, path.ReverseFind('\\'));
    EXPECT_EQ(4, path.FindOneOf("\\"));
    EXPECT_EQ(-1, CString(kBackslashTrail).Find('\\'));
    EXPECT_EQ(-1, CString(kLetterTrail).Find("a"));
    // 乤 takes bytes 0 and 1, 'x' is at 2, so the only real 'a' is at 3.
    EXPECT_EQ(3, (CString(kLetterTrail) + "xa").Find("a"));
}

TEST(CStringMultibyte, EditsLeaveDoubleByteCharactersWhole) {
    CString text = CString(kBackslashTrail) + "\\";
    // Only the separate backslash counts; the one inside 乗 is left.
    EXPECT_EQ(1, text.Replace('\\', '/'));
    EXPECT_EQ(CString(kBackslashTrail) + "/", text);

    text = CString(kBackslashTrail) + "\\\\";
    EXPECT_EQ(2, text.Remove('\\'));
    EXPECT_EQ(CString(kBackslashTrail), text);

    text = CString(kBackslashTrail) + "\\";
    // Trimming stops at the trail byte of 乗, so the character stays whole.
    text.TrimRight('\\');
    EXPECT_EQ(CString(kBackslashTrail), text);

    text = CString("a") + kLetterTrail;
    EXPECT_EQ(1, text.Replace("a", "b"));
    EXPECT_EQ(CString("b") + kLetterTrail, text);
}

TEST(CStringMultibyte, CaseChangesKeepChineseIntact) {
    CString text = CString("abc中文") + kLetterTrail;
    text.MakeUpper();
    EXPECT_EQ(CString("ABC中文") + kLetterTrail, text);
    text.MakeLower();
    EXPECT_EQ(CString("abc中文") + kLetterTrail, text);
    EXPECT_EQ(0, CString("股票ABC").CompareNoCase("股票abc"));
    // The two strings differ only in the case of the trail byte, which is not folded inside a
    // double-byte character.
    EXPECT_NE(0, CString(kLetterTrail).CompareNoCase("\x81" "A"));
}

TEST(CStringMultibyte, ReverseKeepsCharacterBytesInOrder) {
    CString text("ab中文");
    // Reversal moves whole characters; each keeps its two bytes in order.
    EXPECT_STREQ("文中ba", text.MakeReverse());
}

TEST(CStringMultibyte, TrimAndSpansTakeChineseCharacterSets) {
    EXPECT_STREQ("数据", CString("【数据】").Trim("【】"));
    EXPECT_STREQ("中中", CString("中中文").SpanIncluding("中"));
    EXPECT_STREQ("ab", CString("ab中cd").SpanExcluding("中"));
    // The position is in bytes: "中" starts at byte 2.
    EXPECT_EQ(2, CString("ab中cd").FindOneOf("文中"));
    int pos = 0;
    CString list("上海，深圳");
    // The separator is the two-byte full-width comma.
    EXPECT_STREQ("上海", list.Tokenize("，", pos));
    EXPECT_STREQ("深圳", list.Tokenize("，", pos));
}
