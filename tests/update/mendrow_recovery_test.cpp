// The patch installer after a copy that fails (a full disk, a file it may not write) or a run cut
// short at any step: the program folder ends with every file old or every file new, and the next
// start, made while the staging's marker stands, finishes what was left, so that nothing of the
// installation stays behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MendrowOptions.h"
#include "PatchInstaller.h"
#include "mendrow_runs.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchFolder.h"

namespace {

using mendrowtest::Cut;
using mendrowtest::Describe;
using mendrowtest::FromBackup;
using mendrowtest::FromStaging;
using mendrowtest::Seam;
using mendrowtest::Tree;

// A program folder that has an update staged as the update client leaves it: two files replaced,
// two new ones in folders that are not there yet, a file the update leaves alone.
class Update {
public:
    Update() {
        program.WriteFile("a.txt", "old a");
        program.WriteFile("bin\\b.dll", "old b");
        program.WriteFile("keep.txt", "not in the update");
        program.WriteFile("config\\update.xml", "installed list");
        std::string listed;
        for (const auto& file : kStaged) {
            program.WriteFile(std::string("updatetemp\\") + file.folder + file.name, file.content);
            listed += std::string("<file name=\"") + file.name + "\" path=\"" + file.folder +
                      "\" checksum=\"force\" size=\"1\" servername=\"x\" serverpath=\"\" compressed=\"0\"/>\r\n";
        }
        program.WriteFile("updatetemp\\config\\update.xml",
                          "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<files sysversion=\"2.0.0\">\r\n" + listed + "</files>\r\n");
        program.WriteFile("updatetemp\\config\\ready4copy", "");
    }

