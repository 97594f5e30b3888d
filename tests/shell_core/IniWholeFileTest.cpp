// Changes of an INI file through WriteIniString and CIni never leave it cut short: readers in this
// and in another process always find it whole while it changes, writers in both lose none of each
// other's keys, a writer killed at any moment leaves it whole, and a change that cannot be saved
// leaves it as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <files/safe_save.h>
#include <testsupport/ChildProcess.h>
#include <testsupport/Files.h>
#include <testsupport/HeldFile.h>
#include <testsupport/SaveCut.h>
#include <testsupport/ScratchFolder.h>
#include <testsupport/SystemFiles.h>
#include <testsupport/TemporaryFolder.h>

#include "helpers/IniNames.h"
#include "shell/Ini.h"
#include "shell/common/IniFunctions.h"

namespace {

using initest::IniNames;
using initest::Lacking;
using initest::ReadIniNames;
using testsupport::Quoted;
using testsupport::ReadWholeFile;
using testsupport::ScratchFolder;

// The customer's own block groups: GBK names, one (海運) whose second byte is that of '\'.
const char kGroups[] =
    "[我的]\r\n"
    "观察=\r\n"
    "海運=\r\n"
    "[自定义板块]\r\n"
    "银行=\r\n"
    "地产=\r\n";

// The groups and a few thousand more blocks, so that rewriting the file takes a while.
std::string ManyGroups() {
    std::string text = kGroups;
    for (int g = 0; g < 40; ++g) {
        text += "[组" + std::to_string(g) + "]\r\n";
        for (int b = 0; b < 100; ++b) text += "块" + std::to_string(b) + "=\r\n";
    }
    return text;
}

std::string Peer() { return testsupport::ProgramFolder() + "ini_peer.exe"; }

// The system's temporary folder is a folder of the test's own while the object lives: a change
// makes nothing there, not even when it is cut short.
class OwnTemporaryFolder {
public:
    OwnTemporaryFolder() : m_setting(m_folder.MakeFolder("temp")) {}
    const std::string& Path() const { return m_setting.Path(); }

private:
    ScratchFolder m_folder{"临时"};
    testsupport::TemporaryFolderAt m_setting;
};

// Whether every name in the folder is the file's or one of its saves' temporary names, which the
// file's next change removes.
bool OnlyTheFileAndItsLeftovers(const std::string& folder, const std::string& name) {
    const std::string names = testsupport::NamesIn(folder);
    for (size_t at = 0, end; (end = names.find(';', at)) != std::string::npos; at = end + 1) {
        const std::string found = names.substr(at, end - at);
        if (found != name && files::SaveTemporaryFrontOf(found.c_str()) != name) return false;
    }
    return true;
}

// A program of ours reading the file over and over, as the block definitions are read, until the
// object goes; every read must find every group and block of the reference.
class PeerReader {
public:
    PeerReader(const ScratchFolder& folder, const std::string& path, const std::string& reference)
        : m_stop(folder.Path() + "stop"),
          m_result(folder.Path() + "result"),
          m_process(Peer(), "read " + Quoted(path) + " " + Quoted(reference) + " " + Quoted(m_stop) + " " +
                                Quoted(m_result)) {}
    ~PeerReader() { m_process.Kill(); }

