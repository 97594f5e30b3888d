// The patch installer's command line and names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MendrowOptions.h"
#include "PatchInstaller.h"

namespace {

// Each case pairs a command line with the options expected from it, and own is the folder passed
// as the fallback for source and destination.
TEST(MendrowOptions, ArgumentTable) {
    const std::string own = "C:\\prog";
    struct Case {
        std::vector<std::string> arguments;
        std::string source, destination, version, regloc, followUp;
        bool followUpOn, show, mutex;
        std::string completeness;
    };
    // Without -source the completeness marker lies under own's staging folder; with "-source
    // \"D:\\dl\\\"" the table expects completeness "D:\dl\", the source with its single separator
    // kept.
    const std::string marker = own + "/updatetemp/config/ready4copy";
    const Case cases[] = {
        {{}, own, own, "", "", "", false, true, false, marker},
        {{"-source", "\"D:\\dl\\\"", "-dest", "E:\\app/"}, "D:\\dl", "E:\\app", "", "", "", false, true, false, "D:\\dl\\"},
        {{"-source"}, own, own, "", "", "", false, true, false, marker},           // a value switch last is ignored
        {{"-Source", "D:\\dl"}, own, own, "", "", "", false, true, false, marker},  // case counts
        {{"-regloc", "-mutex"}, own, own, "", "-mutex", "", false, true, true, marker},   // a value is a switch too
        {{"-version", "5.1.10", "-regloc", "Tavlen"}, own, own, "5.1.10", "Tavlen", "", false, true, false, marker},
        {{"-autorun", "-hideMainWin"}, own, own, "", "", "", true, false, false, marker},
        {{"-runself"}, own, own, "", "", "software\\Kitharn.exe", true, true, false, marker},
        {{"-mod", "fromtavlen", "-kill", "x", "bogus"}, own, own, "", "", "", false, true, false, marker},
        {{"-dest", "\"E:\\a b\\\\\""}, own, "E:\\a b\\", "", "", "", false, true, false, marker},   // one separator only
        // The second byte of 運 is the byte of '\' and stays.
        {{"-dest", "E:\\海運"}, own, "E:\\海運", "", "", "", false, true, false, marker},
        {{"-dest", "E:\\海運\\"}, own, "E:\\海運", "", "", "", false, true, false, marker},
    };
    for (const Case& c : cases) {
        // The second argument is the fallback folder, so an empty argument list yields own for
        // both source and destination.
        MendrowOptions options = ParseMendrowArguments(c.arguments, own);
        std::string line;
        // The words joined with spaces label every failed expectation with the command line of its
        // case.
        for (const std::string& word : c.arguments) line += word + " ";
        EXPECT_EQ(options.source, c.source) << line;
        EXPECT_EQ(options.destination, c.destination) << line;
        EXPECT_EQ(options.version, c.version) << line;
        EXPECT_EQ(options.registryLocation, c.regloc) << line;
        EXPECT_EQ(options.followUp, c.followUp) << line;
        EXPECT_EQ(options.followUpOn, c.followUpOn) << line;
        EXPECT_EQ(options.show, c.show) << line;
        EXPECT_EQ(options.wantMutex, c.mutex) << line;
        EXPECT_EQ(options.completeness, c.completeness) << line;
    }
}

TEST(MendrowOptions, FolderMutexNames) {
    std::vector<std::string> names = FolderMutexNames("C:\\Program Files\\Tavlen.App");
    ASSERT_EQ(names.size(), 2u);
    // The folder is lowercased with ':', '\' and '.' dropped and spaces kept, so "C:\Program
    // Files\Tavlen.App" becomes "cprogram filestavlenapp", then "tavlenexe" or "updatermutex" is
    // appended.
    EXPECT_EQ(names[0], "cprogram filestavlenapptavlenexe");
    EXPECT_EQ(names[1], "cprogram filestavlenappupdatermutex");
}

TEST(MendrowOptions, ListedPathsCompareInOneForm) {
    // Every run of '\' or '/' becomes one '/', ASCII letters are lowercased and a leading
    // separator is dropped, so "Bin\\Sub//A.DLL" gives "bin/sub/a.dll".
    EXPECT_EQ(NormaliseListedPath("Bin\\\\Sub//A.DLL"), "bin/sub/a.dll");
    EXPECT_EQ(NormaliseListedPath("/config/update.xml"), "config/update.xml");
    EXPECT_EQ(NormaliseListedPath("数据\\A"), "数据/a");
    // Second bytes stay as they are: 運 ends in the byte of '\', 逜 (DF 41) in that of 'A'.
    EXPECT_EQ(NormaliseListedPath("海運\\逜\\A"), "海運/逜/a");
}

}  // namespace
