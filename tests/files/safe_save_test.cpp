#include <gtest/gtest.h>
#include <io.h>
#include <stdio.h>
#include <tinyxml.h>
#include <windows.h>

#include <atomic>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "files/file_load.h"
#include "files/path_parts.h"
#include "files/safe_save.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/EarlierReader.h"
#include "testsupport/Files.h"
#include "testsupport/HeldFile.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/SystemFiles.h"
#include "save_seam.h"
#include "write_in_place.h"

using testsupport::EarlierReader;
using testsupport::FileExists;
using testsupport::ReadWholeFile;
using testsupport::ScratchFolder;

namespace {

HANDLE s_held = INVALID_HANDLE_VALUE;
const char kOld[] = "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\r\n<setting old=\"1\" />\r\n";

// Names of the files in the folder, sorted by the system, one per line.
std::string FilesIn(const std::string& folder) {
    std::string names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names += std::string(found.cFileName) + "\n";
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// The files' names in the folder, as a set.
std::set<std::string> NameSet(const std::string& folder) {
    std::set<std::string> names;
    const std::string listed = FilesIn(folder);
    for (size_t at = 0, end = 0; (end = listed.find('\n', at)) != std::string::npos; at = end + 1)
        names.insert(listed.substr(at, end - at));
    return names;
}

TEST(SafeSaveTest, ReplacesTheOldFileWithExactlyTheNewBytesAndLeavesNothingBeside) {
    ScratchFolder folder("安全保存");
    std::string path = folder.WriteFile("用户.xml", kOld);
    std::string bytes("new\r\n\0\xff bytes", 14);

    ASSERT_TRUE(files::SaveBytesSafely(path.c_str(), bytes.data(), bytes.size()));
    EXPECT_EQ(bytes, ReadWholeFile(path));
    EXPECT_EQ("用户.xml\n", FilesIn(folder.Path()));

    ASSERT_TRUE(files::SaveBytesSafely((folder.Path() + "new.bin").c_str(), "", 0));
    EXPECT_TRUE(testsupport::FileExists(folder.Path() + "new.bin"));
    EXPECT_EQ("", ReadWholeFile(folder.Path() + "new.bin"));
}

TEST(SafeSaveTest, TheDocumentIsSavedWithTheBytesOfTinyXmlsOwnSave) {
    ScratchFolder folder;
    TiXmlDocument document;
    document.Parse("<?xml version=\"1.0\" encoding=\"GB2312\" ?><config><server ip=\"1.2.3.4\" name=\"主站\">"
                   "<note>a  b</note></server><empty/></config>");
    ASSERT_FALSE(document.Error());
    std::string ours = folder.Path() + "ours.xml", theirs = folder.Path() + "theirs.xml";

    ASSERT_TRUE(files::SaveXmlSafely(document, ours.c_str()));
    ASSERT_TRUE(document.SaveFile(theirs.c_str()));
    EXPECT_EQ(ReadWholeFile(theirs), ReadWholeFile(ours));
    EXPECT_NE(std::string::npos, ReadWholeFile(ours).find("\r\n"));  // text mode, as TinyXML writes
}

// Every way a save can fail keeps the old file byte for byte, removes the temporary file and tells
// the caller.
TEST(SafeSaveTest, AFailedSaveKeepsTheOldFileAndTellsTheCaller) {
    struct Case {
        const char* name;
        bool (*save)(const std::string& path);
        void (*prepare)(const std::string& path);
        void (*restore)(const std::string& path);
    };
    auto none = [](const std::string&) {};
    auto readOnly = [](const std::string& path) { SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY); };
    auto writable = [](const std::string& path) { SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL); };
    const Case cases[] = {
        {"content that cannot be written",
         [](const std::string& path) {
             return files::SaveFileSafely(path.c_str(), [](FILE* stream) {
                 fputs("half of it", stream);
                 return false;
             });
         },
         none, none},
        {"a writer that throws",
         [](const std::string& path) {
             return files::SaveFileSafely(path.c_str(), [](FILE*) -> bool { throw 7; });
         },
         none, none},
        {"a read-only file",
         [](const std::string& path) { return files::SaveBytesSafely(path.c_str(), "new", 3); },
         readOnly, writable},
        {"a file held open without sharing",
         [](const std::string& path) { return files::SaveBytesSafely(path.c_str(), "new", 3); },
         [](const std::string& path) {
             s_held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
         },
         [](const std::string&) { CloseHandle(s_held); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        std::string path = folder.WriteFile("setting.xml", kOld);
        c.prepare(path);
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(c.save(path));
        EXPECT_NE(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
        c.restore(path);
        EXPECT_EQ(kOld, ReadWholeFile(path));
        EXPECT_EQ("setting.xml\n", FilesIn(folder.Path()));
    }
}

TEST(SafeSaveTest, NoFileIsMadeWhereThePathNamesNoFile) {
    ScratchFolder folder;
    std::string missing = folder.Path() + "missing\\setting.xml";
    EXPECT_FALSE(files::SaveBytesSafely(missing.c_str(), "x", 1));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((folder.Path() + "missing").c_str()));
    folder.MakeFolder("sub");
    EXPECT_FALSE(files::SaveBytesSafely((folder.Path() + "sub").c_str(), "x", 1)) << "a folder is no file to replace";
    EXPECT_NE(0u, GetFileAttributesA((folder.Path() + "sub").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ("", FilesIn(folder.Path()));
    EXPECT_FALSE(files::SaveBytesSafely("", "x", 1));
    EXPECT_FALSE(files::SaveBytesSafely(nullptr, "x", 1));
}

// Over a hundred GBK characters end in the byte of '\' (運 is DF 5C): such a name is no folder.
TEST(SafeSaveTest, SavesFilesAndFoldersWhoseNamesEndInTheSeparatorByte) {
    ScratchFolder folder("海運");
    for (const char* relative : {"海運.BLK", "Block\\海運", "誠\\錦\\淺.xml"}) {
        SCOPED_TRACE(relative);
        const std::string path = folder.WriteFile(relative, kOld);
        ASSERT_EQ(kOld, ReadWholeFile(path));
        ASSERT_TRUE(files::SaveBytesSafely(path.c_str(), "new", 3)) << GetLastError();
        EXPECT_EQ("new", ReadWholeFile(path));
        EXPECT_EQ(files::NamePart(path) + "\n", FilesIn(files::FolderPart(path)));
    }
}

// The temporary file lies beside the file it replaces and says whose it is, at a drive's root too,
// whatever the current folder of that drive.
TEST(SafeSaveTest, TheTemporaryFileLiesBesideTheFileItReplaces) {
    ScratchFolder folder;
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    // Drive C's own current folder becomes its windows folder; the process's goes back.
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    ASSERT_TRUE(SetCurrentDirectoryA(windows));
    SetCurrentDirectoryA(current);
    char rootName[64];
    wsprintfA(rootName, "%c:\\safe-save-%lu.xml", windows[0], GetCurrentProcessId());

    for (const std::string& path : {std::string(rootName), folder.Path() + "用户.xml"}) {
        SCOPED_TRACE(path);
        std::string beside;
        const bool saved = files::SaveFileSafely(path.c_str(), [&](FILE* stream) {
            beside = FilesIn(files::FolderPart(path));
            return fputs("new", stream) >= 0;
        });
        const std::string content = ReadWholeFile(path);
        DeleteFileA(rootName);
        ASSERT_TRUE(saved) << GetLastError();
        const std::string name = files::NamePart(path);
        const size_t temporary = beside.find(name + ".#");
        ASSERT_NE(std::string::npos, temporary) << beside;
        EXPECT_EQ(temporary + name.size() + 6, beside.find(".tmp\n", temporary)) << beside;
        EXPECT_EQ("new", content);
    }
}

// Every path a plain write can open still saves: the temporary name gives way to a long folder.
TEST(SafeSaveTest, SavesInFoldersUpToTheLongestAPlainWriteCanUse) {
    ScratchFolder scratch;
    struct Case {
        size_t folderLength;  // with its closing separator
        const char* name;
    };
    for (const Case& c : {Case{240, "setting.xml"}, Case{248, "set.xml"}, Case{252, "海運.x"}, Case{256, "ab"},
                          Case{258, "a"}}) {
        SCOPED_TRACE(c.folderLength);
        const std::string folder = testsupport::MakeLongFolder(scratch.Path(), c.folderLength);
        ASSERT_EQ(c.folderLength, folder.size());
        const std::string path = folder + c.name;
        ASSERT_LE(path.size(), static_cast<size_t>(MAX_PATH - 1));
        FILE* plain = fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, plain) << "a plain write opens it";
        fclose(plain);
        ASSERT_TRUE(files::SaveBytesSafely(path.c_str(), "new", 3)) << GetLastError();
        EXPECT_EQ("new", ReadWholeFile(path));
        EXPECT_EQ(std::string(c.name) + "\n", FilesIn(folder));
    }
}

// Others find the files a save would sweep as leftovers (a transfer checks that none of its files
// is one) by the front their names are made of: a save's own temporary file has the file's front,
// cut short in a long folder, and none in a folder too long for the tag.
TEST(SafeSaveTest, TheTemporaryFileIsKnownByTheFrontOfItsName) {
    ScratchFolder scratch;
    struct Case {
        size_t folderLength;  // with its closing separator; 0 for a short one
        const char* name;
        const char* front;
    };
    for (const Case& c : {Case{0, "用户.xml", "用户.xml"}, Case{240, "setting.xml", "setting.x"},
                          Case{247, "海運.xml", "海"}, Case{248, "海運.xml", ""}}) {
        SCOPED_TRACE(c.folderLength);
        const std::string folder =
            c.folderLength ? testsupport::MakeLongFolder(scratch.Path(), c.folderLength) : scratch.Path();
        const std::string path = folder + c.name;
        EXPECT_EQ(c.front, files::SaveTemporaryFront(path.c_str()));
        std::string beside;
        ASSERT_TRUE(files::SaveFileSafely(path.c_str(), [&](FILE* stream) {
            beside = FilesIn(folder);
            return fputs("new", stream) >= 0;
        })) << GetLastError();
        const std::string temporary = beside.substr(0, beside.find('\n'));
        ASSERT_EQ(temporary + "\n", beside) << "only the temporary file is there";
        EXPECT_EQ(c.front, files::SaveTemporaryFrontOf(temporary.c_str())) << temporary;
    }
    struct Shape {
        const char* name;
        const char* front;
    };
    for (const Shape& shape : {Shape{"setting.xml.~1a2b.tmp", "setting.xml"}, Shape{"setting.xml.~FFFF.TMP", "setting.xml"},
                               Shape{"setting.xml.~1a2x.tmp", ""}, Shape{"setting.xml.~1a2b.tmp.bak", ""},
                               Shape{"setting.xml~1a2b.tmp", ""}, Shape{".~1a2b.tmp", ""},
                               Shape{"setting.xml.#1a2b.tmp", "setting.xml"}, Shape{"setting.xml.#FFFF.TMP", "setting.xml"},
                               Shape{"setting.xml.#1a2x.tmp", ""}, Shape{"setting.xml.#1a2b.tmp.bak", ""},
                               Shape{"setting.xml#1a2b.tmp", ""}, Shape{".#1a2b.tmp", ""}, Shape{"setting.xml.$1a2b.tmp", ""}}) {
        EXPECT_EQ(shape.front, files::SaveTemporaryFrontOf(shape.name)) << shape.name;
    }
}

// A reader that shares no writing holds the replace up: the save waits for it a while, then gives
// up and keeps the old file.
TEST(SafeSaveTest, WaitsForAReaderThatSharesNoWriting) {
    for (DWORD held : {DWORD(400), DWORD(files::kReplaceWaitMs + 1500)}) {
        SCOPED_TRACE(held);
        ScratchFolder folder;
        const std::string path = folder.WriteFile("setting.xml", kOld);
        HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, reader);
        std::thread closer([reader, held] {
            Sleep(held);
            CloseHandle(reader);
        });
        const bool saved = files::SaveBytesSafely(path.c_str(), "new", 3);
        closer.join();
        if (held < files::kReplaceWaitMs) {
            EXPECT_TRUE(saved) << GetLastError();
            EXPECT_EQ("new", ReadWholeFile(path));
        } else {
            EXPECT_FALSE(saved);
            EXPECT_EQ(kOld, ReadWholeFile(path));
        }
        EXPECT_EQ("setting.xml\n", FilesIn(folder.Path()));
    }
}

// A reader that holds the file through the whole save and shares writing, as fopen does (or
// deleting too, as this program's own readers do): the new bytes go into the file it holds, and
// it reads them through its own handle, whether the file grows, shrinks or empties.
TEST(SafeSaveTest, WritesIntoAFileThatAReaderHoldsAndSharesWriting) {
    const std::string longer = std::string(kOld) + std::string(70000, 'n') + "\r\n";
    for (DWORD share : {DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE), DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)}) {
        for (const std::string& content : {std::string("new"), longer, std::string()}) {
            SCOPED_TRACE(std::to_string(share) + ": " + std::to_string(content.size()) + " bytes");
            ScratchFolder folder("安全保存");
            const std::string path = folder.WriteFile("海運.BLK", kOld);
            EarlierReader reader(path, share);
            ASSERT_TRUE(reader.IsOpen());
            ASSERT_EQ(kOld, reader.ReadAll());

            ASSERT_TRUE(files::SaveBytesSafely(path.c_str(), content.data(), content.size())) << GetLastError();
            EXPECT_EQ(content, reader.ReadAll());
            EXPECT_EQ("海運.BLK\n", FilesIn(folder.Path()));
            reader.Close();
            EXPECT_EQ(content, ReadWholeFile(path));
        }
    }
}

