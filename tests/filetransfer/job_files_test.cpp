// How a job puts a received file in place: decoded by the compression library or by lzma.exe,
// checked against the record's CRC-32, and only ever inside the record's folder.
// The job brings in ACE and with it winsock2.h, which must come before windows.h.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <new>
#include <vector>

#include <testsupport/Files.h>
#include <testsupport/HeldFile.h>
#include <testsupport/ScratchFolder.h>

#include "file_crc32.h"
#include "files/decoded_size.h"
#include "finished_file.h"
#include "job_run.h"
#include "library_state.h"
#include "qvzlib.h"

namespace {

using fttest::FileRecord;
using fttest::JobRun;
using fttest::Notice;
using fttest::PatternBytes;
using testsupport::FileExists;
using testsupport::ProgramFolder;
using testsupport::ReadWholeFile;

std::string Fixture(const std::string& name) { return ProgramFolder() + "filetransfer_fixtures\\" + name; }
std::string DecoderFixture(const std::string& name) { return ProgramFolder() + "decoder_fixtures\\" + name; }

// qvzlib.dll of the build, bound the way the library binds it.
struct CompressionLibrary {
    CompressionLibrary() {
        module = LoadLibraryExA((ProgramFolder() + "qvzlib.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        uncompress = reinterpret_cast<QvUncompressFunc>(reinterpret_cast<void*>(GetProcAddress(module, "qv_uncompress")));
        release = reinterpret_cast<QvFreeFunc>(reinterpret_cast<void*>(GetProcAddress(module, "qv_free")));
        compress = reinterpret_cast<QvCompressFunc>(reinterpret_cast<void*>(GetProcAddress(module, "qv_compress")));
    }
    ~CompressionLibrary() { FreeLibrary(module); }
    std::string Compress(const std::string& bytes) const {
        unsigned char* output = nullptr;
        unsigned int length = 0;
        if (compress(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()), &output,
                     &length) != 0) {
            return std::string();
        }
        std::string packed(reinterpret_cast<char*>(output), length);
        release(output);
        return packed;
    }
    HMODULE module;
    QvUncompressFunc uncompress;
    QvFreeFunc release;
    QvCompressFunc compress;
};

enum Decoder { kNoDecoding, kLibrary, kTool };
const char* NameOf(Decoder decoder) {
    return decoder == kNoDecoding ? "plain" : decoder == kLibrary ? "qvzlib" : "lzma.exe";
}

class JobFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_library.uncompress && m_library.compress);
        m_original = ReadWholeFile(Fixture("sample.bin"));
        m_lzma = ReadWholeFile(Fixture("sample.bin.lzma"));
        ASSERT_GT(m_original.size(), 307200u);
        ASSERT_FALSE(m_lzma.empty());
        ferrix::UseLogger(&m_log);
    }
    void TearDown() override {
        ferrix::UseLogger(nullptr);
        ferrix::UseDecompressor(nullptr, nullptr);
    }

    // What the server holds for the original under that decoder, and the decoder put in use.
    std::string ServerBytes(Decoder decoder) {
        if (decoder == kLibrary) {
            ferrix::UseDecompressor(m_library.uncompress, m_library.release);
            return m_library.Compress(m_original);
        }
        ferrix::UseDecompressor(nullptr, nullptr);
        return decoder == kTool ? m_lzma : m_original;
    }

    // Runs one job for the served bytes into folder\"程序.bin" and returns its end notice; prepare,
    // when given, sees the job before it starts.
    Notice Download(const std::string& folder, const std::string& served, Decoder decoder, int crc,
                    const std::function<void(JobRun&)>& prepare = nullptr) {
        JobRun run;
        if (prepare) prepare(run);
        run.connection.Serve("soft/", "p.srv", served);
        FtsFileInfo file = FileRecord(folder, "程序.bin", "p.srv", static_cast<int>(served.size()));
        file.IsCompress = decoder != kNoDecoding;
        file.CRC = crc;
        run.job->AddFile(file);
        Notice end = run.RunToEnd();
        run.Finish();
        return end;
    }

    int OriginalCrc() const { return static_cast<int>(ferrix::BufferCrc32(m_original.data(), m_original.size())); }

    CompressionLibrary m_library;
    std::string m_original;
    std::string m_lzma;
    fttest::RecordingLog m_log;
};

