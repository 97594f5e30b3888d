// Numeric quote dates to CTime and back, weekday stepping and week membership.
#include "shell/common/TradingDates.h"

#include <cstdio>

namespace {

const CTimeSpan kOneDay(1, 0, 0, 0);

bool IsWeekday(const CTime& t) {
    int day = t.GetDayOfWeek();
    return day >= 2 && day <= 6;
}

CTime FromYyyymmdd(int yyyymmdd, int hour = 0) {
    return CTime(yyyymmdd / 10000, yyyymmdd % 10000 / 100, yyyymmdd % 100, hour, 0, 0);
}

// Stepping back below time 0 would leave the range the runtime converts: the weekday of
// such a time is unknown and a loop over it would never end.
bool StepBack(CTime& t) {
    if (t.GetTime() < kOneDay.GetTimeSpan()) return false;
    t -= kOneDay;
    return true;
}

}  // namespace

CString GetWeekdayName(int dayOfWeek) {
    static const char* const kNames[] = {"日", "一", "二", "三", "四", "五", "六"};
    if (dayOfWeek < 1 || dayOfWeek > 7) return CString();
    return CString(kNames[dayOfWeek - 1]);
}

CString GetWeekdayNameOfValue(unsigned value) {
    unsigned date = value;
    if (value >= 100000000u) date = (value / 100000000u + 1990) * 10000 + value / 10000 % 10000;
    CTime t;
    DateTimeFromNumbers(&t, date, 0);
    return GetWeekdayName(t.GetDayOfWeek());
}

int MonthOfDate(int yyyymmdd) { return yyyymmdd % 10000 / 100; }

void DateTimeFromNumbers(CTime* out, unsigned date, unsigned time) {
    if (!out) return;
    date %= 100000000u;
    if (date == 0) {
        GoBackTradingDays(out, 0, static_cast<int>(time % 100000000u));
        return;
    }
    int y = static_cast<int>(date / 10000), p = static_cast<int>(date % 10000 / 100), q = static_cast<int>(date % 100);
    int year, month, day, hour, minute;
    if (y < 1970) {  // MMDDhhmm of the current year
        year = CTime::GetCurrentTime().GetYear();
        month = y / 100;
        day = y % 100;
        hour = p;
        minute = q;
    } else if (y <= 2037) {
        year = y;
        month = p;
        day = q;
        hour = 0;
        minute = 0;
    } else {
        year = 2037;
        month = 20;
        day = 37;
        hour = p;
        minute = q;
    }
    if (day < 1 || day > 31) day = 1;
    if (month < 1 || month > 12) month = 1;
    if (hour < 0 || hour > 23) hour = 0;
    if (minute < 0 || minute > 59) minute = 0;
    // The first week of 1970 at midnight lies before the epoch in this zone.
    if (year == 1970 && month == 1 && day <= 7 && hour == 0) hour = 8;
    *out = CTime(year, month, day, hour, minute, 0, -1);
}

void GoBackTradingDays(CTime* out, int days, int yyyymmdd) {
    if (!out) return;
    CTime t = yyyymmdd == 0 ? CTime::GetCurrentTime() : FromYyyymmdd(yyyymmdd);
    if (days < 0) days = -days;
    if (days > 0) {
        while (days > 0 && StepBack(t))
            if (IsWeekday(t)) --days;
    } else {
        while (!IsWeekday(t) && StepBack(t)) {
        }
    }
    *out = t;
}

int CountTradingDays(int dateA, int dateB, BOOL inclusive) {
    if (dateA <= 0 || dateB <= 0) return -1;
    // Noon keeps whole-day steps clear of any midnight the zone may skip.
    CTime a = FromYyyymmdd(dateA, 12), b = FromYyyymmdd(dateB, 12);
    if (a > b) return -1;
    if (!inclusive) {
        a += kOneDay;
        b -= kOneDay;
        if (a > b) return -1;
    }
    int count = 0;
    for (CTime t = a; t <= b; t += kOneDay)
        if (IsWeekday(t)) ++count;
    return count;
}

BOOL IsSameWeek(int dateA, int dateB) {
    char textA[16], textB[16];
    if (std::snprintf(textA, sizeof textA, "%d", dateA) != 8 || std::snprintf(textB, sizeof textB, "%d", dateB) != 8)
        return FALSE;
    CTime a = FromYyyymmdd(dateA, 12), b = FromYyyymmdd(dateB, 12);
    CTime sunday = a - CTimeSpan(a.GetDayOfWeek() - 1, 0, 0, 0);
    CTime saturday = sunday + CTimeSpan(6, 0, 0, 0);
    return b >= sunday && b <= saturday;
}
