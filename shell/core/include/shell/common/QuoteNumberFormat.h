// Display texts of quote numbers: scaled integers and doubles with a sign marker, decimals,
// the units 万 (10^4) and 亿 (10^8), and the reverse parse. Out buffers hold 64 bytes.
#pragma once

#include <windows.h>

#include "fw/String.h"

// Flags of the formatters.
enum QuoteFormatFlags : WORD {
    QFMT_UNIT_AUTO = 0x0001,      // 亿 from 10^8, 万 from 10^4
    QFMT_UNIT_YI = 0x0002,        // 亿 only
    QFMT_UNIT_WAN = 0x0004,       // 万 only
    QFMT_TRUNCATE = 0x0010,       // whole numbers without unit: cut instead of rounding
    QFMT_ROUND_UP = 0x0080,       // whole numbers without unit: round up
    QFMT_PLUS_ABOVE = 0x0100,     // marker '+' when the value is above the reference
    QFMT_MINUS_BELOW = 0x0200,    // marker '-' when the value is below the reference
    QFMT_PERCENT = 0x0400,        // append "%"
    QFMT_EMPTY_BLANK = 0x1000,    // an empty value is " "
    QFMT_EMPTY_ZERO = 0x4000,     // an empty value is zero with the decimals asked for
};

// Size of the out buffer every formatter is given; no formatter writes more.
const int QUOTE_TEXT_SIZE = 64;

// out[0] is the marker (' ', '+' or '-'); the number starts at out[1]. Negative decimals print
// the whole quotient zero-padded to -decimals digits. Each returns the length of the text.
int FormatLongValue(long value, long reference, long divisor, short decimals, char* out, WORD flags);
int FormatDoubleValue(double value, long reference, long divisor, short decimals, char* out, WORD flags);
int FormatULongValue(unsigned long value, long reference, long divisor, short decimals, char* out, WORD flags);
int FormatRealValue(double value, long reference, long divisor, short decimals, char* out, WORD flags);

// value / divisor to a whole number: mode > 0 up (ceiling), mode < 0 down (floor),
// mode 0 to the nearest with halves away from zero.
__int64 RoundDiv(__int64 value, int divisor, int mode);
// The digits of the runtime's _fcvt of value with count decimals (no point, no sign).
CString FcvtDigits(double value, int count);
// The text's number rounded to decimals places and scaled by 10^decimals; negated when below
// the reference. The divisor is not used.
long ParseScaledLong(const char* text, long reference, long divisor, short decimals);
long StrToLong(const char* text);
// x rounded to digits decimals, halves away from zero.
double RoundDecimals(double x, int digits);
