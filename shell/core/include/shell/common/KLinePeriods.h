// K-line periods: their lengths, the numeric time values of bars, and merging bars into
// longer periods.
#pragma once

#include <windows.h>

#include "fw/Time.h"

// Period codes.
enum KLinePeriod : short {
    PERIOD_DAY = 16,
    PERIOD_MIN5 = 48,
    PERIOD_MIN15 = 64,
    PERIOD_MIN30 = 80,
    PERIOD_MIN60 = 96,
    PERIOD_WEEK = 128,
    PERIOD_MONTH = 144,
    PERIOD_MIN1 = 192,
};

// One bar in memory. time is YYYYMMDD for day bars and (year-1990)*10^8 + MMDDhhmm for minute bars.
struct KLINE_RECORD {
    unsigned int time;   // merged: the last bar's
    int open;            // the first bar's
    int high;            // the highest
    int low;             // the lowest
    int close;           // the last bar's
    float volume;        // the sum
    float amount;        // the sum
    int extra[3];        // the first bar's
};

// Source types and target kinds of MergeKLines.
enum KLineMergeType : short {
    KMERGE_SOURCE_MIN1 = 2,
    KMERGE_TO_MIN15 = 3,
    KMERGE_TO_MIN30 = 4,
    KMERGE_TO_MIN60 = 5,
    KMERGE_SOURCE_DAY = 6,
    KMERGE_TO_WEEK = 7,
    KMERGE_TO_MONTH = 8,
};

// Length of one bar of the period; zero for an unknown code.
CTimeSpan GetPeriodSpan(short period);
// The moment of a bar's time value; values up to 19900100 and unknown periods give now.
void PeriodValueToTime(CTime* out, unsigned value, short period);
// The time value of a bar at t: YYYYMMDD for days, (year-1990)*10^8 + MMDDhhmm for one and five
// minutes (bits of the unsigned value); 0 for other periods.
int TimeToPeriodValue(const CTime& t, short period);
// Merges the *count bars in place (group i written to record i) into 15/30/60-minute bars from
// one-minute bars, or weeks/months from day bars; *count becomes the number of closed groups
// (a group still open at the end stays in record *count). FALSE for NULL arguments or an
// unsupported combination.
BOOL MergeKLines(KLINE_RECORD* records, short sourceType, short targetKind, int* count);
