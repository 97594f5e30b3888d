// CString formatting through the C runtime's printf and text loaded from string tables.
#include "fw/String.h"
#include "TestStrings.h"

#include <gtest/gtest.h>

TEST(CStringFormat, FormatsWithTheRuntimesPrintf) {
    CString text;
    // %I64d is the runtime's 64-bit integer size prefix.
    text.Format("%d|%5.2f|%s|%-4s|%I64d|%x", 42, 3.14159, "中文", "ab", 1234567890123LL, 255);
    EXPECT_STREQ("42| 3.14|中文|ab  |1234567890123|ff", text);
    text.Format("%.2f %.2f", 2.675, 0.125);
    EXPECT_STREQ("2.67 0.13", text);  // msvcrt rounds the exact binary value, halfway away from zero
}

TEST(CStringFormat, FormatsTextLongerThanAnyFirstGuess) {
    // 5000 'x' plus the two brackets give 5002 characters, the last at index 5001.
    CString longWord('x', 5000);
    CString text;
    text.Format("<%s>", longWord.GetString());
    EXPECT_EQ(5002, text.GetLength());
    EXPECT_EQ('>', text[5001]);
}

TEST(CStringFormat, AppendFormatAndFormatMayUseTheirOwnText) {
    CString text("ab");
    // The argument points into text's own buffer, which appending may move; the result shows "ab"
    // was read before text changed.
    text.AppendFormat("-%s-%d", text.GetString(), 7);
    EXPECT_STREQ("ab-ab-7", text);
    text.Format("[%s]", text.GetString());
    EXPECT_STREQ("[ab-ab-7]", text);
}

TEST(CStringResource, LoadsStringTableEntriesInTheAnsiCodePage) {
    HINSTANCE self = GetModuleHandleA(nullptr);
    CString text;
    EXPECT_TRUE(text.LoadString(self, IDS_TEST_GREETING));
    EXPECT_STREQ("Hello resources", text);
    EXPECT_TRUE(text.LoadString(self, IDS_TEST_CHINESE));
    EXPECT_STREQ("行情中心", text);
    // No entry has this id, so LoadString fails.
    EXPECT_FALSE(text.LoadString(self, IDS_TEST_MISSING));
}

TEST(CStringResource, LoadsFromTheResourceHandleAndFormatsById) {
    CString text;
    EXPECT_TRUE(text.LoadString(IDS_TEST_CHINESE));
    EXPECT_STREQ("行情中心", text);
    // The format string is loaded from the table by id and then filled with 12.
    text.Format(static_cast<UINT>(IDS_TEST_FORMAT), 12);
    EXPECT_STREQ("12只股票", text);
}