    bool WaitReady() {
        return m_process.Started() && testsupport::WaitUntil([this] { return !ReadWholeFile(m_result).empty(); });
    }
    // Stops it; its report, and whether every read was whole.
    bool Finish(std::string* report) {
        testsupport::WriteWholeFile(m_stop, "");
        DWORD code = 99;
        const bool ended = m_process.WaitForExit(60000, &code);
        *report = ReadWholeFile(m_result);
        return ended && code == 0;
    }

private:
    std::string m_stop;
    std::string m_result;
    testsupport::ChildProcess m_process;
};

// Another process writes the file while this one writes and reads it. A thousand changes of the
// customer's groups, by both roads, with a reader in another program and one on a thread of this
// program: every read finds every group and block that stays.
TEST(IniWholeFileTest, ReadersFindEveryGroupWholeWhileTheGroupsChangeAThousandTimes) {
    ScratchFolder folder("整文件");
    const std::string path = folder.WriteFile("Block\\UsrDefblock.def", kGroups);
    const std::string reference = folder.WriteFile("reference.def", kGroups);
    const IniNames want = ReadIniNames(reference.c_str());
    ASSERT_EQ(2u, want.size());

    PeerReader peer(folder, path, reference);
    ASSERT_TRUE(peer.WaitReady()) << "the reading program did not start";
    std::atomic<bool> writing(true);
    std::string threadLacked;
    long threadReads = 0;
    std::thread reader([&] {
        const CIni ini(path.c_str());
        while (writing && threadLacked.empty()) {
            threadLacked = Lacking(want, ReadIniNames(path.c_str()));
            CStringArray keys;
            ini.GetKeyNames("自定义板块", &keys);
            if (threadLacked.empty() && keys.GetSize() != 2) threadLacked = "CIni: [自定义板块] has " + std::to_string(keys.GetSize()) + " keys";
            ++threadReads;
        }
    });

    const CIni ini(path.c_str());
    for (int change = 0; change < 1000; ++change) {
        const bool add = change % 2 == 0;
        BOOL done;
        if (change % 4 < 2)
            done = WriteIniString("我的", "临时", add ? "" : nullptr, path.c_str());
        else
            done = add ? ini.WriteString("我的", "临时", "") : ini.DeleteKey("我的", "临时");
        if (!done) {
            ADD_FAILURE() << "change " << change << ": " << GetLastError();
            break;
        }
    }
    writing = false;
    reader.join();
    std::string report;
    EXPECT_TRUE(peer.Finish(&report)) << report;
    EXPECT_EQ("", threadLacked) << "after " << threadReads << " reads";
    EXPECT_EQ(std::string(kGroups), ReadWholeFile(path));
    EXPECT_EQ("UsrDefblock.def;", testsupport::NamesIn(folder.Path() + "Block\\"));
}

// Two threads of this program and another program write keys of one section at once: the file ends
// with every key of each.
TEST(IniWholeFileTest, WritersInThisAndAnotherProcessLoseNoneOfEachOthersKeys) {
    ScratchFolder folder("整文件");
    const std::string path = folder.WriteFile("Block\\UsrDefblock.def", kGroups);
    const int count = 150;
    testsupport::ChildProcess other(Peer(), "write " + Quoted(path) + " 并发 丙 " + std::to_string(count));
    ASSERT_TRUE(other.Started());
    int threadFailures = 0;
    std::thread second([&] {
        const CIni ini(path.c_str());
        for (int i = 0; i < count; ++i)
            if (!ini.WriteString("并发", ("乙" + std::to_string(i)).c_str(), "v")) ++threadFailures;
    });
    int failures = 0;
    for (int i = 0; i < count; ++i)
        if (!WriteIniString("并发", ("甲" + std::to_string(i)).c_str(), "v", path.c_str())) ++failures;
    second.join();
    DWORD code = 99;
    ASSERT_TRUE(other.WaitForExit(120000, &code));
    EXPECT_EQ(0u, code) << "a write of the other program failed";
    EXPECT_EQ(0, failures);
    EXPECT_EQ(0, threadFailures);

    const IniNames names = ReadIniNames(path.c_str());
    const auto section = names.find("并发");
    ASSERT_NE(names.end(), section);
    for (const char* prefix : {"甲", "乙", "丙"})
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(1u, section->second.count(prefix + std::to_string(i))) << prefix << i;
}

// A program killed at any moment of its changes leaves the file whole: every group and block that
// it does not change is there. What it leaves beside the file goes with the next change, and it
// leaves nothing in the temporary folder.
TEST(IniWholeFileTest, AWriterKilledAtAnyMomentLeavesTheFileWhole) {
    ScratchFolder folder("整文件");
    const OwnTemporaryFolder temporary;
    const std::string content = ManyGroups();
    const std::string path = folder.WriteFile("Block\\UsrDefblock.def", content);
    const IniNames want = ReadIniNames(path.c_str());
    ASSERT_EQ(42u, want.size());
    std::srand(GetCurrentProcessId());
    for (int cut = 0; cut < 12; ++cut) {
        SCOPED_TRACE(cut);
        testsupport::ChildProcess writer(Peer(), "write " + Quoted(path) + " 我的 改写 0");
        ASSERT_TRUE(writer.Started());
        // Once it has changed the file, it is cut somewhere inside one of its changes.
        const CString before = GetIniString("我的", "改写", "", path.c_str());
        ASSERT_TRUE(testsupport::WaitUntil([&] { return GetIniString("我的", "改写", "", path.c_str()) != before; }));
        Sleep(static_cast<DWORD>(std::rand() % 40));
        writer.Kill();
        ASSERT_TRUE(writer.WaitForExit(10000));
        EXPECT_EQ("", Lacking(want, ReadIniNames(path.c_str())));
        EXPECT_TRUE(OnlyTheFileAndItsLeftovers(folder.Path() + "Block\\", "UsrDefblock.def"))
            << testsupport::NamesIn(folder.Path() + "Block\\");
        EXPECT_EQ("", testsupport::NamesIn(temporary.Path()));
    }
    ASSERT_TRUE(WriteIniString("我的", "改写", nullptr, path.c_str())) << "the lock of the killed writer is had";
    EXPECT_TRUE(content == ReadWholeFile(path)) << "the file is not as it was";
    EXPECT_EQ("UsrDefblock.def;", testsupport::NamesIn(folder.Path() + "Block\\"));
}

// A change cut short after each step of its save in turn: the file is as it was or as the change
// made it, its scratch copy and the save's temporary file lie beside it (never in the temporary
// folder), and the next change removes them.
TEST(IniWholeFileTest, AChangeCutAfterAnyStepOfItsSaveLeavesNothingThatTheNextChangeKeeps) {
    bool finished = false;
    for (int step = 1; !finished && step < 10; ++step) {
        SCOPED_TRACE(step);
        ScratchFolder folder("整文件");
        const std::string path = folder.WriteFile("Block\\UsrDefblock.def", kGroups);
        const OwnTemporaryFolder temporary;
        testsupport::ChildProcess writer(Peer(), "cut " + Quoted(path) + " 我的 半导体 " + std::to_string(step));
        ASSERT_TRUE(writer.Started());
        DWORD code = 99;
        ASSERT_TRUE(writer.WaitForExit(60000, &code));
        ASSERT_TRUE(code == 0 || code == testsupport::kCutExitCode) << code;
        finished = code == 0;

        const std::string changed = std::string(kGroups).insert(std::string(kGroups).find("[自定义板块]"), "半导体=\r\n");
        const std::string read = ReadWholeFile(path);
        EXPECT_TRUE(read == kGroups || read == changed) << read;
        const std::string block = folder.Path() + "Block\\";
        EXPECT_TRUE(OnlyTheFileAndItsLeftovers(block, "UsrDefblock.def")) << testsupport::NamesIn(block);
        if (!finished) {
            EXPECT_NE("UsrDefblock.def;", testsupport::NamesIn(block)) << "the scratch copy stays beside the file";
        }
        EXPECT_EQ("", testsupport::NamesIn(temporary.Path()));

        ASSERT_TRUE(WriteIniString("我的", "观察", "1", path.c_str())) << GetLastError();
        EXPECT_EQ("UsrDefblock.def;", testsupport::NamesIn(block));
        EXPECT_STREQ("1", GetIniString("我的", "观察", "", path.c_str()));
    }
    EXPECT_TRUE(finished) << "the change never ended on its own";
}

// The system's temporary folder is not there (a drive since removed, a profile moved): every
// change is made all the same, since it needs no folder but the file's own.
TEST(IniWholeFileTest, ChangesAreMadeWithoutATemporaryFolder) {
    const ScratchFolder folder("整文件");
    const testsupport::TemporaryFolderAt gone(folder.Path() + "没有的临时\\");
    const std::string path = folder.WriteFile("Block\\UsrDefblock.def", kGroups);
    const CIni ini(path.c_str());
    const struct {
        const char* road;
        std::function<BOOL()> change;
        std::function<bool()> landed;
    } roads[] = {
        {"WriteIniString", [&] { return WriteIniString("我的", "半导体", "", path.c_str()); },
         [&] { return ReadWholeFile(path).find("半导体=") != std::string::npos; }},
        {"CIni::WriteString", [&] { return ini.WriteString("新组", "新块", "值"); },
         [&] { return GetIniString("新组", "新块", "", path.c_str()) == "值"; }},
        {"CIni::WriteInt", [&] { return ini.WriteInt("新组", "次数", 255, 16); },
         [&] { return ini.GetInt("新组", "次数", 0, 16) == 255; }},
        {"CIni::DeleteKey", [&] { return ini.DeleteKey("我的", "观察"); },
         [&] { return !ini.IsKeyExist("我的", "观察"); }},
        {"CIni::MoveSection", [&] { return ini.MoveSection("自定义板块", "板块"); },
         [&] { return ini.IsSectionExist("板块") && !ini.IsSectionExist("自定义板块"); }},
        {"CIni on a new file", [&] { return CIni((folder.Path() + "Block\\新.ini").c_str()).WriteString("组", "块", "值"); },
         [&] { return ReadWholeFile(folder.Path() + "Block\\新.ini") == "[组]\r\n块=值\r\n"; }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        EXPECT_TRUE(road.change()) << GetLastError();
        EXPECT_TRUE(road.landed());
    }
    const std::string names = testsupport::NamesIn(folder.Path() + "Block\\");
    EXPECT_TRUE(names == "UsrDefblock.def;新.ini;" || names == "新.ini;UsrDefblock.def;") << names;
    EXPECT_FALSE(testsupport::FileExists(gone.Path())) << "nothing made the temporary folder";
}

// A save of the file that was cut short while it wrote into the file another program held: the
// file holds new bytes and old ones mixed, and the save's whole new bytes wait beside it in its
// pending file, as a kill leaves them.
struct CutSave {
    std::string path;
    CutSave(const ScratchFolder& folder, const char* name) {
        path = folder.WriteFile(name, "[我的]\r\n观察=9\r\n");
        folder.WriteFile(std::string(name) + ".#pending", "[我的]\r\n观察=2\r\n半导体=3\r\n");
    }
};

// A reader of ours, and what it finds in the new bytes.
struct Reader {
    const char* name;
    std::function<std::string(const std::string& path)> read;
    const char* found;
};

std::string Joined(const CStringArray& items) {
    std::string text;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) text += std::string(items[i]) + ";";
    return text;
}

const Reader kReaders[] = {
    {"GetIniKeyNames",
     [](const std::string& path) {
         CStringArray keys;
         return GetIniKeyNames("我的", &keys, path.c_str()) ? Joined(keys) : "(failed)";
     },
     "观察;半导体;"},
    {"GetIniString", [](const std::string& path) { return std::string(GetIniString("我的", "观察", "-", path.c_str())); }, "2"},
    {"ReadIniInt",
     [](const std::string& path) {
         int value = -1;
         return ReadIniInt("我的", "半导体", &value, path.c_str()) ? std::to_string(value) : "(failed)";
     },
     "3"},
    {"CIni::GetInt", [](const std::string& path) { return std::to_string(CIni(path.c_str()).GetInt("我的", "观察", -1)); }, "2"},
    {"CIni::GetKeyLines",
     [](const std::string& path) {
         CStringArray lines;
         CIni(path.c_str()).GetKeyLines("我的", &lines);
         return Joined(lines);
     },
     "观察=2;半导体=3;"},
    {"CIni::GetSectionNames",
     [](const std::string& path) {
         CStringArray names;
         CIni(path.c_str()).GetSectionNames(&names);
         return Joined(names);
     },
     "我的;"},
};

// Every reader of ours finds the new bytes of a cut save, whoever holds the file: the save is
// finished into the file, or, where a holder shares no writing, its pending file is read.
TEST(IniWholeFileTest, EveryReaderFindsTheNewBytesOfACutSave) {
    const struct {
        const char* holder;
        DWORD share;  // ~0: nobody holds the file
        bool pendingStays;
    } holders[] = {
        {"nobody holds the file", ~0u, false},
        {"a reader shares writing", FILE_SHARE_READ | FILE_SHARE_WRITE, false},
        {"a reader shares reading only", FILE_SHARE_READ, true},
    };
    for (const auto& holder : holders) {
        for (const Reader& reader : kReaders) {
            SCOPED_TRACE(std::string(reader.name) + ", " + holder.holder);
            const ScratchFolder folder("中断");
            const CutSave cut(folder, "UsrDefblock.def");
            std::unique_ptr<testsupport::HeldFile> held;
            if (holder.share != ~0u) held.reset(new testsupport::HeldFile(cut.path, holder.share));
            EXPECT_EQ(reader.found, reader.read(cut.path));
            EXPECT_EQ(holder.pendingStays, testsupport::FileExists(cut.path + ".#pending"));
        }
    }
}

// A pending file that a save under way holds past the wait leaves the file's bytes unknown: a read
// fails as for a file that cannot be read, and a change that starts from a read changes nothing.
TEST(IniWholeFileTest, AReadFailsWhileASaveUnderWayHoldsThePendingFile) {
    const ScratchFolder folder("中断");
    const CutSave cut(folder, "UsrDefblock.def");
    const testsupport::HeldFile saving(cut.path + ".#pending");
    ASSERT_TRUE(saving.IsOpen());
    CStringArray keys;
    EXPECT_FALSE(GetIniKeyNames("我的", &keys, cut.path.c_str()));
    EXPECT_STREQ("-", GetIniString("我的", "观察", "-", cut.path.c_str()));
    EXPECT_FALSE(CIni(cut.path.c_str()).IncreaseInt("我的", "观察", 1));
    EXPECT_EQ("[我的]\r\n观察=9\r\n", ReadWholeFile(cut.path));
}

// A file that cannot be saved: what the test makes of it, and undoes after.
struct Unsaveable {
    const char* what;
    std::function<void(const std::string& path)> make;
    std::function<void(const std::string& path)> undo;
};

// A change that cannot be saved fails, and the file stays as it was, byte for byte, with nothing
// left beside it or in the temporary folder: a program holding the file that never lets go, a
// read-only file, a file past the bound (never read whole: gigabytes of one are not held), and a
// full disk.
TEST(IniWholeFileTest, AChangeThatCannotBeSavedFailsAndLeavesTheFileAsItWas) {
    const ScratchFolder scratch("整文件");
    const OwnTemporaryFolder temporary;
    std::unique_ptr<testsupport::HeldFile> holder;
    const std::string pastBound = std::string(kGroups) + std::string(kIniNamesFileByteLimit - sizeof kGroups + 2, ';');
    std::vector<Unsaveable> cases = {
        {"held by a program that never lets go",
         [&](const std::string& path) { holder.reset(new testsupport::HeldFile(path, FILE_SHARE_READ)); },
         [&](const std::string&) { holder.reset(); }},
        {"read-only", [](const std::string& path) { SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY); },
         [](const std::string& path) { SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL); }},
        {"one byte past the bound", [&](const std::string& path) { testsupport::WriteWholeFile(path, pastBound); },
         [](const std::string&) {}},
        {"gigabytes long", [](const std::string& path) { testsupport::MakeSparseFile(path, 3LL << 29); },
         [](const std::string&) {}},
    };
    const std::string disk = testsupport::SmallDiskFolder();
    const std::string diskFolder = disk.empty() ? "" : disk + "ini-" + std::to_string(GetCurrentProcessId()) + "\\";
    if (!disk.empty()) {
        cases.push_back({"on a full disk",
                         [&](const std::string&) { ASSERT_TRUE(testsupport::FillDisk(diskFolder + "filler")) << "the small disk is gone"; },
                         [&](const std::string&) { DeleteFileA((diskFolder + "filler").c_str()); }});
    }
    const size_t peakBefore = testsupport::PeakMemory();
    for (const Unsaveable& c : cases) {
        const bool full = std::string(c.what) == "on a full disk";
        const std::string folder = full ? diskFolder : scratch.MakeFolder(std::string("Block") + c.what);
        if (full) {
            ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << GetLastError();
        }
        const std::string path = folder + "UsrDefblock.def";
        const struct {
            const char* road;
            std::function<BOOL()> change;
        } roads[] = {
            {"WriteIniString", [&] { return WriteIniString("我的", "新块", std::string(3000, 'v').c_str(), path.c_str()); }},
            {"CIni::WriteString", [&] { return CIni(path.c_str()).WriteString("新组", "新块", std::string(3000, 'v').c_str()); }},
            {"CIni::DeleteSection", [&] { return CIni(path.c_str()).DeleteSection("我的"); }},
        };
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(c.what) + " through " + road.road);
            ASSERT_TRUE(testsupport::WriteWholeFile(path, kGroups));
            c.make(path);
            WIN32_FILE_ATTRIBUTE_DATA was = {};
            GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &was);
            SetLastError(ERROR_SUCCESS);
            EXPECT_FALSE(road.change());
            EXPECT_NE(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
            c.undo(path);
            WIN32_FILE_ATTRIBUTE_DATA now = {};
            GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &now);
            EXPECT_EQ(was.nFileSizeLow, now.nFileSizeLow);
            EXPECT_EQ(0, CompareFileTime(&was.ftLastWriteTime, &now.ftLastWriteTime)) << "the file was written";
            if (was.nFileSizeLow == sizeof kGroups - 1) {
                EXPECT_TRUE(ReadWholeFile(path) == kGroups) << "the file is not as it was";
            }
            EXPECT_EQ("UsrDefblock.def;", testsupport::NamesIn(folder));
            EXPECT_EQ("", testsupport::NamesIn(temporary.Path())) << "a scratch copy stayed";
        }
        DeleteFileA(path.c_str());
        if (full) RemoveDirectoryA(folder.c_str());
    }
    EXPECT_LT(testsupport::PeakMemory(), peakBefore + 256 * 1024 * 1024) << "a file past the bound was read";
}