TEST_F(JobFilesTest, CompressedFilesAreDecodedIntoTheLocalName) {
    for (Decoder decoder : {kLibrary, kTool}) {
        testsupport::ScratchFolder folder("解压");
        Notice end = Download(folder.Path(), ServerBytes(decoder), decoder, 0);
        EXPECT_EQ(FTS_NOTIFY_FINISHED, end.status) << NameOf(decoder);
        EXPECT_EQ(m_original, ReadWholeFile(folder.Path() + "程序.bin")) << NameOf(decoder);
        EXPECT_FALSE(FileExists(folder.Path() + "p.srv.dat")) << NameOf(decoder);
    }
}

TEST_F(JobFilesTest, UndecodableFileFailsAndLeavesNoOutput) {
    for (Decoder decoder : {kLibrary, kTool}) {
        testsupport::ScratchFolder folder;
        ServerBytes(decoder);
        std::string broken = PatternBytes(400000, 9);
        Notice end = Download(folder.Path(), broken, decoder, 0);
        EXPECT_EQ(FTS_NOTIFY_FAILED, end.status) << NameOf(decoder);
        EXPECT_EQ("程序.bin", end.fileName) << NameOf(decoder);
        // Neither the partial file nor a decoding target stays behind.
        EXPECT_EQ("", testsupport::NamesIn(folder.Path())) << NameOf(decoder);
    }
    EXPECT_NE(std::string::npos, m_log.Text().find("解压程序返回"));
}

TEST_F(JobFilesTest, FinishedFileMustMatchTheRecordsCrc) {
    for (Decoder decoder : {kNoDecoding, kLibrary, kTool}) {
        testsupport::ScratchFolder right;
        EXPECT_EQ(FTS_NOTIFY_FINISHED, Download(right.Path(), ServerBytes(decoder), decoder, OriginalCrc()).status)
            << NameOf(decoder);
        EXPECT_EQ(m_original, ReadWholeFile(right.Path() + "程序.bin")) << NameOf(decoder);

        testsupport::ScratchFolder wrong;
        Notice end = Download(wrong.Path(), ServerBytes(decoder), decoder, OriginalCrc() ^ 0x10);
        EXPECT_EQ(FTS_NOTIFY_FAILED, end.status) << NameOf(decoder);
        EXPECT_EQ("程序.bin", end.fileName) << NameOf(decoder);
        EXPECT_EQ("", testsupport::NamesIn(wrong.Path())) << NameOf(decoder);
    }
}

// A file that fails its decoding or its check leaves the file it was to replace as it was, whichever
// decoder is there: lzma.exe decodes beside it, and the library's output is saved only when checked.
TEST_F(JobFilesTest, ABrokenCompressedFileKeepsTheOldFile) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> damage;
        int crcFlip;
    } cases[] = {
        {"five bytes changed",
         [](const std::string& bytes) {
             std::string damaged = bytes;
             for (size_t at = damaged.size() / 2; at < damaged.size() / 2 + 5; ++at) damaged[at] ^= 0x5a;
             return damaged;
         },
         0},
        {"junk in place of the chunk bytes", [](const std::string&) { return PatternBytes(405514, 21); }, 0},
        {"decodes to other bytes than its CRC", [](const std::string& bytes) { return bytes; }, 0x100},
    };
    for (Decoder decoder : {kTool, kLibrary}) {
        for (const Case& c : cases) {
            const std::string what = std::string(NameOf(decoder)) + ": " + c.what;
            testsupport::ScratchFolder folder("旧文件");
            const std::string old = PatternBytes(3000, 22);
            folder.WriteFile("程序.bin", old);
            const std::string served = c.damage(ServerBytes(decoder));
            Notice end = Download(folder.Path(), served, decoder, OriginalCrc() ^ c.crcFlip);
            EXPECT_EQ(FTS_NOTIFY_FAILED, end.status) << what;
            EXPECT_EQ("程序.bin", end.fileName) << what;
            EXPECT_TRUE(old == ReadWholeFile(folder.Path() + "程序.bin")) << what;
            EXPECT_EQ("程序.bin;", testsupport::NamesIn(folder.Path())) << what;
        }
    }
}

