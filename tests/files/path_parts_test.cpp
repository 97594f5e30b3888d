#include <gtest/gtest.h>
#include <windows.h>

#include <ctype.h>

#include <string>
#include <vector>

#include "files/existing_file.h"
#include "files/path_parts.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchFolder.h"

namespace {

// The second byte of 運 (DF 5C) and 誠 (D5 5C) is the byte of '\'.
TEST(PathPartsTest, SplitsAtRealSeparatorsOnly) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    const Case cases[] = {
        {"Block\\海運.BLK", "Block\\", "海運.BLK"},
        {"C:\\客户\\誠\\海運", "C:\\客户\\誠\\", "海運"},
        {"C:\\客户\\海運\\r.xml", "C:\\客户\\海運\\", "r.xml"},
        {"D:\\r.xml", "D:\\", "r.xml"},
        {"D:r.xml", "D:", "r.xml"},
        {"\\r.xml", "\\", "r.xml"},
        {"a/b\\c.png", "a/b\\", "c.png"},
        {"c.xml", "", "c.xml"},
        {"a\\b\\", "a\\b\\", ""},
        {"", "", ""},
        {"x\\\xDF", "x\\", "\xDF"},  // a lead byte at the end stands alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.folder, files::FolderPart(c.path));
        EXPECT_EQ(c.name, files::NamePart(c.path));
    }
}

TEST(PathPartsTest, FindsTheNextSeparatorPastDoubleByteCharacters) {
    const std::string path = "運\\誠/x";
    EXPECT_EQ(2u, files::NextSeparator(path));
    EXPECT_EQ(5u, files::NextSeparator(path, 3));
    EXPECT_EQ(std::string::npos, files::NextSeparator(path, 6));
    EXPECT_EQ(std::string::npos, files::NextSeparator("海運"));
}

TEST(PathPartsTest, TellsAClosingSeparatorFromATrailingByte) {
    for (const char* path : {"海運\\", "a/", "D:\\", "\\"}) EXPECT_TRUE(files::EndsWithSeparator(path)) << path;
    for (const char* path : {"海運", "D:", "", "a\\b"}) EXPECT_FALSE(files::EndsWithSeparator(path)) << path;
}

TEST(PathPartsTest, FindsTheProgramsOwnFolder) {
    const std::string folder = files::ModuleFolder(nullptr);
    ASSERT_TRUE(files::EndsWithSeparator(folder)) << folder;
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((folder + "safe_save_test.exe").c_str()));
    EXPECT_EQ(folder, files::ModuleFolderAt(reinterpret_cast<const void*>(&files::ModuleFolderAt)))
        << "the helper is linked into the program";
}

// The second byte of 秥 (B6 7C) is the byte of '|'.
TEST(PathPartsTest, FindsOnlyCharactersOfTheirOwn) {
    struct Case {
        const char* text;
        size_t from;
        size_t found;
    };
    const Case cases[] = {
        {"海運", 0, std::string::npos},
        {"秥", 0, std::string::npos},
        {"運|", 0, 2},
        {"a|秥|", 0, 1},
        {"a|秥|", 2, 4},
        {"運\\", 1, 2},  // from inside a character: the walk still knows the trailing byte
        {"", 0, std::string::npos},
    };
    for (const Case& c : cases) EXPECT_EQ(c.found, files::FindCharacter(c.text, "\\|", c.from)) << c.text;
    EXPECT_EQ(std::string::npos, files::FindCharacter(std::string("a\0b", 3), "|")) << "NUL is no character sought";
    EXPECT_EQ(2u, files::CharacterWidth("運", 0));
    EXPECT_EQ(1u, files::CharacterWidth("a運", 0));
    EXPECT_EQ(1u, files::CharacterWidth("x\xDF", 1)) << "a lead byte at the end stands alone";
}

