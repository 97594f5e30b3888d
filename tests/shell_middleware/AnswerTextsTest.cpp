// The texts made from answers: version comparison, push text conversion and the last-login text.
#include <gtest/gtest.h>

#include "BusinessProcessCenter.h"

namespace {

struct VersionCase {
    const char* local;
    const char* minimum;
    int upgrade;
};

// One table row: the installed version, the server's minimum, and the result CompareVersion must
// give (1 means an upgrade is needed, 0 means none).
TEST(VersionCheck, RequiresAnUpgradeOnlyBelowTheMinimum) {
    const VersionCase cases[] = {
        {"1.2.3", "1.2.10", 1},  {"1.2.10", "1.2.3", 0}, {"1.2", "1.2.0", 1},   {"2.0", "2.0", 0},
        {"", "1.0", 1},          {nullptr, "1.0", 1},    {"1.0", "", 0},        {"1.0", nullptr, 0},
        {"1.0a", "1.0", 0},      {"2.1.0", "2.1.0", 0},  {"3.0.0", "2.9.9", 0}, {"1..2", "1.2", 0},
        {"1.2\t3", "1.2.3", 0},  {"1.9", "1.10", 1},
    };
    // The cases fix these rules. "1.9" against "1.10" gives 1, so parts compare as numbers (9 <
    // 10), not as text. "1.2" against "1.2.0" also gives 1, so a shorter version with equal
    // leading parts counts as lower. An empty or null local version asks for the upgrade here, and
    // an empty or null minimum does not.
    for (const VersionCase& c : cases) {
        EXPECT_EQ(c.upgrade, CBusinessProcessCenter::CompareVersion(c.local, c.minimum))
            << (c.local ? c.local : "(null)") << " against " << (c.minimum ? c.minimum : "(null)");
    }
}

TEST(VersionCheck, SplitsAtDotsAndTabsDroppingEmptyParts) {
    std::vector<CString> parts;
    // Leading, trailing and doubled separators give empty pieces, which are dropped, so
    // ".1..2\t3." yields exactly three parts.
    CBusinessProcessCenter::SplitVersionText(".1..2\t3.", parts);
    ASSERT_EQ(3u, parts.size());
    EXPECT_STREQ("1", parts[0]);
    EXPECT_STREQ("2", parts[1]);
    EXPECT_STREQ("3", parts[2]);
}

TEST(PushText, ConvertsUtf8ToTheAnsiCodePage) {
    CString text("\xE4\xB8\xAD\xE6\x96\x87 news");  // UTF-8
    CBusinessProcessCenter::ConvertUtf8ToAnsi(text);
    EXPECT_STREQ("中文 news", text);  // GBK bytes of this source
}

TEST(PushText, EmptiesTextThatIsNotUtf8) {
    CString text("中文");  // GBK bytes
    // Bytes that are not valid UTF-8 empty the text rather than pass through unchanged. Plain
    // ASCII stays as it is.
    CBusinessProcessCenter::ConvertUtf8ToAnsi(text);
    EXPECT_STREQ("", text);
    CString plain("plain text");
    CBusinessProcessCenter::ConvertUtf8ToAnsi(plain);
    EXPECT_STREQ("plain text", plain);
}

TEST(LastLoginText, PadsTheTimeToSixDigits) {
    struct Case {
        int date;
        int time;
        const char* text;
    } const cases[] = {
        {20140305, 93015, "2014-03-05 09:30:15"},
        {20140305, 5, "2014-03-05 00:00:05"},
        {20140305, 235959, "2014-03-05 23:59:59"},
        {20140305, 1234567, "2014-03-05 ::"},  // more than six digits is no time
        {201403, 120000, "2014-03- 12:00:00"},  // missing characters give empty parts
    };
    // The time is zero-padded to six digits and split into pairs, so 5 becomes 000005 and then
    // 00:00:05. A time of seven digits leaves every time part empty.
    for (const Case& c : cases) EXPECT_STREQ(c.text, CBusinessProcessCenter::FormatLastLoginText(c.date, c.time));
}

}  // namespace
