// CTime in the local zone (China, UTC+8) and CTimeSpan.
#include "fw/Time.h"

#include <gtest/gtest.h>

TEST(CTimeTest, ConvertsLocalDatesToSecondsSinceTheEpoch) {
    // Dates are local at UTC+8, so 1970-01-01 08:00 is second 0.
    struct Case { CTime time; __time64_t want; } cases[] = {
        {CTime(2024, 2, 29, 13, 45, 30), 1709185530},
        {CTime(2000, 1, 1, 0, 0, 0), 946656000},
        {CTime(1970, 1, 1, 8, 0, 0), 0},
        {CTime(2038, 1, 19, 11, 14, 8), 2147483648LL},  // past the 32-bit limit
        {CTime(2024, 2, 30, 0, 0, 0), CTime(2024, 3, 1, 0, 0, 0).GetTime()},  // runtime normalises
    };
    for (const Case& c : cases) EXPECT_EQ(c.want, c.time.GetTime());
}

TEST(CTimeTest, InvalidOrUnrepresentableDatesGiveTimeZero) {
    const CTime cases[] = {
        CTime(1970, 1, 1, 0, 0, 0),  // 1969-12-31 16:00 UTC: before the epoch
        CTime(2024, 13, 1, 0, 0, 0), CTime(2024, 0, 1, 0, 0, 0), CTime(2024, 1, 0, 0, 0, 0),
        CTime(2024, 1, 32, 0, 0, 0), CTime(2024, 1, 1, 24, 0, 0), CTime(2024, 1, 1, 0, 60, 0),
        CTime(1899, 1, 1, 0, 0, 0),
    };
    for (const CTime& t : cases) EXPECT_EQ(0, t.GetTime());
}

TEST(CTimeTest, ReadsFieldsInTheLocalZone) {
    CTime epoch(0);
    EXPECT_EQ(1970, epoch.GetYear());
    // Second 0 is 08:00 local.
    EXPECT_EQ(8, epoch.GetHour());
    const CTime t(1709185530);  // 2024-02-29 13:45:30 local, a Thursday
    EXPECT_EQ(2024, t.GetYear());
    EXPECT_EQ(2, t.GetMonth());
    EXPECT_EQ(29, t.GetDay());
    EXPECT_EQ(13, t.GetHour());
    EXPECT_EQ(45, t.GetMinute());
    EXPECT_EQ(30, t.GetSecond());
    // Days count from 1 for Sunday, so Thursday is 5.
    EXPECT_EQ(5, t.GetDayOfWeek());
    EXPECT_EQ(1, CTime(2024, 3, 3, 0, 0, 0).GetDayOfWeek());  // Sunday
    SYSTEMTIME st = {};
    ASSERT_TRUE(t.GetAsSystemTime(st));
    EXPECT_EQ(13, st.wHour);
    // Going through SYSTEMTIME and back gives the same second.
    EXPECT_EQ(t.GetTime(), CTime(st).GetTime());
}

TEST(CTimeTest, FormatsWithStrftimeIncludingChineseText) {
    const CTime t(2024, 2, 29, 13, 5, 9);
    EXPECT_STREQ("2024-02-29 13:05:09", t.Format("%Y-%m-%d %H:%M:%S"));
    EXPECT_STREQ("2024年02月29日", t.Format("%Y年%m月%d日"));
    // FormatGmt prints UTC: 13:05:09 minus 8 hours is 05:05:09.
    EXPECT_STREQ("05:05:09", t.FormatGmt("%H:%M:%S"));
    EXPECT_STREQ("", t.Format(""));
}

TEST(CTimeTest, AddsSpansAndMeasuresDifferences) {
    const CTime start(2024, 2, 28, 23, 0, 0);
    // Arguments are days, hours, minutes, seconds; 2024 is a leap year, so adding 26:03:04 to Feb
    // 28 23:00 passes Feb 29 to reach Mar 1 01:03:04.
    const CTime later = start + CTimeSpan(1, 2, 3, 4);
    EXPECT_STREQ("2024-03-01 01:03:04", later.Format("%Y-%m-%d %H:%M:%S"));
    CTimeSpan gap = later - start;
    EXPECT_EQ(1, gap.GetDays());
    EXPECT_EQ(26, gap.GetTotalHours());
    EXPECT_EQ(2, gap.GetHours());
    EXPECT_EQ(3, gap.GetMinutes());
    EXPECT_EQ(4, gap.GetSeconds());
    // 86400 + 2×3600 + 3×60 + 4 = 93784.
    EXPECT_EQ(93784, gap.GetTotalSeconds());
    // %D gives whole days and %% a literal percent sign.
    EXPECT_STREQ("1 days 02:03:04 100%", gap.Format("%D days %H:%M:%S 100%%"));
    EXPECT_TRUE(start < later);
    EXPECT_TRUE(later - CTimeSpan(93784) == start);
    CTime moving = start;
    moving += CTimeSpan(0, 1, 0, 0);
    moving -= CTimeSpan(60);
    // Plus 3600 seconds and minus 60 moves 3540 seconds.
    EXPECT_EQ(start.GetTime() + 3540, moving.GetTime());
    EXPECT_TRUE(CTimeSpan(0, 0, 1, 0) > CTimeSpan(59));
}

TEST(CTimeTest, CurrentTimeIsNow) {
    __time64_t before = _time64(nullptr);
    __time64_t now = CTime::GetCurrentTime().GetTime();
    EXPECT_GE(now, before);
    // Five seconds are allowed between the two reads of the clock.
    EXPECT_LE(now, before + 5);
}
