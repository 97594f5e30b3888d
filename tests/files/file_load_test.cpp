#include <gtest/gtest.h>
#include <tinyxml.h>
#include <windows.h>

#include <string>

#include "files/file_load.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/SystemFiles.h"

using files::FileLoad;
using testsupport::ScratchFolder;

namespace {

const char kSetting[] = "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\r\n<config><server ip=\"主站\" /></config>\r\n";
// Longer than any file these tests read whole.
const size_t kLongestFile = 4096;

// How the read of a file that is later rewritten whole ended: only a file that is there and
// cannot be opened must be left alone, and the reason is given.
TEST(FileLoadTest, TellsAMissingFileFromOneThatCannotBeOpened) {
    ScratchFolder folder("读取");
    const std::string good = folder.WriteFile("setting.xml", kSetting);
    const std::string damaged = folder.WriteFile("damaged.xml", "<config><server>");
    const std::string held = folder.WriteFile("held.xml", kSetting);
    std::string folderInItsPlace = folder.MakeFolder("folder.xml");
    folderInItsPlace.pop_back();
    HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);

    struct Case {
        std::string path;
        FileLoad xml;
        FileLoad bytes;
    };
    const Case cases[] = {
        {good, FileLoad::Loaded, FileLoad::Loaded},
        {damaged, FileLoad::Damaged, FileLoad::Loaded},
        {held, FileLoad::Unopened, FileLoad::Unopened},
        {folder.Path() + "missing.xml", FileLoad::Missing, FileLoad::Missing},
        {folder.Path() + "missing\\setting.xml", FileLoad::Missing, FileLoad::Missing},
        {folderInItsPlace, FileLoad::Missing, FileLoad::Missing},
        {"", FileLoad::Missing, FileLoad::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TiXmlDocument document;
        unsigned long error = 0;
        EXPECT_EQ(c.xml, files::LoadXmlDocument(document, c.path.c_str(), &error));
        EXPECT_EQ(c.path, document.Value());
        std::string bytes = "stale";
        EXPECT_EQ(c.bytes, files::ReadFileBytes(c.path.c_str(), bytes, kLongestFile, &error));
        if (c.bytes == FileLoad::Unopened) {
            EXPECT_EQ(static_cast<unsigned long>(ERROR_SHARING_VIOLATION), error);
        }
        if (c.bytes != FileLoad::Loaded) {
            EXPECT_EQ("", bytes);
        }
    }
    CloseHandle(holder);

    TiXmlDocument document;
    ASSERT_EQ(FileLoad::Loaded, files::LoadXmlDocument(document, good.c_str()));
    EXPECT_STREQ("主站", document.RootElement()->FirstChildElement("server")->Attribute("ip"));
    std::string bytes;
    ASSERT_EQ(FileLoad::Loaded, files::ReadFileBytes(good.c_str(), bytes, kLongestFile));
    EXPECT_EQ(kSetting, bytes);
}

// A file that opens but whose read fails is as unknown as one that cannot be opened: never taken
// for a damaged document that may be replaced.
TEST(FileLoadTest, AFileThatOpensButCannotBeReadIsUnopened) {
    const std::string folder = testsupport::UnreadableProgramFolder();
    if (folder.empty()) GTEST_SKIP() << "no unreadable file: the test run links one where the machine has one";
    const std::string path = folder + "config\\setting.xml";
    TiXmlDocument document;
    unsigned long error = 0;
    EXPECT_EQ(FileLoad::Unopened, files::LoadXmlDocument(document, path.c_str(), &error));
    EXPECT_NE(0ul, error);
    std::string bytes = "stale";
    error = 0;
    EXPECT_EQ(FileLoad::Unopened, files::ReadFileBytes(path.c_str(), bytes, kLongestFile, &error));
    EXPECT_NE(0ul, error);
    EXPECT_EQ("", bytes);
}

// A whole read takes a file up to its reader's bound; one byte more is refused by the size of the
// open file, all 64 bits of it, before a byte is read.
TEST(FileLoadTest, AWholeReadRefusesAFileLongerThanItsBound) {
    ScratchFolder folder("上限");
    const size_t kBound = 100;
    const std::string atBound(kBound, 'a');
    // Past 4 GiB by less than the bound: the low half of its size alone would pass for a short file.
    const std::string wrapped = folder.Path() + "wrapped.bin";
    ASSERT_TRUE(testsupport::MakeSparseFile(wrapped, (1LL << 32) + 10));
    const struct {
        std::string path;
        FileLoad outcome;
        std::string bytes;
    } cases[] = {
        {folder.WriteFile("empty.bin", ""), FileLoad::Loaded, ""},
        {folder.WriteFile("at.bin", atBound), FileLoad::Loaded, atBound},
        {folder.WriteFile("past.bin", atBound + "b"), FileLoad::Damaged, ""},
        {wrapped, FileLoad::Damaged, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = "stale";
        EXPECT_EQ(c.outcome, files::ReadFileBytes(c.path.c_str(), bytes, kBound));
        EXPECT_EQ(c.bytes, bytes);
    }
}

}  // namespace
