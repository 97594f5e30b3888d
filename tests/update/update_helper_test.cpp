// The update helper: splitting, the program folder, folder creation and removal, and the records.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "testsupport/Files.h"
#include "testsupport/ScratchFolder.h"
#include "update/UpdateHelper.h"

namespace {

// Split runs SplitParam into std::string parts and also checks that the returned count equals the
// number of parts filled, so each table case tests both the vector and the count.
std::vector<std::string> Split(const char* text, char separator) {
    std::vector<CString> parts;
    int count = CUpdateHelper::SplitParam(text, parts, separator);
    std::vector<std::string> result;
    for (const CString& part : parts) result.push_back(part.GetString());
    EXPECT_EQ(count, static_cast<int>(result.size()));
    return result;
}

TEST(UpdateHelper, SplitsAtSeparatorAndTabDroppingEmptyParts) {
    struct Case {
        const char* text;
        char separator;
        std::vector<std::string> parts;
    };
    // Separators next to each other or at either end yield no empty parts, so "5..1" gives two
    // parts and "..." none; a tab splits even when the separator is '.', while a space stays
    // inside a part.
    const Case cases[] = {
        {"5.1.10", '.', {"5", "1", "10"}},
        {"5..1", '.', {"5", "1"}},
        {".5.1.", '.', {"5", "1"}},
        {"a\tb", '.', {"a", "b"}},
        {"a b.c", '.', {"a b", "c"}},
        {"", '.', {}},
        {"...", '.', {}},
        {"22:30", ':', {"22", "30"}},
        {"C:/x/y", '/', {"C:", "x", "y"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Split(c.text, c.separator), c.parts) << c.text;
}

TEST(UpdateHelper, SplitOfNullEmptiesThePartsAndGivesZero) {
    // The vector starts with a leftover element, so the test shows SplitParam clears it before
    // giving 0 for a null text.
    std::vector<CString> parts = {CString("left over")};
    EXPECT_EQ(CUpdateHelper::SplitParam(nullptr, parts, '.'), 0);
    EXPECT_TRUE(parts.empty());
}

TEST(UpdateHelper, CurrentDirIsTheProgramFolderWithoutSeparator) {
    std::string expected = testsupport::ProgramFolder();
    // ProgramFolder ends in a separator, and GetCurrentDir is expected to return the same folder
    // without it.
    expected.pop_back();
    EXPECT_STREQ(CUpdateHelper::GetCurrentDir().GetString(), expected.c_str());
}

TEST(UpdateHelper, CheckPathCreatesEveryFolderTheLastPartIncluded) {
    // A non-ASCII scratch name checks that CheckPath handles multibyte characters in
    // narrow-character paths.
    testsupport::ScratchFolder scratch("升级");
    std::string base = scratch.Path();
    // Mixed separators; the last part names a file but becomes a folder.
    std::string path = base + "a\\b/c/海運\\file.txt";
    CUpdateHelper::CheckPath(path.c_str());
    DWORD attributes = GetFileAttributesA(path.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    // Existing folders are left as they are, and a second call changes nothing.
    CUpdateHelper::CheckPath(path.c_str());
    EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(UpdateHelper, CheckPathOfOnePartDoesNothing) {
    testsupport::ScratchFolder scratch;
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    // Relative paths are made under the current folder, so switching into the scratch folder puts
    // any stray "single" folder where FileExists would find it.
    SetCurrentDirectoryA(scratch.Path().c_str());
    CUpdateHelper::CheckPath("single");
    CUpdateHelper::CheckPath("");
    CUpdateHelper::CheckPath(nullptr);
    EXPECT_FALSE(testsupport::FileExists(scratch.Path() + "single"));
    // A network path: its server part is taken as the first part, the rest made under the
    // current folder.
    scratch.MakeFolder("host");
    CUpdateHelper::CheckPath("\\\\host\\share\\dir");
    // The current folder is restored before the check, which uses an absolute path into the
    // scratch folder.
    SetCurrentDirectoryA(previous);
    EXPECT_NE(GetFileAttributesA((scratch.Path() + "host\\share\\dir").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(UpdateHelper, RemoveDirDeletesTheTreeAndKeepsWhatIsOpen) {
    testsupport::ScratchFolder scratch;
    std::string root = scratch.Path() + "tree";
    scratch.WriteFile("tree\\a.txt", "a");
    scratch.WriteFile("tree\\sub\\b.txt", "b");
    scratch.WriteFile("tree\\sub\\deeper\\c.txt", "c");
    scratch.WriteFile("tree\\kept\\open.txt", "open");
    // A share mode of 0 keeps the file locked, so RemoveDir cannot delete it or the folders above
    // it, while the rest of the tree is still expected to go.
    HANDLE open = CreateFileA((root + "\\kept\\open.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    CUpdateHelper::RemoveDir(root.c_str());
    EXPECT_FALSE(testsupport::FileExists(root + "\\a.txt"));
    EXPECT_FALSE(testsupport::FileExists(root + "\\sub"));
    EXPECT_TRUE(testsupport::FileExists(root + "\\kept\\open.txt"));
    CloseHandle(open);
    // With the handle closed, a second call removes the whole tree, the root included.
    CUpdateHelper::RemoveDir(root.c_str());
    EXPECT_FALSE(testsupport::FileExists(root));
    // A missing folder: nothing to do, nothing breaks.
    CUpdateHelper::RemoveDir(root.c_str());
}

TEST(UpdateHelper, RecordsCopyDeeply) {
    UP_SERVER_CFG server;
    server.address = "http://127.0.0.1/upd";
    server.port = 8080;
    UP_SERVER_CFG copy(server);
    // Changing the source after the copy must leave the copy's address as it was.
    server.address = "changed";
    EXPECT_STREQ(copy.address, "http://127.0.0.1/upd");
    EXPECT_EQ(copy.port, 8080);

    LOGITEM item;
    EXPECT_TRUE(item.text.IsEmpty());
    item.major = 5;
    item.minor = 1;
    item.patch = 10;
    item.text = "修复";
    LOGITEM assigned;
    // Assignment is checked the same way as the copy constructor: a later change to item.text must
    // not reach assigned.
    assigned = item;
    item.text = "x";
    EXPECT_EQ(assigned.patch, 10);
    EXPECT_STREQ(assigned.text, "修复");
}

}  // namespace
