// Saves cut short at any moment (a kill, a power cut), a file that another program holds open
// included: every file reads as its last save or the one in flight, is left whole by that read,
// and has nothing left beside it once it is saved again.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <windows.h>

#include <string>
#include <thread>

#include "files/cut_save.h"
#include "files/file_load.h"
#include "files/path_parts.h"
#include "files/safe_save.h"
#include "files/save_scratch.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/EarlierReader.h"
#include "testsupport/Files.h"
#include "testsupport/HeldFile.h"
#include "testsupport/SaveCut.h"
#include "testsupport/ScratchFolder.h"

using testsupport::EarlierReader;
using testsupport::FileExists;
using testsupport::NamesIn;
using testsupport::Quoted;
using testsupport::ReadWholeFile;
using testsupport::ScratchFolder;

namespace {

using testsupport::kCutExitCode;
const size_t kReadLimit = 64u << 20;

std::string SavingProgram() { return testsupport::ProgramFolder() + "safe_save_child.exe"; }

std::string Read(const std::string& path) {
    std::string bytes;
    const files::FileLoad outcome = files::ReadFileBytes(path.c_str(), bytes, kReadLimit);
    return outcome == files::FileLoad::Loaded ? bytes : "(not read: " + std::to_string(static_cast<int>(outcome)) + ")";
}

bool IsReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// Runs the saving program with these arguments to its end; its exit code.
DWORD RunSaver(const std::string& arguments) {
    testsupport::ChildProcess saving(SavingProgram(), arguments);
    DWORD code = ~0u;
    EXPECT_TRUE(saving.Started()) << saving.StartError();
    EXPECT_TRUE(saving.WaitForExit(60000, &code)) << arguments;
    return code;
}

struct Lengths {
    const char* what;
    size_t before;
    size_t after;
};

// Writes into a held file go a 64 KB piece at a time: each case takes several pieces.
const Lengths kLengths[] = {
    {"made longer", 100000, 300000},
    {"made shorter", 300000, 100000},
    {"of the same length", 200000, 200000},
};

// A program saving a file that a reader holds sharing writing is ended after each step of its
// save in turn, the first and every later change of the file itself among them. The next read
// finds the old bytes or the new ones, never a mix, and leaves the file whole with nothing beside
// it but what the next save removes; the reader that held it all along finds the same.
TEST(CutSaveTest, ASaveIntoAHeldFileCutAtAnyStepReadsAsOneSaveOrTheOther) {
    for (const Lengths& lengths : kLengths) {
        const std::string before(lengths.before, 'o');
        const std::string after(lengths.after, 'n');
        bool finished = false;
        for (int step = 1; !finished && step < 40; ++step) {
            SCOPED_TRACE(std::string(lengths.what) + ", cut after step " + std::to_string(step));
            ScratchFolder folder("中断保存");
            const std::string path = folder.WriteFile("自选1.BLK", before);
            EarlierReader reader(path);
            ASSERT_TRUE(reader.IsOpen());

            const DWORD code = RunSaver("steps " + Quoted(path) + " " + std::to_string(lengths.after) + " n " +
                                        std::to_string(step));
            ASSERT_TRUE(code == kCutExitCode || code == 0) << code;
            finished = code == 0;

            const std::string read = Read(path);
            EXPECT_TRUE(read == before || read == after) << read.size() << " bytes";
            EXPECT_EQ(read, reader.ReadAll()) << "what the reader that held the file finds";
            EXPECT_EQ(read, ReadWholeFile(path));
            EXPECT_FALSE(FileExists(path + ".#pending"));

            reader.Close();
            ASSERT_TRUE(files::SaveBytesSafely(path.c_str(), "next", 4)) << GetLastError();
            EXPECT_EQ("next", Read(path));
            EXPECT_EQ("自选1.BLK;", NamesIn(folder.Path()));
        }
        EXPECT_TRUE(finished) << lengths.what << ": the save never ended on its own";
    }
}

// Once the save has written its pending file, a cut never loses the new bytes.
TEST(CutSaveTest, ASaveCutOnceItsPendingFileIsMadeReadsAsTheNewSave) {
    const std::string before(150000, 'o');
    const std::string after(150000, 'n');
    // Step 1 is the temporary file written; from step 2 on the pending file holds the new bytes.
    for (int step = 2; step <= 4; ++step) {
        SCOPED_TRACE(step);
        ScratchFolder folder;
        const std::string path = folder.WriteFile("eQSStrategyUser.xml", before);
        EarlierReader reader(path);
        ASSERT_EQ(kCutExitCode, RunSaver("steps " + Quoted(path) + " 150000 n " + std::to_string(step)));
        EXPECT_EQ(after, Read(path));
    }
}

// A finish cut short in its turn (the program reading the file killed too) is taken up again by
// the next read.
TEST(CutSaveTest, AFinishCutShortIsTakenUpByTheNextRead) {
    const std::string after(200000, 'n');
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        ScratchFolder folder;
        const std::string path = folder.WriteFile("setting.xml", std::string(200000, 'o'));
        EarlierReader reader(path);
        ASSERT_EQ(kCutExitCode, RunSaver("steps " + Quoted(path) + " 200000 n 3"));
        ASSERT_TRUE(FileExists(path + ".#pending"));
        ASSERT_EQ(kCutExitCode, RunSaver("read " + Quoted(path) + " " + std::to_string(step)));
        EXPECT_EQ(after, Read(path));
        EXPECT_EQ(after, reader.ReadAll());
        EXPECT_FALSE(FileExists(path + ".#pending"));
    }
}