// Held through the whole save by a reader that shares no writing, or with a range locked by a
// program that shares it: the save fails, the file keeps its bytes and nothing is left beside.
TEST(SafeSaveTest, AHeldFileThatCannotBeWrittenKeepsItsBytes) {
    struct Case {
        const char* what;
        DWORD share;
        bool lockRange;
    };
    for (const Case& c : {Case{"reading shared only", FILE_SHARE_READ, false},
                          Case{"a range locked", FILE_SHARE_READ | FILE_SHARE_WRITE, true}}) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const std::string path = folder.WriteFile("setting.xml", kOld);
        EarlierReader reader(path, c.share);
        ASSERT_TRUE(reader.IsOpen());
        OVERLAPPED range = {};
        range.Offset = 10;
        if (c.lockRange) { ASSERT_TRUE(LockFileEx(reader.Handle(), LOCKFILE_EXCLUSIVE_LOCK, 0, 20, 0, &range)); }

        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(files::SaveBytesSafely(path.c_str(), "new", 3));
        EXPECT_NE(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
        EXPECT_EQ("setting.xml\n", FilesIn(folder.Path()));
        if (c.lockRange) UnlockFileEx(reader.Handle(), 0, 20, 0, &range);
        EXPECT_EQ(kOld, reader.ReadAll());
        reader.Close();
        EXPECT_EQ(kOld, ReadWholeFile(path));
    }
}

