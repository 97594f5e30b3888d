// The protected password form: per-user data protection written as upper-case hexadecimal.
#include <gtest/gtest.h>

#include <string>

#include "shell/common/ProtectedText.h"

namespace {

// Accepts only non-empty, even-length text made of 0-9 and A-F. Lower-case letters fail this
// check.
bool IsUpperHex(const CString& text) {
    if (text.IsEmpty() || text.GetLength() % 2 != 0) return false;
    for (int at = 0; at < text.GetLength(); ++at) {
        char ch = text[at];
        if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F'))) return false;
    }
    return true;
}

// Each password, from one ASCII letter to 64 characters and including GBK text and quotes, must
// not appear inside its stored form. It must also come back exactly when unprotected.
TEST(ProtectedText, RoundTripsPasswordsThroughUpperCaseHex) {
    const char* passwords[] = {"a", "secret-123", "口令密码", "with space and \"quotes\"",
                               "0123456789012345678901234567890123456789012345678901234567890123"};
    for (const char* password : passwords) {
        SCOPED_TRACE(password);
        CString stored;
        ASSERT_TRUE(ProtectText(password, stored));
        EXPECT_TRUE(IsUpperHex(stored)) << stored.GetString();
        EXPECT_EQ(nullptr, strstr(stored, password));
        EXPECT_STREQ(password, UnprotectText(stored));
    }
}

// The hexadecimal digits are decoded without regard to case.
TEST(ProtectedText, LowerCaseHexOfAProtectedValueStillUnprotects) {
    CString stored;
    ASSERT_TRUE(ProtectText("pass", stored));
    stored.MakeLower();
    EXPECT_STREQ("pass", UnprotectText(stored));
}

// Empty text and a null pointer both store "", and ProtectText still reports success. Unprotecting
// "" or null also gives "".
TEST(ProtectedText, EmptyPasswordIsStoredAsEmptyText) {
    CString stored("left over");
    EXPECT_TRUE(ProtectText("", stored));
    EXPECT_STREQ("", stored);
    EXPECT_TRUE(ProtectText(nullptr, stored));
    EXPECT_STREQ("", stored);
    EXPECT_STREQ("", UnprotectText(""));
    EXPECT_STREQ("", UnprotectText(nullptr));
}

// A value that fails to unprotect comes back unchanged. This includes even-length hexadecimal such
// as "1234" and "ABCDEF".
TEST(ProtectedText, ValueThatDoesNotUnprotectIsThePlainPassword) {
    // Older files hold the password itself; some of those look like hexadecimal text.
    const char* values[] = {"plainpass", "1234", "ABCDEF", "ABC", "12 34", "中文口令", "0x1F"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        EXPECT_STREQ(value, UnprotectText(value));
    }
}

TEST(ProtectedText, DamagedProtectedValueIsTakenAsItIs) {
    CString stored;
    ASSERT_TRUE(ProtectText("pass", stored));
    // The last two hex digits become "00", or "11" if they already were "00", so the value always
    // changes. The result must then come back unchanged, as a plain password would.
    CString damaged = stored.Left(stored.GetLength() - 2) + (stored.Right(2) == "00" ? "11" : "00");
    EXPECT_STREQ(damaged, UnprotectText(damaged));
}

}  // namespace
