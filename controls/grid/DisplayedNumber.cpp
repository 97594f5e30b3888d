/*
 * Turns a cell's formatted text back into a long by skipping the marker byte, parsing the number
 * and scaling it by the divisor, clamped to the long range.
 */
#include "DisplayedNumber.h"

#include <climits>
#include <cmath>
#include <cstdlib>

long ReadDisplayedLong(const char* text, long divisor) {
    if (!text || !*text) return 0;
    if (divisor == 0) divisor = 1;
    if (divisor < 0) return 0;   // such values were shown as blanks
    const char* number = text;
    if (*number == ' ' || *number == '+' || *number == '-') ++number;   // the formatter's marker byte
    char* end = nullptr;
    double value = std::strtod(number, &end);
    if (end == number) return 0;
    // Example: text "+1.25" with divisor 100 parses 1.25 and gives 125.
    double scaled = std::round(value * static_cast<double>(divisor));
    if (scaled >= static_cast<double>(LONG_MAX)) return LONG_MAX;
    if (scaled <= static_cast<double>(LONG_MIN)) return LONG_MIN;
    return static_cast<long>(scaled);
}
