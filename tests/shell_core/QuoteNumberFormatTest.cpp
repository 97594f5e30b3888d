// Quote-number display texts: sign marker, decimals, units, empty forms, the 64-byte bound,
// and the rounding of the C runtime's printf at exact halves.
#include "shell/common/QuoteNumberFormat.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

// The fields follow the FormatLongValue arguments in call order, followed by the text the call
// should produce.
struct LongCase {
    long value, reference, divisor;
    short decimals;
    WORD flags;
    const char* want;
};

struct DoubleCase {
    double value;
    long reference, divisor;
    short decimals;
    WORD flags;
    const char* want;
};

// The helper checks that the returned length equals strlen of the output, so every table row also
// tests the return value, and it returns a std::string so EXPECT_EQ compares contents rather than
// pointers.
std::string Long(const LongCase& c) {
    char out[QUOTE_TEXT_SIZE];
    int length = FormatLongValue(c.value, c.reference, c.divisor, c.decimals, out, c.flags);
    EXPECT_EQ(static_cast<int>(std::strlen(out)), length);
    return out;
}

// This is the same check as Long, made for FormatDoubleValue with a double value.
std::string Double(const DoubleCase& c) {
    char out[QUOTE_TEXT_SIZE];
    int length = FormatDoubleValue(c.value, c.reference, c.divisor, c.decimals, out, c.flags);
    EXPECT_EQ(static_cast<int>(std::strlen(out)), length);
    return out;
}

}  // namespace

// Example: 1234 / 100 = 12.34, and since 1234 is above the reference 1000, flag 0x0100 puts '+' in
// the marker slot. With 0x0300, 999 is below 1000 and gets '-'. Negative decimals print a
// zero-padded whole number of that width: -6 turns 12.34 into 000012.
TEST(FormatLongValueTest, PrintsMarkerAndScaledValue) {
    const LongCase cases[] = {
        {1234, 1000, 100, 2, 0x0100, "+12.34"},
        {1234, 1000, 100, -6, 0x0100, "+000012"},
        {1234, 1000, 100, 12, 0x0100, "+12.34"},   // decimals above 10 print 2
        {1234, 1000, 100, 2, 0x0000, " 12.34"},    // no marker without the flag
        {999, 1000, 100, 2, 0x0300, "-9.99"},
        {-250, 0, 100, 2, 0x0200, "--2.50"},       // marker and the number's own sign
        {-250, 0, 100, 2, 0x0000, " -2.50"},
        {1000, 1000, 100, 2, 0x0300, " 10.00"},    // equal: always blank
        {1234, 0, 100, 2, 0x0500, "+12.34%"},
        {-1234, 0, 100, -6, 0x0000, " -00012"},
        {5, 0, 0, 2, 0x0000, " 5.00"},             // divisor 0 counts as 1
        {7, 0, 1, 0, 0x0000, " 7"},
        {1, 0, 10000, 0, 0x0000, " -"},            // below 0.001 with no decimals: blank
        {1, 0, 10000, 0, 0x1000, " "},
        {1, 0, 10000, 0, 0x0400, " -%"},
    };
    // The inputs are streamed so that a failing row can be identified; the WORD flags print as
    // decimal numbers.
    for (const LongCase& c : cases)
        EXPECT_EQ(c.want, Long(c)) << c.value << "/" << c.divisor << " decimals " << c.decimals << " flags " << c.flags;
}

// The default empty text is " -". 0x1000 makes it a blank, and 0x4000 makes it a zero written with
// the requested decimals. When both 0x1000 and 0x4000 are set, the blank wins.
TEST(FormatLongValueTest, EmptyValuesTakeTheirThreeForms) {
    const LongCase cases[] = {
        {0, 0, 1, 2, 0x0000, " -"},
        {0, 0, 1, 2, 0x1000, " "},
        {0, 0, 1, 2, 0x4000, " 0.00"},
        {0, 0, 1, 2, 0x4400, " 0.00%"},
        {0, 0, 1, 0, 0x4000, " 0"},
        {0, 0, 1, -3, 0x4000, " 000"},
        {0, 0, 1, 2, 0x5000, " "},                 // blank wins over zero
        {5, 0, -1, 2, 0x4100, " 0.00"},            // a negative divisor means empty
    };
    for (const LongCase& c : cases) EXPECT_EQ(c.want, Long(c)) << c.flags;
}

