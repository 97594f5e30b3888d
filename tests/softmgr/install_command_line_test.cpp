// The patch installer's command line for resource and upgrade packages.
#include <gtest/gtest.h>

#include "InstallCommandLine.h"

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

}  // namespace
