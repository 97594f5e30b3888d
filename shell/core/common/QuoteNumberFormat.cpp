// Quote-number display texts. Every write goes through QuoteText, which never passes the
// 64 bytes that callers give, whatever the decimals or the size of the number.
#include "shell/common/QuoteNumberFormat.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Decimals and pad widths beyond this only produce text that the buffer cuts anyway.
const int kMaxDigits = QUOTE_TEXT_SIZE;

// Appends formatted pieces to the caller's buffer of QUOTE_TEXT_SIZE bytes and keeps it
// zero-terminated after every call; m_used is always the length of the text, so each piece starts
// where the last one ended.
class QuoteText {
public:
    explicit QuoteText(char* out) : m_out(out) { m_out[0] = 0; }

    void Put(const char* text) { PutFormat("%s", text); }
    void PutFormat(const char* format, ...) {
        // Room leaves the last byte for the terminator; once the text fills it, later pieces are
        // dropped without notice.
        int room = QUOTE_TEXT_SIZE - 1 - m_used;
        if (room <= 0) return;
        va_list args;
        va_start(args, format);
        int written = _vsnprintf(m_out + m_used, room, format, args);
        va_end(args);
        // _vsnprintf writes no terminator when a piece fills or overflows the room, so the last
        // byte is zeroed and the length recounted: with 60 used and room 3, "12345" leaves "123"
        // at bytes 60 to 62, byte 63 zero and m_used 63.
        m_out[QUOTE_TEXT_SIZE - 1] = 0;
        m_used = written < 0 || written > room ? static_cast<int>(std::strlen(m_out)) : m_used + written;
        m_out[m_used] = 0;
    }
    // The whole text instead of what was written so far.
    void Replace(const char* text) {
        m_used = 0;
        m_out[0] = 0;
        Put(text);
    }
    int Length() const { return m_used; }

private:
    char* m_out;
    int m_used = 0;
};

int ClampDigits(int digits) { return digits > kMaxDigits ? kMaxDigits : digits; }

// The single character put before a value: '+' above reference or '-' below it, each only when its
// flag asks, and a space otherwise.
char Marker(double value, double reference, WORD flags) {
    if (value > reference && (flags & QFMT_PLUS_ABOVE)) return '+';
    if (value < reference && (flags & QFMT_MINUS_BELOW)) return '-';
    return ' ';
}

// The forms of an empty value; true when the text is complete.
void PutEmpty(QuoteText& text, short decimals, WORD flags) {
    if (flags & QFMT_EMPTY_BLANK) {
        text.Replace(" ");
    } else if (flags & QFMT_EMPTY_ZERO) {
        text.Replace(" ");
        // Decimals 2 give " 0.00" and -3 gives " 000"; the tiny value prints as zeros at up to
        // five decimals.
        if (decimals >= 0)
            text.PutFormat("%.*lf", ClampDigits(decimals), 0.000001);
        else
            text.PutFormat("%0*ld", ClampDigits(-decimals), 0L);  // zero in the padded form
        if (flags & QFMT_PERCENT) text.Put("%");
    } else {
        text.Replace(" -");
    }
}

// A whole number printed from a double without the undefined conversion of huge values.
void PutWhole(QuoteText& text, double v, int padWidth = 0) {
    double whole = std::trunc(v) + 0.0;  // + 0.0 turns -0 into 0
    if (padWidth > 0)
        text.PutFormat("%0*.0f", ClampDigits(padWidth), whole);
    else
        text.PutFormat("%.0f", whole);
}

void PutDecimals(QuoteText& text, double v, short decimals) {
    text.PutFormat("%.*lf", ClampDigits(decimals), v);
}

}  // namespace

int FormatLongValue(long value, long reference, long divisor, short decimals, char* out, WORD flags) {
    if (!out) return 0;
    QuoteText text(out);
    if (divisor == 0) divisor = 1;
    if (decimals > 10) decimals = 2;
    // A zero value or a negative divisor takes the empty form, which replaces the whole text,
    // marker included.
    if (value == 0 || divisor < 0) {
        PutEmpty(text, decimals, flags);
        return text.Length();
    }
    const char marker[2] = {Marker(value, reference, flags), 0};
    text.Put(marker);
    if (decimals < 0) {
        // Negative decimals mean whole units, zero-padded to that many digits by integer division:
        // 1234 over 100 with -3 gives "012" after the marker.
        text.PutFormat("%0*ld", ClampDigits(-decimals), value / divisor);
    } else if (decimals == 0) {
        float quotient = static_cast<float>(value) / static_cast<float>(divisor);
        // The quotient is tested in float; at 0.001 or less in size it shows the empty form,
        // otherwise printf rounds it to whole units (1500 over 1000 shows 2).
        if (std::fabs(quotient) > 0.001f)
            text.PutFormat("%.lf", static_cast<double>(value) / divisor);
        else
            text.Replace((flags & QFMT_EMPTY_BLANK) ? " " : " -");
    } else {
        PutDecimals(text, static_cast<double>(value) / divisor, decimals);
    }
    if (flags & QFMT_PERCENT) text.Put("%");
    return text.Length();
}

