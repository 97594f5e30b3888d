// The plain INI helpers on real files in a temporary folder, with GBK sections, keys and values.
#include "shell/common/IniFunctions.h"

#include <gtest/gtest.h>

#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

namespace {
// Lines end in CRLF. The first section holds five keys, including an empty value, the largest int
// and a negative number.
const char kSample[] =
    "[行情]\r\n"
    "服务器=上海电信\r\n"
    "端口=7709\r\n"
    "empty=\r\n"
    "big=2147483647\r\n"
    "negative=-5\r\n"
    "[other]\r\n"
    "x=1\r\n";
}  // namespace

TEST(IniFunctionsTest, ListsTheKeyNamesOfASection) {
    testsupport::ScratchFolder folder("外壳测试");
    std::string path = folder.WriteFile("配置.ini", kSample);
    CStringArray names;
    // The stale entry shows the list is cleared before it is filled: the call yields five names,
    // not six.
    names.Add("stale");
    ASSERT_TRUE(GetIniKeyNames("行情", &names, path.c_str()));
    ASSERT_EQ(5, names.GetSize());
    EXPECT_STREQ("服务器", names[0]);
    EXPECT_STREQ("端口", names[1]);
    EXPECT_STREQ("negative", names[4]);

    // A missing section succeeds with an empty list. A missing, empty or null file and a null
    // array all fail, and the missing file still leaves the list empty.
    ASSERT_TRUE(GetIniKeyNames("none", &names, path.c_str()));
    EXPECT_EQ(0, names.GetSize());
    names.Add("stale");
    EXPECT_FALSE(GetIniKeyNames("行情", &names, (folder.Path() + "missing.ini").c_str()));
    EXPECT_EQ(0, names.GetSize());
    EXPECT_FALSE(GetIniKeyNames("行情", &names, folder.WriteFile("empty.ini", "").c_str()));
    EXPECT_FALSE(GetIniKeyNames("行情", &names, nullptr));
    EXPECT_FALSE(GetIniKeyNames("行情", nullptr, path.c_str()));
}