// A few dozen KB of LZMA data that decode past the decoders' bound: lzma.exe stops there, and the job
// fails without a trace of the attempt.
TEST_F(JobFilesTest, AFileThatDecodesPastTheBoundFailsAndKeepsTheOldFile) {
    const std::string bomb = ReadWholeFile(DecoderFixture("past_bound.lzma"));
    ASSERT_FALSE(bomb.empty());
    ASSERT_LT(bomb.size(), 307200u);
    testsupport::ScratchFolder folder("旧文件");
    const std::string old = PatternBytes(3000, 23);
    folder.WriteFile("程序.bin", old);
    Notice end = Download(folder.Path(), bomb, kTool, 0);
    EXPECT_EQ(FTS_NOTIFY_FAILED, end.status);
    EXPECT_EQ("程序.bin", end.fileName);
    EXPECT_TRUE(old == ReadWholeFile(folder.Path() + "程序.bin"));
    EXPECT_EQ("程序.bin;", testsupport::NamesIn(folder.Path()));
}

// No compressed file that any decoder takes is larger than the bound, so the chunks of one that
// would pass it are refused as they come. The bound is lowered so that the test writes one chunk.
TEST_F(JobFilesTest, ACompressedFileLargerThanTheInputBoundFailsAsItArrives) {
    const uint32_t bound = 307200 + 100;
    const std::string served = PatternBytes(700000, 24);
    for (Decoder decoder : {kNoDecoding, kLibrary, kTool}) {
        testsupport::ScratchFolder folder("旧文件");
        const std::string old = PatternBytes(3000, 25);
        folder.WriteFile("程序.bin", old);
        ServerBytes(decoder);
        size_t requests = 0;
        Notice end = Download(folder.Path(), served, decoder, 0, [&](JobRun& run) {
            run.job->SetPartialLimits(ferrix::kLargestChunkOffset, bound);
            run.connection.SetPlanner([&requests](int index, fakemw::AnswerPlan*) { requests = index + 1; });
        });
        if (decoder == kNoDecoding) {
            // The bound is the compressed files' alone.
            EXPECT_EQ(FTS_NOTIFY_FINISHED, end.status);
            EXPECT_TRUE(served == ReadWholeFile(folder.Path() + "程序.bin"));
            continue;
        }
        EXPECT_EQ(FTS_NOTIFY_FAILED, end.status) << NameOf(decoder);
        EXPECT_EQ("程序.bin", end.fileName) << NameOf(decoder);
        EXPECT_EQ(2u, requests) << NameOf(decoder);
        EXPECT_TRUE(old == ReadWholeFile(folder.Path() + "程序.bin")) << NameOf(decoder);
        EXPECT_EQ("程序.bin;", testsupport::NamesIn(folder.Path())) << NameOf(decoder);
    }
}

// The library decodes from memory: a compressed file past the bound is refused before it is read,
// where a 32-bit process could not even find the room for it.
TEST_F(JobFilesTest, ACompressedFileLargerThanTheInputBoundIsNeverReadIntoMemory) {
    testsupport::ScratchFolder folder("旧文件");
    const std::string old = PatternBytes(3000, 26);
    folder.WriteFile("程序.bin", old);
    FtsFileInfo file = FileRecord(folder.Path(), "程序.bin", "p.srv", 0);
    file.IsCompress = true;
    ferrix::LocalFilePaths paths;
    ASSERT_TRUE(ferrix::MakeLocalFilePaths(file, &paths));
    // Sparse: only its size is real.
    ASSERT_TRUE(testsupport::MakeSparseFile(paths.temporary, 1LL + files::kLargestCompressedFile));
    ServerBytes(kLibrary);
    const size_t before = testsupport::PeakMemory();
    EXPECT_EQ(-1, ferrix::PutFileInPlace(7, file, paths));
    EXPECT_LT(testsupport::PeakMemory(), before + 64 * 1024 * 1024);
    EXPECT_TRUE(old == ReadWholeFile(folder.Path() + "程序.bin"));
    DeleteFileA(paths.temporary.c_str());
}

