// Pinyin initials from Setting\pyjc.ini (GBK, code page 936): the primary code, the alternative
// code of names with several readings, and the bounds of the caller's buffer.
#include <gtest/gtest.h>

#include <cstring>

#include "corvane/IQvPyjcMgr.h"
#include "quote_fixture.h"

namespace corvanetest {
namespace {

// 中 U+4E2D Z, 国 U+56FD G, 银 U+94F6 Y, 行 U+884C X or H.
const char kTables[] =
    "[HEAD]\r\nSTART=1\r\nFINAL=6\r\n"
    "[1]\r\nRANGE=20013,20014\r\nTABLE=Z\r\n"
    "[2]\r\nRANGE=22269,22270\r\nTABLE=G\r\n"
    "[3]\r\nRANGE=38134,38135\r\nTABLE=Y\r\n"
    "[4]\r\nRANGE=34892,34893\r\nTABLE=X\r\n"
    "[5]\r\nRANGE=abc\r\nTABLE=Q\r\n"
    "[6]\r\nRANGE=20000,20010\r\nTABLE=AB\r\n"
    "[MULTI]\r\n34892=XH\r\n";

class QuotePyjcTest : public QuoteConfigTest {
protected:
    std::string Initials(const char* text, int length = -1) {
        char out[16];
        memset(out, '#', sizeof out);
        Manager().GetPyjcMgr()->GetInitials(text, out, length < 0 ? static_cast<int>(strlen(text)) : length);
        return std::string(out, sizeof out);
    }
};

TEST_F(QuotePyjcTest, LettersDigitsAndFullWidthCapitalsNeedNoFile) {
    EXPECT_EQ(Initials("a5"), std::string("A5") + std::string(14, '\0'));
    EXPECT_EQ(Initials("Ａ"), std::string("A") + std::string(15, '\0'));
    EXPECT_EQ(Initials("中"), std::string(16, '\0')) << "no table, no initial";
}

TEST_F(QuotePyjcTest, NamesGetTheirInitialsAndAnAlternativeCodeWhenAReadingIsDoubled) {
    scratch.WriteFile("Setting\\pyjc.ini", kTables);
    EXPECT_EQ(Initials("中国银国"), std::string("ZGYG") + std::string(12, '\0'));
    EXPECT_EQ(Initials("行中国银"), std::string("XZGYHZGY") + std::string(8, '\0'));
    EXPECT_EQ(Initials("中国银中行国"), std::string("ZGYZ") + std::string(12, '\0')) << "only the first four count";
    EXPECT_EQ(Initials("A中"), std::string("AZ") + std::string(14, '\0'));
    EXPECT_EQ(Initials("中国", 3), std::string("ZG") + std::string(14, '\0')) << "the second starts below 3";
    EXPECT_EQ(Initials("\xCA\xC0中"), std::string("Z") + std::string(15, '\0')) << "outside every range";
}

TEST_F(QuotePyjcTest, APackedBufferSizeIsNeverWrittenPast) {
    scratch.WriteFile("Setting\\pyjc.ini", kTables);
    const char* text = "行中国银";
    const int length = (6 << 16) | static_cast<int>(strlen(text));
    EXPECT_EQ(Initials(text, length), std::string("XZGYHZ") + std::string(10, '#'));
}

// A caller that packs its buffer size into the upper half of length has the text read up to
// the whole length (to its end, in practice), and its buffer written no further than that size.
TEST_F(QuotePyjcTest, APackedLengthReadsTheWholeName) {
    scratch.WriteFile("Setting\\pyjc.ini", kTables);
    struct Case {
        int length;
        std::string expected;
    } const cases[] = {
        {(8 << 16) | 2, std::string("ZGYXZGYH") + std::string(8, '#')},
        {(4 << 16) | 0, std::string("ZGYX") + std::string(12, '#')},
        {(16 << 16) | 1, std::string("ZGYXZGYH") + std::string(8, '\0')},
        {(2 << 16) | 8, std::string("ZG") + std::string(14, '#')},
        {3, std::string("ZG") + std::string(14, '\0')},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.length);
        EXPECT_EQ(Initials("中国银行", test.length), test.expected);
    }
}

TEST_F(QuotePyjcTest, CharactersAreReadOneOrTwoBytesAtATime) {
    scratch.WriteFile("Setting\\pyjc.ini", kTables);
    IQvPyjcMgr* pyjc = Manager().GetPyjcMgr();
    const char* text = "行\x81" "A";
    const char* cursor = text;
    int consumed = 0;
    CStringArray* initials = pyjc->GetCharInitials(&cursor, &consumed);
    ASSERT_EQ(initials->GetSize(), 2);
    EXPECT_EQ(initials->GetAt(0), "X");
    EXPECT_EQ(initials->GetAt(1), "H");
    pyjc->ReleaseInitials(initials);
    initials = pyjc->GetCharInitials(&cursor, &consumed);
    EXPECT_EQ(consumed, 3) << "a lead byte followed by a byte below 0x80 stands alone";
    pyjc->ReleaseInitials(initials);
    initials = pyjc->GetCharInitials(&cursor, &consumed);
    ASSERT_EQ(initials->GetSize(), 1);
    EXPECT_EQ(initials->GetAt(0), "A");
    EXPECT_EQ(cursor, text + 4);
    pyjc->ReleaseInitials(initials);
    pyjc->ReleaseInitials(nullptr);
}

}  // namespace
}  // namespace corvanetest