// A file longer than any of ours (an update or the configuration list may write one) has its names
// read into no buffer as long as itself: no names, as for an empty file. One at the bound is read.
TEST(IniFunctionsTest, KeyNamesAreReadFromAFileNoLongerThanTheBound) {
    testsupport::ScratchFolder folder("外壳测试");
    const std::string head = "[行情]\r\n服务器=";
    // The file is sized to the bound exactly: head, then limit - head - 2 'v's, then the 2-byte
    // CRLF, giving head + (limit - head - 2) + 2 = limit bytes. past.ini adds one ';' to reach
    // limit + 1.
    const std::string atBound = head + std::string(kIniNamesFileByteLimit - head.size() - 2, 'v') + "\r\n";
    const struct {
        std::string path;
        BOOL read;
    } cases[] = {
        {folder.WriteFile("at.ini", atBound), TRUE},
        {folder.WriteFile("past.ini", atBound + ";"), FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CStringArray names;
        names.Add("stale");
        EXPECT_EQ(c.read, GetIniKeyNames("行情", &names, c.path.c_str()));
        // Each case starts with a stale entry, so a refused file must still leave the list empty.
        ASSERT_EQ(c.read ? 1 : 0, names.GetSize());
        if (c.read) {
            EXPECT_STREQ("服务器", names[0]);
        }
    }
}

// Gigabytes of a file are refused by its size: the process never holds them.
TEST(IniFunctionsTest, KeyNamesOfAFileOfGigabytesAreNotRead) {
    testsupport::ScratchFolder folder("外壳测试");
    const std::string path = folder.Path() + "huge.ini";
    // 3 << 29 is 1,610,612,736 bytes, about 1.5 GiB. The sparse file takes little disk, but
    // reading it would push peak memory far past the 256 MiB allowed below.
    ASSERT_TRUE(testsupport::MakeSparseFile(path, 3LL << 29));
    const size_t peakBefore = testsupport::PeakMemory();
    CStringArray names;
    EXPECT_FALSE(GetIniKeyNames(nullptr, &names, path.c_str()));
    EXPECT_EQ(0, names.GetSize());
    EXPECT_LT(testsupport::PeakMemory(), peakBefore + 256 * 1024 * 1024) << "the file was read";
}

TEST(IniFunctionsTest, ReadsStringsOfAnyLength) {
    testsupport::ScratchFolder folder("外壳测试");
    const std::string longValue(1000, 'v');
    // Values of 1000 and 255 characters must both come back whole.
    std::string path = folder.WriteFile("long.ini", "[s]\r\nlong=" + longValue + "\r\nexact=" + std::string(255, 'e') + "\r\n");
    EXPECT_EQ(1000, GetIniString("s", "long", "", path.c_str()).GetLength());
    EXPECT_STREQ(longValue.c_str(), GetIniString("s", "long", "", path.c_str()));
    EXPECT_EQ(255, GetIniString("s", "exact", "", path.c_str()).GetLength());
    EXPECT_STREQ("默认", GetIniString("s", "none", "默认", path.c_str()));
    // A null default reads as an empty string.
    EXPECT_STREQ("", GetIniString("s", "none", nullptr, path.c_str()));
}

TEST(IniFunctionsTest, ReadIniStringReportsMissingFilesAndEmptyValues) {
    testsupport::ScratchFolder folder("外壳测试");
    std::string path = folder.WriteFile("配置.ini", kSample);
    CString out("untouched");
    // A missing file or a null path fails without touching out. An empty value also returns FALSE,
    // but sets out to "", so FALSE alone does not tell whether out changed.
    EXPECT_FALSE(ReadIniString("行情", "服务器", out, (folder.Path() + "missing.ini").c_str()));
    EXPECT_STREQ("untouched", out);
    EXPECT_FALSE(ReadIniString("行情", "服务器", out, nullptr));
    EXPECT_STREQ("untouched", out);
    EXPECT_TRUE(ReadIniString("行情", "服务器", out, path.c_str()));
    EXPECT_STREQ("上海电信", out);
    EXPECT_FALSE(ReadIniString("行情", "empty", out, path.c_str()));
    EXPECT_STREQ("", out);
}

TEST(IniFunctionsTest, ReadIniIntTakesTheLargestIntAsMissing) {
    testsupport::ScratchFolder folder("外壳测试");
    std::string path = folder.WriteFile("配置.ini", kSample);
    // The largest int, 2147483647, counts as missing: it returns FALSE with 0, the same as an
    // absent key.
    struct Case { const char* key; BOOL found; int value; } cases[] = {
        {"端口", TRUE, 7709},
        {"negative", TRUE, -5},
        {"big", FALSE, 0},
        {"absent", FALSE, 0},
    };
    for (const Case& c : cases) {
        int value = 99;
        EXPECT_EQ(c.found, ReadIniInt("行情", c.key, &value, path.c_str())) << c.key;
        EXPECT_EQ(c.value, value) << c.key;
    }
    // A missing file differs from a missing key: the call returns FALSE, but value keeps its 99.
    int value = 99;
    EXPECT_FALSE(ReadIniInt("行情", "端口", &value, (folder.Path() + "missing.ini").c_str()));
    EXPECT_EQ(99, value);
}

TEST(IniFunctionsTest, WritesOnlyIntoExistingFiles) {
    testsupport::ScratchFolder folder("外壳测试");
    std::string path = folder.WriteFile("配置.ini", kSample);
    // A new section and key are added to an existing file.
    EXPECT_TRUE(WriteIniString("新节", "新键", "新值", path.c_str()));
    EXPECT_STREQ("新值", GetIniString("新节", "新键", "", path.c_str()));
    std::string missing = folder.Path() + "missing.ini";
    EXPECT_FALSE(WriteIniString("s", "k", "v", missing.c_str()));
    // INVALID_FILE_ATTRIBUTES here means no file was created at the missing path.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(missing.c_str()));
    EXPECT_FALSE(WriteIniString("s", "k", "v", nullptr));
}
