// Numeric quote dates: weekday names, mending of out-of-range fields, weekday stepping and
// counting, and week membership, all in the local zone.
#include "shell/common/TradingDates.h"

#include <gtest/gtest.h>

namespace {
CString Stamp(const CTime& t) { return t.Format("%Y-%m-%d %H:%M"); }
}  // namespace

TEST(WeekdayNameTest, NamesSundayThroughSaturday) {
    const char* const want[] = {"", "日", "一", "二", "三", "四", "五", "六", ""};
    for (int day = 0; day <= 8; ++day) EXPECT_STREQ(want[day], GetWeekdayName(day)) << day;
    EXPECT_STREQ("", GetWeekdayName(-1));
}

TEST(WeekdayNameTest, NamesTheDateOfDayAndMinuteValues) {
    EXPECT_STREQ("四", GetWeekdayNameOfValue(20240229));
    EXPECT_STREQ("四", GetWeekdayNameOfValue(3402291330u));  // 2024-02-29 13:30 as a minute value
    EXPECT_STREQ("日", GetWeekdayNameOfValue(20240303));
    EXPECT_EQ(2, MonthOfDate(20240229));
}

TEST(DateTimeFromNumbersTest, ReadsDatesAndMendsOutOfRangeFields) {
    const CString year = CTime::GetCurrentTime().Format("%Y");
    struct Case { unsigned date, time; CString want; } cases[] = {
        {20240229, 0, "2024-02-29 00:00"},
        {120240229, 0, "2024-02-29 00:00"},         // only the last eight digits count
        {12251530, 0, year + "-12-25 15:30"},       // MMDDhhmm of the current year
        {13001530, 0, year + "-01-01 15:30"},       // month 13 and day 0 become 1
        {12252575, 0, year + "-12-25 00:00"},       // hour 25 and minute 75 become 0
        {20241345, 0, "2024-01-01 00:00"},
        {20381231, 0, "2037-01-01 12:31"},          // beyond 2037: the year is pinned
        {19700101, 0, "1970-01-01 08:00"},          // midnight lies before the epoch here
        {19700107, 0, "1970-01-07 08:00"},
        {19700108, 0, "1970-01-08 00:00"},
        {0, 20240302, "2024-03-01 00:00"},          // date 0: the weekday on or before the time
        {0, 20240305, "2024-03-05 00:00"},
    };
    for (const Case& c : cases) {
        CTime t;
        DateTimeFromNumbers(&t, c.date, c.time);
        EXPECT_STREQ(c.want, Stamp(t)) << c.date << " " << c.time;
    }
    CTime epoch;
    DateTimeFromNumbers(&epoch, 19700101, 0);
    EXPECT_EQ(0, epoch.GetTime());
    DateTimeFromNumbers(nullptr, 20240229, 0);
}

TEST(GoBackTradingDaysTest, StepsBackOverWeekdaysOnly) {
    struct Case { int days, date; const char* want; } cases[] = {
        {1, 20240304, "2024-03-01"},   // Monday back to Friday
        {3, 20240306, "2024-03-01"},
        {-3, 20240306, "2024-03-01"},  // the sign does not matter
        {5, 20240311, "2024-03-04"},
        {0, 20240303, "2024-03-01"},   // from a Sunday
        {0, 20240305, "2024-03-05"},   // a weekday stays
    };
    for (const Case& c : cases) {
        CTime t;
        GoBackTradingDays(&t, c.days, c.date);
        EXPECT_STREQ(c.want, t.Format("%Y-%m-%d")) << c.days << " from " << c.date;
    }
    CTime now;
    GoBackTradingDays(&now, 0, 0);
    int weekday = now.GetDayOfWeek();
    EXPECT_TRUE(weekday >= 2 && weekday <= 6);
    EXPECT_LE(now.GetTime(), CTime::GetCurrentTime().GetTime());
}

TEST(GoBackTradingDaysTest, StopsAtTheStartOfTime) {
    CTime t;
    GoBackTradingDays(&t, 5, 19700102);  // would need days before 1970
    EXPECT_GE(t.GetTime(), 0);
}

TEST(CountTradingDaysTest, CountsWeekdaysBetweenDates) {
    struct Case { int a, b; BOOL inclusive; int want; } cases[] = {
        {20240301, 20240308, TRUE, 6},
        {20240301, 20240308, FALSE, 4},
        {20240301, 20240301, TRUE, 1},
        {20240301, 20240301, FALSE, -1},
        {20240302, 20240303, TRUE, 0},
        {20240302, 20240303, FALSE, -1},
        {20240308, 20240301, TRUE, -1},
        {0, 20240301, TRUE, -1},
        {20240301, -5, TRUE, -1},
        {20231225, 20240105, TRUE, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(c.want, CountTradingDays(c.a, c.b, c.inclusive)) << c.a << ".." << c.b;
}

TEST(IsSameWeekTest, WeeksRunFromSundayToSaturday) {
    struct Case { int a, b; BOOL want; } cases[] = {
        {20240303, 20240309, TRUE},   // Sunday and Saturday of one week
        {20240303, 20240310, FALSE},
        {20240306, 20240303, TRUE},
        {20240306, 20240302, FALSE},
        {20240228, 20240302, TRUE},   // across a month
        {20241231, 20250104, TRUE},   // across a year
        {2024030, 20240303, FALSE},   // not eight digits
        {20240303, 202403031, FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.want, IsSameWeek(c.a, c.b)) << c.a << " " << c.b;
}