// The profile calls keep their rules on the copy: WriteIniString writes only into a file that is
// there and CIni makes one (a deletion from no file makes none), a file in UTF-16 stays in UTF-16,
// and a read right after each change finds it.
TEST(IniWholeFileTest, TheProfileCallsKeepTheirRulesOnTheCopy) {
    const ScratchFolder folder("整文件");
    const OwnTemporaryFolder temporary;
    const std::string missing = folder.Path() + "新.ini";
    EXPECT_FALSE(WriteIniString("组", "块", "", missing.c_str()));
    EXPECT_FALSE(testsupport::FileExists(missing));
    EXPECT_TRUE(CIni(missing.c_str()).DeleteKey("组", "块"));
    EXPECT_FALSE(testsupport::FileExists(missing));
    EXPECT_TRUE(CIni(missing.c_str()).WriteString("组", "块", "值"));
    EXPECT_EQ("[组]\r\n块=值\r\n", ReadWholeFile(missing));

    const std::string wide = folder.WriteFile("wide.ini", std::string("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0v\0\r\0\n\0", 22));
    ASSERT_TRUE(WriteIniString("s", "n", "w", wide.c_str()));
    EXPECT_EQ(std::string("\xFF\xFE", 2), ReadWholeFile(wide).substr(0, 2)) << "still UTF-16";
    EXPECT_STREQ("w", GetIniString("s", "n", "", wide.c_str()));
    EXPECT_STREQ("v", GetIniString("s", "k", "", wide.c_str()));

    const std::string path = folder.WriteFile("Block\\UsrDefblock.def", kGroups);
    const CIni ini(path.c_str());
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(i % 2 ? ini.WriteInt("我的", "次数", i) : WriteIniString("我的", "次数", std::to_string(i).c_str(), path.c_str()));
        ASSERT_EQ(i, ini.GetInt("我的", "次数", -1)) << "a read after the change finds it";
    }
    EXPECT_EQ("", testsupport::NamesIn(temporary.Path()));
}

}  // namespace
