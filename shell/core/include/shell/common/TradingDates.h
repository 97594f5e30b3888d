// Calendar arithmetic on the numeric dates of quote data (YYYYMMDD, and MMDDhhmm of the
// current year), in local time; trading days are Monday to Friday.
#pragma once

#include "fw/String.h"
#include "fw/Time.h"

// "日" for 1 (Sunday) through "六" for 7; empty otherwise.
CString GetWeekdayName(int dayOfWeek);
// Weekday name of the date of a day value (YYYYMMDD) or a minute value ((year-1990)*10^8 + MMDDhhmm).
CString GetWeekdayNameOfValue(unsigned value);
// The month of a YYYYMMDD number.
int MonthOfDate(int yyyymmdd);
// The moment named by a date number (YYYYMMDD, or MMDDhhmm of the current year when the
// "year" is below 1970) with out-of-range fields mended; a date of 0 means the weekday on or
// before the YYYYMMDD in time. Unrepresentable moments give time 0.
void DateTimeFromNumbers(CTime* out, unsigned date, unsigned time);
// Steps back from the date (0: now) over |days| weekdays; with 0 days only off a weekend.
void GoBackTradingDays(CTime* out, int days, int yyyymmdd);
// Weekdays from dateA through dateB (without inclusive, both ends excluded); -1 when a date is
// not positive or dateA is after dateB.
int CountTradingDays(int dateA, int dateB, BOOL inclusive);
// TRUE when dateB lies in the Sunday-to-Saturday week of dateA; both must be 8-digit dates.
BOOL IsSameWeek(int dateA, int dateB);
