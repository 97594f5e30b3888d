// The catalogue's path routines with names whose second byte is the byte of '\' (運 is DF 5C):
// joined, checked, made and removed as whole characters.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "PathFunctions.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchFolder.h"

namespace {

TEST(PathFunctionsTest, JoinsWithExactlyOneSeparator) {
    struct Case {
        const char* first;
        const char* second;
        const char* joined;
    } cases[] = {
        {"C:\\海運", "x.exe", "C:\\海運\\x.exe"},
        {"C:\\海運\\", "\\x.exe", "C:\\海運\\x.exe"},
        {"C:\\海運", "\\運.exe", "C:\\海運\\運.exe"},
        {"C:/a/", "b/c.exe", "C:\\a\\b\\c.exe"},
        {"C:\\a", "b", "C:\\a\\b"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.joined, JoinPath(c.first, c.second)) << c.first << " + " << c.second;
}

TEST(PathFunctionsTest, ChecksNamesFromTheServerByWholeCharacters) {
    struct Case {
        const char* name;
        bool safeFileName;
        bool safeRelativePath;
    } cases[] = {
        {"海運.exe", true, true},
        {"運..", true, true},
        {"海運\\運..\\a.dll", false, true},
        {"海運\\..\\a.dll", false, false},
        {"a/b", false, true},
        {"..", false, false},
        {"C:運", false, false},
        {"\\海運", false, false},
        // Names the system opens as devices, in a name or a folder on the way.
        {"COM1", false, false},
        {"nul.txt", false, false},
        {"Lpt1 .exe", false, false},
        {"海運\\con\\a.dll", false, false},
        {"COM10.exe", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.safeFileName, IsSafeFileName(c.name)) << c.name;
        EXPECT_EQ(c.safeRelativePath, IsSafeRelativePath(c.name)) << c.name;
    }
}

// The published version names the download folder under the program's id: it never names the
// folder above.
TEST(PathFunctionsTest, TakesVersionsThatNameAFolderOfTheirOwn) {
    struct Case {
        const char* version;
        bool taken;
    } cases[] = {
        {"1.2.3", true},
        {"10.0.0.1", true},
        {"", true},
        {"1.2a", false},
        {"1\\2", false},
        {"1 .2", false},
        {"..", false},
        // Dots of their own: a name the system cuts to another folder's, or an empty part.
        {".", false},
        {"...", false},
        {"1..2", false},
        {"1.2.", false},
        {".1", false},
        {"..\\..\\..\\x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.taken, IsVersionText(c.version)) << c.version;
}

TEST(PathFunctionsTest, MakesAndRemovesFoldersNamedWithTrailBytesLikeABackslash) {
    testsupport::ScratchFolder scratch;
    const std::string top = scratch.Path() + "海運";
    CreateFolders(top + "\\軟體運\\setup.exe", true);
    ASSERT_TRUE(testsupport::WriteWholeFile(top + "\\軟體運\\setup.exe", "setup"));
    CreateFolders(top + "\\誠", false);
    EXPECT_EQ("海運;", testsupport::NamesIn(scratch.Path())) << "no folder named after half a character";
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((top + "\\誠").c_str()));

    // A sibling that starts with the same name is no part of the folder.
    ASSERT_TRUE(testsupport::WriteWholeFile(top + "2.txt", "kept"));
    RemoveFolder(top);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(top.c_str()));
    EXPECT_EQ("kept", testsupport::ReadWholeFile(top + "2.txt"));
}

}  // namespace