int ThrowingUncompress(const unsigned char*, unsigned int, unsigned char**, unsigned int*) { throw std::bad_alloc(); }

// Memory too short for a file ends the job, not the program that hosts it.
TEST_F(JobFilesTest, AnAllocationFailureOnTheJobThreadFailsTheJob) {
    testsupport::ScratchFolder folder("旧文件");
    const std::string old = PatternBytes(3000, 27);
    folder.WriteFile("程序.bin", old);
    const std::string served = ServerBytes(kLibrary);
    ferrix::UseDecompressor(ThrowingUncompress, m_library.release);
    Notice end = Download(folder.Path(), served, kLibrary, 0);
    EXPECT_EQ(FTS_NOTIFY_FAILED, end.status);
    EXPECT_EQ("程序.bin", end.fileName);
    EXPECT_TRUE(old == ReadWholeFile(folder.Path() + "程序.bin"));
    EXPECT_EQ("程序.bin;", testsupport::NamesIn(folder.Path()));
}

TEST_F(JobFilesTest, NamesThatLeaveTheFolderOrNameDevicesFailBeforeAnythingIsTouched) {
    testsupport::ScratchFolder outer("外层");
    std::string folder = outer.MakeFolder("job");
    // A partial file of that name outside the folder would be deleted by a first request.
    std::string victim = outer.WriteFile("victim.dat", "keep me");
    struct Case {
        const char* what;
        std::string localPath;
        std::string localName;
        std::string serverName;
    } cases[] = {
        {"parent in local name", folder, "..\\escaped.txt", "a.srv"},
        {"deeper parent in local name", folder, "sub\\..\\..\\escaped.txt", "a.srv"},
        {"slash parent in local name", folder, "../escaped.txt", "a.srv"},
        {"absolute local name", folder, outer.Path() + "escaped.txt", "a.srv"},
        {"rooted local name", folder, "\\escaped.txt", "a.srv"},
        {"drive-relative local name", folder, "C:escaped.txt", "a.srv"},
        {"stream in local name", folder, "a.txt:hidden", "a.srv"},
        {"parent in server name", folder, "a.txt", "..\\victim"},
        {"absolute server name", folder, "a.txt", outer.Path() + "victim"},
        {"empty local name", folder, "", "a.srv"},
        {"empty local path", "", "a.txt", "a.srv"},
        {"parent in local path", folder + "..\\", "escaped.txt", "a.srv"},
        {"null device as local name", folder, "nul.txt", "a.srv"},
        {"null device as server name", folder, "a.txt", "NUL"},
        {"device folder in local name", folder, "con\\a.txt", "a.srv"},
        {"device folder in server name", folder, "a.txt", "Lpt1 \\a.srv"},
        {"device in local path", folder + "aux\\", "a.txt", "a.srv"},
    };
    for (const Case& c : cases) {
        JobRun run;
        run.connection.Serve("soft/", c.serverName, "payload");
        run.job->AddFile(FileRecord(c.localPath, c.localName, c.serverName, 7));
        Notice end = run.RunToEnd();
        run.Finish();
        EXPECT_EQ(FTS_NOTIFY_FAILED, end.status) << c.what;
        EXPECT_TRUE(run.connection.Requests().empty()) << c.what;
        EXPECT_FALSE(FileExists(outer.Path() + "escaped.txt")) << c.what;
        EXPECT_EQ("keep me", ReadWholeFile(victim)) << c.what;
    }
    // Nothing was made in the folder: no partial file, no sub-folder named for a device.
    EXPECT_EQ("", testsupport::NamesIn(folder));
}

