// The CRC-32 of a file on disk: the same value as over its bytes in memory, whatever its size,
// without holding a large file in memory, and an error for a file that cannot be read.
// ACE, behind the CRC, brings in winsock2.h, which must come before windows.h.
#include <winsock2.h>
#include <windows.h>

#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

#include "file_crc32.h"
#include "job_run.h"

namespace {

using ferrix::BufferCrc32;
using ferrix::CalcFileCrc32;
using ferrix::kCrcPieceBytes;

TEST(FileCrc32Test, AFileOfAnySizeHasTheCrcOfItsBytes) {
    testsupport::ScratchFolder folder("校验");
    for (size_t size : {size_t(0), size_t(1), kCrcPieceBytes - 1, kCrcPieceBytes, kCrcPieceBytes + 1,
                        3 * kCrcPieceBytes + 1234}) {
        std::string bytes = fttest::PatternBytes(size, 7);
        std::string path = folder.WriteFile("文件-" + std::to_string(size) + ".bin", bytes);
        uint32_t crc = 0xdeadbeefu;
        EXPECT_EQ(0, CalcFileCrc32(path.c_str(), &crc)) << size;
        EXPECT_EQ(BufferCrc32(bytes.data(), bytes.size()), crc) << size;
    }
}

TEST(FileCrc32Test, AFileThatCannotBeReadIsAnErrorAndLeavesTheCrcAlone) {
    testsupport::ScratchFolder folder;
    std::string held = folder.WriteFile("held.bin", fttest::PatternBytes(3 * kCrcPieceBytes, 3));
    // Another program holding the file with no sharing at all.
    HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    for (const std::string& path : {folder.Path() + "missing.bin", held}) {
        uint32_t crc = 0x12345678u;
        EXPECT_EQ(-1, CalcFileCrc32(path.c_str(), &crc)) << path;
        EXPECT_EQ(0x12345678u, crc) << path;
    }
    CloseHandle(holder);
}

PROCESS_MEMORY_COUNTERS MemoryNow() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

// An installer package of a few hundred megabytes: a 32-bit process often cannot find that much
// memory in one piece, so the check must not need it.
TEST(FileCrc32Test, ALargeFileIsCheckedWithoutHoldingItInMemory) {
    const long long kSize = 256LL * 1024 * 1024 + 4321;
    testsupport::ScratchFolder folder;
    std::string path = folder.Path() + "package.bin";
    ASSERT_TRUE(testsupport::MakeSparseFile(path, kSize));

    std::vector<char> zeros(1024 * 1024, '\0');
    uint32_t expected = 0;
    for (long long left = kSize; left > 0; left -= static_cast<long long>(zeros.size()))
        expected = BufferCrc32(zeros.data(), static_cast<size_t>(std::min<long long>(left, zeros.size())), expected);

    PROCESS_MEMORY_COUNTERS before = MemoryNow();
    uint32_t crc = 0;
    EXPECT_EQ(0, CalcFileCrc32(path.c_str(), &crc));
    PROCESS_MEMORY_COUNTERS after = MemoryNow();
    EXPECT_EQ(expected, crc);
    // The file in memory at once would have raised the peak by its whole size.
    SIZE_T allowed = std::max(before.PeakWorkingSetSize, before.WorkingSetSize) + 32 * 1024 * 1024;
    EXPECT_LT(after.PeakWorkingSetSize, allowed) << before.WorkingSetSize << " / " << before.PeakWorkingSetSize;
    DeleteFileA(path.c_str());
}

}  // namespace