// A file of these bytes for the write into a held file to copy from, open for reading; the folder
// that holds it goes with the object.
class SourceFile {
public:
    explicit SourceFile(const std::string& bytes)
        : m_file(CreateFileA(m_folder.WriteFile("source", bytes).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~SourceFile() { CloseHandle(m_file); }
    HANDLE Handle() const { return m_file; }

private:
    ScratchFolder m_folder;
    HANDLE m_file;
};

// On a small disk of its own, while a reader holds the file: a full disk fails the save with the
// old content whole, and the write into the held file stops where the file would grow, before any
// old byte is overwritten.
TEST(SafeSaveTest, AFullDiskLeavesAHeldFileWhole) {
    const std::string disk = testsupport::SmallDiskFolder();
    if (disk.empty()) GTEST_SKIP() << "no small disk: the test run mounts one where the machine allows it";
    const std::string folder = disk + "full-" + std::to_string(GetCurrentProcessId()) + "\\";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << GetLastError();
    const std::string path = folder + "setting.xml";
    ASSERT_TRUE(testsupport::WriteWholeFile(path, kOld));
    const std::string filler = folder + "filler";
    if (!testsupport::FillDisk(filler)) {
        DeleteFileA(filler.c_str());
        FAIL() << "the small disk did not fill: it is gone";
    }
    EarlierReader reader(path);
    ASSERT_TRUE(reader.IsOpen());
    const std::string longer = std::string(kOld) + std::string(70000, 'n');

    EXPECT_FALSE(files::SaveBytesSafely(path.c_str(), longer.data(), longer.size()));
    EXPECT_EQ(kOld, reader.ReadAll());
    EXPECT_EQ("filler\nsetting.xml\n", FilesIn(folder));

    HANDLE target = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, target);
    const SourceFile longerSource(longer), shorterSource("new");
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(files::InPlace::OldKept, files::WriteInPlace(target, longerSource.Handle()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), GetLastError());
    EXPECT_EQ(kOld, reader.ReadAll()) << "old length and bytes";
    EXPECT_EQ(files::InPlace::Written, files::WriteInPlace(target, shorterSource.Handle())) << "a shorter file needs no room";
    EXPECT_EQ("new", reader.ReadAll());
    CloseHandle(target);
    reader.Close();
    DeleteFileA(filler.c_str());
    DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
}

// Where the write into a held file fails: the write whose bytes cover an offset, or the flush at
// the end. It fails with a reason, or throws.
struct Fault {
    unsigned long long offset;
    bool atFlush;
    bool throws;
};
Fault s_fault;

BOOL WINAPI FaultyWrite(HANDLE file, LPCVOID bytes, DWORD size, LPDWORD written, LPOVERLAPPED at) {
    const unsigned long long offset = (static_cast<unsigned long long>(at->OffsetHigh) << 32) | at->Offset;
    if (!s_fault.atFlush && offset <= s_fault.offset && s_fault.offset < offset + size) {
        if (s_fault.throws) throw std::bad_alloc();
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    return WriteFile(file, bytes, size, written, at);
}

BOOL WINAPI FaultyFlush(HANDLE file) {
    if (!s_fault.atFlush) return FlushFileBuffers(file);
    if (s_fault.throws) throw std::bad_alloc();
    SetLastError(ERROR_IO_DEVICE);
    return FALSE;
}

// A save of content into old, held by a reader that shares writing, whose write into the file
// meets the fault: the save fails with the error given, the reader finds bytes that holds accepts,
// and no handle is left behind. A file that may be mixed keeps its pending file, from which the
// next read takes the new bytes; otherwise nothing is left beside it.
struct HeldFault {
    const char* what;
    std::string old, content;
    Fault fault;
    DWORD error;
    bool (*holds)(const std::string& old, const std::string& content, const std::string& found);
};

void SaveIntoHeldMeeting(const HeldFault& c) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const std::string path = folder.WriteFile("setting.xml", c.old);
    EarlierReader reader(path);
    ASSERT_TRUE(reader.IsOpen());
    s_fault = c.fault;
    files::SetInPlaceCallsForTests(FaultyWrite, FaultyFlush);
    SetLastError(ERROR_SUCCESS);
    bool saved = true;
    try {
        saved = files::SaveBytesSafely(path.c_str(), c.content.data(), c.content.size());
    } catch (...) {
        ADD_FAILURE() << "an exception left the save";
    }
    const DWORD error = GetLastError();
    files::SetInPlaceCallsForTests(nullptr, nullptr);

    EXPECT_FALSE(saved);
    EXPECT_EQ(c.error, error);
    const std::string found = reader.ReadAll();
    EXPECT_TRUE(c.holds(c.old, c.content, found)) << "the reader finds " << found.size() << " other bytes";
    const bool mixed = c.error == files::kErrorPartlyWritten;
    EXPECT_EQ(mixed ? "setting.xml\nsetting.xml.#pending\n" : "setting.xml\n", FilesIn(folder.Path()));
    reader.Close();
    std::string read;
    EXPECT_EQ(files::FileLoad::Loaded, files::ReadFileBytes(path.c_str(), read, 1u << 20));
    EXPECT_EQ(mixed ? c.content : c.old, read);
    EXPECT_EQ("setting.xml\n", FilesIn(folder.Path()));
    HANDLE alone = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, alone) << "the save left a handle open: " << GetLastError();
    CloseHandle(alone);
    EXPECT_TRUE(DeleteFileA(path.c_str())) << GetLastError();
}