// A cut save's pending file and the file it was writing into, as a kill leaves them.
struct CutSave {
    std::string path;
    std::string mixed = std::string(70000, 'n') + std::string(70000, 'o');
    std::string after = std::string(140000, 'n');

    explicit CutSave(const ScratchFolder& folder, const std::string& name = "UsrDefblock.def") {
        path = folder.WriteFile(name, mixed);
        folder.WriteFile(name + ".#pending", after);
    }
};

// The next read of a file whose save was cut finishes it, whoever holds the file: into the file
// itself where the holder shares writing, and where the holder shares none, the read takes the
// pending file's bytes and leaves it for a later read once the holder has let go.
TEST(CutSaveTest, TheNextReadFinishesACutSaveWhoeverHoldsTheFile) {
    struct Case {
        const char* what;
        DWORD share;  // of a reader that holds the file; ~0: nobody holds it
    };
    for (const Case& c : {Case{"nobody holds it", ~0u}, Case{"a reader shares writing", FILE_SHARE_READ | FILE_SHARE_WRITE},
                          Case{"a reader shares reading only", FILE_SHARE_READ}}) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const CutSave cut(folder);
        EarlierReader reader(cut.path, c.share == ~0u ? 0 : c.share);
        if (c.share == ~0u) reader.Close();

        EXPECT_EQ(cut.after, Read(cut.path));
        const bool writable = c.share != FILE_SHARE_READ;
        EXPECT_EQ(!writable, FileExists(cut.path + ".#pending"));
        if (reader.IsOpen()) {
            EXPECT_EQ(writable ? cut.after : cut.mixed, reader.ReadAll());
        }

        reader.Close();
        EXPECT_EQ(cut.after, Read(cut.path));
        EXPECT_EQ(cut.after, ReadWholeFile(cut.path));
        EXPECT_EQ("UsrDefblock.def;", NamesIn(folder.Path()));
    }
}

// The profile calls read INI files by name: they are given the path that holds the last save.
TEST(CutSaveTest, AReaderThroughOtherCallsIsToldWhichFileHoldsTheLastSave) {
    ScratchFolder folder;
    const std::string path = folder.WriteFile("UsrDefblock.def", "[自定义]\r\n半导体=\r\n");
    EXPECT_EQ(path, files::FinishCutSave(path.c_str())) << "nothing to finish";

    const CutSave cut(folder, "block.def");
    {
        testsupport::HeldFile holder(cut.path, FILE_SHARE_READ);
        EXPECT_EQ(cut.path + ".#pending", files::FinishCutSave(cut.path.c_str()));
    }
    EXPECT_EQ(cut.path, files::FinishCutSave(cut.path.c_str()));
    EXPECT_EQ(cut.after, ReadWholeFile(cut.path));
}

// A pending file that a save under way holds is waited for; one held past the wait leaves the file
// unread (not a mix taken for its bytes) and untouched.
TEST(CutSaveTest, APendingFileASaveUnderWayHoldsIsWaitedFor) {
    ScratchFolder folder;
    const CutSave cut(folder);
    {
        auto* held = new testsupport::HeldFile(cut.path + ".#pending", 0);
        ASSERT_TRUE(held->IsOpen());
        std::thread letGo([held] {
            Sleep(300);
            delete held;
        });
        EXPECT_EQ(cut.after, Read(cut.path));
        letGo.join();
    }
    folder.WriteFile("UsrDefblock.def.#pending", "newer");
    testsupport::HeldFile held(cut.path + ".#pending", 0);
    std::string bytes;
    unsigned long error = 0;
    EXPECT_EQ(files::FileLoad::Unopened, files::ReadFileBytes(cut.path.c_str(), bytes, kReadLimit, &error));
    EXPECT_EQ(static_cast<unsigned long>(ERROR_SHARING_VIOLATION), error);
    EXPECT_TRUE(bytes.empty());
    TiXmlDocument document;
    EXPECT_EQ(files::FileLoad::Unopened, files::LoadXmlDocument(document, cut.path.c_str()));
    EXPECT_FALSE(files::SaveBytesSafely(cut.path.c_str(), "new", 3)) << "a save that could not finish the other";
    EXPECT_EQ(cut.after, ReadWholeFile(cut.path));
}

