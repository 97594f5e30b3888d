// Whole downloads through Ferrix.dll, the middleware library and the simulator's file server:
// chunks, decoding, checksums, and the server's faults.
#include <gtest/gtest.h>

#include <memory>

#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

#include "ferrix_module.h"
#include "middleware_sim.h"
#include "notice_recorder.h"
#include "qvzlib.h"

namespace {

using fttest::AllBesides;
using fttest::FerrixModule;
using fttest::Notice;
using fttest::NoticeRecorder;
using middlewaresim::CMiddlewareSim;
using testsupport::FileExists;
using testsupport::ProgramFolder;
using testsupport::ReadWholeFile;

// Drives whole downloads through the loaded transfer library against a simulator file server, then
// checks the local folder, the job's notices and the simulator's log. Each test builds the served
// bytes from Pattern or a fixture file and takes the expected checksum from Crc32Of. Record
// describes each file to fetch. StartJob joins an option, a job and a fresh NoticeRecorder, and
// Download waits for the end notice and releases the job and its option. SetUp loads and
// initialises the module; UseModule ends that library before it loads another folder of modules,
// and TearDown always ends the library last.
std::string Fixture(const std::string& name) { return ProgramFolder() + "filetransfer_fixtures\\" + name; }

// Gives deterministic bytes that depend on their position, so a chunk written at a wrong offset
// changes the file. The low byte of i*131 alone would repeat every 256 bytes; xoring in i>>9
// shifts that every 512 bytes, so slices at different offsets generally differ.
std::string Pattern(size_t count) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 131) ^ (i >> 9));
    return bytes;
}