bool OldBytes(const std::string& old, const std::string&, const std::string& found) { return found == old; }
bool NewBytes(const std::string&, const std::string& content, const std::string& found) { return found == content; }
// The new length; new bytes first, old ones where the write failed, new ones beyond the old end.
bool Mixed(const std::string& old, const std::string& content, const std::string& found) {
    return found.size() == content.size() && found.front() == content.front() &&
           found[old.size() - 1] == old.back() && found.compare(old.size(), std::string::npos, content, old.size()) == 0;
}

const std::string kHeldOld(100000, 'o');
const std::string kGrown(200000, 'n');

// The file is cut back to its old length only when a write beyond its old end failed; once old
// bytes were being written over, it keeps the length it took, and the failure says the file may
// be mixed.
TEST(SafeSaveTest, AFailedWriteIntoAHeldFileIsCutBackOnlyWhileItGrew) {
    const HeldFault cases[] = {
        {"the flush after the whole write fails", kHeldOld, kGrown, {0, true, false}, files::kErrorPartlyWritten,
         NewBytes},
        {"a write beyond the old end fails", kHeldOld, kGrown, {150000, false, false}, ERROR_DISK_FULL, OldBytes},
        {"a write over the old bytes fails", kHeldOld, kGrown, {99999, false, false}, files::kErrorPartlyWritten, Mixed},
    };
    for (const HeldFault& c : cases) SaveIntoHeldMeeting(c);
}

