// CString searching, extraction and editing on plain text: positions are clamped, not trusted.
#include "fw/String.h"

#include <gtest/gtest.h>

TEST(CStringExtract, ClampsCountsAndPositions) {
    const CString text("abcdef");
    struct Case { CString got; const char* want; } cases[] = {
        {text.Left(2), "ab"},     {text.Left(0), ""},        {text.Left(-1), ""},
        {text.Left(99), "abcdef"}, {text.Mid(2), "cdef"},    {text.Mid(2, 3), "cde"},
        {text.Mid(-2, 3), "abc"}, {text.Mid(4, 99), "ef"},   {text.Mid(9), ""},
        {text.Mid(1, -1), ""},    {text.Right(2), "ef"},     {text.Right(99), "abcdef"},
        {text.Right(-3), ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.want, c.got);
}

TEST(CStringSearch, FindsCharactersAndTextsFromAStart) {
    const CString text("a,b,,cab");
    struct Case { int got; int want; } cases[] = {
        {text.Find(','), 1},        {text.Find(',', 2), 3},     {text.Find('x'), -1},
        {text.Find('b', 8), -1},    {text.Find('a', -1), -1},   {text.Find("ab"), 6},
        {text.Find(",,"), 3},       {text.Find("b", 3), 7},     {text.Find("", 2), 2},
        {text.Find("cab", 7), -1},  {text.ReverseFind(','), 4}, {text.ReverseFind('z'), -1},
        {text.FindOneOf("cx"), 5},  {text.FindOneOf("xyz"), -1},
    };
    // The index is printed because the cases carry no names.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_EQ(cases[i].want, cases[i].got) << "case " << i;
}

TEST(CStringSearch, SpansAndTokens) {
    const CString text("123abc456");
    EXPECT_STREQ("123", text.SpanIncluding("0123456789"));
    EXPECT_STREQ("", text.SpanIncluding("abc"));
    // Stops at the first byte that is any of a, b or c.
    EXPECT_STREQ("123", text.SpanExcluding("cba"));
    EXPECT_STREQ("123abc456", text.SpanExcluding("xyz"));

    const CString list(";;one; two;;three;");
    CString tokens;
    int pos = 0;
    // Empty fields between separators are skipped; the last call sets pos to -1 and returns empty
    // text, which the loop checks before appending.
    for (CString token = list.Tokenize(";", pos); pos != -1; token = list.Tokenize(";", pos))
        tokens += "[" + token + "]";
    EXPECT_STREQ("[one][ two][three]", tokens);

    int start = 0;
    EXPECT_STREQ("all", CString("all").Tokenize("", start));
    EXPECT_STREQ("", CString("all").Tokenize("", start));  // an empty separator set ends
    EXPECT_EQ(-1, start);
}

TEST(CStringEdit, ReplaceRemoveInsertDeleteReportWhatTheyDid) {
    CString text("a.b.c");
    EXPECT_EQ(2, text.Replace('.', '/'));
    EXPECT_STREQ("a/b/c", text);
    EXPECT_EQ(0, text.Replace('x', 'y'));

    text = "aaa";
    EXPECT_EQ(1, text.Replace("aa", "b"));  // left to right, no overlaps
    EXPECT_STREQ("ba", text);
    text = "x--y--z";
    EXPECT_EQ(2, text.Replace("--", ""));
    EXPECT_STREQ("xyz", text);
    EXPECT_EQ(1, text.Replace("y", "yyy"));
    EXPECT_STREQ("xyyyz", text);
    EXPECT_EQ(0, text.Replace("", "q"));
    // A null replacement deletes each of the three 'y'.
    EXPECT_EQ(3, text.Replace("y", nullptr));
    EXPECT_STREQ("xz", text);

    text = "b-a-n-a-n-a";
    EXPECT_EQ(5, text.Remove('-'));
    EXPECT_STREQ("banana", text);

    // Insert returns the new length; a position past the end appends and a negative one inserts at
    // the start.
    EXPECT_EQ(8, text.Insert(0, "<>"));
    EXPECT_EQ(9, text.Insert(99, '!'));
    EXPECT_EQ(10, text.Insert(-5, '^'));
    EXPECT_STREQ("^<>banana!", text);
    // "^<" goes, leaving 8; Delete(7) removes only '!'; a start past the end changes nothing; a
    // count past the end stops at it, leaving ">".
    EXPECT_EQ(8, text.Delete(0, 2));
    EXPECT_EQ(7, text.Delete(7));
    EXPECT_EQ(7, text.Delete(20, 3));
    EXPECT_EQ(1, text.Delete(1, 100));
    EXPECT_STREQ(">", text);
}

TEST(CStringEdit, TrimsSpacesACharacterOrASet) {
    struct Case { CString got; const char* want; } cases[] = {
        {CString(" \t ab c \r\n").Trim(), "ab c"},
        {CString(" \t ab ").TrimLeft(), "ab "},
        {CString(" ab \n").TrimRight(), " ab"},
        {CString("xxabxx").Trim('x'), "ab"},
        {CString("xxabxx").TrimLeft('x'), "abxx"},
        {CString("xxabxx").TrimRight('x'), "xxab"},
        {CString("-=ab=-").Trim("=-"), "ab"},
        {CString("-=ab=-").TrimRight("-"), "-=ab="},
        {CString("    ").Trim(), ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.want, c.got);
}

TEST(CStringEdit, ChangesCaseAndReverses) {
    CString text("Hello World");
    EXPECT_STREQ("HELLO WORLD", text.MakeUpper());
    EXPECT_STREQ("hello world", text.MakeLower());
    EXPECT_STREQ("dlrow olleh", text.MakeReverse());
    CString none;
    EXPECT_STREQ("", none.MakeUpper().MakeReverse());
}
