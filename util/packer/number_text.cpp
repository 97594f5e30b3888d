#include "number_text.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>
#include <system_error>

namespace bundrel {

namespace {

const int kFastDecimals = 15;
const double kPowersOfTen[kFastDecimals + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
const double kTwoTo53 = 9007199254740992.0;

// The runtime's printf either writes every exact decimal digit of a double or 17 significant
// digits followed by zeros; which one is learnt once, from a value where they differ.
bool RuntimeWritesExactDigits() {
    static const bool exact = [] {
        char text[64];
        _snprintf(text, sizeof text, "%.20f", 0.1);
        text[sizeof text - 1] = '\0';
        return strcmp(text, "0.10000000000000000555") == 0;
    }();
    return exact;
}

int DigitCount(uint64_t value) {
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

int FormatFixedThroughPrintf(double value, int decimals, char* out) {
    return _snprintf(out, 330, "%.*f", decimals, value);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text's value when it is an optional '-' and one to nine digits, ending at a non-digit.
bool ReadShortInteger(const char* text, long* value) {
    const char* at = text;
    bool negative = *at == '-';
    if (negative) ++at;
    long number = 0;
    int digits = 0;
    for (; IsDigit(*at); ++at) {
        if (++digits > 9) return false;
        number = number * 10 + (*at - '0');
    }
    if (digits == 0) return false;
    *value = negative ? -number : number;
    return true;
}

}  // namespace

int FormatFixed(double value, int decimals, char* out) {
    // Fast only where the rounding is beyond doubt: the integer part exact, the decimals from
    // one multiplication whose error cannot move the result across a half. Everything else
    // (halfway cases, huge values, long decimals, signed zero results) goes through printf.
    if (!(value == value) || decimals < 0 || decimals > kFastDecimals || (signbit(value) && value == 0)) {
        return FormatFixedThroughPrintf(value, decimals, out);
    }
    double magnitude = fabs(value);
    if (magnitude >= kTwoTo53) return FormatFixedThroughPrintf(value, decimals, out);
    // Below 2^53 the conversions to integers truncate exactly.
    uint64_t whole = static_cast<uint64_t>(magnitude);
    double scaled = (magnitude - static_cast<double>(whole)) * kPowersOfTen[decimals];
    uint64_t scaledWhole = static_cast<uint64_t>(scaled);
    double fraction = scaled - static_cast<double>(scaledWhole);
    double doubt = scaled * 4.5e-16 + 1e-300;
    if (!RuntimeWritesExactDigits()) {
        // Digits past the 17th are written as zeros: only results of at most 15 significant
        // digits are sure, and only away from the 17th digit's reach around a half.
        int significant = (whole ? DigitCount(whole) : 0) + decimals;
        if (significant > 15) return FormatFixedThroughPrintf(value, decimals, out);
        double reach = pow(10.0, significant - 17);
        if (reach > doubt) doubt = reach;
    }
    if (fabs(fraction - 0.5) <= doubt) return FormatFixedThroughPrintf(value, decimals, out);

    uint64_t decimalsValue = scaledWhole + (fraction > 0.5 ? 1 : 0);
    uint64_t decimalsLimit = static_cast<uint64_t>(kPowersOfTen[decimals]);
    if (decimalsValue >= decimalsLimit) {
        decimalsValue -= decimalsLimit;
        ++whole;
    }
    bool negative = value < 0;
    if (negative && whole == 0 && decimalsValue == 0) return FormatFixedThroughPrintf(value, decimals, out);

    char* at = out;
    if (negative) *at++ = '-';
    at = std::to_chars(at, out + 330, whole).ptr;
    if (decimals > 0) {
        *at++ = '.';
        char* end = at + decimals;
        for (char* digit = end; digit != at;) {
            *--digit = static_cast<char>('0' + decimalsValue % 10);
            decimalsValue /= 10;
        }
        at = end;
    }
    *at = '\0';
    return static_cast<int>(at - out);
}

int FormatInt(int value, char* out) {
    char* end = std::to_chars(out, out + 12, value).ptr;
    *end = '\0';
    return static_cast<int>(end - out);
}

double ReadDouble(const char* text, int length) {
    // from_chars reads what atof reads when the text starts with a digit (or '-' and a digit):
    // both round correctly; other forms (spaces, '+', '.5', out of range) are left to atof.
    const char* digits = *text == '-' ? text + 1 : text;
    if (IsDigit(*digits)) {
        double value = 0;
        std::from_chars_result read = std::from_chars(text, text + length, value);
        // msvcrt also takes 'd' for the exponent's 'e'.
        if (read.ec == std::errc() && *read.ptr != 'd' && *read.ptr != 'D') return value;
    }
    return atof(text);
}

long ReadLong(const char* text) {
    long value;
    return ReadShortInteger(text, &value) ? value : strtol(text, nullptr, 10);
}

int ReadInt(const char* text) {
    long value;
    return ReadShortInteger(text, &value) ? static_cast<int>(value) : atoi(text);
}

}  // namespace bundrel