// A file's partial download is deleted at its first request and then grows chunk by chunk, lzma.exe
// deletes what it decoded into when it fails, and a safe save removes stale files shaped like its
// temporary files: none of these may be a file the job finishes.
TEST_F(JobFilesTest, FilesWhoseNamesWouldDestroyAFinishedFileAreRefusedBeforeAnythingIsTouched) {
    struct Entry {
        const char* folder;  // below the job's folder
        const char* localName;
        const char* serverName;
        const char* serverPath;
        bool compressed = false;
    };
    struct Case {
        const char* what;
        std::vector<Entry> files;
        std::vector<const char*> oldFiles;  // on disk before, below the job's folder
        bool refused;
    } cases[] = {
        {"second file's partial file is the first's finished file",
         {{"", "b.dat", "b1", "soft/"}, {"", "x.bin", "b", "soft/"}}, {"b.dat"}, true},
        {"first file's partial file is the second's finished file",
         {{"", "x.bin", "c", "soft/"}, {"", "c.dat", "c2", "soft/"}}, {"c.dat"}, true},
        {"the same through another folder spelling",
         {{"", "sub\\b.dat", "s1", "soft/"}, {"sub/", "y.bin", "B", "soft/"}}, {"sub\\b.dat"}, true},
        {"two files of different sources finish into one file",
         {{"", "e.bin", "e1", "soft/"}, {"", "E.bin", "e2", "soft/"}}, {"e.bin"}, true},
        {"a file decodes into another's finished file",
         {{"", "x.bin", "x", "soft/", true}, {"", "x.bin.decoding", "x2", "soft/"}}, {"x.bin.decoding"}, true},
        {"a finished name shaped like another's save temporary",
         {{"", "a.bin", "a1", "soft/"}, {"", "a.bin.~00af.tmp", "a2", "soft/"}}, {"a.bin"}, true},
        {"the same in capitals after the name",
         {{"", "a.bin.~00AF.TMP", "a2", "soft/"}, {"", "a.bin", "a1", "soft/"}}, {"a.bin"}, true},
        {"the same shape through another folder spelling",
         {{"sub/", "a.bin", "a1", "soft/"}, {"", "sub\\a.bin.~1234.tmp", "a2", "soft/"}}, {}, true},
        {"a finished name shaped like another's save temporary of the current shape",
         {{"", "a.bin", "a1", "soft/"}, {"", "a.bin.#00af.tmp", "a2", "soft/"}}, {"a.bin"}, true},
        {"a finished name that is another's pending save",
         {{"", "a.bin", "a1", "soft/"}, {"", "a.bin.#pending", "a2", "soft/"}}, {"a.bin"}, true},
        {"partial names differ from every finished name", {{"", "update.xml", "update.xml", "soft/"}},
         {"update.xml"}, false},
        {"one partial name for two files in turn",
         {{"", "f1.bin", "f", "soft/"}, {"", "f2.bin", "f", "other/"}}, {}, false},
        {"one file listed twice", {{"", "g.bin", "g", "soft/"}, {"", "g.bin", "g", "soft/"}}, {"g.bin"}, false},
        // The trailing bytes of 丄 and 乤 are 'A' and 'a': two characters, two files.
        {"double-byte names differing in a trailing byte", {{"", "丄.dat", "乤", "soft/"}}, {"丄.dat"}, false},
        // A file's own partial name being its finished name takes another partial name.
        {"partial name is the file's own finished name", {{"", "a.dat", "a", "soft/"}}, {"a.dat"}, false},
        {"the same with the case changed", {{"", "A.DAT", "a", "soft/"}}, {"a.dat"}, false},
        {"the same with full-width letters", {{"", "ａ.dat", "Ａ", "soft/"}}, {"ａ.dat"}, false},
        {"the same with a trailing dot", {{"", "a.dat.", "a", "soft/"}}, {"a.dat"}, false},
        {"the same through a '.' step", {{"", ".\\a.dat", "a", "soft/"}}, {"a.dat"}, false},
        {"save temporary shape of no file of the job", {{"", "b.bin.~0000.tmp", "b", "soft/"}}, {}, false},
        {"a tag that is not hex", {{"", "a.bin", "a1", "soft/"}, {"", "a.bin.~00ag.tmp", "a2", "soft/"}}, {}, false},
        {"the same in the current shape", {{"", "a.bin", "a1", "soft/"}, {"", "a.bin.#00ag.tmp", "a2", "soft/"}}, {}, false},
    };
    for (const Case& c : cases) {
        testsupport::ScratchFolder folder("名字");
        folder.MakeFolder("sub");
        std::map<std::string, std::string> old;
        for (const char* name : c.oldFiles) {
            old[name] = PatternBytes(4000, static_cast<unsigned>(old.size()) + 30);
            folder.WriteFile(name, old[name]);
        }
        const std::string namesBefore = testsupport::NamesIn(folder.Path()) + testsupport::NamesIn(folder.Path() + "sub\\");
        const size_t logBefore = m_log.Text().size();

        JobRun run;
        std::map<std::string, std::string> served;    // by server path and name
        std::map<std::string, std::string> finished;  // what each finished file must hold
        for (const Entry& e : c.files) {
            std::string& bytes = served[std::string(e.serverPath) + e.serverName];
            if (bytes.empty()) bytes = PatternBytes(320000, static_cast<unsigned>(served.size()) + 40);
            run.connection.Serve(e.serverPath, e.serverName, bytes);
            FtsFileInfo file = FileRecord(folder.Path() + e.folder, e.localName, e.serverName,
                                          static_cast<int>(bytes.size()), e.serverPath);
            file.IsCompress = e.compressed;
            run.job->AddFile(file);
            finished[std::string(e.folder) + e.localName] = bytes;
        }
        Notice end = run.RunToEnd();
        run.Finish();

        if (c.refused) {
            EXPECT_EQ(FTS_NOTIFY_FAILED, end.status) << c.what;
            EXPECT_EQ("", end.fileName) << c.what;
            EXPECT_TRUE(run.connection.Requests().empty()) << c.what;
            for (const auto& file : old) EXPECT_TRUE(file.second == ReadWholeFile(folder.Path() + file.first)) << c.what;
            EXPECT_EQ(namesBefore, testsupport::NamesIn(folder.Path()) + testsupport::NamesIn(folder.Path() + "sub\\"))
                << c.what;
            EXPECT_NE(std::string::npos, m_log.Text().find("拒绝下载", logBefore)) << c.what;
        } else {
            EXPECT_EQ(FTS_NOTIFY_FINISHED, end.status) << c.what;
            for (const auto& file : finished) {
                EXPECT_TRUE(file.second == ReadWholeFile(folder.Path() + file.first)) << c.what << ": " << file.first;
            }
            // Nothing but the finished files is left.
            std::set<std::string> names;
            for (const std::string& listed : {testsupport::NamesIn(folder.Path()), testsupport::NamesIn(folder.Path() + "sub\\")}) {
                for (size_t at = 0, end = 0; (end = listed.find(';', at)) != std::string::npos; at = end + 1)
                    names.insert(listed.substr(at, end - at));
            }
            names.erase("sub");
            EXPECT_EQ(finished.size(), names.size()) << c.what;
        }
    }
}

