// Ferrix.dll through its exports: start-up results for missing neighbours, job ids, the file
// CRC-32, and the log switch.
#include <gtest/gtest.h>

#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

#include "ferrix_module.h"

namespace {

using fttest::AllBesides;
using fttest::CurrentFolder;
using fttest::FerrixModule;
using testsupport::FileExists;
using testsupport::ReadWholeFile;

// The CRC-32 of ISO 3309 bit by bit: the reference the library's result is held to.
uint32_t ReferenceCrc32(const std::string& bytes) {
    // The bitwise CRC-32 uses the reflected polynomial 0xedb88320. The mask 0u - (crc & 1) is all
    // ones when the low bit is set and zero otherwise, so the polynomial is XORed in only then.
    // Starting from 0xffffffff and inverting at the end gives 0 for an empty input, which matches
    // the "empty" case.
    uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

TEST(FerrixLibraryTest, StartUpReportsMissingNeighboursButStaysUsable) {
    testsupport::ScratchFolder work;
    CurrentFolder current(work.Path());
    struct Case {
        const char* what;
        std::vector<std::string> besides;
        int result;
    } cases[] = {
        {"everything", AllBesides(), FTS_INIT_OK},
        {"no qvzlib.dll", {"Log.dll", "lzma.exe"}, FTS_INIT_NO_COMPRESSION_LIBRARY},
        {"no Log.dll", {"qvzlib.dll", "lzma.exe"}, FTS_INIT_NO_LOG_LIBRARY},
    };
    for (const Case& c : cases) {
        FerrixModule ferrix(c.besides);
        ASSERT_TRUE(ferrix.Loaded()) << c.what;
        EXPECT_EQ(c.result, ferrix.FtsLibInit()) << c.what;
        IFtsOption* option = ferrix.NewFtsOption();
        ASSERT_NE(nullptr, option) << c.what;
        option->AddRef();
        IFtsTransferJob* job = ferrix.CreateTransferInstance(option);
        ASSERT_NE(nullptr, job) << c.what;
        job->AddRef();
        EXPECT_EQ(0, job->GetJobId()) << c.what;
        job->Release();
        option->Release();
        ferrix.FtsLibFini();
    }
}

// The same option is used across two rounds of init and fini, and each round must number its jobs
// 0, 1 and 2 again.
TEST(FerrixLibraryTest, JobIdsCountFromZeroAfterEveryStart) {
    testsupport::ScratchFolder work;
    CurrentFolder current(work.Path());
    FerrixModule ferrix(AllBesides());
    ASSERT_TRUE(ferrix.Loaded());
    IFtsOption* option = ferrix.NewFtsOption();
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(FTS_INIT_OK, ferrix.FtsLibInit());
        for (int expected = 0; expected < 3; ++expected) {
            IFtsTransferJob* job = ferrix.CreateTransferInstance(option);
            job->AddRef();
            EXPECT_EQ(expected, job->GetJobId()) << "round " << round;
            // Release returning 0 shows that the test held the last reference.
            EXPECT_EQ(0, job->Release());
        }
        ferrix.FtsLibFini();
    }
    option->Release();
}

TEST(FerrixLibraryTest, CalcCrc32IsTheStandardCrcOfTheWholeFile) {
    testsupport::ScratchFolder folder("校验");
    FerrixModule ferrix(AllBesides());
    ASSERT_TRUE(ferrix.Loaded());
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t crc;
    } cases[] = {
        {"empty", "", 0},
        {"check value", "123456789", 0xCBF43926u},
        {"text", "The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const Case& c : cases) {
        // The preset 0xdeadbeef shows that the empty file's result of 0 was actually written.
        uint32_t crc = 0xdeadbeefu;
        EXPECT_EQ(0, ferrix.CalcCrc32(folder.WriteFile("文件.bin", c.bytes).c_str(), &crc)) << c.what;
        EXPECT_EQ(c.crc, crc) << c.what;
    }
    // The 3 MB + 17 file's bytes vary with their position, and its CRC is held to the bitwise
    // reference above.
    std::string large(3 * 1024 * 1024 + 17, '\0');
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 7919) >> 3);
    uint32_t crc = 0;
    EXPECT_EQ(0, ferrix.CalcCrc32(folder.WriteFile("large.bin", large).c_str(), &crc));
    EXPECT_EQ(ReferenceCrc32(large), crc);
}

TEST(FerrixLibraryTest, CalcCrc32OfMissingFileLeavesTheCrcAlone) {
    testsupport::ScratchFolder folder;
    FerrixModule ferrix(AllBesides());
    ASSERT_TRUE(ferrix.Loaded());
    uint32_t crc = 0x12345678u;
    // A file that cannot be opened returns -1 and must leave the caller's value unchanged.
    EXPECT_EQ(-1, ferrix.CalcCrc32((folder.Path() + "missing.bin").c_str(), &crc));
    EXPECT_EQ(0x12345678u, crc);
}

TEST(FerrixLibraryTest, CalcCrc32RefusesFilesOfTwoGigabytesAndMore) {
    testsupport::ScratchFolder folder;
    FerrixModule ferrix(AllBesides());
    ASSERT_TRUE(ferrix.Loaded());
    // Sparse files: only their size is real. 4 GB + 9 has the low 32 bits of a 9-byte file.
    for (long long size : {0x80000000LL, 0x100000000LL + 9}) {
        std::string path = folder.Path() + "huge-" + std::to_string(size) + ".bin";
        // A folder whose file system cannot make a sparse file of this size skips the test instead
        // of failing it.
        if (!testsupport::MakeSparseFile(path, size)) GTEST_SKIP() << "no sparse file of " << size << " bytes here";
        uint32_t crc = 0x5555u;
        // 2147483648 bytes is the first refused size, and the 4 GB + 9 file must be refused too.
        EXPECT_EQ(-1, ferrix.CalcCrc32(path.c_str(), &crc)) << size;
        EXPECT_EQ(0x5555u, crc) << size;
        DeleteFileA(path.c_str());
    }
}

// The log file FtsClient.log appears only when log.xml is in the current folder. When it does, it
// holds the init and fini lines and the proxy address, but never the password.
TEST(FerrixLibraryTest, LogFileIsWrittenOnlyWhenLogXmlIsInTheCurrentFolder) {
    for (bool switchedOn : {false, true}) {
        testsupport::ScratchFolder work("日志");
        if (switchedOn) work.WriteFile("log.xml", "<log/>");
        CurrentFolder current(work.Path());
        {
            FerrixModule ferrix(AllBesides());
            ASSERT_TRUE(ferrix.Loaded());
            ASSERT_EQ(FTS_INIT_OK, ferrix.FtsLibInit());
            IFtsOption* option = ferrix.NewFtsOption();
            option->SetOption("http", "10.1.1.1", 8080, "user", "secret-word", "127.0.0.1:9");
            // The option is released before fini, so its logging falls between the init and fini
            // lines.
            option->Release();
            ferrix.FtsLibFini();
        }
        std::string log = ReadWholeFile(work.Path() + "FtsClient.log");
        EXPECT_EQ(switchedOn, FileExists(work.Path() + "FtsClient.log"));
        if (!switchedOn) continue;
        EXPECT_NE(std::string::npos, log.find("FtsLib 初始化完成\n"));
        EXPECT_NE(std::string::npos, log.find("FtsLib 释放资源完成\n"));
        EXPECT_NE(std::string::npos, log.find("10.1.1.1"));
        EXPECT_EQ(std::string::npos, log.find("secret-word"));
    }
}

}  // namespace