// From these rows: 0x0001 picks 亿 or 万 by threshold, 0x0002 allows only 亿, and 0x0004 allows only
// 万. Example: 56789 / 10000 = 5.6789, printed as 5.68万. With 0 decimals a unit value keeps only
// its whole part, so the same value gives 5万, not 6万.
TEST(FormatDoubleValueTest, UsesUnitsAboveTheirThresholds) {
    const DoubleCase cases[] = {
        {123456789, 0, 1, 2, 0x0001, " 1.23亿"},
        {56789, 0, 1, 2, 0x0001, " 5.68万"},
        {5678.9, 0, 1, 2, 0x0001, " 5678"},        // below 万 a positive value is a whole number
        {-5678.9, 0, 1, 2, 0x0001, " -5678.90"},
        {100000000, 0, 1, 2, 0x0001, " 1.00亿"},   // thresholds compare with >=
        {10000, 0, 1, 2, 0x0001, " 1.00万"},
        {123456789, 0, 1, 2, 0x0002, " 1.23亿"},
        {56789, 0, 1, 2, 0x0002, " 56789.00"},
        {56789, 0, 1, 2, 0x0004, " 5.68万"},
        {123456789, 0, 1, 2, 0x0004, " 12345.68万"},
        {1234.5, 0, 1, 1, 0x0000, " 1234.5"},
        {1.005, 0, 1, 2, 0x0000, " 1.01"},         // 0.00001 is added before printing
        {123456789, 0, 1, 0, 0x0001, " 1亿"},
        {56789, 0, 1, 0, 0x0001, " 5万"},
        {5678.9, 0, 1, 0, 0x0001, " 5678"},
        {123456789, 0, 1, 0, 0x0002, " 1亿"},
        {56789, 0, 1, 0, 0x0002, " 56789"},
        {56789, 0, 1, 0, 0x0004, " 5万"},
        {4000000000.0, 0, 1, 2, 0x0001, " 40.00亿"},
        {10.5, 10, 1, 1, 0x0300, "+10.5"},
        {9.5, 10, 1, 1, 0x0300, "-9.5"},
        {10, 10, 1, 1, 0x0300, " 10.0"},
        {12.345, 0, 1, 2, 0x0400, " 12.35%"},
    };
    for (const DoubleCase& c : cases)
        EXPECT_EQ(c.want, Double(c)) << c.value << " decimals " << c.decimals << " flags " << c.flags;
}

// By default halves round away from zero, 0x0010 truncates, and 0x0080 rounds toward plus
// infinity. Example: 259 / 100 = 2.59 truncates to 2, and -250 / 100 = -2.5 rounds up to -2.
TEST(FormatDoubleValueTest, WholeNumbersRoundTruncateOrRoundUp) {
    const DoubleCase cases[] = {
        {250, 0, 100, 0, 0x0000, " 3"},       // halves away from zero
        {-250, 0, 100, 0, 0x0000, " -3"},
        {249, 0, 100, 0, 0x0000, " 2"},
        {259, 0, 100, 0, 0x0010, " 2"},       // truncate
        {-259, 0, 100, 0, 0x0010, " -2"},
        {201, 0, 100, 0, 0x0080, " 3"},       // round up
        {-250, 0, 100, 0, 0x0080, " -2"},     // up is toward plus infinity for negatives too
        {-200, 0, 100, 0, 0x0080, " -2"},
        {1234.9, 0, 1, -6, 0x0000, " 001234"},
        {-1234.9, 0, 1, -6, 0x0000, " -01234"},
        {0.4, 0, 1, -2, 0x0000, " 00"},
        // The fraction of the value counts before the division and the rounding.
        {10.6, 0, 1, 0, 0x0000, " 11"},
        {10.4, 0, 1, 0, 0x0000, " 10"},
        {-10.6, 0, 1, 0, 0x0000, " -11"},
        {0.6, 0, 1, 0, 0x0000, " 1"},
        {4.6, 0, 3, 0, 0x0000, " 2"},         // 1.53, where 4 / 3 would be 1.33
        {10.2, 0, 1, 0, 0x0080, " 11"},
        {10.6, 0, 1, 0, 0x0010, " 10"},
    };
    for (const DoubleCase& c : cases) EXPECT_EQ(c.want, Double(c)) << c.value << " flags " << c.flags;
}