int FormatDoubleValue(double value, long reference, long divisor, short decimals, char* out, WORD flags) {
    if (!out) return 0;
    QuoteText text(out);
    if (divisor == 0) divisor = 1;
    if (std::fabs(value) < 0.000001 || divisor < 0) {
        PutEmpty(text, decimals, flags);
        return text.Length();
    }
    const char marker[2] = {Marker(value, reference, flags), 0};
    text.Put(marker);
    const double v = value / divisor;
    // Thresholds of the units 亿 (10^8) and 万 (10^4); only values at or above them, so no negative
    // ones, are shown in a unit, and whole units are truncated (250000000 prints " 2亿").
    const double yi = 100000000.0, wan = 10000.0;

    if (decimals < 0) {
        PutWhole(text, v, -decimals);
    } else if (decimals == 0) {
        if (flags & QFMT_UNIT_AUTO) {
            if (v >= yi) { PutWhole(text, v / yi); text.Put("亿"); }
            else if (v >= wan) { PutWhole(text, v / wan); text.Put("万"); }
            else PutWhole(text, v);
        } else if (flags & QFMT_UNIT_YI) {
            if (v >= yi) { PutWhole(text, v / yi); text.Put("亿"); }
            else PutWhole(text, v);
        } else if (flags & QFMT_UNIT_WAN) {
            if (v >= wan) { PutWhole(text, v / wan); text.Put("万"); }
            else PutWhole(text, v);
        } else if (v == 0) {
            text.Replace((flags & QFMT_EMPTY_BLANK) ? " " : " -");
        } else if (flags & QFMT_TRUNCATE) {
            PutWhole(text, v);
        } else {
            // Rounded from the quotient itself: a fraction of the value counts (10.6 shows 11).
            const double rounded = (flags & QFMT_ROUND_UP) ? std::ceil(v)
                                   : v >= 0                ? std::trunc(v + 0.5)
                                                           : std::trunc(v - 0.5);
            PutWhole(text, rounded);
        }
    } else {
        // Added before printing so that prices stored just under a half (1.005 is 1.00499...) round up.
        const double nudge = 0.00001;
        if (flags & QFMT_UNIT_AUTO) {
            if (v >= yi) { PutDecimals(text, v / yi + nudge, decimals); text.Put("亿"); }
            else if (v >= wan) { PutDecimals(text, v / wan + nudge, decimals); text.Put("万"); }
            else if (v > 0) PutWhole(text, v);
            else PutDecimals(text, v + nudge, decimals);
        } else if (flags & QFMT_UNIT_YI) {
            if (v >= yi) { PutDecimals(text, v / yi + nudge, decimals); text.Put("亿"); }
            else PutDecimals(text, v + nudge, decimals);
        } else if (flags & QFMT_UNIT_WAN) {
            if (v >= wan) { PutDecimals(text, v / wan + nudge, decimals); text.Put("万"); }
            else PutDecimals(text, v + nudge, decimals);
        } else {
            // With 2 decimals, 1.005 becomes 1.00501 and prints 1.01.
            PutDecimals(text, v + nudge, decimals);
        }
    }
    if (flags & QFMT_PERCENT) text.Put("%");
    return text.Length();
}

int FormatULongValue(unsigned long value, long reference, long divisor, short decimals, char* out, WORD flags) {
    return FormatDoubleValue(static_cast<double>(value), reference, divisor, decimals, out, flags);
}

int FormatRealValue(double value, long reference, long divisor, short decimals, char* out, WORD flags) {
    return FormatDoubleValue(value, reference, divisor, decimals, out, flags);
}

// Divides through double and rounds by mode: above 0 the ceiling, below 0 the floor, at 0 halves
// away from zero; 7 over 2 gives 4 in modes 0 and 1 and 3 in mode -1.
__int64 RoundDiv(__int64 value, int divisor, int mode) {
    if (divisor == 0) divisor = 1;  // as the formatters treat it
    double f = static_cast<double>(value) / divisor;
    double rounded;
    if (mode > 0)
        rounded = std::ceil(f);
    else if (mode < 0)
        rounded = std::floor(f);
    else
        rounded = f >= 0 ? std::trunc(f + 0.5) : std::trunc(f - 0.5);
    return static_cast<__int64>(rounded);
}

CString FcvtDigits(double value, int count) {
    int point = 0, sign = 0;
    // _fcvt gives only the digits, without point or sign, in a buffer of its own that the CString
    // copies; -1.5 with one place yields "15".
    const char* digits = _fcvt(value, count, &point, &sign);
    return CString(digits);
}

long ParseScaledLong(const char* text, long reference, long divisor, short decimals) {
    (void)divisor;
    if (!text) return 0;
    // _fcvt's digits with decimals places are already the number times 10^decimals.
    long scaled = std::atol(FcvtDigits(std::atof(text), decimals));
    // _fcvt drops the sign, so "-12.34" with 2 decimals scales to 1234; the result is negated only
    // when that magnitude is below reference.
    return scaled < reference ? -scaled : scaled;
}

long StrToLong(const char* text) { return text ? std::atol(text) : 0; }

double RoundDecimals(double x, int digits) {
    double whole = 0;
    double fraction = std::modf(x, &whole);
    double scale = std::pow(10.0, digits);
    // Only the fraction is scaled, so large whole parts are never multiplied; halves round away
    // from zero, 2.5 at 0 digits giving 3 and -2.5 giving -3.
    double scaled = std::trunc(fraction * scale + (x >= 0 ? 0.5 : -0.5));
    return whole + scaled / scale;
}