    // Runs the installer as Mendrow's worker does, with the seam; whether it succeeded. A cut ends
    // the run where it is, as the end of the process would.
    int Run(CInstallSeam* seam = nullptr) {
        // Started from the program folder, as a host program of the update client starts it.
        CPatchInstaller installer(ParseMendrowArguments({}, program.Path().substr(0, program.Path().size() - 1)));
        installer.m_seam = seam;
        try {
            installer.Collect();
            installer.Install();
        } catch (const Cut&) {
        }
        return installer.m_succeeded;
    }
    Tree Files() const { return mendrowtest::ProgramTree(program.Path()); }
    bool Has(const std::string& relative) const { return testsupport::FileExists(program.Path() + relative); }
    bool MarkerStands() const { return Has("updatetemp\\config\\ready4copy"); }
    std::string Path() const { return program.Path(); }
    void Write(const std::string& relative, const std::string& content) const { program.WriteFile(relative, content); }

private:
    struct Staged {
        const char* folder;
        const char* name;
        const char* content;
    };
    static constexpr Staged kStaged[] = {
        {"", "a.txt", "new a"},
        {"bin\\", "b.dll", "new b"},
        {"new\\deep\\", "d.bin", "new d"},
        {"bin\\sub\\", "c.dat", "new c"},
    };
    testsupport::ScratchFolder program{"安装程序"};
};

constexpr Update::Staged Update::kStaged[];

// The files after an installation that went through, and how many copies and steps it takes.
struct Clean {
    Tree files;
    size_t copies;
    std::vector<std::string> steps;
};

Clean CleanRun(std::function<bool(size_t, const std::string&, const std::string&)> fails = nullptr) {
    Update update;
    Seam seam;
    seam.fails = fails;
    update.Run(&seam);
    return Clean{update.Files(), seam.copies, seam.steps};
}

TEST(MendrowRecovery, EveryFailedCopyLeavesEveryProgramFileAsItWas) {
    const size_t copies = CleanRun().copies;
    ASSERT_GT(copies, 4u);
    for (DWORD error : {static_cast<DWORD>(ERROR_DISK_FULL), static_cast<DWORD>(ERROR_ACCESS_DENIED)}) {
        for (size_t n = 1; n <= copies; ++n) {
            Update update;
            const Tree before = update.Files();
            Seam seam;
            seam.error = error;
            seam.fails = [n](size_t count, const std::string&, const std::string&) { return count == n; };
            EXPECT_EQ(update.Run(&seam), 0) << "copy " << n << " failing with " << error;
            EXPECT_EQ(Describe(update.Files()), Describe(before)) << "copy " << n << " failing with " << error;
            // Every file is back: the journal and the saved copies went; the staging stays for a retry.
            EXPECT_FALSE(update.Has("updatebackup")) << "copy " << n << " failing with " << error;
            EXPECT_TRUE(update.MarkerStands()) << "copy " << n << " failing with " << error;
        }
    }
}

// Killed at any step, of the installation, of its rollback or of its clean-up, and started again
// where the marker stands (as the update client does): every file new and nothing left over.
TEST(MendrowRecovery, ACutAtAnyStepIsFinishedByTheNextStart) {
    const Clean installed = CleanRun();
    const struct {
        const char* what;
        std::function<bool(size_t, const std::string&, const std::string&)> fails;
        bool earlierBuildsJournal;   // the journal as the build before wrote it: its first line only
    } firstRuns[] = {
        {"installation", nullptr, false},
        {"installation with an earlier build's journal", nullptr, true},
        {"rollback after the last copy failed",
         [&](size_t n, const std::string&, const std::string&) { return n == installed.copies; }, false},
    };
    for (const auto& first : firstRuns) {
        const std::vector<std::string> steps = CleanRun(first.fails).steps;
        ASSERT_GT(steps.size(), 5u) << first.what;
        for (size_t cut = 1; cut <= steps.size(); ++cut) {
            const std::string at = std::string(first.what) + ", cut after step " + std::to_string(cut) + " (" +
                                   steps[cut - 1] + ")";
            Update update;
            Seam seam;
            seam.fails = first.fails;
            seam.cutAt = cut;
            update.Run(&seam);
            const std::string journal = update.Path() + "updatebackup\\install.journal";
            if (first.earlierBuildsJournal && testsupport::FileExists(journal))
                testsupport::WriteWholeFile(journal, "installing\r\n");
            if (update.MarkerStands()) {
                EXPECT_EQ(update.Run(), 1) << at;
            }
            EXPECT_EQ(Describe(update.Files()), Describe(installed.files)) << at;
            EXPECT_FALSE(update.Has("updatebackup")) << at;
            EXPECT_FALSE(update.Has("updatetemp")) << at;
        }
    }
}

// Saved copies that an earlier update left behind hold files of two versions ago: an installation
// cut short and then undone puts back the files as they were before it.
TEST(MendrowRecovery, SavedCopiesOfAnEarlierUpdateAreNeverPutBack) {
    size_t staged = 0;
    const std::vector<std::string> steps = CleanRun([&](size_t n, const std::string& from, const std::string& to) {
        staged += FromStaging(n, from, to);
        return false;
    }).steps;
    size_t firstInstalled = 0;
    while (firstInstalled < steps.size() && steps[firstInstalled] != "file installed") ++firstInstalled;
    ASSERT_LT(firstInstalled, steps.size());

    Update update;
    const Tree before = update.Files();
    update.Write("updatebackup\\a.txt", "a of two versions ago");
    update.Write("updatebackup\\bin\\b.dll", "b of two versions ago");
    Seam cut;
    cut.cutAt = firstInstalled + 1;
    update.Run(&cut);
    // The next start goes through every file, the saved copies found included, and fails at the last.
    size_t copied = 0;
    Seam failing;
    failing.error = ERROR_ACCESS_DENIED;
    failing.fails = [&](size_t n, const std::string& from, const std::string& to) {
        return FromStaging(n, from, to) && ++copied == staged;
    };
    EXPECT_EQ(update.Run(&failing), 0);
    EXPECT_EQ(Describe(update.Files()), Describe(before));
}

// A rollback that cannot put a file back keeps its journal and saved copies; the next start
// finishes it before it installs anything.
TEST(MendrowRecovery, ARollbackThatCannotPutAFileBackIsFinishedByTheNextStart) {
    const Clean installed = CleanRun();
    const struct {
        const char* what;
        std::function<bool(size_t, const std::string&, const std::string&)> fails;
        int succeeded;
        bool updated;
    } nextStarts[] = {
        {"installs", nullptr, 1, true},
        {"fails at its first staged file", FromStaging, 0, false},
    };
    for (const auto& next : nextStarts) {
        Update update;
        const Tree before = update.Files();
        Seam failing;
        failing.error = ERROR_ACCESS_DENIED;
        failing.fails = [&](size_t n, const std::string& from, const std::string& to) {
            return n == installed.copies || FromBackup(n, from, to);
        };
        EXPECT_EQ(update.Run(&failing), 0) << next.what;
        EXPECT_TRUE(update.Has("updatebackup\\install.journal")) << next.what;
        EXPECT_TRUE(update.Has("updatebackup\\a.txt")) << next.what;
        EXPECT_TRUE(update.Has("updatebackup\\bin\\b.dll")) << next.what;
        EXPECT_TRUE(update.MarkerStands()) << next.what;

        Seam again;
        again.error = ERROR_ACCESS_DENIED;
        again.fails = next.fails;
        EXPECT_EQ(update.Run(&again), next.succeeded) << next.what;
        EXPECT_EQ(Describe(update.Files()), Describe(next.updated ? installed.files : before)) << next.what;
        EXPECT_FALSE(update.Has("updatebackup")) << next.what;
    }
}

// Every saved copy and every installed file is on the disk before a journal line vouches for it:
// each copy is flushed, and a flush that fails fails its step as a failed copy would, before any
// line that follows it; the installation is then put back as after a failed copy.
TEST(MendrowRecovery, AFileIsOnTheDiskBeforeAnyJournalLineVouchesForIt) {
    {
        Update update;
        Seam seam;
        EXPECT_EQ(update.Run(&seam), 1);
        EXPECT_EQ(seam.flushed.size(), seam.copies) << "every copy is flushed";
    }
    const struct {
        const char* what;
        const char* flushed;       // the end of the path whose first flush fails
        bool recordedAsSaved;      // the journal names b.dll's saved copy when the rollback begins
    } cases[] = {
        {"the saved copy of b.dll", "/updatebackup/bin/b.dll.part", false},
        {"the installed b.dll", "/bin/b.dll", true},
    };
    for (const auto& c : cases) {
        Update update;
        const Tree before = update.Files();
        const std::string end = c.flushed;
        bool failed = false;
        Seam seam;
        seam.flushFails = [&](const std::string& path) {
            const bool fails =
                !failed && path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
            failed = failed || fails;
            return fails;
        };
        const std::string journalPath = update.Path() + "updatebackup\\install.journal";
        std::string journal;
        seam.onStep = [&](const std::string& step) {
            if (step == "rollback begun") journal = testsupport::ReadWholeFile(journalPath);
        };
        EXPECT_EQ(update.Run(&seam), 0) << c.what;
        EXPECT_TRUE(failed) << c.what;
        // The line that announces the rollback follows the failing file's own records, nothing else.
        const std::string ownRecord = "saved bin/b.dll\r\n";
        EXPECT_EQ(journal.find(ownRecord) != std::string::npos, c.recordedAsSaved) << c.what << ": " << journal;
        if (c.recordedAsSaved) {
            EXPECT_EQ(journal.substr(journal.find(ownRecord)), ownRecord + "rolling back\r\n")
                << c.what << ": " << journal;
        }
        EXPECT_EQ(journal.find("installed\r\n"), std::string::npos) << c.what << ": " << journal;
        EXPECT_EQ(Describe(update.Files()), Describe(before)) << c.what;
        EXPECT_FALSE(update.Has("updatebackup")) << c.what;
        EXPECT_TRUE(update.MarkerStands()) << c.what;
    }
}

}  // namespace
