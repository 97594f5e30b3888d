// CString storage: the one-pointer layout other modules rely on, deep copies, construction
// from every source, concatenation (including with itself) and direct buffer access.
#include "fw/String.h"

#include <gtest/gtest.h>
#include <cstring>

TEST(CStringLayout, IsOnePointerThatPointsAtTheText) {
    // Other modules read a CString as a bare char pointer, so adding any member would break them.
    static_assert(sizeof(CString) == sizeof(char*), "CString must stay one pointer wide");
    CString text("行情");
    const char* stored;
    // Reading the object's bytes as a pointer must give the same address as the text itself.
    std::memcpy(&stored, &text, sizeof stored);
    EXPECT_EQ(static_cast<const char*>(text), stored);
    EXPECT_STREQ("行情", stored);
}

TEST(CStringLayout, EmptyStringsGiveAnEmptyText) {
    CString none;
    // A null source gives the same empty string as no source.
    CString fromNull(static_cast<const char*>(nullptr));
    for (const CString* s : {&none, &fromNull}) {
        EXPECT_TRUE(s->IsEmpty());
        EXPECT_EQ(0, s->GetLength());
        EXPECT_STREQ("", static_cast<const char*>(*s));
    }
}

TEST(CStringStorage, CopiesAreIndependent) {
    CString original("abc");
    CString copy(original);
    copy.SetAt(0, 'X');
    copy += "def";
    EXPECT_STREQ("abc", original);
    EXPECT_STREQ("Xbcdef", copy);
    EXPECT_NE(original.GetString(), copy.GetString());

    CString assigned;
    assigned = original;
    // Emptying the original must not touch the assigned copy.
    original.Empty();
    EXPECT_STREQ("abc", assigned);
}

TEST(CStringStorage, MoveLeavesTheSourceEmpty) {
    CString source("中文");
    CString target(std::move(source));
    EXPECT_STREQ("中文", target);
    // The moved-from string must stay usable and empty.
    EXPECT_TRUE(source.IsEmpty());
}

TEST(CStringStorage, ConstructsFromEverySource) {
    EXPECT_STREQ("xxx", CString('x', 3));
    EXPECT_STREQ("", CString('x', 0));
    EXPECT_STREQ("ab", CString("abcdef", 2));
    // A negative length gives empty text.
    EXPECT_STREQ("", CString("abc", -1));
    // Wide text is converted to the ANSI code page.
    EXPECT_STREQ("中文", CString(L"中文"));
    EXPECT_STREQ("uc", CString(reinterpret_cast<const unsigned char*>("uc")));
    // With the length given, the embedded nul is kept, so the length is 3.
    CString withNul("a\0b", 3);
    EXPECT_EQ(3, withNul.GetLength());
    EXPECT_EQ('b', withNul[2]);
}

TEST(CStringStorage, GetAtOutsideTheTextGivesNulAndSetAtIgnoresIt) {
    CString text("ab");
    EXPECT_EQ('b', text.GetAt(1));
    EXPECT_EQ(0, text.GetAt(2));
    EXPECT_EQ(0, text.GetAt(-1));
    // Writing past the end is ignored, not grown into.
    text.SetAt(5, 'z');
    text.SetAt(1, 'c');
    EXPECT_STREQ("ac", text);
}

TEST(CStringStorage, ConcatenatesWithItsOwnText) {
    CString text("ab");
    text += text;
    EXPECT_STREQ("abab", text);
    // Two bytes from offset 1 of "abab" are "ba", read before the append can move the buffer.
    text.Append(text.GetString() + 1, 2);
    EXPECT_STREQ("ababba", text);
    // From offset 2 of "ababba" the suffix is "abba".
    text = text.GetString() + 2;  // assign a part of itself
    EXPECT_STREQ("abba", text);
    // "a", then the whole of "abba", then "bba" gives "aabbabba".
    text.Insert(1, text.GetString());
    EXPECT_STREQ("aabbabba", text);
}

TEST(CStringStorage, ConcatenationOperatorsTakeEveryOperandKind) {
    CString a("甲"), b("乙");
    EXPECT_STREQ("甲乙", a + b);
    EXPECT_STREQ("甲-", a + "-");
    // A plain C string on the left still yields a CString.
    EXPECT_STREQ("-乙", "-" + b);
    EXPECT_STREQ("甲!", a + '!');
    EXPECT_STREQ("!乙", '!' + b);
    CString grown;
    for (int i = 0; i < 1000; ++i) grown.AppendChar(static_cast<char>('a' + i % 26));
    EXPECT_EQ(1000, grown.GetLength());
    EXPECT_EQ('z', grown[25]);
}

TEST(CStringStorage, ComparesByteOrderAndWithoutCase) {
    CString text("Abc");
    EXPECT_TRUE(text == "Abc");
    EXPECT_TRUE("Abc" == text);
    EXPECT_TRUE(text != CString("abc"));
    EXPECT_TRUE(text < "Abd");
    EXPECT_TRUE(text > "Ab");
    EXPECT_TRUE(text <= "Abc");
    EXPECT_TRUE("Abb" < text);
    EXPECT_TRUE(CString("中") > CString("Z"));  // GBK lead bytes sort after ASCII
    EXPECT_EQ(0, text.CompareNoCase("aBC"));
    EXPECT_LT(text.CompareNoCase("abd"), 0);
    EXPECT_GT(text.Compare("ABC"), 0);
    EXPECT_EQ(0, text.Compare("Abc"));
    // A null text compares as smaller than any CString.
    EXPECT_GT(text.Compare(nullptr), 0);
}

TEST(CStringBuffer, WritesThroughGetBufferAndReleasesToTheFirstNul) {
    CString text;
    char* buffer = text.GetBuffer(32);
    std::strcpy(buffer, "written");
    text.ReleaseBuffer();
    EXPECT_STREQ("written", text);
    EXPECT_EQ(7, text.GetLength());

    buffer = text.GetBuffer(3);  // never shrinks below the text
    EXPECT_STREQ("written", buffer);
    // ReleaseBuffer with no length measures to the first nul, cutting to "writ".
    buffer[4] = 0;
    text.ReleaseBuffer();
    EXPECT_STREQ("writ", text);

    buffer = text.GetBufferSetLength(6);
    std::memcpy(buffer, "ABCDEF", 6);
    // An explicit length wins over the bytes written, keeping "ABC".
    text.ReleaseBuffer(3);
    EXPECT_STREQ("ABC", text);
    EXPECT_EQ(3, text.GetLength());
}

TEST(CStringBuffer, GetBufferOnAnEmptyStringIsWritable) {
    CString text;
    // Even with no size asked for, there is room for the terminating nul.
    char* buffer = text.GetBuffer();
    ASSERT_NE(nullptr, buffer);
    buffer[0] = 0;
    text.ReleaseBuffer();
    EXPECT_TRUE(text.IsEmpty());
    CString untouched;
    EXPECT_STREQ("", untouched);
}

TEST(CStringBuffer, WideConversionsRoundTripChinese) {
    CString text("证券abc");
    BSTR wide = text.AllocSysString();
    ASSERT_NE(nullptr, wide);
    // SysStringLen counts UTF-16 units: two Chinese characters and three letters.
    EXPECT_EQ(5u, SysStringLen(wide));
    EXPECT_EQ(0x8BC1, wide[0]);  // 证
    EXPECT_STREQ("证券abc", CString(static_cast<const wchar_t*>(wide)));
    SysFreeString(wide);
}
