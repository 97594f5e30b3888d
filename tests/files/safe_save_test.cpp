#include <gtest/gtest.h>
#include <tinyxml.h>
#include <windows.h>

#include <string>

#include "files/safe_save.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchFolder.h"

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

TEST(SafeSaveTest, AFolderThatDoesNotExistFailsWithoutMakingIt) {
    ScratchFolder folder;
    std::string missing = folder.Path() + "missing\\setting.xml";
    EXPECT_FALSE(files::SaveBytesSafely(missing.c_str(), "x", 1));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((folder.Path() + "missing").c_str()));
    EXPECT_FALSE(files::SaveBytesSafely("", "x", 1));
    EXPECT_FALSE(files::SaveBytesSafely(nullptr, "x", 1));
}

}  // namespace