// Computes the bitwise reflected CRC-32 with the 0xedb88320 polynomial, an all-ones start and a
// final inversion. The tests pass this value to the library as the expected checksum.
uint32_t Crc32Of(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is xored in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Packs bytes with qv_compress from qvzlib.dll in the program folder. It returns an empty string
// when the function is missing or reports a non-zero result.
std::string QvCompress(const std::string& bytes) {
    HMODULE module = LoadLibraryExA((ProgramFolder() + "qvzlib.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    auto compress = reinterpret_cast<QvCompressFunc>(reinterpret_cast<void*>(GetProcAddress(module, "qv_compress")));
    auto release = reinterpret_cast<QvFreeFunc>(reinterpret_cast<void*>(GetProcAddress(module, "qv_free")));
    unsigned char* output = nullptr;
    unsigned int length = 0;
    std::string packed;
    if (compress && compress(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
                             &output, &length) == 0) {
        packed.assign(reinterpret_cast<char*>(output), length);
        // The output buffer came from the DLL, so it goes back through the DLL's own qv_free
        // before FreeLibrary unloads that code.
        release(output);
    }
    FreeLibrary(module);
    return packed;
}

// The simulator on a folder of its own (a folder holds one simulator's port file and log),
// serving what is put into its "files\soft\" folder.
class FileServer {
public:
    // Member order matters here: m_folder is declared first, so it exists before m_files creates
    // files\soft inside it and before the simulator starts on its path. The switches are spliced
    // into the files element as extra attributes; for example, drop_after="1" yields <files
    // root="files" drop_after="1"/>.
    explicit FileServer(const std::string& switches = "")
        : m_files(m_folder.MakeFolder("files\\soft")),
          m_sim(m_folder.Path(), "<scenario><files root=\"files\" " + switches + "/></scenario>") {}
    // Writes straight into the served folder, so the simulator finds the file under soft/ plus
    // this name, which is where Record's ServerPath points.
    void Put(const std::string& name, const std::string& bytes) { testsupport::WriteWholeFile(m_files + name, bytes); }
    CMiddlewareSim& Sim() { return m_sim; }
    // The server list that StartJob hands to SetOption.
    std::string Servers() const { return m_sim.Servers(); }

private:
    testsupport::ScratchFolder m_folder{"文件服务"};
    std::string m_files;
    CMiddlewareSim m_sim;
};

// Owns the loaded module, the local download folder and every recorder made during a test.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With AllBesides the module must load and initialise fully, unlike UseModule, which takes
        // the expected init code as an argument.
        m_ferrix = std::make_unique<FerrixModule>(AllBesides());
        ASSERT_TRUE(m_ferrix->Loaded());
        ASSERT_EQ(FTS_INIT_OK, m_ferrix->FtsLibInit());
    }
    // Runs after ASSERT failures too, so a module that was loaded is always ended.
    void TearDown() override { EndLibrary(); }

    // Uses another program folder (the modules beside Ferrix.dll) from now on.
    void UseModule(const std::vector<std::string>& besides, int expectedInit) {
        // The current library ends and its module object is dropped before the new module is
        // loaded.
        EndLibrary();
        m_ferrix = std::make_unique<FerrixModule>(besides);
        ASSERT_TRUE(m_ferrix->Loaded());
        // This is EXPECT, not ASSERT: a reduced folder reports codes such as
        // FTS_INIT_NO_COMPRESSION_LIBRARY, and the test goes on with that library.
        EXPECT_EQ(expectedInit, m_ferrix->FtsLibInit());
    }
    // Ends the library; it waits for the job threads still on their way out.
    void EndLibrary() {
        // FtsLibFini runs before reset, while the module object still exists. A second call does
        // nothing, because m_ferrix is null after the first.
        if (m_ferrix) m_ferrix->FtsLibFini();
        m_ferrix.reset();
    }

    // Describes one file to fetch from soft/ into the fixture's local folder. The size and the
    // checksum are cast to int, so a checksum above INT_MAX travels as a negative int with the
    // same bits. The compressed tests pass 0 as the size and the checksum of the decoded bytes.
    FtsFileInfo Record(const std::string& localName, const std::string& serverName, size_t size, uint32_t crc = 0,
                       bool compressed = false) {
        FtsFileInfo file;
        file.LocalPath = m_local.Path();
        file.LocalName = localName;
        file.ServerPath = "soft/";
        file.ServerName = serverName;
        file.Size = static_cast<int>(size);
        file.CRC = static_cast<int>(crc);
        file.IsCompress = compressed;
        return file;
    }

    // A recorder for the next job; it lives as long as the test, as a job may still be
    // returning from its last notice when the test reads it.
    NoticeRecorder& NewRecorder() {
        // The unique_ptr keeps each recorder at a fixed address while the vector grows, so the
        // pointer given to SetCallBack stays valid.
        m_recorders.push_back(std::make_unique<NoticeRecorder>());
        return *m_recorders.back();
    }
    // Returns the recorder of the most recently made job, so it needs at least one job made first.
    NoticeRecorder& Notices() { return *m_recorders.back(); }

    // A job of the test's, with its option and the recorder of its notices; the test releases
    // both when it is done with them.
    struct RunningJob {
        IFtsOption* option;
        IFtsTransferJob* job;
        NoticeRecorder* notices;
        // True only when Start returned 0; otherwise no end notice is awaited.
        bool started;
    };

    // Makes a job for the files on the servers, with a recorder of its own, and starts it.
    RunningJob StartJob(const std::string& servers, const std::vector<FtsFileInfo>& files) {
        RunningJob running;
        running.notices = &NewRecorder();
        running.option = m_ferrix->NewFtsOption();
        // Only the server list is set; the empty strings and the zero leave the other option
        // arguments blank.
        running.option->SetOption("", "", 0, "", "", servers.c_str());
        running.job = m_ferrix->CreateTransferInstance(running.option);
        // This is the test's own reference, balanced by the Release in Download or in the test
        // body.
        running.job->AddRef();
        // The callback is set before Start, so the running job's first notices reach the recorder.
        running.job->SetCallBack(running.notices);
        for (const FtsFileInfo& file : files) running.job->AddFile(file);
        running.started = running.job->Start() == 0;
        return running;
    }

    // Starts a job for the files and waits for its end; the job is released again.
    Notice Download(const std::string& servers, const std::vector<FtsFileInfo>& files) {
        RunningJob running = StartJob(servers, files);
        Notice end;
        // A job that failed to start leaves end default-constructed. The 30000 ms limit bounds a
        // job that never ends.
        if (running.started) running.notices->WaitForEnd(&end, 30000);
        // Runs whether or not the start succeeded, releasing the job before its option.
        running.job->Release();
        running.option->Release();
        return end;
    }

    // Lives as long as the fixture, so tests can read the files after the job has ended.
    testsupport::ScratchFolder m_local{"下载"};
    std::unique_ptr<FerrixModule> m_ferrix;
    std::vector<std::unique_ptr<NoticeRecorder>> m_recorders;
};

TEST_F(DownloadTest, FilesArriveWholeChunkByChunk) {
    // Two full chunks of 307200 bytes plus 1001 bytes, so the third request starts at 614400 and
    // gets a short last piece.
    std::string big = Pattern(2 * 307200 + 1001);
    std::string small = "update list";
    FileServer server;
    server.Put("big.srv", big);
    server.Put("small.srv", small);
    Notice end = Download(server.Servers(), {Record("程序.exe", "big.srv", big.size(), Crc32Of(big)),
                                           Record("update.xml", "small.srv", small.size(), Crc32Of(small))});
    EXPECT_EQ(FTS_NOTIFY_FINISHED, end.status);
    // The downloaded count sums both files: 615401 + 11 = 615412.
    EXPECT_EQ(big.size() + small.size(), end.downloaded);
    EXPECT_EQ(big, ReadWholeFile(m_local.Path() + "程序.exe"));
    EXPECT_EQ(small, ReadWholeFile(m_local.Path() + "update.xml"));
    EXPECT_EQ(3, Notices().Count(FTS_NOTIFY_PROGRESS));
    for (const char* start : {"l_start_pos=[0]", "l_start_pos=[307200]", "l_start_pos=[614400]"}) {
        EXPECT_TRUE(server.Sim().WaitForLog(start)) << start;
    }
    // Exactly one request for the third chunk, and it still asks for 307200 bytes even though only
    // 1001 remain; so the last request is neither shrunk nor repeated.
    EXPECT_EQ(1, server.Sim().CountInLog("vc_svr_file=[big.srv] l_zip_chunk=[0] l_start_pos=[614400] l_data_length=[307200]"));
}

TEST_F(DownloadTest, CompressedFileIsDecodedByTheLibrary) {
    std::string original = ReadWholeFile(Fixture("sample.bin"));
    FileServer server;
    server.Put("sample.qv", QvCompress(original));
    // The size is given as 0, and the checksum is that of the original, not of the packed bytes
    // served.
    Notice end = Download(server.Servers(), {Record("sample.txt", "sample.qv", 0, Crc32Of(original), true)});
    EXPECT_EQ(FTS_NOTIFY_FINISHED, end.status);
    EXPECT_EQ(original, ReadWholeFile(m_local.Path() + "sample.txt"));
}

TEST_F(DownloadTest, WithoutTheCompressionLibraryLzmaExeDecodes) {
    // With only Log.dll and lzma.exe beside the module, init reports that the compression library
    // is missing, yet lzma.exe is there to decode.
    UseModule({"Log.dll", "lzma.exe"}, FTS_INIT_NO_COMPRESSION_LIBRARY);
    std::string original = ReadWholeFile(Fixture("sample.bin"));
    FileServer server;
    server.Put("sample.lzma", ReadWholeFile(Fixture("sample.bin.lzma")));
    Notice end = Download(server.Servers(), {Record("sample.txt", "sample.lzma", 0, Crc32Of(original), true)});
    EXPECT_EQ(FTS_NOTIFY_FINISHED, end.status);
    EXPECT_EQ(original, ReadWholeFile(m_local.Path() + "sample.txt"));
    // The intermediate file named after the server file plus .dat must be gone once decoding is
    // done.
    EXPECT_FALSE(FileExists(m_local.Path() + "sample.lzma.dat"));
}

TEST_F(DownloadTest, WithoutAnyDecoderACompressedFileFails) {
    UseModule({"Log.dll"}, FTS_INIT_NO_COMPRESSION_LIBRARY);
    FileServer server;
    server.Put("sample.lzma", ReadWholeFile(Fixture("sample.bin.lzma")));
    Notice end = Download(server.Servers(), {Record("sample.txt", "sample.lzma", 0, 0, true)});
    EXPECT_EQ(FTS_NOTIFY_FAILED, end.status);
    EXPECT_EQ(0, Notices().Count(FTS_NOTIFY_FINISHED));
    EXPECT_FALSE(FileExists(m_local.Path() + "sample.txt"));
}

TEST_F(DownloadTest, ServerFaultsFailTheDownload) {
    // Three full chunks, so faults at the second or third answer strike in mid-file.
    std::string bytes = Pattern(3 * 307200);
    struct Case {
        const char* what;
        std::string switches;
        std::string serverPath;
        std::string serverName;
        // The name the failure notice must carry: empty for the cases the test expects to fail
        // before a file is named, "a.bin" otherwise.
        const char* fileName;
        // Xored into the expected checksum; a value of 1 changes only its lowest bit, so only the
        // checksum comparison can fail.
        uint32_t crcFlip;
    } cases[] = {
        {"missing server file", "", "soft/", "missing.srv", "", 0},
        {"parent step in the server path", "", "soft/../soft/", "a.srv", "", 0},
        {"wrong l_start_pos", "wrong_start_at=\"1\"", "soft/", "a.srv", "a.bin", 0},
        {"no vc_data", "no_data_at=\"2\"", "soft/", "a.srv", "a.bin", 0},
        {"link dropped after a chunk", "drop_after=\"1\"", "soft/", "a.srv", "", 0},
        {"wrong checksum", "", "soft/", "a.srv", "a.bin", 1},
    };
    for (const Case& c : cases) {
        // A fresh server for each case, because the switches are fixed when the simulator starts.
        // The local folder is shared, so each case also checks that no a.bin is left behind.
        FileServer server(c.switches);
        server.Put("a.srv", bytes);
        FtsFileInfo file = Record("a.bin", c.serverName, bytes.size(), Crc32Of(bytes) ^ c.crcFlip);
        // Overrides Record's "soft/" so the path case reaches the server as "soft/../soft/".
        file.ServerPath = c.serverPath;
        Notice end = Download(server.Servers(), {file});
        EXPECT_EQ(FTS_NOTIFY_FAILED, end.status) << c.what;
        EXPECT_EQ(c.fileName, end.fileName) << c.what;
        EXPECT_EQ(0, Notices().Count(FTS_NOTIFY_FINISHED)) << c.what;
        EXPECT_FALSE(FileExists(m_local.Path() + "a.bin")) << c.what;
    }
}

// A last piece whose vc_data is not a raw column brings no bytes: the file must not finish short.
TEST_F(DownloadTest, LastPieceWithDataOfAnotherTypeFailsAndKeepsTheOldFile) {
    struct Case {
        const char* localName;
        size_t size;
        const char* switches;
    } cases[] = {
        {"a.txt", 700000, "data_type_at=\"2\" data_type=\"S\""},
        {"a.txt", 700000, "data_type_at=\"2\" data_type=\"F\""},
        {"update.xml", 321, "data_type_at=\"0\" data_type=\"I\""},
        {"update.xml", 321, "data_type_at=\"0\" data_type=\"C\""},
    };
    // data_type_at picks the answer that is the last piece. For 700000 bytes, the third answer
    // (index 2) starts at 614400 and holds the final 85600 bytes; for 321 bytes, the first answer
    // is already the last.
    for (const Case& c : cases) {
        const std::string what = std::string(c.localName) + " " + c.switches;
        testsupport::ScratchFolder local("下载");
        // A third-size old file is in place first, and a failed download must leave it byte for
        // byte.
        const std::string old = Pattern(c.size / 3);
        local.WriteFile(c.localName, old);
        // Dropping the first byte and appending '!' keeps the length at c.size while making the
        // bytes differ from a plain pattern.
        std::string bytes = Pattern(c.size).substr(1) + "!";
        FileServer server(c.switches);
        server.Put("a.srv", bytes);
        FtsFileInfo file = Record(c.localName, "a.srv", bytes.size());
        file.LocalPath = local.Path();
        Notice end = Download(server.Servers(), {file});
        EXPECT_EQ(FTS_NOTIFY_FAILED, end.status) << what;
        EXPECT_EQ(c.localName, end.fileName) << what;
        EXPECT_EQ(0, Notices().Count(FTS_NOTIFY_FINISHED)) << what;
        // A plain == inside EXPECT_TRUE keeps a mismatch from printing hundreds of kilobytes, as
        // EXPECT_EQ would.
        EXPECT_TRUE(old == ReadWholeFile(local.Path() + c.localName)) << what;
    }
}

// Whatever ends a download early, the customer's folder keeps only what it held before: no partial
// file, no decoding target.
TEST_F(DownloadTest, AFailedDownloadLeavesOnlyTheOldFiles) {
    // Three full chunks and a 17-byte fourth one.
    const std::string bytes = Pattern(3 * 307200 + 17);
    const std::string lzma = ReadWholeFile(Fixture("sample.bin.lzma"));
    std::string damaged = lzma;
    // Flips five bytes in the middle of the packed stream, while the expected checksum stays that
    // of the intact original.
    for (size_t at = damaged.size() / 2; at < damaged.size() / 2 + 5; ++at) damaged[at] ^= 0x5a;
    struct Case {
        const char* what;
        const char* switches;
        std::string served;
        bool compressed;
        uint32_t crc;
    } cases[] = {
        {"link closed at the second chunk", "drop_after=\"1\"", bytes, false, Crc32Of(bytes)},
        {"link closed at the third chunk", "drop_after=\"2\"", bytes, false, Crc32Of(bytes)},
        {"wrong l_start_pos in the second answer", "wrong_start_at=\"1\"", bytes, false, Crc32Of(bytes)},
        {"wrong checksum", "", bytes, false, Crc32Of(bytes) ^ 1},
        {"LZMA file with five bytes changed", "", damaged, true, Crc32Of(ReadWholeFile(Fixture("sample.bin")))},
    };
    // Loaded once for all the cases; lzma.exe is what decodes the compressed case.
    UseModule({"Log.dll", "lzma.exe"}, FTS_INIT_NO_COMPRESSION_LIBRARY);
    for (const Case& c : cases) {
        testsupport::ScratchFolder local("下载");
        // Starting at offset 7 makes the old bytes differ from the start of the served pattern, so
        // any partial overwrite would show.
        const std::string old = Pattern(3000).substr(7);
        local.WriteFile("a.bin", old);
        FileServer server(c.switches);
        server.Put("a.srv", c.served);
        FtsFileInfo file = Record("a.bin", "a.srv", c.served.size(), c.crc, c.compressed);
        file.LocalPath = local.Path();
        Notice end = Download(server.Servers(), {file});
        EXPECT_EQ(FTS_NOTIFY_FAILED, end.status) << c.what;
        EXPECT_TRUE(old == ReadWholeFile(local.Path() + "a.bin")) << c.what;
        // NamesIn lists each name followed by ';', so this proves nothing was left beside a.bin.
        EXPECT_EQ("a.bin;", testsupport::NamesIn(local.Path())) << c.what;
    }
}

TEST_F(DownloadTest, ACancelInMidFileLeavesOnlyTheOldFiles) {
    const std::string bytes = Pattern(3 * 307200 + 17);
    const std::string old = Pattern(3000).substr(9);
    m_local.WriteFile("a.bin", old);
    // The first answer comes at once, the later ones only after the wait.
    FileServer server("delay_ms=\"3000\" delay_from=\"1\"");
    server.Put("a.srv", bytes);
    RunningJob running = StartJob(server.Servers(), {Record("a.bin", "a.srv", bytes.size(), Crc32Of(bytes))});
    ASSERT_TRUE(running.started);
    // Waits for the first chunk's progress notice, so the cancel comes while the second answer is
    // held back.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return running.notices->Count(FTS_NOTIFY_PROGRESS) == 1; }, 30000));
    EXPECT_EQ(0, running.job->Cancel());
    // Gone when Cancel returns, not only when the job's thread notices.
    EXPECT_EQ("a.bin;", testsupport::NamesIn(m_local.Path()));
    running.job->Release();
    running.option->Release();
    // Ending the library waits for the job's thread, so the notice count below is final.
    EndLibrary();
    // Only the one progress notice: the cancelled job sends no end notice.
    EXPECT_EQ(1u, running.notices->Notices().size());
    EXPECT_TRUE(old == ReadWholeFile(m_local.Path() + "a.bin"));
    EXPECT_EQ("a.bin;", testsupport::NamesIn(m_local.Path()));
}

// Server "readme", local "readme.dat": the partial file takes another name.
TEST_F(DownloadTest, AFileNamedLikeItsOwnPartialFileArrives) {
    // One full chunk plus 77 bytes, so the file spans two requests and a partial file exists in
    // between.
    const std::string bytes = Pattern(307200 + 77);
    m_local.WriteFile("readme.dat", "the old readme");
    FileServer server;
    server.Put("readme", bytes);
    Notice end = Download(server.Servers(), {Record("readme.dat", "readme", bytes.size(), Crc32Of(bytes))});
    EXPECT_EQ(FTS_NOTIFY_FINISHED, end.status);
    EXPECT_TRUE(bytes == ReadWholeFile(m_local.Path() + "readme.dat"));
    // Only the finished file is left: no partial file and no second copy.
    EXPECT_EQ("readme.dat;", testsupport::NamesIn(m_local.Path()));
}

TEST_F(DownloadTest, AnswersSlowerThanTheReceiveWaitStillArrive) {
    std::string bytes = Pattern(307200 + 5);
    // Every answer after the first arrives 1300 ms late; the test takes this to be longer than the
    // library's receive wait, so the job must keep waiting instead of failing.
    FileServer server("delay_ms=\"1300\" delay_from=\"1\"");
    server.Put("a.srv", bytes);
    EXPECT_EQ(FTS_NOTIFY_FINISHED, Download(server.Servers(), {Record("a.bin", "a.srv", bytes.size())}).status);
    EXPECT_EQ(bytes, ReadWholeFile(m_local.Path() + "a.bin"));
}

TEST_F(DownloadTest, CancelledJobEndsWithoutNotice) {
    // Every answer is delayed, the first one included, so the job is still waiting when the cancel
    // comes.
    FileServer server("delay_ms=\"2500\"");
    server.Put("a.srv", Pattern(1000));
    RunningJob running = StartJob(server.Servers(), {Record("a.bin", "a.srv", 1000)});
    ASSERT_TRUE(running.started);
    // Once the request appears in the simulator's log, the job is in its receive wait.
    ASSERT_TRUE(server.Sim().WaitForLog("request function=65023"));
    EXPECT_EQ(0, running.job->Cancel());
    running.job->Release();
    running.option->Release();
    // The library waits for the job's thread, which notices the cancel at its next receive wait.
    EndLibrary();
    EXPECT_TRUE(running.notices->Notices().empty());
    EXPECT_FALSE(FileExists(m_local.Path() + "a.bin"));
}

// Pausing a download and going on at once, as the software manager does: the cancelled job is
// still waiting for its second answer when the new job starts the same file afresh.
TEST_F(DownloadTest, ANewJobRightAfterACancelDownloadsTheSameFileWhole) {
    // One full chunk plus 4321 bytes, which makes two requests.
    std::string bytes = Pattern(307200 + 4321);
    // Each link's first answer comes at once, the later ones only after the wait.
    FileServer server("delay_ms=\"3000\" delay_from=\"1\"");
    server.Put("a.srv", bytes);
    RunningJob cancelled = StartJob(server.Servers(), {Record("a.bin", "a.srv", bytes.size(), Crc32Of(bytes))});
    ASSERT_TRUE(cancelled.started);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return cancelled.notices->Count(FTS_NOTIFY_PROGRESS) == 1; }, 30000));
    EXPECT_EQ(0, cancelled.job->Cancel());
    // The option is released only at the end, after the new job has finished; the cancelled job's
    // recorder lives on in m_recorders.
    cancelled.job->Release();

    Notice end = Download(server.Servers(), {Record("a.bin", "a.srv", bytes.size(), Crc32Of(bytes))});
    EXPECT_EQ(FTS_NOTIFY_FINISHED, end.status);
    EXPECT_TRUE(bytes == ReadWholeFile(m_local.Path() + "a.bin"));
    // Still one notice from the cancelled job, even though its late second answer is due while the
    // new job runs.
    EXPECT_EQ(1u, cancelled.notices->Notices().size());
    cancelled.option->Release();
}

TEST_F(DownloadTest, UnreachableServerGivesOneFailure) {
    // The test takes port 1 on the loopback address to have no listener. The failure comes before
    // any file is named, and it is the only notice.
    Notice end = Download("127.0.0.1:1", {Record("a.bin", "a.srv", 10)});
    EXPECT_EQ(FTS_NOTIFY_FAILED, end.status);
    EXPECT_EQ("", end.fileName);
    EXPECT_EQ(1u, Notices().Notices().size());
}

}  // namespace