// A file whose local name is its server name with ".dat" (server "readme", local "readme.dat") is
// fetched under another partial name, so that its own first request never deletes the old file.
TEST_F(JobFilesTest, AFileNamedLikeItsOwnPartialFileFinishesAndKeepsTheOldFileOnAFailedLink) {
    for (int dropAt : {-1, 0, 1}) {
        testsupport::ScratchFolder folder("说明");
        const std::string old = PatternBytes(4000, 50);
        folder.WriteFile("readme.dat", old);
        // Left by an earlier job: deleted before the first chunk, never read.
        folder.WriteFile("readme.part.dat", "left by an earlier job");
        const std::string bytes = PatternBytes(307200 + 900, 51);
        JobRun run;
        run.connection.Serve("soft/", "readme", bytes);
        run.connection.SetPlanner([dropAt](int index, fakemw::AnswerPlan* p) {
            if (index == dropAt) p->kind = fakemw::AnswerPlan::kLinkLost;
        });
        run.job->AddFile(FileRecord(folder.Path(), "readme.dat", "readme", static_cast<int>(bytes.size())));
        Notice end = run.RunToEnd();
        run.Finish();
        const std::string what = "link lost at " + std::to_string(dropAt);
        EXPECT_EQ(dropAt < 0 ? FTS_NOTIFY_FINISHED : FTS_NOTIFY_FAILED, end.status) << what;
        EXPECT_TRUE((dropAt < 0 ? bytes : old) == ReadWholeFile(folder.Path() + "readme.dat")) << what;
        EXPECT_EQ("readme.dat;", testsupport::NamesIn(folder.Path())) << what;
    }
}