// Zero, values below 0.000001 and a negative divisor all take the empty forms, the same as in the
// long formatter.
TEST(FormatDoubleValueTest, EmptyValuesTakeTheirThreeForms) {
    const DoubleCase cases[] = {
        {0, 0, 1, 2, 0x4000, " 0.00"},
        {0, 0, 1, 2, 0x1000, " "},
        {0, 0, 1, 2, 0x0000, " -"},
        {0.0000005, 0, 1, 2, 0x0000, " -"},   // below 0.000001 counts as empty
        {0, 0, 1, 3, 0x4400, " 0.000%"},
        {12, 0, -5, 2, 0x0000, " -"},
    };
    for (const DoubleCase& c : cases) EXPECT_EQ(c.want, Double(c)) << c.value << " flags " << c.flags;
    // This row is built inline. Its want field is left empty because the expected text is given
    // directly to EXPECT_EQ.
    EXPECT_EQ(" 1200.00", Double({1200, 0, 0, 2, 0, ""}));  // divisor 0 counts as 1
}

// 4000000000 is above the largest 32-bit long, so a matching FormatULongValue result shows the
// value was not wrapped. Worked: 4e9 / 1e8 = 40, printed as "40.00亿", with '+' because it lies
// above the reference 0 and 0x0100 is set.
TEST(QuoteFormattersTest, ULongAndRealForwardToTheDoubleFormatter) {
    char viaULong[QUOTE_TEXT_SIZE], viaReal[QUOTE_TEXT_SIZE], direct[QUOTE_TEXT_SIZE];
    FormatULongValue(4000000000ul, 0, 1, 2, viaULong, 0x0101);
    FormatRealValue(4000000000.0, 0, 1, 2, viaReal, 0x0101);
    FormatDoubleValue(4000000000.0, 0, 1, 2, direct, 0x0101);
    EXPECT_STREQ("+40.00亿", direct);
    EXPECT_STREQ(direct, viaULong);
    EXPECT_STREQ(direct, viaReal);
}

// Every call asks for far more text than 64 bytes can hold, through huge padding, huge values or
// hundreds of decimals.
TEST(QuoteFormattersTest, NeverWritePastSixtyFourBytes) {
    struct Call {
        const char* what;
        int (*run)(char* out);
    } calls[] = {
        {"long, huge pad", [](char* out) { return FormatLongValue(5, 0, 1, -32000, out, 0x0400); }},
        {"long, empty zero padded", [](char* out) { return FormatLongValue(0, 0, 1, -32000, out, 0x4400); }},
        {"double, many decimals", [](char* out) { return FormatDoubleValue(1e300, 0, 1, 300, out, 0x0400); }},
        {"double, huge value", [](char* out) { return FormatDoubleValue(1e300, 0, 1, 0, out, 0x0010); }},
        {"double, huge with unit", [](char* out) { return FormatDoubleValue(1e300, 0, 1, 0, out, 0x0001); }},
        {"double, huge pad", [](char* out) { return FormatDoubleValue(-1e300, 0, 1, -32000, out, 0x0400); }},
        {"double, empty zero", [](char* out) { return FormatDoubleValue(0, 0, 1, 32000, out, 0x4400); }},
        {"double, decimals with unit", [](char* out) { return FormatDoubleValue(1e20, 0, 1, 500, out, 0x0001); }},
    };
    for (const Call& call : calls) {
        char buffer[256];
        // Filling the 256-byte buffer with 'X' makes any byte written past QUOTE_TEXT_SIZE show
        // up.
        std::memset(buffer, 'X', sizeof buffer);
        int length = call.run(buffer);
        EXPECT_LE(length, QUOTE_TEXT_SIZE - 1) << call.what;
        // strnlen stops at QUOTE_TEXT_SIZE, so output with no terminator inside the bound yields
        // QUOTE_TEXT_SIZE and fails this equality.
        EXPECT_EQ(static_cast<size_t>(length), strnlen(buffer, QUOTE_TEXT_SIZE)) << call.what;
        // ASSERT ends the test at the first overwritten byte, so one overrun does not produce
        // hundreds of failures.
        for (size_t i = QUOTE_TEXT_SIZE; i < sizeof buffer; ++i) ASSERT_EQ('X', buffer[i]) << call.what << " at " << i;
    }
}