// Whatever the write into a held file throws stays inside the save: it fails, says what the file
// holds, and leaves neither the temporary file nor a handle behind.
TEST(SafeSaveTest, AnExceptionFromTheWriteIntoAHeldFileFailsTheSaveAndLeavesNothingBehind) {
    const HeldFault cases[] = {
        {"beyond the old end", kHeldOld, kGrown, {150000, false, true}, ERROR_NOT_ENOUGH_MEMORY, OldBytes},
        {"over the old bytes of a file cut shorter", kHeldOld, std::string(50000, 'n'), {0, false, true},
         files::kErrorPartlyWritten,
         [](const std::string& old, const std::string& content, const std::string& found) {
             return found == old.substr(0, content.size());
         }},
        {"at the flush", kHeldOld, kGrown, {0, true, true}, files::kErrorPartlyWritten, NewBytes},
    };
    for (const HeldFault& c : cases) SaveIntoHeldMeeting(c);
}

// What other programs could do to the temporary file while a save has it: open it as an indexer
// or a virus scanner does (sharing all it can), remove it as another save's leftover sweep does, or
// rename it away. The errors of each, in that order.
std::vector<DWORD> TriesToTake(const std::string& temporary) {
    std::vector<DWORD> errors;
    HANDLE scanner = CreateFileA(temporary.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    errors.push_back(scanner == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS);
    if (scanner != INVALID_HANDLE_VALUE) CloseHandle(scanner);
    errors.push_back(DeleteFileA(temporary.c_str()) ? ERROR_SUCCESS : GetLastError());
    errors.push_back(MoveFileExA(temporary.c_str(), (temporary + ".away").c_str(), 0) ? ERROR_SUCCESS : GetLastError());
    return errors;
}

// The same tried just before the replace, where the save has closed its stream.
std::vector<DWORD> s_triesBeforeReplace;
void TryToTakeBeforeReplace(const char* temporary) { s_triesBeforeReplace = TriesToTake(temporary); }

// From its making to the replace, the temporary file is the save's alone: no other program holds it
// up, removes it or moves it, and the file is replaced whole, never written into; a failed save
// leaves nothing behind.
TEST(SafeSaveTest, NoOtherProgramTakesOrHoldsTheTemporaryFile) {
    const std::vector<DWORD> refused(3, ERROR_SHARING_VIOLATION);
    for (const bool written : {true, false}) {
        SCOPED_TRACE(written ? "a save" : "a failed save");
        ScratchFolder folder;
        const std::string path = folder.WriteFile("setting.xml", kOld);
        BY_HANDLE_FILE_INFORMATION before = {};
        {
            testsupport::HeldFile old(path, FILE_SHARE_READ, FILE_READ_ATTRIBUTES);
            ASSERT_TRUE(GetFileInformationByHandle(old.Handle(), &before));
        }
        std::vector<DWORD> whileWritten;
        s_triesBeforeReplace.clear();
        files::SetBeforeReplaceForTests(TryToTakeBeforeReplace);
        const bool saved = files::SaveFileSafely(path.c_str(), [&](FILE* stream) {
            std::set<std::string> beside = NameSet(folder.Path());
            beside.erase("setting.xml");
            if (beside.size() == 1) whileWritten = TriesToTake(folder.Path() + *beside.begin());
            return fputs("new", stream) >= 0 && written;
        });
        const DWORD error = GetLastError();
        files::SetBeforeReplaceForTests(nullptr);

        EXPECT_EQ(written, saved) << error;
        EXPECT_EQ(refused, whileWritten);
        if (written) {
            EXPECT_EQ(refused, s_triesBeforeReplace);
        }
        EXPECT_EQ(written ? "new" : kOld, ReadWholeFile(path));
        EXPECT_EQ("setting.xml\n", FilesIn(folder.Path()));
        testsupport::HeldFile now(path, FILE_SHARE_READ, FILE_READ_ATTRIBUTES);
        BY_HANDLE_FILE_INFORMATION after = {};
        ASSERT_TRUE(GetFileInformationByHandle(now.Handle(), &after));
        const bool sameFile = before.nFileIndexHigh == after.nFileIndexHigh && before.nFileIndexLow == after.nFileIndexLow;
        EXPECT_EQ(!written, sameFile) << "a save replaces the file whole, never writing into it";
    }
}

// The reader of the next test, stopped from the save just before its replace.
std::atomic<bool> s_letGo(false);
HANDLE s_readerStopped = nullptr;
void StopTheReader(const char*) {
    s_letGo = true;
    WaitForSingleObject(s_readerStopped, 30000);
}

// While a save writes its temporary file, up to the replace, the file saved is never opened without
// sharing: a program that reads it meanwhile, sharing reading only as a plain reader does (the quote
// client reading its settings), is never refused. The reader stops just before the replace: from
// then on a reader that held the file would be a holder of the file saved itself.
TEST(SafeSaveTest, ReadersOfTheFileAreNeverRefusedWhileTheTemporaryFileIsWritten) {
    ScratchFolder folder;
    const std::string path = folder.WriteFile("setting.xml", kOld);
    s_letGo = false;
    std::atomic<int> reads(0), refused(0);
    std::atomic<DWORD> refusal(ERROR_SUCCESS);
    s_readerStopped = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, s_readerStopped);
    std::thread reader([&] {
        while (!s_letGo) {
            HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE) {
                refusal = GetLastError();
                ++refused;
            } else {
                CloseHandle(file);
                ++reads;
            }
        }
        SetEvent(s_readerStopped);
    });
    files::SetBeforeReplaceForTests(StopTheReader);
    const ULONGLONG start = GetTickCount64();
    const bool saved = files::SaveFileSafely(path.c_str(), [&](FILE* stream) {
        Sleep(500);  // a long write, for the reader to read through
        return fputs("new", stream) >= 0;
    });
    const DWORD error = GetLastError();
    const ULONGLONG took = GetTickCount64() - start;
    files::SetBeforeReplaceForTests(nullptr);
    s_letGo = true;
    reader.join();
    CloseHandle(s_readerStopped);

    ASSERT_TRUE(saved) << error;
    EXPECT_EQ("new", ReadWholeFile(path));
    EXPECT_GE(took, 500u) << "the reads spanned the save";
    EXPECT_LT(0, reads.load());
    EXPECT_EQ(0, refused.load()) << "of " << reads.load() + refused.load() << " reads; the last refused with "
                                 << refusal.load();
}

