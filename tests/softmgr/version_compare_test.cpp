// Version comparisons of a catalogue entry: state, minimum version and the upgrade target test.
#include <gtest/gtest.h>

#include "SoftwareEntry.h"

namespace {

TEST(VersionCompareTest, ComparesPartByPartAsNumbers) {
    struct Case {
        const char* installed;
        const char* other;
        int state;          // CompareVersion(installed, other as published)
        bool below;         // IsBelowVersion(installed, other as minimum)
        bool notNewer;      // IsNotNewerThan(installed, other)
    } cases[] = {
        {"1.2.10", "1.2.9", 3, false, false},
        {"1.2.9", "1.2.10", 2, true, true},
        {"1.2", "1.2.0", 2, true, true},
        {"1.2.0", "1.2.0", 3, false, true},
        {"", "1.0.0", 2, true, true},
        {"2.0.0", "", 2, false, true},
        {"1..2", "1.2", 3, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.state, CSoftwareEntry::CompareVersion(c.installed, c.other)) << c.installed << " " << c.other;
        EXPECT_EQ(c.below, CSoftwareEntry::IsBelowVersion(c.installed, c.other)) << c.installed << " " << c.other;
        EXPECT_EQ(c.notNewer, CSoftwareEntry::IsNotNewerThan(c.installed, c.other)) << c.installed << " " << c.other;
    }
}

}  // namespace