TEST(QuoteFormattersTest, PrintfRoundsHalvesLikeTheCRuntime) {
    // Exact binary halves round away from zero; 2.675 is stored as 2.67499999... and rounds down.
    char out[QUOTE_TEXT_SIZE];
    FormatLongValue(125, 0, 1000, 2, out, 0);   // 0.125 exactly
    EXPECT_STREQ(" 0.13", out);
    FormatLongValue(2675, 0, 1000, 2, out, 0);  // 2.675 rounded in binary below the half
    EXPECT_STREQ(" 2.67", out);
    FormatLongValue(25, 0, 10, 0, out, 0);      // 2.5 with "%.lf"
    EXPECT_STREQ(" 3", out);
    FormatLongValue(-25, 0, 10, 0, out, 0);
    EXPECT_STREQ(" -3", out);
    FormatLongValue(1250, 0, 100, 1, out, 0);   // 12.5 exactly to one decimal is just 12.5
    EXPECT_STREQ(" 12.5", out);
    FormatLongValue(1125, 0, 1000, 2, out, 0);  // 1.125 exactly
    EXPECT_STREQ(" 1.13", out);
}

// Mode 0 rounds halves away from zero (7/2 gives 4, -7/2 gives -4). Mode 1 rounds toward plus
// infinity (-7/2 gives -3, 1/3 gives 1). Mode -1 rounds toward minus infinity (7/2 gives 3).
// Divisor 0 returns the value unchanged, and 10000000000 checks that 64-bit values survive.
TEST(RoundDivTest, RoundsUpDownAndToNearest) {
    struct Case { __int64 value; int divisor, mode; __int64 want; } cases[] = {
        {7, 2, 0, 4},   {7, 2, 1, 4},   {-7, 2, 0, -4},  {6, 2, 0, 3},
        {-6, 2, 1, -3}, {-7, 2, 1, -3}, {-1, 3, 1, 0},   {1, 3, 1, 1},
        {7, 2, -1, 3},  {-7, 2, -1, -4}, {-6, 2, -1, -3}, {6, 2, -1, 3},
        {5, 0, 0, 5},   {10000000000LL, 3, 0, 3333333333LL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, RoundDiv(c.value, c.divisor, c.mode)) << c.value << "/" << c.divisor << " mode " << c.mode;
}

// The text is scaled by ten to the decimals and rounded: "  +1.235" at 2 decimals gives 123.5,
// which rounds to 124. Trailing text is ignored, and text with no number gives 0. The result is
// negated only when it lies below the reference: 1234 < 2000 gives -1234.
TEST(ParseScaledLongTest, ScalesByTenToTheDecimals) {
    struct Case { const char* text; long reference; short decimals; long want; } cases[] = {
        {"12.34", 0, 2, 1234},
        {"5.00", 0, 2, 500},
        {"0.05", 0, 2, 5},
        {"  +1.235", 0, 2, 124},
        {"7", 0, 0, 7},
        {"-3.5", 0, 1, 35},        // the digits carry no sign
        {"12.34", 2000, 2, -1234}, // below the reference: negated
        {"12.34xyz", 0, 2, 1234},
        {"abc", 0, 2, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.want, ParseScaledLong(c.text, c.reference, 999, c.decimals)) << c.text;
    // A null text gives 0.
    EXPECT_EQ(0, ParseScaledLong(nullptr, 0, 1, 2));
}

TEST(NumberHelpersTest, FcvtDigitsStrToLongAndRoundDecimals) {
    EXPECT_STREQ("3142", FcvtDigits(3.14159, 3));
    EXPECT_STREQ("5", FcvtDigits(0.05, 2));
    EXPECT_STREQ("1200", FcvtDigits(12, 2));
    EXPECT_EQ(-42, StrToLong(" -42abc"));
    EXPECT_EQ(0, StrToLong(nullptr));
    EXPECT_DOUBLE_EQ(1.3, RoundDecimals(1.25, 1));
    EXPECT_DOUBLE_EQ(-1.3, RoundDecimals(-1.25, 1));
    EXPECT_DOUBLE_EQ(2.67, RoundDecimals(2.675, 2));  // the stored value is below the half
    EXPECT_DOUBLE_EQ(3.0, RoundDecimals(2.96, 1));
}
