// A file copied over another: the source's bytes in place on success, the old file whole on any
// failure, nothing left beside it either way, the source read in bounded chunks.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/safe_copy.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchFolder.h"

namespace {

// Bytes that differ from one chunk to the next, so that a chunk out of place or twice shows.
std::string Bytes(size_t count, unsigned seed) {
    std::string bytes(count, '\0');
    for (size_t at = 0; at < count; ++at) bytes[at] = static_cast<char>(at * 31 + at / 4093 + seed);
    return bytes;
}

// The names in the folder, sorted, each followed by ';'.
std::string SortedNames(const std::string& folder) {
    const std::string listed = testsupport::NamesIn(folder);
    std::vector<std::string> names;
    for (size_t start = 0, end; (end = listed.find(';', start)) != std::string::npos; start = end + 1)
        names.push_back(listed.substr(start, end - start));
    std::sort(names.begin(), names.end());
    std::string sorted;
    for (const std::string& name : names) sorted += name + ";";
    return sorted;
}

TEST(SafeCopyTest, CopiesWholeOrLeavesTheOldFileAsItWas) {
    const std::string old = "MZ the old installer";
    struct Case {
        const char* what;
        bool sourceThere;
        std::string source;
        unsigned long long failAt;   // the seam fails the copy once this many bytes are copied; 0 never
        bool copied;
        DWORD error;                 // GetLastError after a failure
    };
    const Case cases[] = {
        {"missing source", false, "", 0, false, ERROR_FILE_NOT_FOUND},
        {"failure in the middle", true, Bytes(3 * files::kCopyChunkBytes + 5, 1), files::kCopyChunkBytes + 1, false,
         ERROR_DISK_FULL},
        {"success", true, std::string("MZ new\0\xff bytes", 14), 0, true, ERROR_SUCCESS},
        {"empty source", true, "", 0, true, ERROR_SUCCESS},
        {"a source larger than one chunk", true, Bytes(2 * files::kCopyChunkBytes + 1000, 2), 0, true,
         ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        testsupport::ScratchFolder folder("安全复制");
        const std::string from = folder.Path() + "新\\Mendrow.exe";
        folder.MakeFolder("新");
        if (c.sourceThere) folder.WriteFile("新\\Mendrow.exe", c.source);
        const std::string to = folder.WriteFile("Mendrow.exe", old);

        unsigned long long seen = 0;
        bool bounded = true;
        const files::CopyChunkSeam seam = [&](unsigned long long copied) -> unsigned long {
            bounded = bounded && copied > seen && copied - seen <= files::kCopyChunkBytes;
            seen = copied;
            return c.failAt && copied >= c.failAt ? ERROR_DISK_FULL : ERROR_SUCCESS;
        };
        SetLastError(ERROR_SUCCESS);
        const bool result = files::CopyFileSafely(from.c_str(), to.c_str(), seam);
        const DWORD error = GetLastError();

        EXPECT_EQ(c.copied, result) << c.what;
        if (!c.copied) {
            EXPECT_EQ(c.error, error) << c.what;
        }
        // Compared without printing: the larger files run to hundreds of kilobytes.
        EXPECT_TRUE(testsupport::ReadWholeFile(to) == (c.copied ? c.source : old)) << c.what;
        EXPECT_EQ("Mendrow.exe;新;", SortedNames(folder.Path())) << c.what << ": nothing beside it";
        EXPECT_TRUE(bounded) << c.what << ": read in chunks of at most " << files::kCopyChunkBytes;
        if (c.copied) {
            EXPECT_EQ(c.source.size(), seen) << c.what;
        }
        if (c.sourceThere) {
            EXPECT_TRUE(testsupport::ReadWholeFile(from) == c.source) << c.what << ": source kept";
        }
    }
}

// A copy onto a file that is not there makes it; one without a seam copies the same.
TEST(SafeCopyTest, MakesAMissingTargetWithoutASeam) {
    testsupport::ScratchFolder folder;
    const std::string source = Bytes(files::kCopyChunkBytes + 1, 3);
    const std::string from = folder.WriteFile("source.bin", source);
    const std::string to = folder.Path() + "target.bin";
    ASSERT_TRUE(files::CopyFileSafely(from.c_str(), to.c_str()));
    EXPECT_TRUE(testsupport::ReadWholeFile(to) == source);
    EXPECT_EQ("source.bin;target.bin;", SortedNames(folder.Path()));
}

}  // namespace
