// Bar periods: span, time values and merging of bars into longer periods.
#include "shell/common/KLinePeriods.h"

#include <cstdint>

#include "shell/common/TradingDates.h"

// A month counts as a fixed 30 days, and a period with no case gives a zero span.
CTimeSpan GetPeriodSpan(short period) {
    switch (period) {
        case PERIOD_DAY: return CTimeSpan(1, 0, 0, 0);
        case PERIOD_MIN5: return CTimeSpan(0, 0, 5, 0);
        case PERIOD_MIN15: return CTimeSpan(0, 0, 15, 0);
        case PERIOD_MIN30: return CTimeSpan(0, 0, 30, 0);
        case PERIOD_MIN60: return CTimeSpan(0, 1, 0, 0);
        case PERIOD_WEEK: return CTimeSpan(7, 0, 0, 0);
        case PERIOD_MONTH: return CTimeSpan(30, 0, 0, 0);
        case PERIOD_MIN1: return CTimeSpan(0, 0, 1, 0);
        default: return CTimeSpan(0);
    }
}

void PeriodValueToTime(CTime* out, unsigned value, short period) {
    if (!out) return;
    const CTime fallback(1990, 1, 1, 9, 30, 0);
    // Values up to 19900100 are taken as no date and give the current time.
    if (value <= 19900100u) {
        *out = CTime::GetCurrentTime();
        return;
    }
    switch (period) {
        case PERIOD_DAY:
        case PERIOD_WEEK:
        case PERIOD_MONTH: {
            // Day, week and month values are YYYYMMDD: 20240315 gives 2024-03-15 00:00. Any year
            // from 2039 on becomes 2038-01-18.
            int year = static_cast<int>(value / 10000), month = static_cast<int>(value % 10000 / 100),
                day = static_cast<int>(value % 100);
            if (month > 12 || day >= 32)
                *out = fallback;
            else if (year < 2039)
                *out = CTime(year, month, day, 0, 0, 0);
            else
                *out = CTime(2038, 1, 18, 0, 0, 0);
            return;
        }
        case PERIOD_MIN5:
        case PERIOD_MIN15:
        case PERIOD_MIN30:
        case PERIOD_MIN60:
        case PERIOD_MIN1: {
            // Minute values put the years since 1990 ahead of MMDDhhmm: 3403151030 gives year 34 +
            // 1990 = 2024, March 15, 10:30.
            int year = static_cast<int>(value / 100000000u) + 1990;
            unsigned rest = value % 100000000u;
            int month = static_cast<int>(rest / 1000000), day = static_cast<int>(rest / 10000 % 100),
                hour = static_cast<int>(rest / 100 % 100), minute = static_cast<int>(rest % 100);
            if (month <= 12 && day < 32 && hour <= 24 && minute < 60)
                *out = CTime(year, month, day, hour, minute, 0);
            else
                *out = fallback;
            return;
        }
        default:
            *out = CTime::GetCurrentTime();
            return;
    }
}

int TimeToPeriodValue(const CTime& t, short period) {
    // Only day, 5-minute and 1-minute periods are encoded, in the formats that PeriodValueToTime
    // reads. Every other period gives 0.
    switch (period) {
        case PERIOD_DAY:
            return t.GetYear() * 10000 + t.GetMonth() * 100 + t.GetDay();
        case PERIOD_MIN5:
        case PERIOD_MIN1: {
            // Years after 2011 pass 2^31: computed unsigned, handed back as the same bits.
            uint32_t value = static_cast<uint32_t>(t.GetYear() - 1990) * 100000000u +
                             static_cast<uint32_t>(t.GetMonth()) * 1000000u + static_cast<uint32_t>(t.GetDay()) * 10000u +
                             static_cast<uint32_t>(t.GetHour()) * 100u + static_cast<uint32_t>(t.GetMinute());
            return static_cast<int>(value);
        }
        default:
            return 0;
    }
}

namespace {

// The group takes the latest bar's time and close, widens its high and low, and adds up volume and
// amount. Its other fields stay as its first bar set them.
void MergeInto(KLINE_RECORD& group, const KLINE_RECORD& bar) {
    group.time = bar.time;
    if (bar.high > group.high) group.high = bar.high;
    if (bar.low < group.low) group.low = bar.low;
    group.close = bar.close;
    group.volume += bar.volume;
    group.amount += bar.amount;
}

// Groups are written over the front of the same array, and records[groups] never passes
// records[i]. The count becomes the number of groups that were closed.
BOOL MergeMinutes(KLINE_RECORD* records, int minutes, int* count) {
    int groups = 0;
    bool open = false;
    for (int i = 0; i < *count; ++i) {
        const KLINE_RECORD bar = records[i];
        // Any bar opens a group when none is open, but a later bar under 99999999 is skipped. It
        // can neither join the group nor close it.
        if (!open) {
            records[groups] = bar;
            open = true;
        } else if (bar.time >= 100000000u - 1) {
            MergeInto(records[groups], bar);
        } else {
            continue;  // not a minute value
        }
        // A group closes on a bar whose minute is a multiple of the target. For 15, bars from
        // 10:31 to 10:45 make one group; for 60, only minute 00 closes a group.
        if (bar.time % 100 % minutes == 0) {
            ++groups;
            open = false;
        }
    }
    *count = groups;
    return TRUE;
}

// Monthly groups compare YYYYMM, so 20240301 and 20240329 share 202403. Weekly groups call
// IsSameWeek against the group's first date, not the previous bar's date.
BOOL MergeDays(KLINE_RECORD* records, bool byWeek, int* count) {
    int groups = 0;
    bool open = false;
    int firstDate = 0;
    for (int i = 0; i < *count; ++i) {
        const KLINE_RECORD bar = records[i];
        const int date = static_cast<int>(bar.time);
        if (open) {
            bool same = byWeek ? IsSameWeek(firstDate, date) != FALSE : firstDate / 100 == date / 100;
            if (same) {
                MergeInto(records[groups], bar);
                continue;
            }
            ++groups;  // the bar starts the next group
        }
        records[groups] = bar;
        firstDate = date;
        open = true;
    }
    *count = groups;
    return TRUE;
}

}  // namespace

BOOL MergeKLines(KLINE_RECORD* records, short sourceType, short targetKind, int* count) {
    if (!records || !count) return FALSE;
    // A negative count is taken as zero, so no bar is read.
    if (*count < 0) *count = 0;
    // Only 1-minute bars to 15, 30 or 60 minutes, and day bars to weeks or months, are merged. Any
    // other pair returns FALSE and leaves the records untouched.
    if (sourceType == KMERGE_SOURCE_MIN1) {
        switch (targetKind) {
            case KMERGE_TO_MIN15: return MergeMinutes(records, 15, count);
            case KMERGE_TO_MIN30: return MergeMinutes(records, 30, count);
            case KMERGE_TO_MIN60: return MergeMinutes(records, 60, count);
            default: return FALSE;
        }
    }
    if (sourceType == KMERGE_SOURCE_DAY) {
        if (targetKind == KMERGE_TO_WEEK) return MergeDays(records, true, count);
        if (targetKind == KMERGE_TO_MONTH) return MergeDays(records, false, count);
    }
    return FALSE;
}