// Another program's writer that changes the held file just before the write into it takes its lock:
// it gives the file these bytes, longer or shorter than before.
std::string s_changedPath, s_changedTo;

BOOL WINAPI LockAfterAChange(HANDLE file, DWORD flags, DWORD reserved, DWORD low, DWORD high, LPOVERLAPPED at) {
    testsupport::WriteWholeFile(s_changedPath, s_changedTo);
    return LockFileEx(file, flags, reserved, low, high, at);
}

// The write into a held file goes by the length the file has once it is locked, never by the one
// it had before: it neither leaves a tail of a file that grew meanwhile nor cuts a failed write
// back to a length the file no longer had.
TEST(SafeSaveTest, TheWriteIntoAHeldFileGoesByItsLengthUnderTheLock) {
    const std::string content(150, 'n');
    struct Case {
        const char* what;
        std::string changedTo;
        Fault fault;
        files::InPlace outcome;
        std::string found;
    };
    const Case cases[] = {
        {"grown past the new length", std::string(200, 'w'), {~0ull, false, false}, files::InPlace::Written, content},
        {"cut short, then a write beyond its end fails", std::string(10, 'w'), {120, false, false},
         files::InPlace::OldKept, std::string(10, 'w')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        s_changedPath = folder.WriteFile("setting.xml", std::string(100, 'o'));
        s_changedTo = c.changedTo;
        HANDLE target = CreateFileA(s_changedPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, target);
        const SourceFile source(content);
        s_fault = c.fault;
        files::SetInPlaceCallsForTests(FaultyWrite, nullptr, LockAfterAChange);
        const files::InPlace outcome = files::WriteInPlace(target, source.Handle());
        files::SetInPlaceCallsForTests(nullptr, nullptr);
        CloseHandle(target);

        EXPECT_EQ(c.outcome, outcome);
        EXPECT_EQ(c.found, ReadWholeFile(s_changedPath));
    }
}

void MakeOld(const std::string& path) { testsupport::MakeWrittenAgo(path, 2 * 3600); }

// A program that ended mid-save left its temporary file: the file's next save removes it, but not
// one that may belong to a save still under way, nor another file's, nor anything else.
TEST(SafeSaveTest, ASuccessfulSaveRemovesTheFilesOwnOldLeftovers) {
    ScratchFolder folder;
    const std::string path = folder.WriteFile("setting.xml", kOld);
    const char* removed[] = {"setting.xml.~1a2b.tmp", "setting.xml.~FFFF.TMP"};
    const char* kept[] = {"setting.xml.~abcd.tmp", "other.xml.~1a2b.tmp", "setting.xml.~1a2x.tmp",
                          "setting.xml.~1a2b.tmp.bak"};
    for (const char* name : removed) MakeOld(folder.WriteFile(name, "half"));
    for (const char* name : kept) {
        const std::string leftover = folder.WriteFile(name, "half");
        if (std::string(name) != "setting.xml.~abcd.tmp") MakeOld(leftover);  // that one is fresh
    }
    ASSERT_TRUE(files::SaveBytesSafely(path.c_str(), "new", 3));
    for (const char* name : removed) EXPECT_FALSE(FileExists(folder.Path() + name)) << name;
    for (const char* name : kept) EXPECT_TRUE(FileExists(folder.Path() + name)) << name;
}

// A save of the same file made, in this program, while another stood just before its replace.
std::string s_savedMeanwhile;
bool s_meanwhileSaved = false;
void SaveAgainMeanwhile(const char*) {
    files::SetBeforeReplaceForTests(nullptr);
    s_meanwhileSaved = files::SaveBytesSafely(s_savedMeanwhile.c_str(), "meanwhile", 9);
}

// What a save cut short left is held by nobody: the file's next save removes it whatever its age.
// It never takes the temporary file of a save still under way (here one of this program, stopped
// just before its replace while the file is saved again), nor another file's, nor a name of another
// shape; one of the older shape waits its minute (see the test above).
TEST(SafeSaveTest, ALeftoverNobodyHoldsIsRemovedByTheNextSaveWhateverItsAge) {
    struct Leftover {
        const char* name;
        bool old;
        bool removed;
    };
    const Leftover leftovers[] = {
        {"setting.xml.#1a2b.tmp", false, true}, {"setting.xml.#FFFF.TMP", true, true},
        {"other.xml.#1a2b.tmp", false, false},  {"setting.xml.#1a2x.tmp", true, false},
        {"setting.xml.#1a2b.tmp.bak", true, false}, {"setting.xml#1a2b.tmp", true, false},
    };
    ScratchFolder folder;
    s_savedMeanwhile = folder.WriteFile("setting.xml", kOld);
    std::set<std::string> kept = {"setting.xml"};
    for (const Leftover& leftover : leftovers) {
        const std::string path = folder.WriteFile(leftover.name, "half");
        if (leftover.old) MakeOld(path);
        if (!leftover.removed) kept.insert(leftover.name);
    }
    s_meanwhileSaved = false;
    files::SetBeforeReplaceForTests(SaveAgainMeanwhile);
    const bool saved = files::SaveBytesSafely(s_savedMeanwhile.c_str(), "new", 3);
    const DWORD error = GetLastError();
    files::SetBeforeReplaceForTests(nullptr);

    EXPECT_TRUE(s_meanwhileSaved);
    EXPECT_TRUE(saved) << error << ": the save under way lost its temporary file";
    EXPECT_EQ("new", ReadWholeFile(s_savedMeanwhile));
    EXPECT_EQ(kept, NameSet(folder.Path()));
}

// The owner of a file's saves (a transfer, for the files of its job) takes such a leftover by name,
// under the same rule as the save.
TEST(SafeSaveTest, ALeftoverIsRemovedByNameUnderTheSavesOwnRule) {
    struct Case {
        const char* name;
        bool old;
        bool held;  // by a save under way, sharing nothing
        bool removed;
    };
    const Case cases[] = {
        {"setting.xml.#1a2b.tmp", false, false, true}, {"setting.xml.#1a2c.tmp", true, true, false},
        {"setting.xml.~1a2b.tmp", false, false, false}, {"setting.xml.~1a2c.tmp", true, false, true},
        {"setting.xml", true, false, false},           {"setting.xml.#1a2x.tmp", true, false, false},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder.WriteFile(c.name, "half");
        if (c.old) MakeOld(path);
        std::unique_ptr<testsupport::HeldFile> save;
        if (c.held) save.reset(new testsupport::HeldFile(path, 0, GENERIC_READ | DELETE));
        EXPECT_EQ(c.removed, files::RemoveSaveLeftover(path.c_str())) << c.name;
        EXPECT_EQ(!c.removed, FileExists(path)) << c.name;
    }
    const std::string folderOfThatShape = folder.MakeFolder("setting.xml.#0000.tmp");
    EXPECT_FALSE(files::RemoveSaveLeftover(folderOfThatShape.substr(0, folderOfThatShape.size() - 1).c_str()));
    EXPECT_TRUE(FileExists(folderOfThatShape));
    EXPECT_FALSE(files::RemoveSaveLeftover(nullptr));
}

std::string SavingProgram() { return testsupport::ProgramFolder() + "safe_save_child.exe"; }

// A program ended between writing its temporary file and the replace, as one that a customer ends
// and starts again at once: the file keeps its old bytes, and its next save, by the next program,
// leaves no temporary file behind.
TEST(SafeSaveTest, ASaveCutBeforeItsReplaceLeavesNothingOnceTheFileIsSavedAgain) {
    ScratchFolder folder("中断");
    const std::string path = folder.WriteFile("用户.xml", kOld);
    const std::string cutName = "safe-save-cut-" + std::to_string(GetCurrentProcessId());
    HANDLE cut = CreateEventA(nullptr, TRUE, FALSE, cutName.c_str());
    ASSERT_NE(nullptr, cut);
    {
        testsupport::ChildProcess saving(SavingProgram(), "cut \"" + path + "\" " + cutName);
        ASSERT_TRUE(saving.Started()) << saving.StartError();
        HANDLE waits[] = {cut, saving.Handle()};
        EXPECT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(2, waits, FALSE, 30000)) << "it stopped before its replace";
        saving.Kill();
        ASSERT_TRUE(saving.WaitForExit(10000));
    }
    CloseHandle(cut);
    const std::set<std::string> left = NameSet(folder.Path());
    ASSERT_EQ(2u, left.size()) << FilesIn(folder.Path());
    const std::string temporary = *left.begin() == "用户.xml" ? *left.rbegin() : *left.begin();
    ASSERT_EQ("用户.xml", files::SaveTemporaryFrontOf(temporary.c_str())) << "the cut save's temporary file";
    EXPECT_EQ(kOld, ReadWholeFile(path));

    ASSERT_TRUE(files::SaveBytesSafely(path.c_str(), "new", 3)) << GetLastError();
    EXPECT_EQ("new", ReadWholeFile(path));
    EXPECT_EQ("用户.xml\n", FilesIn(folder.Path()));
}

