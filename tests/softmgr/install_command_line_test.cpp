// The patch installer's command line for resource and upgrade packages and for settling an earlier
// installation.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "InstallCommandLine.h"
#include "launch/program_arguments.h"

namespace {

TEST(InstallCommandLineTest, QuotesEachValueAndAddsTheSwitchesOfTheCase) {
    struct Case {
        InstallerForm form;
        bool show;
        bool asked;
        int id;
        const char* destination;
        const char* version;
        const char* line;
    } cases[] = {
        {InstallerForm::Resources, false, false, 0, "C:\\Lumora\\", "1.0.1",
         R"("C:\m\Mendrow.exe" -hideMainWin -source "D:\dl\0\1.0.1\\" -dest "C:\Lumora\\" -regloc "QV")"},
        {InstallerForm::Upgrade, true, true, 0, "C:\\Lumora", "1.0.1",
         R"("C:\m\Mendrow.exe" -mutex -autorun -source "D:\dl\0\1.0.1\\" -dest "C:\Lumora" -regloc "QV" -version "1.0.1")"},
        {InstallerForm::Upgrade, true, false, 0, "C:\\Lumora\\", "1.0.1",
         R"("C:\m\Mendrow.exe" -mutex -runself -source "D:\dl\0\1.0.1\\" -dest "C:\Lumora\\" -regloc "QV" -version "1.0.1")"},
        {InstallerForm::Upgrade, false, false, 7, "C:\\A B\\", "",
         R"("C:\m\Mendrow.exe" -hideMainWin -source "D:\dl\0\1.0.1\\" -dest "C:\A B\\" -regloc "QV")"},
        // Over an earlier download folder: waited for, no program follows.
        {InstallerForm::Settle, true, true, 0, "C:\\Lumora\\", "1.0.1",
         R"("C:\m\Mendrow.exe" -mutex -source "D:\dl\0\1.0.1\\" -dest "C:\Lumora\\" -regloc "QV" -version "1.0.1")"},
        {InstallerForm::Settle, true, true, 7, "C:\\A B", "",
         R"("C:\m\Mendrow.exe" -source "D:\dl\0\1.0.1\\" -dest "C:\A B" -regloc "QV")"},
    };
    for (const Case& c : cases) {
        std::string line;
        ASSERT_TRUE(BuildInstallerCommandLine("C:\\m\\Mendrow.exe", c.form, c.show, c.asked, c.id, "D:\\dl\\0\\1.0.1\\",
                                              c.destination, "QV", c.version, &line));
        EXPECT_EQ(c.line, line);
    }
    std::string line = "unchanged";
    EXPECT_FALSE(BuildInstallerCommandLine("C:\\m\\Mendrow.exe", InstallerForm::Upgrade, true, false, 3, "D:\\dl\\",
                                           "C:\\x\" -runself \"C:\\evil", "QV", "1", &line));
    EXPECT_EQ("unchanged", line) << "a quote inside a value is refused";
}

// The installer reads the line in wide characters (as the system hands it over) with its own split:
// a folder ending in a character whose second byte is that of '\' (運 is DF 5C) comes back as
// given, and so do the switches after it.
TEST(InstallCommandLineTest, TheInstallerReadsBackFoldersEndingInADoubleByteCharacter) {
    for (const char* folder : {"C:\\安裝\\海運", "C:\\安裝\\海運\\", "D:\\運\\", "D:\\運\\\\", "E:\\運"}) {
        SCOPED_TRACE(folder);
        std::string line;
        ASSERT_TRUE(BuildInstallerCommandLine("C:\\海運\\Mendrow.exe", InstallerForm::Upgrade, false, true, 0, folder,
                                              folder, "QV", "2.0.1", &line));
        std::wstring wide(line.size() + 1, L'\0');
        wide.resize(MultiByteToWideChar(CP_ACP, 0, line.c_str(), -1, &wide[0], static_cast<int>(wide.size())) - 1);
        const std::vector<std::string> expected = {"-mutex", "-autorun", "-hideMainWin", "-source", folder, "-dest",
                                                   folder, "-regloc", "QV", "-version", "2.0.1"};
        EXPECT_EQ(expected, launch::ArgumentsOf(wide.c_str())) << line;
    }
}

}  // namespace
