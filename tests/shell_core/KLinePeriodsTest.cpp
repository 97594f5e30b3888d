// K-line periods: spans, bar time values (including the wrap past 2^31) and merging bars.
#include "shell/common/KLinePeriods.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <vector>

namespace {
// Tests for the K-line period helpers: GetPeriodSpan gives each period code its length,
// PeriodValueToTime and TimeToPeriodValue turn packed day or minute values into CTime and back,
// and MergeKLines folds bars of a short period into bars of a longer one, in place, shrinking the
// count. The helpers here build minute values and bars with known fields, and Stamp formats a
// CTime to minutes for the comparisons. The cases expect a bad month, day or minute to give
// 1990-01-01 09:30, and a too small value or unknown period to give the current time.
CString Stamp(const CTime& t) { return t.Format("%Y-%m-%d %H:%M"); }

// A minute value: (year - 1990) * 10^8 + MMDDhhmm.
unsigned MinuteValue(int year, int month, int day, int hour, int minute) {
    // Example: 2024-02-29 13:30 gives 34*10^8 + 2*10^6 + 29*10^4 + 1330 = 3402291330, past 2^31,
    // hence unsigned arithmetic.
    return static_cast<unsigned>(year - 1990) * 100000000u + month * 1000000u + day * 10000u + hour * 100u + minute;
}

// Amount is volume times 10 and extra[0] is open times 2, so a merged bar shows whether amounts
// were summed and extra taken from the first bar.
KLINE_RECORD Bar(unsigned time, int open, int high, int low, int close, float volume) {
    KLINE_RECORD bar = {};
    bar.time = time;
    bar.open = open;
    bar.high = high;
    bar.low = low;
    bar.close = close;
    bar.volume = volume;
    bar.amount = volume * 10;
    bar.extra[0] = open * 2;
    return bar;
}
}  // namespace