TEST(PathPartsTest, ClosesAFolderWithOneSeparator) {
    struct Case {
        const char* folder;
        const char* closed;
    };
    const Case cases[] = {
        {"D:\\海運", "D:\\海運\\"},
        {"D:\\海運\\", "D:\\海運\\"},
        {"a/", "a/"},
        {"D:", "D:\\"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.closed, files::WithClosingSeparator(c.folder)) << c.folder;
}

TEST(PathPartsTest, SplitsAPathIntoItsSteps) {
    struct Case {
        const char* path;
        std::vector<std::string> steps;
        bool climbs;
    };
    const Case cases[] = {
        {"海運\\..", {"海運", ".."}, true},
        {"運..\\x", {"運..", "x"}, false},
        {"a\\\\b/", {"a", "", "b", ""}, false},
        {"../a", {"..", "a"}, true},
        {"...", {"..."}, false},
        {"", {""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.steps, files::Steps(c.path));
        EXPECT_EQ(c.climbs, files::HasParentStep(c.path));
    }
}

TEST(PathPartsTest, TellsNamesTheSystemOpensAsDevices) {
    const char* const devices[] = {
        "CON", "PRN", "AUX", "NUL", "COM0", "COM1", "COM9", "LPT0", "LPT1", "LPT9", "CONIN$", "CONOUT$",
        "com1", "Com1", "nul", "conout$", "Com1.txt", "lpt9.dat", "conin$.x", "NUL.", "nul...", "CON .log",
        "AUX  ", "aux . .", "com1:stream", "nul.tar.gz",
    };
    for (const char* name : devices) {
        std::string lower = name, upper = name;
        for (char& ch : lower) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
        for (char& ch : upper) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        for (const std::string& form : {std::string(name), lower, upper}) {
            EXPECT_TRUE(files::NamesDevice(form)) << form;
            EXPECT_TRUE(files::HasDeviceStep("config\\" + form)) << form;
            EXPECT_TRUE(files::HasDeviceStep(form + "/x.xml")) << form;
        }
    }
    const char* const others[] = {
        "", "COM", "LPT", "COM10", "LPT12", "CONSOLE", "NULL.txt", "ACOM1", "COM1a", "1COM1", "CON_",
        "CONIN", "CONOUT", "PRN$", "COM-1", ".nul", "海運", "ＣＯＭ１", "ＮＵＬ.txt", "運..",
    };
    for (const char* name : others) {
        EXPECT_FALSE(files::NamesDevice(std::string(name))) << name;
        EXPECT_FALSE(files::HasDeviceStep(std::string("config\\") + name + "\\a.xml")) << name;
    }
    // The trailing byte of 運 (DF 5C) splits no step: "運NUL" is one name, not "運" and "NUL".
    EXPECT_FALSE(files::HasDeviceStep("海運NUL\\a.txt"));
}

// The superscript digits are devices too, but code page 936 holds none of them: the wide form is
// decided on, and the byte 0xB9 (a lead byte here, ¹ in the Western code page) is never read alone.
TEST(PathPartsTest, TellsDevicesNamedWithSuperscriptDigitsByTheirWideForm) {
    for (const wchar_t* name : {L"COM\u00B9", L"com\u00B2.txt", L"LPT\u00B3", L"lpt\u00B9 .log"})
        EXPECT_TRUE(files::NamesDevice(std::wstring(name)));
    for (const wchar_t* name : {L"COM\u2074", L"LPT\u2070", L"COM\u00B9\u00B9", L"CO\u00B9"})
        EXPECT_FALSE(files::NamesDevice(std::wstring(name)));
    for (const wchar_t* name : {L"COM\u00B9", L"LPT\u00B3.dat"}) {
        char ansi[32] = {};
        BOOL lost = FALSE;
        const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name, -1, ansi, sizeof ansi, nullptr, &lost);
        if (length > 0 && !lost) {
            EXPECT_TRUE(files::NamesDevice(std::string(ansi))) << "code page " << GetACP();
        }
    }
    if (GetACP() == 936) {
        EXPECT_FALSE(files::NamesDevice(std::string("COM\xB9")));
        EXPECT_FALSE(files::NamesDevice(std::string("LPT\xB3.txt")));
    }
}

// Relative names from outside (list entries, received files, programs to start) stay inside the
// folder they are taken from.
TEST(PathPartsTest, TellsRelativePathsThatStayInsideTheirFolder) {
    const struct {
        const char* path;
        bool contained;
    } cases[] = {
        {"a.xml", true},
        {"config/海運\\設定.xml", true},
        {"運..\\x", true},   // a name ending in dots, not a step up
        {"COM10.exe", true},
        {"", false},
        {"\\a.xml", false},
        {"/a.xml", false},
        {"\\\\server\\share\\a.xml", false},
        {"C:a.xml", false},
        {"a.xml:stream", false},
        {"..\\a.xml", false},
        {"config/../../a.xml", false},
        {"config/COM1", false},
        {"nul.txt", false},
        {"aux/a.xml", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.contained, files::IsContainedRelativePath(c.path)) << c.path;
}

// Folders named from outside (an installer's destination, an install folder from the registry)
// count only when the system resolves them the same from whatever folder is current.
TEST(PathPartsTest, TellsFoldersNamedFromARootOrAShare) {
    const struct {
        const char* folder;
        bool absolute;
    } cases[] = {
        {"C:\\Program Files\\海運", true},
        {"d:/app", true},
        {"C:\\", true},
        {"\\\\server\\share", true},
        {"//server/share", true},
        {"", false},
        {"relative", false},
        {"relative\\sub", false},
        {"\\app", false},
        {"/app", false},
        {"C:app", false},
        {"C:", false},
        {"\\\\\\x", false},
        {"1:\\app", false},
        {"運:\\app", false},
        {"\\\\server\\海運\\a", true},
        {"海運\\", false},
        {".\\a", false},
        {"\\\\server", false},
        {"\\\\server\\", false},
        {"\\\\.\\COM1", false},
        {"\\\\?\\C:\\a", false},
        {"\"C:\\a\\uninstall.exe\"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.absolute, files::IsAbsoluteFolder(c.folder)) << c.folder;
}

// The system answers for a device as for a file that exists: only a file on disk counts, never a
// folder, nor a name that opens a device even where the disk holds a file of that name.
TEST(PathPartsTest, TellsFilesThatAreThereFromFoldersAndDevices) {
    testsupport::ScratchFolder scratch("海運");
    const std::string folder = scratch.Path();
    scratch.WriteFile("運.png", "x");
    scratch.WriteFile("運\\a.png", "x");
    // Only the raw names reach (and remove) files under device names.
    const char* const devices[] = {"COM1.png", "nul", "CON .png"};
    for (const char* name : devices) testsupport::WriteWholeFile("\\\\?\\" + folder + name, "x");
    const struct {
        std::string path;
        bool there;
    } cases[] = {
        {folder + "運.png", true},
        {folder + "運\\a.png", true},
        {folder + "運", false},
        {folder + "gone.png", false},
        {folder + "COM1.png", false},
        {folder + "nul", false},
        {folder + "CON .png", false},
        {folder + "aux\\a.png", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.there, files::IsExistingFile(c.path)) << c.path;
    for (const char* name : devices) DeleteFileA(("\\\\?\\" + folder + name).c_str());
}

TEST(PathPartsTest, CutsTheFrontBetweenCharacters) {
    EXPECT_EQ("海", files::FrontOf("海運.xml", 3));
    EXPECT_EQ("海運", files::FrontOf("海運.xml", 4));
    EXPECT_EQ("海運.xml", files::FrontOf("海運.xml", 40));
    EXPECT_EQ("", files::FrontOf("海運.xml", 1));
}

}  // namespace
