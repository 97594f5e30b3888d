// Strategy-trading fees, slippage and margins: lists read once, names from the market tree,
// changes written to the user layer, lookups by bourse and code.
#include <gtest/gtest.h>

#include <testsupport/Files.h>

#include "ConfigBase.h"
#include "eqs_fixture.h"

namespace tradetest {
namespace {

using FeesTest = StrategyTest;

// Data kinds in the order GetFeeList, AddFeeItem and DeleteFeeItems take them. A value past
// MARGIN_RATE, such as 9, selects no list.
enum { STOCK_FEE = 0, FUTURE_FEE, STOCK_SLIPPAGE, FUTURE_SLIPPAGE, PRIORITY_SLIPPAGE, MARGIN_RATE };

// Joins the bourse and display names with a bar, so an unnamed entry gives a lone bar.
std::string Names(IeQSTradeFee* fee) {
    CString bourse, display;
    fee->GetNames(bourse, display);
    return std::string(bourse.GetString()) + "|" + display.GetString();
}

std::string Ratio(IeQSTradeFee* fee) {
    CString ratio;
    fee->GetRatioText(ratio);
    return ratio.GetString();
}

// A new entry made by the configuration: market, trade type, ratio, unit and minimum fee.
IeQSTradeFee* NewFee(IeQSTradeFeeCfg* fees, short market, int tradeType, const char* ratio, int unit,
                     const char* minFee = "") {
    // The new entry is held by no list. The caller hands it to AddFeeItem or releases it.
    IeQSTradeFee* entry = fees->CreateTradeFee();
    // Only the market code is set. The second argument, the kind type, is left empty for stock
    // entries.
    entry->SetMarket(&market, "");
    entry->SetValues(&tradeType, ratio, &unit, minFee);
    return entry;
}

TEST_F(FeesTest, ListsAreReadOnceAndNamedFromTheTree) {
    int feeType = 1, kind = STOCK_FEE;
    CeQSTradeFeeArray out;
    // Fee type 1 with stock fees holds the two system items that share market 4353 and trade type
    // 1.
    EXPECT_EQ(fees->GetFeeList(&feeType, &kind, &out), 2);
    // Names come from the market tree: kind 0x1101 sits under bourse SH and is itself named SH A.
    EXPECT_EQ(Names(out[0]), "SH|SH A");
    EXPECT_EQ(out[1]->GetUnit(), 1);
    EXPECT_DOUBLE_EQ(out[1]->GetMinFee(), 6.0);
    // GetFeeList appends without clearing out and returns its new size. The second call reuses the
    // entries read the first time, so out[2] and out[0] are the same pointer.
    EXPECT_EQ(fees->GetFeeList(&feeType, &kind, &out), 4) << "appended again, from memory";
    EXPECT_EQ(out[2], out[0]);

    kind = FUTURE_FEE;
    CeQSTradeFeeArray futures;
    ASSERT_EQ(fees->GetFeeList(&feeType, &kind, &futures), 1);
    // A futures fee is shown as the kind name followed by its kind type in brackets.
    EXPECT_EQ(Names(futures[0]), "CFFEX|IF index(IF)");

    kind = PRIORITY_SLIPPAGE;
    CeQSTradeFeeArray priority;
    ASSERT_EQ(fees->GetFeeList(&feeType, &kind, &priority), 1);
    EXPECT_EQ(Names(priority[0]), "|") << "priority slippage is not named";
    CString code;
    // A priority slippage entry gives back its code attribute through GetKindType.
    priority[0]->GetKindType(code);
    EXPECT_STREQ(code.GetString(), "600000");

    feeType = 0;
    kind = STOCK_FEE;
    CeQSTradeFeeArray typeZero;
    EXPECT_EQ(fees->GetFeeList(&feeType, &kind, &typeZero), 1);
    kind = 9;
    // An unknown data kind appends nothing, so the returned size stays at the 1 already in
    // typeZero.
    EXPECT_EQ(fees->GetFeeList(&feeType, &kind, &typeZero), 1) << "no such data kind";
}

TEST_F(FeesTest, AddingToAFreshUserFileCopiesTheSystemEntriesFirst) {
    int feeType = 0, kind = STOCK_SLIPPAGE;
    // 0x1201 is 4609, the SZ A kind.
    IeQSTradeFee* entry = NewFee(fees, 0x1201, 2, "0.05", 3);
    // The user file has no slippage yet. The system entry is copied in first, then the new one is
    // appended, and the file is saved at once.
    fees->AddFeeItem(&feeType, &kind, entry);  // no list read before

    const std::string saved = folder.Read("eQSStrategyUser.xml");
    // The ratio attribute is spelled radio in the file format, and the search must match that
    // spelling.
    const size_t system = saved.find("market_type=\"4353\" trade_type=\"1\" radio=\"0.01\" unit=\"1\"");
    const size_t added = saved.find("market_type=\"4609\" trade_type=\"2\" radio=\"0.05\" unit=\"3\"");
    ASSERT_NE(system, std::string::npos) << saved;
    ASSERT_NE(added, std::string::npos) << saved;
    EXPECT_LT(system, added);
    EXPECT_NE(saved.find("<StockData>"), std::string::npos) << saved;

    CeQSTradeFeeArray out;
    EXPECT_EQ(fees->GetFeeList(&feeType, &kind, &out), 2);
    // After AddFeeItem the caller must not release the entry; the list holds it in second place
    // after the copied system entry.
    EXPECT_EQ(out[1], entry) << "the entry is the configuration's now";
}

// An entry the configuration holds already is not taken again: it would be listed, written
// and released twice.
TEST_F(FeesTest, AddingAnEntryHeldAlreadyChangesNothing) {
    int feeType = 0, kind = STOCK_SLIPPAGE;
    IeQSTradeFee* entry = NewFee(fees, 0x1201, 2, "0.05", 3);
    fees->AddFeeItem(&feeType, &kind, entry);
    const std::string saved = folder.Read("eQSStrategyUser.xml");
    // The same pointer added twice: the list and the file stay as they were.
    fees->AddFeeItem(&feeType, &kind, entry);
    CeQSTradeFeeArray held;
    ASSERT_EQ(fees->GetFeeList(&feeType, &kind, &held), 2);
    fees->AddFeeItem(&feeType, &kind, held[0]);  // one read from the system file
    int futures = FUTURE_SLIPPAGE;
    // An entry held by the stock slippage list is not taken by the futures slippage list either.
    fees->AddFeeItem(&feeType, &futures, entry);  // held by another list
    CeQSTradeFeeArray again, otherList;
    EXPECT_EQ(fees->GetFeeList(&feeType, &kind, &again), 2);
    EXPECT_EQ(fees->GetFeeList(&feeType, &futures, &otherList), 0);
    EXPECT_EQ(folder.Read("eQSStrategyUser.xml"), saved);
    // Close releases every held entry; a duplicate in any list would be released twice here.
    Close();  // each entry released once
    Open();
    CeQSTradeFeeArray reread;
    // The reopened configuration reads two entries back from the user file, so nothing extra was
    // written.
    EXPECT_EQ(fees->GetFeeList(&feeType, &kind, &reread), 2);
}

TEST_F(FeesTest, RewriteAndRemoveTouchOnlyTheFirstMatch) {
    int feeType = 1, kind = STOCK_FEE;
    CeQSTradeFeeArray out;
    ASSERT_EQ(fees->GetFeeList(&feeType, &kind, &out), 2);
    IeQSTradeFee* change = NewFee(fees, 0x1101, 1, "0.5", 9, "7");
    // The match uses market 4353 and trade type 1, which both system items share. Only the first
    // element gets the new ratio, unit and minimum fee.
    fees->ModifyFeeItem(&feeType, &kind, change);  // both elements match; the first is rewritten
    // ModifyFeeItem copies the values and does not keep the entry, so the caller releases it.
    change->Release();
    std::string saved = folder.Read("eQSStrategyUser.xml");
    const size_t rewritten = saved.find("radio=\"0.5\" unit=\"9\" min_fee=\"7\"");
    const size_t second = saved.find("radio=\"0.0009\"");
    ASSERT_NE(rewritten, std::string::npos) << saved;
    ASSERT_NE(second, std::string::npos) << saved;
    EXPECT_LT(rewritten, second);
    // The old first ratio is gone from the user file because that element was rewritten in place.
    EXPECT_EQ(saved.find("radio=\"0.0003\""), std::string::npos) << saved;

    CeQSTradeFeeArray doomed;
    doomed.Add(out[0]);
    // The removal releases out[0]. Neither out nor doomed may touch that pointer afterwards.
    fees->DeleteFeeItems(&feeType, &kind, &doomed);
    CeQSTradeFeeArray left;
    ASSERT_EQ(fees->GetFeeList(&feeType, &kind, &left), 1);
    EXPECT_EQ(left[0], out[1]);
    saved = folder.Read("eQSStrategyUser.xml");
    EXPECT_EQ(saved.find("radio=\"0.5\""), std::string::npos) << "the first element went";
    EXPECT_NE(saved.find("radio=\"0.0009\""), std::string::npos) << saved;
}

TEST_F(FeesTest, RemovingWhatMatchesNothingStillSavesAndReleasesNothing) {
    int feeType = 0, kind = STOCK_SLIPPAGE;
    CeQSTradeFeeArray out;
    ASSERT_EQ(fees->GetFeeList(&feeType, &kind, &out), 1);
    IeQSTradeFee* stranger = fees->CreateTradeFee();
    const short market = 0x1202;
    stranger->SetMarket(&market, "");
    CeQSTradeFeeArray items;
    items.Add(stranger);
    items.Add(nullptr);
    // A held entry would be released by the removal. The stranger matches no held entry and the
    // null entry is skipped.
    fees->DeleteFeeItems(&feeType, &kind, &items);
    // The file is saved even though nothing was removed.
    EXPECT_NE(folder.Read("eQSStrategyUser.xml").find("<Slippage>"), std::string::npos) << "saved";
    // The stranger can still be called, so it was not released; the caller releases it next.
    EXPECT_EQ(stranger->GetMarketType(), 0x1202) << "not released";
    stranger->Release();
    CeQSTradeFeeArray again;
    EXPECT_EQ(fees->GetFeeList(&feeType, &kind, &again), 1);
}

TEST_F(FeesTest, FeesAreFoundByBourseAndTheCodesLetters) {
    int one = 1, zero = 0, two = 2;
    UINT sh = 1, cffex = 6, nine = 9;
    // Bourse number 1 becomes market 0x1101. The match takes the first fee type 1 entry there,
    // whose ratio is 0.0003.
    IeQSTradeFee* stock = fees->FindTradeFee(&one, nullptr, &sh, "600000");
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(Ratio(stock), "0.0003");
    // The code's leading letters, if, match the kind type IF without regard to case.
    IeQSTradeFee* future = fees->FindTradeFee(&one, nullptr, &cffex, "if2412");
    ASSERT_NE(future, nullptr) << "the kind in any letter case";
    EXPECT_EQ(Ratio(future), "0.000025");
    // A code with no leading letters, or an empty code, finds no futures fee.
    EXPECT_EQ(fees->FindTradeFee(&one, nullptr, &cffex, "2412"), nullptr);
    EXPECT_EQ(fees->FindTradeFee(&one, nullptr, &cffex, ""), nullptr);
    // Bourse number 9 maps to market code 0, which no entry has.
    EXPECT_EQ(fees->FindTradeFee(&one, nullptr, &nine, "IF"), nullptr);
    // Fee type 2 has no list in the file.
    EXPECT_EQ(fees->FindTradeFee(&two, nullptr, &sh, "600000"), nullptr);
    EXPECT_EQ(fees->FindTradeFee(&zero, nullptr, &sh, "600000"), nullptr) << "fee type 0 has no 0x1101 entry";
}

TEST_F(FeesTest, MarginEntriesKeepTheTreeInStep) {
    IeQSMarketInfo* tree = fees->GetMarketInfo();
    ASSERT_NE(tree, nullptr);
    const short cffex = 0x4100;
    IeQSKindInfo* stockIndex = tree->FindFutureKind(&cffex, "IF");
    IeQSKindInfo* smallCaps = tree->FindFutureKind(&cffex, "IC");
    ASSERT_TRUE(stockIndex && smallCaps);
    // margin_ratio holds a percentage, so 12 reads as 0.12.
    EXPECT_DOUBLE_EQ(stockIndex->GetMarginRatio(), 0.12);
    // A kind with no margin entry reads as 1.0.
    EXPECT_DOUBLE_EQ(smallCaps->GetMarginRatio(), 1.0) << "no margin entry";

    int feeType = 0, kind = MARGIN_RATE;
    IeQSTradeFee* margin = fees->CreateTradeFee();
    const int none = 0;
    margin->SetMarket(&cffex, "IC");
    // The margin entry sets the IC kind type and a ratio of 15 percent. Trade type and unit are
    // zero.
    margin->SetValues(&none, "15", &none, "");
    fees->AddFeeItem(&feeType, &kind, margin);
    // Adding a margin entry updates the matching kind in the tree at once.
    EXPECT_DOUBLE_EQ(smallCaps->GetMarginRatio(), 0.15);

    CeQSTradeFeeArray out;
    ASSERT_EQ(fees->GetFeeList(&feeType, &kind, &out), 2);
    CeQSTradeFeeArray doomed;
    // out[0] is the IF entry because system entries come before the added one.
    doomed.Add(out[0]);  // the IF entry: released by the removal
    fees->DeleteFeeItems(&feeType, &kind, &doomed);
    EXPECT_DOUBLE_EQ(stockIndex->GetMarginRatio(), 1.0) << "a removed margin reads as 100 percent";
    EXPECT_DOUBLE_EQ(smallCaps->GetMarginRatio(), 0.15);
    EXPECT_NE(folder.Read("eQSStrategyUser.xml").find("kind_type=\"IC\" margin_ratio=\"15\""), std::string::npos);
}

TEST_F(FeesTest, WithoutAnyFileEverythingIsEmpty) {
    // With no system file and no user file, no layer has any element.
    DeleteFileA(folder.ConfigPath("eQSStrategy.xml").c_str());
    Open();
    int feeType = 1, kind = STOCK_FEE;
    CeQSTradeFeeArray out;
    EXPECT_EQ(fees->GetFeeList(&feeType, &kind, &out), 0);
    // Without a file there is no market tree at all.
    EXPECT_EQ(fees->GetMarketInfo(), nullptr);
    IeQSTradeFee* entry = fees->CreateTradeFee();
    // The entry is not taken, so the caller still owns it.
    fees->AddFeeItem(&feeType, &kind, entry);  // no layer has the element: nothing is written
    EXPECT_FALSE(testsupport::FileExists(folder.ConfigPath("eQSStrategyUser.xml")));
    entry->Release();  // still the caller's
    UINT sh = 1;
    EXPECT_EQ(fees->FindTradeFee(&feeType, nullptr, &sh, "600000"), nullptr);
}

}  // namespace
}  // namespace tradetest