// A save finishes a cut one before its own, so the cut one never lands over it later.
TEST(CutSaveTest, ASaveFinishesACutOneFirst) {
    ScratchFolder folder;
    const CutSave cut(folder, "自选.BLK");
    ASSERT_TRUE(files::SaveBytesSafely(cut.path.c_str(), "newest", 6)) << GetLastError();
    EXPECT_EQ("newest", Read(cut.path));
    EXPECT_EQ("自选.BLK;", NamesIn(folder.Path()));
}

// Program files are replaced whole and never written into while a program holds them: the holder
// is waited for, and past the wait the save fails with the file and its folder as they were. A
// read-only one is replaced and stays read-only.
TEST(CutSaveTest, AProgramFileIsReplacedWholeOrNotAtAll) {
    files::SaveOptions program;
    program.wholeOnly = program.keepReadOnly = true;
    ScratchFolder folder;
    const std::string path = folder.WriteFile("Mendrow.exe", "old installer");
    {
        EarlierReader running(path);
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(files::SaveBytesSafely(path.c_str(), "new", 3, program));
        EXPECT_TRUE(files::IsHeldError(GetLastError())) << GetLastError();
        EXPECT_EQ("old installer", running.ReadAll());
    }
    EXPECT_EQ("Mendrow.exe;", NamesIn(folder.Path()));

    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(files::SaveBytesSafely(path.c_str(), "new", 3)) << "a customer's save leaves a read-only file alone";
    ASSERT_TRUE(files::SaveBytesSafely(path.c_str(), "new installer", 13, program)) << GetLastError();
    EXPECT_EQ("new installer", ReadWholeFile(path));
    EXPECT_TRUE(IsReadOnly(path));
    {
        EarlierReader running(path, FILE_SHARE_READ);
        EXPECT_FALSE(files::SaveBytesSafely(path.c_str(), "newer", 5, program));
    }
    EXPECT_EQ("new installer", ReadWholeFile(path));
    EXPECT_TRUE(IsReadOnly(path)) << "the attribute given back when the replace did not happen";
    EXPECT_EQ("Mendrow.exe;", NamesIn(folder.Path()));
}

// A read-only program file's replace cut after each of its steps: the file is the old one or the
// whole new one, and once read again the new one is there whenever it was pending, read-only in
// every case.
TEST(CutSaveTest, AReadOnlyProgramFileCutAtAnyStepStaysReadOnly) {
    bool finished = false;
    for (int step = 1; !finished && step < 10; ++step) {
        SCOPED_TRACE(step);
        ScratchFolder folder("升级");
        const std::string path = folder.WriteFile("Mendrow.exe", std::string(90000, 'o'));
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
        const DWORD code = RunSaver("steps " + Quoted(path) + " 120000 n " + std::to_string(step) + " program");
        ASSERT_TRUE(code == kCutExitCode || code == 0) << code;
        finished = code == 0;
        const std::string onDisk = ReadWholeFile(path);
        EXPECT_TRUE(onDisk == std::string(90000, 'o') || onDisk == std::string(120000, 'n')) << onDisk.size();
        const bool pending = FileExists(path + ".#pending");

        const std::string settled = files::FinishCutSave(path.c_str());
        EXPECT_EQ(path, settled) << GetLastError();
        const std::string read = Read(path);
        EXPECT_TRUE((pending || finished ? std::string(120000, 'n') : onDisk) == read) << read.size();
        EXPECT_TRUE(read == ReadWholeFile(path));
        EXPECT_TRUE(IsReadOnly(path));
        EXPECT_FALSE(FileExists(path + ".#pending"));
    }
    EXPECT_TRUE(finished);
}

// A scratch file beside a file: other calls open it by name while it is held, no sweep takes it
// then, and the file's next sweep removes it once a kill has left it.
TEST(CutSaveTest, AScratchFileBesideTheFileIsSweptOnlyOnceNothingHoldsIt) {
    ScratchFolder folder("配置");
    const std::string path = folder.WriteFile("UsrDefblock.def", "[a]\r\n");
    std::string scratch;
    HANDLE held = files::CreateSaveScratch(path.c_str(), &scratch);
    ASSERT_NE(INVALID_HANDLE_VALUE, held) << GetLastError();
    EXPECT_EQ("UsrDefblock.def", files::SaveTemporaryFrontOf(files::NamePart(scratch).c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("自定义", "半导体", "", scratch.c_str())) << GetLastError();
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, scratch.c_str());
    EXPECT_NE(std::string::npos, ReadWholeFile(scratch).find("半导体"));

    files::RemoveSaveLeftoversOf(path.c_str());
    ASSERT_TRUE(files::SaveBytesSafely(path.c_str(), "[b]\r\n", 5));
    EXPECT_TRUE(FileExists(scratch)) << "a scratch file a change holds is never swept";

    CloseHandle(held);  // as a kill leaves it
    files::RemoveSaveLeftoversOf(path.c_str());
    EXPECT_EQ("UsrDefblock.def;", NamesIn(folder.Path()));
}

}  // namespace
