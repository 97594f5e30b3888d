// An installation that a cut left waiting: the next start settles it whether or not the staging's
// marker still stands, undoing it when the staging can no longer vouch for what it holds, and the
// recorded version always matches the program files once nothing would start the installer again.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "mendrow_runs.h"
#include "testsupport/Files.h"

namespace {

using mendrowtest::Describe;
using mendrowtest::Installation;
using mendrowtest::Seam;
using mendrowtest::StagedFile;
using mendrowtest::Tree;

const std::vector<StagedFile> kUpdate = {
    {"a.txt", "new a"}, {"bin\\b.dll", "new b"}, {"new\\deep\\d.bin", "new d"}, {"bin\\sub\\c.dat", "new c"}};

void WriteFirstFiles(const Installation& program) {
    program.Write("a.txt", "old a");
    program.Write("bin\\b.dll", "old b");
    program.Write("keep.txt", "in no update");
}

// The program files before and after the update, and the steps of its run, from one that goes through.
struct Clean {
    Tree before;
    Tree after;
    std::vector<std::string> steps;
};

Clean CleanRun(Installation::Form form, const std::string& version = "") {
    Installation program(form, version);
    WriteFirstFiles(program);
    Clean clean;
    clean.before = program.Files();
    program.Stage(kUpdate);
    Seam seam;
    EXPECT_EQ(program.Run(&seam), 1);
    clean.after = program.Files();
    clean.steps = seam.steps;
    return clean;
}

// Cut at any step; then the update client starts a download over the staging, which takes the
// marker away first, brings a newer list and one file of a newer update, and fails.
TEST(MendrowSettle, ACutInstallationWhoseMarkerWentIsSettledFromTheJournal) {
    const Clean clean = CleanRun(Installation::kUpdateClient, "2.0.0");
    ASSERT_GT(clean.steps.size(), 5u);
    for (size_t cut = 1; cut <= clean.steps.size(); ++cut) {
        const std::string at = "cut after step " + std::to_string(cut) + " (" + clean.steps[cut - 1] + ")";
        Installation program(Installation::kUpdateClient, "2.0.0");
        WriteFirstFiles(program);
        program.Stage(kUpdate);
        Seam cutting;
        cutting.cutAt = cut;
        program.Run(&cutting);
        DeleteFileA((program.Program() + "updatetemp\\config\\ready4copy").c_str());
        program.Write("updatetemp\\config\\update.xml",
                      "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<files sysversion=\"3.0.0\">\r\n"
                      "<file name=\"a.txt\" path=\"\" checksum=\"force\" size=\"1\" servername=\"x\" serverpath=\"\"/>\r\n"
                      "</files>\r\n");
        program.Write("updatetemp\\a.txt", "newer a");

        program.Settle();
        const Tree now = program.Files();
        EXPECT_TRUE(Describe(now) == Describe(clean.before) || Describe(now) == Describe(clean.after))
            << at << ": " << Describe(now);
        EXPECT_EQ(program.DisplayVersion(), Describe(now) == Describe(clean.after) ? "2.0.0" : "(none)") << at;
        EXPECT_FALSE(program.Unsettled()) << at;

        // The download completes later: the newer update installs.
        program.Write("updatetemp\\config\\ready4copy", "");
        EXPECT_EQ(program.Run(), 1) << at;
        EXPECT_EQ(testsupport::ReadWholeFile(program.Program() + "a.txt"), "newer a") << at;
        EXPECT_FALSE(program.Unsettled()) << at;
    }
}

// Cut at any step, or not at all, and started again for as long as a journal waits (the software
// manager) or a journal or a marker (the update client).
TEST(MendrowSettle, TheRecordedVersionMatchesTheProgramFilesAfterACutAtAnyStep) {
    const struct {
        const char* what;
        Installation::Form form;
        bool keyMissing;   // recording the version fails, which ends the process with its box
    } cases[] = {
        {"update client", Installation::kUpdateClient, false},
        {"software manager", Installation::kSoftwareManager, false},
        {"update client, registry key missing", Installation::kUpdateClient, true},
        {"software manager, registry key missing", Installation::kSoftwareManager, true},
    };
    for (const auto& c : cases) {
        const Clean clean = CleanRun(c.form, "2.0.0");
        for (size_t cut = 0; cut <= clean.steps.size(); ++cut) {
            const std::string at = std::string(c.what) + ", cut after step " + std::to_string(cut) + " (" +
                                   (cut ? clean.steps[cut - 1] : "none") + ")";
            Installation program(c.form, "2.0.0");
            if (c.keyMissing) program.DropRegistryKey();
            WriteFirstFiles(program);
            program.Stage(kUpdate);
            Seam cutting;
            cutting.cutAt = cut;
            program.Run(&cutting);
            program.Settle();
            const Tree now = program.Files();
            EXPECT_FALSE(program.Unsettled()) << at;
            EXPECT_FALSE(program.MarkerStands()) << at;
            if (c.keyMissing) {
                // The box tells of the failure once the files are settled; no later start fails the same way.
                EXPECT_TRUE(Describe(now) == Describe(clean.before) || Describe(now) == Describe(clean.after))
                    << at << ": " << Describe(now);
                for (const std::string& fatal : program.fatals)
                    EXPECT_EQ(fatal, "RegOpenKeyEx failed with error 2") << at;
                if (cut == 0) {
                    EXPECT_FALSE(program.fatals.empty()) << at;
                }
            } else if (Describe(now) == Describe(clean.after)) {
                EXPECT_EQ(program.DisplayVersion(), "2.0.0") << at;
            } else {
                EXPECT_EQ(Describe(now), Describe(clean.before)) << at;
                EXPECT_EQ(program.DisplayVersion(), "(none)") << at;
            }
        }
    }
}

}  // namespace
