// Numbers in packs are written and read exactly as the C runtime's printf, atof, strtol and atoi
// write and read them: halfway cases, long decimals, signs and odd texts included.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "pack_handles.h"

namespace packtest {
namespace {

// Format versions handed to Packer: 1 makes the text packer and 33 the binary one, as
// MakesAndFreesBothKinds checks.
const int kText = 1;
const int kBinary = 33;

// The reference text is the runtime's own %.*f in 400 chars; a negative length from _snprintf, as
// when the text does not fit, gives "<refused>".
std::string RuntimeFixed(double value, int decimals) {
    char text[400];
    int length = _snprintf(text, sizeof text, "%.*f", decimals, value);
    return length < 0 ? std::string("<refused>") : std::string(text, length);
}

// The text a binary 'F' column of that scale stores for the value.
std::string BinaryDouble(double value, int scale) {
    // A fresh one-column pack per call, 400 wide so no width cuts the value; ReadBack opens the
    // finished pack and TextValue(0) is the first row's text.
    Packer packer(kBinary);
    packer->StartPack();
    packer->DefineField("f", 'F', 400, scale);
    if (packer->PutDouble(value) < 0) return "<refused>";
    packer->FinishPack();
    IUnPacker* back = packer->ReadBack();
    return back ? Text(back->TextValue(0)) : "<unreadable>";
}

// The value text of a text pack whose packer writes doubles with that precision (9 at least).
std::string TextDouble(double value, int precision) {
    // Each call makes its own packer, so the precision is the one given here, never a larger one
    // kept from an earlier pack.
    Packer packer(kText);
    packer->StartPack();
    packer->DefineField("f", 'F', 400, precision);
    packer->PutDouble(value);
    packer->FinishPack();
    std::string bytes = packer.Bytes();
    // The value starts after the separator that ends the column name: the header fills offsets 0
    // to 16, "f" sits at 17 and its separator at 18, so start is 19; the substring drops the
    // value's closing separator.
    size_t start = bytes.find('\x01', 17) + 1;
    return bytes.substr(start, bytes.size() - start - 1);
}

// The table covers both kinds of case: exact binary ties such as 0.125, 0.5 and -2.5 round away
// from zero, while 1.005, 2.675 and 9.995 are stored slightly below their written value and round
// down; -0.001 keeps its sign.
TEST(PackNumbers, WritesHalfwayCasesAsTheRuntimeRoundsThem) {
    struct Case {
        double value;
        int scale;
        const char* text;
    } cases[] = {
        {0.125, 2, "0.13"},        {0.375, 2, "0.38"},    {-0.125, 2, "-0.13"},
        {2.5, 0, "3"},             {-2.5, 0, "-3"},       {0.5, 0, "1"},
        {1.5, 0, "2"},             {1.005, 2, "1.00"},    {2.675, 2, "2.67"},
        {1.45, 1, "1.4"},          {9.995, 2, "9.99"},    {0.045, 2, "0.04"},
        {-0.001, 2, "-0.00"},      {999.9999, 2, "1000.00"}, {1234567.891, 2, "1234567.89"},
        {0.1, 4, "0.1000"},        {-7.0, 3, "-7.000"},   {2251799813685248.5, 1, "2251799813685248.5"},
        {123.456, 0, "123"},       {1e-5, 4, "0.0000"},   {1.0 / 3, 15, "0.333333333333333"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BinaryDouble(c.value, c.scale), c.text) << c.value << " scale " << c.scale;
        // Checking the runtime too shows the table matches the runtime the test runs with.
        EXPECT_EQ(RuntimeFixed(c.value, c.scale), c.text) << "the runtime itself";
    }
}

TEST(PackNumbers, WritesEveryDoubleAsTheRuntimePrintfDoes) {
    // Magnitudes from tiny to beyond 2^53, halves and quarters that make exact ties, and
    // decimals past the 17th significant digit, where runtimes differ from one another.
    std::vector<double> values = {0.0, 1.0, 0.1, 0.2, 0.3, 1e15 + 0.3, 9007199254740993.0,
                                  123456789.12, 12345678.0009765625, 1.0 + 1.0 / 131072, 1e21};
    // A fixed-seed linear congruential generator, so the same 4000 values come every run; each
    // call yields 24 bits.
    unsigned seed = 20261214;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xffffff;
    };
    for (int i = 0; i < 4000; ++i) {
        double magnitude = 1;
        // The magnitude is 10^0 to 10^23 divided by 10^0 to 10^7: steps 5 and 2 give 1000, and a
        // draw of 123456 then gives 123.456.
        for (int step = next() % 24; step > 0; --step) magnitude *= 10;
        for (int step = next() % 8; step > 0; --step) magnitude /= 10;
        double value = (next() % 1000000) / 1000000.0 * magnitude;
        // Every third value is an integer below 100000 over a power of two up to 2^11, an exact
        // binary fraction that is often an exact tie at some scale; 3/8 is 0.375, a tie at scale
        // 2.
        if (i % 3 == 0) value = (next() % 100000) / static_cast<double>(1u << (next() % 12));
        values.push_back(i % 2 ? -value : value);
    }
    for (double value : values) {
        for (int scale : {0, 1, 2, 3, 4, 6, 8, 9, 12, 15, 17, 20}) {
            std::string expected = RuntimeFixed(value, scale);
            // The binary format writes tiny values as "0" and huge ones with an exponent.
            double magnitude = value < 0 ? -value : value;
            // Zero falls below 1e-22, so the binary format is never checked on 0.0 here.
            if (expected.size() <= 27 && magnitude >= 1e-22 && magnitude <= 1e22) {
                ASSERT_EQ(BinaryDouble(value, scale), expected) << value << " scale " << scale;
            }
            // The text packer writes at least nine decimals, so only scales from 9 can match %.*f.
            if (scale >= 9) {
                ASSERT_EQ(TextDouble(value, scale), expected) << value << " precision " << scale;
            }
        }
    }
}

TEST(PackNumbers, WritesIntegersAsTheRuntimeDoes) {
    for (int value : {0, 7, -7, 123456789, INT_MAX, INT_MIN}) {
        char expected[32];
        sprintf(expected, "%d", value);
        Packer packer(kBinary);
        packer->StartPack();
        // Width 11 holds "-2147483648", the longest int text.
        packer->DefineField("i", 'I', 11, 0);
        packer->PutInt(value);
        packer->FinishPack();
        EXPECT_EQ(Text(packer->ReadBack()->TextValue(0)), expected);

        Packer text(kText);
        text->StartPack();
        text->DefineField("i", 'I', 11, 0);
        text->PutInt(value);
        text->FinishPack();
        // Offset 19 skips the 17-byte header and "i" with its separator; the value is followed by
        // one separator.
        EXPECT_EQ(text.Bytes().substr(19), std::string(expected) + "\x01");
    }
}

TEST(PackNumbers, ReadsTextsAsAtofStrtolAndAtoiDo) {
    const char* texts[] = {"12.5",      "-0",          " 7.25",       "+3",         "1d2",
                           "1D-2",      ".5",          "-.5",         "1e400",      "-1e400",
                           "0x1A",      "abc",         "",            "-",          "1e",
                           "1.5e+3x",   "00000000007", "123456789",   "1234567890", "-2147483648",
                           "2147483648", "-2147483649", "99999999999", "4.9e-324",  "1e-400",
                           "0.1",       "2.675",       "9007199254740993", "1.0000000000000000e+023",
                           "17.5abc",   "\t-42",       "-0012"};
    // Each text fills one row of a single 'S' column in both formats, so row n holds texts[n].
    Packer binary(kBinary);
    binary->StartPack();
    binary->DefineField("s", 'S', 64, 0);
    Packer text(kText);
    text->StartPack();
    text->DefineField("s", 'S', 64, 0);
    for (const char* value : texts) {
        binary->PutText(value);
        text->PutText(value);
    }
    binary->FinishPack();
    text->FinishPack();
    UnPacker binaryReader(binary.Bytes());
    UnPacker textReader(text.Bytes());
    ASSERT_NE(binaryReader.get(), nullptr);
    ASSERT_NE(textReader.get(), nullptr);
    for (const char* value : texts) {
        double expected = atof(value);
        double fromBinary = binaryReader->DoubleValue(0);
        double fromText = textReader->DoubleValue(0);
        // memcmp compares bit patterns, so "-0" must read as -0.0 and not merely equal 0.0.
        EXPECT_EQ(memcmp(&fromBinary, &expected, sizeof expected), 0) << "[" << value << "] " << fromBinary;
        EXPECT_EQ(memcmp(&fromText, &expected, sizeof expected), 0) << "[" << value << "] " << fromText;
        // The binary reader must match strtol in base 10 narrowed to int, the text reader atoi;
        // both stop at the first non-digit, so "1d2" reads 1 and "0x1A" reads 0.
        EXPECT_EQ(binaryReader->IntValue(0), static_cast<int>(strtol(value, nullptr, 10))) << "[" << value << "]";
        EXPECT_EQ(textReader->IntValue(0), atoi(value)) << "[" << value << "]";
        binaryReader->NextRow();
        textReader->NextRow();
    }
}

}  // namespace
}  // namespace packtest