// Two programs saving one file over and over at once: every save of both succeeds, so neither took
// the other's temporary file for a leftover, and the file ends whole, with nothing beside it.
TEST(SafeSaveTest, TwoProgramsSavingOneFileAtOnceNeverTakeEachOthersTemporaryFile) {
    ScratchFolder folder;
    const std::string path = folder.WriteFile("setting.xml", kOld);
    const std::string goName = "safe-save-race-" + std::to_string(GetCurrentProcessId());
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, goName.c_str());
    ASSERT_NE(nullptr, go);
    const std::string rounds = "300";
    testsupport::ChildProcess first(SavingProgram(), "race \"" + path + "\" " + rounds + " a " + goName);
    testsupport::ChildProcess second(SavingProgram(), "race \"" + path + "\" " + rounds + " b " + goName);
    ASSERT_TRUE(first.Started() && second.Started()) << first.StartError() << " " << second.StartError();
    SetEvent(go);
    DWORD firstCode = ~0u, secondCode = ~0u;
    EXPECT_TRUE(first.WaitForExit(180000, &firstCode));
    EXPECT_TRUE(second.WaitForExit(180000, &secondCode));
    CloseHandle(go);

    EXPECT_EQ(0u, firstCode) << "the first program's failed save";
    EXPECT_EQ(0u, secondCode) << "the second program's failed save";
    const std::string content = ReadWholeFile(path);
    EXPECT_TRUE(content == std::string(100000, 'a') || content == std::string(100000, 'b')) << content.size() << " bytes";
    EXPECT_EQ("setting.xml\n", FilesIn(folder.Path()));
}

}  // namespace