TEST(PeriodSpanTest, GivesEachPeriodItsLength) {
    // Codes 0 and 97 have no span and are expected to give zero seconds.
    struct Case { short period; __time64_t seconds; } cases[] = {
        {16, 86400}, {48, 300}, {64, 900}, {80, 1800}, {96, 3600},
        {128, 7 * 86400}, {144, 30 * 86400}, {192, 60}, {0, 0}, {97, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.seconds, GetPeriodSpan(c.period).GetTotalSeconds()) << c.period;
}

TEST(PeriodValueTest, TurnsValuesIntoTimes) {
    // Day periods take YYYYMMDD values and minute periods take MinuteValue ones; month 13, day 32
    // and minute 60 all fall back to 1990-01-01 09:30, while 2039 is held at 2038-01-18.
    struct Case { unsigned value; short period; const char* want; } cases[] = {
        {20240229, 16, "2024-02-29 00:00"},
        {20240229, 128, "2024-02-29 00:00"},
        {20241301, 144, "1990-01-01 09:30"},
        {20240232, 16, "1990-01-01 09:30"},
        {20390101, 16, "2038-01-18 00:00"},
        {MinuteValue(2024, 2, 29, 13, 30), 48, "2024-02-29 13:30"},
        {MinuteValue(2011, 12, 31, 23, 59), 192, "2011-12-31 23:59"},
        {MinuteValue(2024, 2, 29, 9, 35), 96, "2024-02-29 09:35"},
        {MinuteValue(2024, 13, 1, 9, 30), 64, "1990-01-01 09:30"},
        {MinuteValue(2024, 2, 29, 9, 60), 80, "1990-01-01 09:30"},
    };
    for (const Case& c : cases) {
        CTime t;
        PeriodValueToTime(&t, c.value, c.period);
        EXPECT_STREQ(c.want, Stamp(t)) << c.value << " period " << c.period;
    }
}

TEST(PeriodValueTest, SmallValuesAndUnknownPeriodsGiveNow) {
    // 19900100 has day 0, and 7 is no period code; both must give a time no more than 5 seconds
    // after the call.
    for (auto [value, period] : {std::pair<unsigned, short>{19900100, 16}, {20240229, 7}}) {
        __time64_t before = CTime::GetCurrentTime().GetTime();
        CTime t;
        PeriodValueToTime(&t, value, period);
        EXPECT_GE(t.GetTime(), before);
        EXPECT_LE(t.GetTime(), before + 5);
    }
}

TEST(PeriodValueTest, TurnsTimesIntoValuesPastTheSignedRange) {
    const CTime late(2024, 2, 29, 13, 30, 0);
    EXPECT_EQ(20240229, TimeToPeriodValue(late, 16));
    EXPECT_EQ(MinuteValue(2024, 2, 29, 13, 30), static_cast<uint32_t>(TimeToPeriodValue(late, 48)));
    EXPECT_EQ(MinuteValue(2024, 2, 29, 13, 30), static_cast<uint32_t>(TimeToPeriodValue(late, 192)));
    // 3402291330 does not fit an int, so the signed result wraps below zero; the 2011 value
    // 2112312359 still fits and stays positive.
    EXPECT_LT(TimeToPeriodValue(late, 48), 0);  // the same bits read as a signed number
    const CTime early(2011, 12, 31, 23, 59, 0);
    EXPECT_EQ(2112312359, TimeToPeriodValue(early, 48));
    // Code 64 is expected to give 0 from a time, though it is a 900-second period in
    // GetPeriodSpan.
    EXPECT_EQ(0, TimeToPeriodValue(late, 64));

    CTime back;
    PeriodValueToTime(&back, static_cast<uint32_t>(TimeToPeriodValue(late, 48)), 48);
    EXPECT_EQ(late.GetTime(), back.GetTime());
}

TEST(MergeKLinesTest, MergesOneMinuteBarsIntoQuarterHours) {
    std::vector<KLINE_RECORD> bars;
    // Bars for 09:31 through 10:01: two full quarter hours plus one bar of a third, still open,
    // quarter.
    for (int minute = 31; minute <= 61; ++minute) {
        int hour = minute < 60 ? 9 : 10, m = minute % 60;
        bars.push_back(Bar(MinuteValue(2024, 2, 29, hour, m), 100 + minute, 200 + minute, 50 + minute, 150 + minute, 1));
        // Its high of 999 and low of 0 would show up in the first merged bar if it were not
        // skipped.
        if (minute == 40) bars.push_back(Bar(5, 1, 999, 0, 1, 1000));  // not a minute value: skipped
    }
    int count = static_cast<int>(bars.size());
    ASSERT_TRUE(MergeKLines(bars.data(), 2, 3, &count));
    ASSERT_EQ(2, count);
    // From bars 09:31..09:45: open 100+31, high 200+45, low 50+31, close 150+45, volume 15, amount
    // 150, extra 131*2.
    const KLINE_RECORD& first = bars[0];  // 09:31 .. 09:45
    EXPECT_EQ(MinuteValue(2024, 2, 29, 9, 45), first.time);
    EXPECT_EQ(131, first.open);
    EXPECT_EQ(245, first.high);
    EXPECT_EQ(81, first.low);
    EXPECT_EQ(195, first.close);
    EXPECT_FLOAT_EQ(15, first.volume);
    EXPECT_FLOAT_EQ(150, first.amount);
    EXPECT_EQ(262, first.extra[0]);
    const KLINE_RECORD& second = bars[1];  // 09:46 .. 10:00
    EXPECT_EQ(MinuteValue(2024, 2, 29, 10, 0), second.time);
    EXPECT_EQ(146, second.open);
    EXPECT_FLOAT_EQ(15, second.volume);
    EXPECT_EQ(MinuteValue(2024, 2, 29, 10, 1), bars[2].time);  // the open group stays behind
}

TEST(MergeKLinesTest, MergesOneMinuteBarsIntoHalfAndWholeHours) {
    // Sixty one-minute bars make two half hours for kind 4 and one hour for kind 5, each group's
    // volume being its bar count.
    for (auto [kind, groups] : {std::pair<short, int>{4, 2}, {5, 1}}) {
        std::vector<KLINE_RECORD> bars;
        for (int minute = 1; minute <= 60; ++minute)
            bars.push_back(Bar(MinuteValue(2024, 2, 29, minute < 60 ? 9 : 10, minute % 60), 1, 2, 1, 1, 1));
        int count = static_cast<int>(bars.size());
        ASSERT_TRUE(MergeKLines(bars.data(), 2, kind, &count));
        EXPECT_EQ(groups, count) << kind;
        EXPECT_FLOAT_EQ(60.0f / groups, bars[0].volume) << kind;
    }
}

TEST(MergeKLinesTest, MergesDaysIntoWeeksWithinOneMonth) {
    // 03-01 forms a week alone, 03-04..03-08 and 03-11..03-15 close on their last days, and 03-18
    // has no later day to close its week.
    const unsigned days[] = {20240301, 20240304, 20240305, 20240308, 20240311, 20240315, 20240318};
    std::vector<KLINE_RECORD> bars;
    for (unsigned day : days) bars.push_back(Bar(day, static_cast<int>(day % 100), 10, 1, static_cast<int>(day % 100), 1));
    int count = static_cast<int>(bars.size());
    ASSERT_TRUE(MergeKLines(bars.data(), 6, 7, &count));
    ASSERT_EQ(3, count);  // the week of 03-18 is still open
    EXPECT_EQ(20240301u, bars[0].time);
    EXPECT_FLOAT_EQ(1, bars[0].volume);
    EXPECT_EQ(20240308u, bars[1].time);
    EXPECT_EQ(4, bars[1].open);
    EXPECT_EQ(8, bars[1].close);
    EXPECT_FLOAT_EQ(3, bars[1].volume);
    EXPECT_EQ(20240315u, bars[2].time);
    EXPECT_FLOAT_EQ(2, bars[2].volume);
}

TEST(MergeKLinesTest, MergesDaysIntoCalendarMonths) {
    // Feb 2024 and Mar 2024 each close with two bars, Mar 2025 with one; the Apr 2025 bar stays
    // open and is not counted.
    const unsigned days[] = {20240228, 20240229, 20240301, 20240329, 20250310, 20250401};
    std::vector<KLINE_RECORD> bars;
    for (unsigned day : days) bars.push_back(Bar(day, 1, 2, 1, 1, 1));
    int count = static_cast<int>(bars.size());
    ASSERT_TRUE(MergeKLines(bars.data(), 6, 8, &count));
    ASSERT_EQ(3, count);
    EXPECT_EQ(20240229u, bars[0].time);
    EXPECT_EQ(20240329u, bars[1].time);
    EXPECT_FLOAT_EQ(2, bars[1].volume);
    EXPECT_EQ(20250310u, bars[2].time);  // March of another year is another month
    EXPECT_FLOAT_EQ(1, bars[2].volume);
}

TEST(MergeKLinesTest, RefusesUnsupportedCombinations) {
    KLINE_RECORD bar = Bar(20240301, 1, 1, 1, 1, 1);
    int count = 1;
    EXPECT_FALSE(MergeKLines(&bar, 2, 7, &count));
    EXPECT_FALSE(MergeKLines(&bar, 6, 3, &count));
    EXPECT_FALSE(MergeKLines(&bar, 1, 3, &count));
    EXPECT_FALSE(MergeKLines(nullptr, 6, 7, &count));
    EXPECT_FALSE(MergeKLines(&bar, 6, 7, nullptr));
    // With no bars nothing is merged, yet the call succeeds and the count stays zero.
    count = 0;
    EXPECT_TRUE(MergeKLines(&bar, 6, 7, &count));
    EXPECT_EQ(0, count);
}
