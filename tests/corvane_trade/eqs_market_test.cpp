// The strategy-trading market tree, its kinds in the user layer, the market code tables, the
// test instances and the display counts.
#include <gtest/gtest.h>

#include <testsupport/Files.h>

#include "MarketCodes.h"
#include "eqs_fixture.h"

namespace tradetest {
namespace {

using MarketTest = StrategyTest;

std::string NameOf(IeQSKindInfo* node) {
    // Gives a readable marker instead of dereferencing null, so a failed lookup shows up in the
    // test message.
    if (!node) return "(none)";
    CString name;
    node->GetName(name);
    return name.GetString();
}

TEST(MarketCodesTest, BourseNumbersAndFeeCodes) {
    // Bourse numbers 0 to 9 in order. Numbers 0 and 9 map to 0.
    const WORD bourses[] = {0, 0x1101, 0x1102, 0x1201, 0x1202, 0x4200, 0x4100, 0x4300, 0x4500, 0};
    for (UINT number = 0; number <= 9; ++number) EXPECT_EQ(BourseNoToMarketCode(number), bourses[number]) << number;
    struct Case {
        WORD code;
        WORD fee;
    } cases[] = {
        {0x1102, 0x1102}, {0x1105, 0x1101}, {0x1100, 0}, {0x110E, 0}, {0x1202, 0x1202}, {0x1207, 0x1201},
        {0x1300, 0},      {0x4105, 0x4100}, {0x4203, 0x4200}, {0x4300, 0x4300}, {0x4500, 0x4500}, {0x4400, 0},
        {0x2101, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MarketToFeeCode(c.code), c.fee) << std::hex << c.code;
    // At most nine leading letters are kept. A code that starts with a digit, or a null code,
    // gives an empty string.
    EXPECT_STREQ(LeadingLetters("ifABCDEFGH12").GetString(), "ifABCDEFG") << "nine letters at most";
    EXPECT_STREQ(LeadingLetters("1a").GetString(), "");
    EXPECT_STREQ(LeadingLetters(nullptr).GetString(), "");
}

TEST_F(MarketTest, TheTreeIsFoundByCategoryBourseAndCode) {
    IeQSMarketInfo* tree = fees->GetMarketInfo();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(fees->GetMarketInfo(), tree);
    // The tree has two categories; index 1 is Futures and index 2 is past the end.
    EXPECT_EQ(tree->GetMarketCount(), 2);
    const int one = 1, three = 3, two = 2;
    EXPECT_EQ(NameOf(tree->GetMarket(&one)), "Futures");
    EXPECT_EQ(tree->GetMarket(&two), nullptr);
    const short shA = 0x1101, somewhere = 0x1105, stocks = 0x1000, copper = 0x4200, unknown = 0x2000;
    CString text;
    tree->GetBourseName(text, &somewhere);
    // 0x1105 & 0xFFF0 is 0x1100, the SH bourse, although 0x1105 itself is no kind in the tree.
    EXPECT_STREQ(text.GetString(), "SH") << "the bourse is code & 0xFFF0";
    tree->GetMarketName(text, &shA);
    EXPECT_STREQ(text.GetString(), "Stocks");
    tree->GetKindName(text, &shA);
    EXPECT_STREQ(text.GetString(), "SH A");
    tree->GetFutureKindName(text, &copper, "CU");
    // The copper kind is stored as cu, so CU finds nothing.
    EXPECT_STREQ(text.GetString(), "") << "kind types compare with case";
    tree->GetMarketName(text, &unknown);
    EXPECT_STREQ(text.GetString(), "");
    EXPECT_EQ(tree->GetBourseCount(&stocks), 2);
    EXPECT_EQ(tree->GetKindCount(&shA), 2);
    // The kind count for a category adds up all its bourses: SH has 2 and SZ has 1, so 3.
    EXPECT_EQ(tree->GetMarketKindCount(&stocks), 3);
    IeQSKindInfo* kind = nullptr;
    // Index 2 counts across bourses in file order and lands on the SZ bourse's only kind.
    EXPECT_TRUE(tree->GetMarketKindAt(&stocks, &two, &kind));
    EXPECT_EQ(NameOf(kind), "SZ A");
    EXPECT_FALSE(tree->GetMarketKindAt(&stocks, &three, &kind)) << "index equal to the count";
    // SHFE has one kind, so index 1 is out of range and gives null.
    IeQSKindInfo* stockIndex = tree->GetKind(&copper, &one);
    EXPECT_EQ(stockIndex, nullptr);
    const short cffex = 0x4100;
    const int zero = 0;
    IeQSKindInfo* first = tree->GetKind(&cffex, &zero);
    ASSERT_NE(first, nullptr);
    // The first CFFEX kind is IF, with contract unit 300.
    EXPECT_EQ(first->GetContractUnit(), 300);
    CString wave;
    // The minimum price step comes back as the attribute's text.
    first->GetMinWavePrice(wave);
    EXPECT_STREQ(wave.GetString(), "0.2");
}

TEST_F(MarketTest, FuturesKindsAreFoundForFeeTypeOneOnly) {
    int zero = 0, one = 1;
    const WORD marketCode = 0x4105;
    const UINT cffex = 6;
    // Futures kinds are looked up only for fee type 1, so type 0 gives null. 0x4105 leads to the
    // CFFEX bourse, and the letters IF pick its kind.
    EXPECT_EQ(fees->FindFutureKindByMarket(&zero, &marketCode, "IF2412"), nullptr);
    EXPECT_EQ(NameOf(fees->FindFutureKindByMarket(&one, &marketCode, "IF2412")), "IF index");
    EXPECT_EQ(NameOf(fees->FindFutureKindByBourse(&one, &cffex, "IC09")), "IC index");
    // Unlike FindTradeFee, this lookup compares the letters with case, so ic misses IC.
    EXPECT_EQ(fees->FindFutureKindByBourse(&one, &cffex, "ic09"), nullptr);
    const WORD stockCode = 0x110E;
    // A stock market code has no futures kind.
    EXPECT_EQ(fees->FindFutureKindByMarket(&one, &stockCode, "SH"), nullptr);
}

TEST_F(MarketTest, KindChangesCopyTheWholeTreeIntoTheUserLayerFirst) {
    IeQSKindInfo* added = fees->CreateKindItem();
    const short shC = 0x1103;
    // 0x1103 is 4355, a kind under the SH bourse.
    added->SetInfo(&shC, "SH C");
    // Operation codes for UpdateKind.
    const int add = 0, remove = 1, rewrite = 2;
    // The first kind change copies the whole system tree into the user file, then adds the kind
    // and saves.
    fees->UpdateKind(&add, added);
    std::string saved = folder.Read("eQSStrategyUser.xml");
    EXPECT_NE(saved.find("name=\"SHFE\""), std::string::npos) << "the whole tree: " << saved;
    EXPECT_NE(saved.find("kind_type=\"IF\" name=\"IF index\" contract_unit=\"300\" min_wave_price=\"0.2\""),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("<Kind market_type=\"4355\" name=\"SH C\" />"), std::string::npos) << saved;
    const short sh = 0x1100;
    EXPECT_EQ(fees->GetMarketInfo()->GetKindCount(&sh), 3) << "the tree took the kind";

    IeQSKindInfo* smallCaps = fees->CreateFutureKindItem();
    const short cffex = 0x4100;
    smallCaps->SetInfo(&cffex, "IC renamed");
    smallCaps->SetFutureInfo("IC", "100", "0.4");
    // The rewrite matches CFFEX and the IC kind type, then replaces the name, contract unit and
    // price step.
    fees->UpdateKind(&rewrite, smallCaps);
    saved = folder.Read("eQSStrategyUser.xml");
    EXPECT_NE(saved.find("kind_type=\"IC\" name=\"IC renamed\" contract_unit=\"100\" min_wave_price=\"0.4\""),
              std::string::npos)
        << saved;
    // Removal takes the element out of the user file only; the tree in memory keeps both CFFEX
    // kinds until the next run.
    fees->UpdateKind(&remove, smallCaps);
    saved = folder.Read("eQSStrategyUser.xml");
    EXPECT_EQ(saved.find("kind_type=\"IC\""), std::string::npos) << saved;
    EXPECT_EQ(fees->GetMarketInfo()->GetKindCount(&cffex), 2) << "the tree in memory is unchanged";
    // UpdateKind did not take this kind, so the caller releases it. The added kind was taken by
    // the tree.
    smallCaps->Release();

    Open();
    EXPECT_EQ(fees->GetMarketInfo()->GetKindCount(&cffex), 1) << "the next run reads the user layer";
}

TEST_F(MarketTest, TestInstancesAndDisplayCounts) {
    // Instance ids compare with case, and the first of the two t1 items wins.
    EXPECT_EQ(fees->GetTestInstanceType("t1"), 3) << "the first of two";
    EXPECT_EQ(fees->GetTestInstanceType("T1"), 0);
    // Only the first matching instance is removed, and only in memory this run.
    fees->DeleteTestInstance("t1");
    EXPECT_EQ(fees->GetTestInstanceType("t1"), 4) << "only the first went";
    Open();
    // t1 was never in the user layer, so the next run reads both system items again.
    EXPECT_EQ(fees->GetTestInstanceType("t1"), 3) << "it was only in the system layer";

    const int type = 7;
    // Adding an instance writes a user element for it.
    fees->AddTestInstance("mine", &type);
    EXPECT_EQ(fees->GetTestInstanceType("mine"), 7);
    EXPECT_EQ(fees->GetTestInstanceType("t2"), 5) << "still in memory this run";
    fees->DeleteTestInstance("mine");
    // The name was held once, so one removal leaves none and the type reads 0.
    EXPECT_EQ(fees->GetTestInstanceType("mine"), 0) << "held once";
    fees->AddTestInstance("mine", &type);
    Open();
    EXPECT_EQ(fees->GetTestInstanceType("mine"), 7);
    // The user layer's instance element replaces the system's whole list, so t2 is gone after
    // reopening.
    EXPECT_EQ(fees->GetTestInstanceType("t2"), 0) << "the user element hides the system's instances";

    const int withCount = 1, withoutCount = 2, missing = 3;
    EXPECT_EQ(fees->GetDisplayDataCount(&withCount), 50);
    // A display item without max_count reads 0, and a data type with no item reads -1.
    EXPECT_EQ(fees->GetDisplayDataCount(&withoutCount), 0);
    EXPECT_EQ(fees->GetDisplayDataCount(&missing), -1);
}

}  // namespace
}  // namespace tradetest
