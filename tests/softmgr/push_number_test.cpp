// Numbers in a push's "extend" members: texts read by their leading digits as atoi reads them,
// whole JSON numbers, and nothing else: no value may turn into program 0 by default.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "PushNumber.h"

namespace {

Json::Value Parsed(const std::string& json) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string problems;
    EXPECT_TRUE(reader->parse(json.data(), json.data() + json.size(), &value, &problems)) << json;
    return value;
}

TEST(PushNumber, ReadsLeadingDigitsAndWholeNumbersAndRefusesTheRest) {
    struct Case {
        const char* json;
        bool read;
        int32_t number;
    } cases[] = {
        {R"("12")", true, 12},
        {R"(" 7 programs")", true, 7},
        {R"("+8")", true, 8},
        {R"("-3")", true, -3},
        {R"("0x1A")", true, 0},
        {R"("0")", true, 0},
        {R"("2147483647")", true, 2147483647},
        {R"("-2147483648")", true, INT32_MIN},
        {R"("2147483648")", false, 0},
        {R"("4294967296")", false, 0},
        {R"("-2147483649")", false, 0},
        {R"("99999999999999999999999")", false, 0},
        {R"("abc")", false, 0},
        {R"("")", false, 0},
        {R"("-")", false, 0},
        {R"("  ")", false, 0},
        {"12", true, 12},
        {"12.0", true, 12},
        {"-2147483648", true, INT32_MIN},
        {"12.5", false, 0},
        {"0.5", false, 0},
        {"4294967296", false, 0},
        {"1e300", false, 0},
        {"true", false, 0},
        {"null", false, 0},
        {"{}", false, 0},
        {"[3]", false, 0},
    };
    for (const Case& c : cases) {
        int32_t number = -7;
        EXPECT_EQ(c.read, ReadPushNumber(Parsed(c.json), &number)) << c.json;
        EXPECT_EQ(c.read ? c.number : -7, number) << c.json;
    }
}

// Random texts of blanks, signs, digits and letters: a text is read exactly when atoi finds a
// number in it that int32 holds, and then as atoi reads it.
TEST(PushNumber, ReadsEveryTextAsAtoiWithinInt32) {
    const std::string alphabet = " \t+-0123456789ax";
    std::mt19937 random(46);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, 14)(random);
        for (int i = 0; i < length; ++i)
            text += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];

        size_t at = text.find_first_not_of(" \t");
        if (at == std::string::npos) at = text.size();
        const bool negative = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const bool hasDigit = at < text.size() && text[at] >= '0' && text[at] <= '9';
        long long value = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && value <= 1LL << 40; ++at)
            value = value * 10 + (text[at] - '0');
        if (negative) value = -value;
        const bool fits = hasDigit && value >= INT32_MIN && value <= INT32_MAX;

        int32_t number = -7;
        ASSERT_EQ(fits, ReadPushNumber(Json::Value(text), &number)) << "[" << text << "]";
        if (fits) {
            ASSERT_EQ(atoi(text.c_str()), number) << "[" << text << "]";
        }
    }
}

}  // namespace