TEST_F(JobFilesTest, NamesWithSubFoldersInsideTheFolderAreAllowed) {
    testsupport::ScratchFolder folder;
    folder.MakeFolder("config");
    JobRun run;
    run.connection.Serve("soft/", "config/a.srv", "settings");
    run.job->AddFile(FileRecord(folder.Path(), "config\\设置.xml", "config/a.srv", 8));
    EXPECT_EQ(FTS_NOTIFY_FINISHED, run.RunToEnd().status);
    EXPECT_EQ("settings", ReadWholeFile(folder.Path() + "config\\设置.xml"));
}

// A job cut short between a decoded file's temporary file and its replace left that temporary
// file: the next job of the same files removes it at its start, before its first request, as it
// does the older shape's a minute old. Never one that a save under way holds (here a save of this
// program, stood for by a handle that shares nothing), nor a fresh one of the older shape, nor
// another file's, in its folder or elsewhere.
TEST_F(JobFilesTest, TheJobsStartRemovesWhatACutJobsSavesLeftOfItsFilesAndNothingElse) {
    struct Leftover {
        const char* name;
        bool old;
        bool held;
        bool removed;
    };
    const Leftover leftovers[] = {
        {"a.bin.#1a2b.tmp", false, false, true},     {"a.bin.~1a2b.tmp", true, false, true},
        {"sub\\b.bin.#0001.tmp", false, false, true}, {"a.bin.~1a2c.tmp", false, false, false},
        {"a.bin.#1a2c.tmp", true, true, false},      {"c.bin.#1a2b.tmp", false, false, false},
        {"a.bin.#1a2b.tmp.bak", true, false, false}, {"sub\\a.bin.#0001.tmp", true, false, false},
    };
    testsupport::ScratchFolder folder("续传");
    folder.MakeFolder("sub");
    std::vector<std::unique_ptr<testsupport::HeldFile>> saves;
    for (const Leftover& leftover : leftovers) {
        const std::string path = folder.WriteFile(leftover.name, PatternBytes(5000));
        if (leftover.old) testsupport::MakeWrittenAgo(path, 2 * 3600);
        if (leftover.held) saves.emplace_back(new testsupport::HeldFile(path, 0, GENERIC_READ | DELETE));
    }
    const size_t logBefore = m_log.Text().size();

    JobRun run;
    const std::string a = PatternBytes(2000, 61), b = PatternBytes(3000, 62);
    run.connection.Serve("soft/", "a", a);
    run.connection.Serve("soft/", "b", b);
    run.job->AddFile(FileRecord(folder.Path(), "a.bin", "a", static_cast<int>(a.size())));
    run.job->AddFile(FileRecord(folder.Path(), "sub\\b.bin", "b", static_cast<int>(b.size())));
    std::vector<std::string> atFirstRequest;
    run.connection.SetPlanner([&](int index, fakemw::AnswerPlan*) {
        if (index != 0) return;
        for (const Leftover& leftover : leftovers)
            if (!FileExists(folder.Path() + leftover.name)) atFirstRequest.push_back(leftover.name);
    });
    Notice end = run.RunToEnd();
    run.Finish();
    saves.clear();

    EXPECT_EQ(FTS_NOTIFY_FINISHED, end.status);
    EXPECT_TRUE(a == ReadWholeFile(folder.Path() + "a.bin"));
    EXPECT_TRUE(b == ReadWholeFile(folder.Path() + "sub\\b.bin"));
    std::vector<std::string> removed;
    for (const Leftover& leftover : leftovers) {
        EXPECT_EQ(!leftover.removed, FileExists(folder.Path() + leftover.name)) << leftover.name;
        if (!leftover.removed) continue;
        removed.push_back(leftover.name);
        EXPECT_NE(std::string::npos, m_log.Text().find(leftover.name, logBefore)) << leftover.name;
    }
    EXPECT_EQ(removed, atFirstRequest) << "gone before the first request";
}

}  // namespace
