// The string table: the own-selection block name, the ranges that hold texts and the gaps that
// do not, and the 259-character cut.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "LingvarFixture.h"
#include "LingvarIds.h"
#include "TestResources.h"

namespace {

using lingvartest::Lingvar;

TEST(StringsTest, OwnSelectionBlockNameIsZiXuan) {
    ILangInterface* lingvar = Lingvar();
    ASSERT_NE(lingvar, nullptr);
    // The one-argument form and the form that names the resource module must return the same text.
    EXPECT_STREQ(lingvar->GetString(IDS_SELFBLOCK).GetString(), "自选");
    EXPECT_STREQ(lingvar->GetString(lingvartest::LingvarModule(), IDS_SELFBLOCK).GetString(), "自选");
}

TEST(StringsTest, TextsFillTheirRangesAndNothingElse) {
    ILangInterface* lingvar = Lingvar();
    ASSERT_NE(lingvar, nullptr);
    struct Range {
        UINT first;
        UINT last;
    };
    // Inclusive ranges of ids in which every id must have a non-empty text.
    const Range ranges[] = {{4006, 4019}, {4021, 4028}, {4228, 4233}, {4250, 4672}};
    for (const Range& range : ranges)
        for (UINT id = range.first; id <= range.last; ++id) EXPECT_FALSE(lingvar->GetString(id).IsEmpty()) << id;
    // The ids just outside each range, plus an unrelated id and zero, must have no text.
    const UINT gaps[] = {4005, 4020, 4029, 4227, 4234, 4249, 4673, 3017, 0};
    for (UINT id : gaps) EXPECT_TRUE(lingvar->GetString(id).IsEmpty()) << id;
}

TEST(StringsTest, ReadsTextsOfAnotherModuleAndCutsLongOnes) {
    ILangInterface* lingvar = Lingvar();
    ASSERT_NE(lingvar, nullptr);
    HMODULE self = GetModuleHandleA(nullptr);
    EXPECT_STREQ(lingvar->GetString(self, IDS_TEST_CHINESE).GetString(), "行情中心");
    // The test module's long string comes back cut to exactly 259 characters.
    EXPECT_EQ(std::string(lingvar->GetString(self, IDS_TEST_LONG).GetString()), std::string(259, 'x'));
    // The test program's own table has no IDS_SELFBLOCK, so the module argument decides where the
    // lookup happens.
    EXPECT_TRUE(lingvar->GetString(self, IDS_SELFBLOCK).IsEmpty());
}

}  // namespace
