// Finding the installations a program's download folders hold unsettled: the program's own folder
// and the folders named for a version, oldest first, nothing else, and no more entries than the bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UnsettledInstallations.h"
#include "testsupport/ScratchFolder.h"
#include "update/InstallJournal.h"

namespace {

// Marks a folder as holding an unsettled installation by writing a journal file under its
// "updatebackup" subfolder; the only content is one line of text.
void Unsettle(const testsupport::ScratchFolder& root, const std::string& folder) {
    root.WriteFile(folder + "updatebackup\\" + kInstallJournalName, "installing\r\n");
}

// Expected: the program folder first (empty version), then 1.9.0, 1.10.0 and 2, ordered by number
// rather than by text, where "1.10.0" would come before "1.9.0". Left out are 1.2 (no journal),
// "版本" and "1.0-beta" (no version name), the file named 3.0, and folder 8, which is another
// program's.
TEST(UnsettledScanTest, FindsTheProgramFolderThenTheVersionsFromTheOldest) {
    testsupport::ScratchFolder root{"下载根目录"};
    const std::string program = root.MakeFolder("7");
    Unsettle(root, "7\\");
    for (const char* version : {"1.10.0", "2", "1.9.0"}) Unsettle(root, std::string("7\\") + version + "\\");
    root.WriteFile("7\\1.2\\updatetemp\\update.xml", "<files/>");   // downloaded, never installed
    Unsettle(root, "7\\版本\\");                                       // no name a download gives
    Unsettle(root, "7\\1.0-beta\\");
    root.WriteFile("7\\3.0", "a file");
    Unsettle(root, "8\\1.0.0\\");                                      // another program's

    std::vector<UnsettledInstallation> found;
    ASSERT_TRUE(FindUnsettledInstallations(program, &found));
    std::vector<std::pair<std::string, std::string>> seen;
    for (const UnsettledInstallation& one : found) seen.push_back({one.folder, one.version});
    const std::vector<std::pair<std::string, std::string>> expected = {
        {program, ""}, {program + "1.9.0\\", "1.9.0"}, {program + "1.10.0\\", "1.10.0"}, {program + "2\\", "2"}};
    EXPECT_EQ(expected, seen);
}

// One file more than kMaxDownloadFolderEntries overfills the program folder. The scan must then
// fail and leave the list empty, dropping the stale entry put in beforehand, instead of returning
// a partial list as complete.
TEST(UnsettledScanTest, AFolderWithMoreEntriesThanTheBoundIsNotTakenForSettled) {
    testsupport::ScratchFolder root;
    const std::string program = root.MakeFolder("7");
    for (size_t i = 0; i <= kMaxDownloadFolderEntries; ++i) root.WriteFile("7\\f" + std::to_string(i), "");
    std::vector<UnsettledInstallation> found = {{"stale", ""}};
    EXPECT_FALSE(FindUnsettledInstallations(program, &found));
    EXPECT_TRUE(found.empty());
}

// Version parts compare as numbers: "01.2" comes before "1.10" because 1 = 1 and 2 < 10. A version
// that is a prefix of another comes first ("1.0" before "1.0.0"). Parts longer than 64 bits (20
// and 21 digits) still compare correctly, and equal versions are not before each other.
TEST(UnsettledScanTest, OrdersVersionsByTheirNumbers) {
    struct Case {
        const char* a;
        const char* b;
        bool before;
    } cases[] = {
        {"1.9.0", "1.10.0", true},
        {"1.10.0", "1.9.0", false},
        {"1.0", "1.0.0", true},
        {"01.2", "1.10", true},
        {"99999999999999999999", "100000000000000000000", true},
        {"2.0", "2.0", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.before, VersionBefore(c.a, c.b)) << c.a << " " << c.b;
}

}  // namespace
