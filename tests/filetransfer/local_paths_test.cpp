// The name checks that keep a job's files inside its folder, and the size limit of the file CRC.
#include <gtest/gtest.h>

#include "file_crc32.h"
#include "local_paths.h"

namespace {

TEST(LocalPathsTest, OnlyRelativeNamesWithoutParentStepsAreSafe) {
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"update.xml", true},
        {"config\\update.xml", true},
        {"config/sub/update.xml", true},
        {"..update.xml", true},
        {"a..b", true},
        {"行情数据.dat", true},
        {"海運\\運..", true},  // the second byte of 運 is the byte of '\' and no separator
        {"", false},
        {"..", false},
        {"..\\a", false},
        {"a/../../b", false},
        {"a\\..", false},
        {"海運\\..", false},
        {"\\a", false},
        {"/a", false},
        {"C:\\a", false},
        {"C:a", false},
        {"a:b", false},
        // The system opens these as devices, not as files in the folder.
        {"COM1", false},
        {"nul.txt", false},
        {"config\\Aux .xml", false},
        {"CON\\a.txt", false},
        {"COM10", true},
        {"NULL.txt", true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.safe, ferrix::IsSafeRelativeName(c.name)) << c.name;
}

TEST(LocalPathsTest, FolderGetsOneSeparatorAndPartialFileIsNamedForTheServerFile) {
    for (const char* folder : {"C:\\下载", "C:\\下载\\", "C:\\下载/"}) {
        FtsFileInfo file;
        file.LocalPath = folder;
        file.LocalName = "a.txt";
        file.ServerName = "a.srv";
        ferrix::LocalFilePaths paths;
        ASSERT_TRUE(ferrix::MakeLocalFilePaths(file, &paths)) << folder;
        EXPECT_EQ(paths.folder + "a.srv.dat", paths.temporary) << folder;
        EXPECT_EQ(paths.folder + "a.txt", paths.finished) << folder;
        EXPECT_EQ(std::string::npos, paths.folder.find("\\\\")) << folder;
    }
}

TEST(LocalPathsTest, APartialFileThatWouldBeItsOwnFinishedFileIsNamedApart) {
    struct Case {
        const char* localName;
        const char* serverName;
        const char* partialName;
    } cases[] = {
        {"readme.dat", "readme", "readme.part.dat"},
        {"README.DAT", "readme", "readme.part.dat"},
        {"readme.dat.", "readme", "readme.part.dat"},
        {"readme.txt", "readme", "readme.dat"},
        {"readme.part.dat", "readme", "readme.dat"},
    };
    for (const Case& c : cases) {
        FtsFileInfo file;
        file.LocalPath = "C:\\下载";
        file.LocalName = c.localName;
        file.ServerName = c.serverName;
        ferrix::LocalFilePaths paths;
        ASSERT_TRUE(ferrix::MakeLocalFilePaths(file, &paths)) << c.localName;
        EXPECT_EQ(std::string("C:\\下载\\") + c.partialName, paths.temporary) << c.localName;
        EXPECT_EQ(std::string("C:\\下载\\") + c.localName + ".decoding", paths.decoded) << c.localName;
    }
}

TEST(LocalPathsTest, FolderEndingInADoubleByteCharacterGetsItsSeparator) {
    // "淺" ends in the byte '\' in the Chinese code page; it is a character, not a separator.
    FtsFileInfo file;
    file.LocalPath = "C:\\深淺";
    file.LocalName = "a.txt";
    file.ServerName = "a.srv";
    ferrix::LocalFilePaths paths;
    ASSERT_TRUE(ferrix::MakeLocalFilePaths(file, &paths));
    EXPECT_EQ("C:\\深淺\\a.txt", paths.finished);
}

TEST(FileCrcTest, OnlySizesBelowTwoGigabytesFitOneBuffer) {
    struct Case {
        int64_t size;
        bool fits;
    } cases[] = {
        {0, true},
        {0x7fffffffLL, true},
        {0x80000000LL, false},
        {0xffffffffLL, false},
        // Past 4 GB the low 32 bits look small; the whole size must decide.
        {0x100000000LL + 10, false},
        {0x17fffffffLL, false},
        {-1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fits, ferrix::CrcSizeFits(c.size)) << c.size;
}

}  // namespace
