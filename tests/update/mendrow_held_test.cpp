// The patch installer beside programs that hold its files open for a while (a virus scanner, a
// backup tool, an editor) or mark them read-only: what it could not remove is never acted on by a
// later run, an update never deletes a file that an earlier one created, a read-only program
// file keeps its attribute through installations, cuts and rollbacks, and a journal it cannot read
// is never taken for none.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "files/path_parts.h"
#include "mendrow_runs.h"
#include "testsupport/Files.h"
#include "testsupport/HeldFile.h"
#include "testsupport/HolderThread.h"
#include "update/InstallJournal.h"

namespace {

using mendrowtest::Describe;
using mendrowtest::FromStaging;
using mendrowtest::Installation;
using mendrowtest::Seam;
using mendrowtest::StagedFile;
using mendrowtest::Tree;
using testsupport::HolderThread;

// Update 1 replaces two files and creates one; update 2 replaces one of them again; update 3 two.
const std::vector<StagedFile> kUpdates[] = {
    {{"a.txt", "a 1"}, {"b.txt", "b 1"}, {"new\\d.bin", "d 1"}},
    {{"a.txt", "a 2"}},
    {{"a.txt", "a 3"}, {"b.txt", "b 3"}},
};

void WriteFirstFiles(const Installation& program) {
    program.Write("a.txt", "a 0");
    program.Write("b.txt", "b 0");
    program.Write("keep.txt", "in no update");
}

// The program files once the first updates are installed; the staging's marker is installed with
// the files, as any staged file is.
Tree After(size_t updates) {
    Tree tree{{"a.txt", "a 0"}, {"b.txt", "b 0"}, {"keep.txt", "in no update"}};
    if (updates > 0) tree.insert({{"config\\", "(folder)"}, {"config\\ready4copy", ""}});
    for (size_t at = 0; at < updates; ++at) {
        for (const StagedFile& file : kUpdates[at]) {
            tree[file.relative] = file.content;
            const size_t folder = files::NextSeparator(file.relative);
            if (folder != std::string::npos) tree[file.relative.substr(0, folder + 1)] = "(folder)";
        }
    }
    return tree;
}

// The files under the backup folder but the journal: the saved copies.
std::vector<std::string> SavedCopies(const Installation& program, const std::string& relative = "") {
    std::vector<std::string> saved;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((program.Program() + "updatebackup\\" + relative + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return saved;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            for (const std::string& deeper : SavedCopies(program, relative + name + "\\")) saved.push_back(deeper);
        } else if (relative + name != "install.journal") {
            saved.push_back("updatebackup\\" + relative + name);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return saved;
}

const char kSavedCopies[] = "(every saved copy)";
const DWORD kReadAndWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Another program opens files of the installation at a step of update 1's run and holds them,
// never sharing deletion, until the run ends; then updates 2 and 3 come.
TEST(MendrowHeld, FilesHeldDuringAnInstallationNeverMakeALaterRunUndoTheWrongFiles) {
    const struct {
        const char* what;
        const char* step;   // the first step of update 1's run at which the files are opened
        const char* held;   // relative to the program folder
        bool firstFails;    // update 1 fails at its last staged copy and is put back
        DWORD share;        // what the holder lets others do beside it
        bool settled;       // the run settles its journal all the same
    } holders[] = {
        {"journal at the clean-up", "journal begun", "updatebackup\\install.journal", false, kReadAndWrite, true},
        {"journal at the rollback's end", "journal begun", "updatebackup\\install.journal", true, kReadAndWrite, true},
        {"saved copies at the clean-up", "journal removed", kSavedCopies, false, kReadAndWrite, true},
        {"saved copies at the rollback's end", "rollback begun", kSavedCopies, true, kReadAndWrite, true},
        // Neither written over nor put back while held: the next start finishes.
        {"a program file", "journal begun", "a.txt", false, FILE_SHARE_READ, false},
    };
    for (const auto& holder : holders) {
        Installation program;
        WriteFirstFiles(program);
        program.Stage(kUpdates[0]);
        std::vector<std::unique_ptr<testsupport::HeldFile>> held;
        Seam seam;
        seam.onStep = [&](const std::string& step) {
            if (!held.empty() || step != holder.step) return;
            std::vector<std::string> paths{holder.held};
            if (paths[0] == kSavedCopies) paths = SavedCopies(program);
            for (const std::string& path : paths)
                held.emplace_back(new testsupport::HeldFile(program.Program() + path, holder.share));
        };
        size_t staged = 0;
        if (holder.firstFails) {
            seam.error = ERROR_ACCESS_DENIED;
            seam.fails = [&](size_t n, const std::string& from, const std::string& to) {
                return FromStaging(n, from, to) && ++staged == kUpdates[0].size();
            };
        }
        program.Run(&seam);
        ASSERT_FALSE(held.empty()) << holder.what;
        for (const auto& file : held) ASSERT_TRUE(file->IsOpen()) << holder.what;
        held.clear();   // the holder lets go when the installer has ended
        EXPECT_EQ(program.Unsettled(), !holder.settled) << holder.what;

        const Tree first = program.Files();
        EXPECT_TRUE(Describe(first) == Describe(After(0)) || Describe(first) == Describe(After(1)))
            << holder.what << ": " << Describe(first);
        program.Settle();
        EXPECT_EQ(Describe(program.Files()), Describe(After(1))) << holder.what;

        // An editor holds a.txt: update 2 fails there and is put back; the next start installs it.
        program.Stage(kUpdates[1]);
        Seam editor;
        editor.error = ERROR_SHARING_VIOLATION;
        editor.fails = FromStaging;
        EXPECT_EQ(program.Run(&editor), 0) << holder.what;
        EXPECT_EQ(Describe(program.Files()), Describe(After(1))) << holder.what;
        program.Settle();
        EXPECT_EQ(Describe(program.Files()), Describe(After(2))) << holder.what;

        program.Stage(kUpdates[2]);
        EXPECT_EQ(program.Run(), 1) << holder.what;
        EXPECT_EQ(Describe(program.Files()), Describe(After(3))) << holder.what;
        EXPECT_FALSE(program.Has("updatebackup")) << holder.what;
        EXPECT_FALSE(program.Has("updatetemp")) << holder.what;
    }
}

// A saved copy left behind where a fresh installation begins, read-only or still held, is removed,
// or the installation starts nothing: it is never taken for a copy of the file it replaces.
TEST(MendrowHeld, AFreshInstallationStartsFromAnEmptyBackupFolderOrNotAtAll) {
    for (bool stillHeld : {false, true}) {
        const char* what = stillHeld ? "held" : "read-only";
        Installation program;
        WriteFirstFiles(program);
        program.Write("updatebackup\\b.txt", "b of an update long gone");
        SetFileAttributesA((program.Program() + "updatebackup\\b.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        program.Stage(kUpdates[0]);
        testsupport::HeldFile holder(program.Program() + "updatebackup\\b.txt", FILE_SHARE_READ);
        if (!stillHeld) holder.Close();
        Seam watching;
        const int installed = program.Run(&watching);
        holder.Close();
        if (stillHeld) {
            EXPECT_EQ(installed, 0) << what;
            EXPECT_EQ(watching.copies, 0u) << what;
            EXPECT_EQ(Describe(program.Files()), Describe(After(0))) << what;
            EXPECT_FALSE(program.Unsettled()) << what;
        } else {
            EXPECT_EQ(installed, 1) << what;
        }
        program.Settle();
        EXPECT_EQ(Describe(program.Files()), Describe(After(1))) << what;
        EXPECT_FALSE(program.Has("updatebackup")) << what;
    }
}

// b.txt is read-only: update 1 replaces it, update 2 is cut at any step and the next start finds
// b.txt held by an editor, which closes it once the error is shown.
TEST(MendrowHeld, AReadOnlyProgramFileKeepsItsAttributeThroughCutsAndRollbacks) {
    const std::vector<StagedFile> updates[] = {{{"a.txt", "a 1"}, {"b.txt", "b 1"}}, {{"a.txt", "a 2"}, {"b.txt", "b 2"}}};
    auto prepare = [&](Installation& program) {
        WriteFirstFiles(program);
        SetFileAttributesA((program.Program() + "b.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        program.Stage(updates[0]);
        // No saved copy is ever read-only, so that every one can be removed.
        Seam watching;
        watching.onStep = [&](const std::string& step) {
            for (const std::string& saved : SavedCopies(program))
                EXPECT_FALSE(program.ReadOnly(saved)) << saved << " at " << step;
        };
        EXPECT_EQ(program.Run(&watching), 1);
        EXPECT_EQ(testsupport::ReadWholeFile(program.Program() + "b.txt"), "b 1");
        EXPECT_TRUE(program.ReadOnly("b.txt"));
        EXPECT_FALSE(program.ReadOnly("a.txt"));
        EXPECT_FALSE(program.Has("updatebackup"));
        program.Stage(updates[1]);
    };
    std::vector<std::string> steps;
    {
        Installation program;
        prepare(program);
        Seam clean;
        program.Run(&clean);
        steps = clean.steps;
    }
    const std::string firstBytes[] = {"a 1", "b 1"}, secondBytes[] = {"a 2", "b 2"};
    for (size_t cut = 1; cut <= steps.size(); ++cut) {
        const std::string at = "cut after step " + std::to_string(cut) + " (" + steps[cut - 1] + ")";
        Installation program;
        prepare(program);
        Seam cutting;
        cutting.cutAt = cut;
        program.Run(&cutting);

        testsupport::HeldFile editor(program.Program() + "b.txt");
        Seam next;
        next.onStep = [&](const std::string& step) {
            if (step == "rollback begun") editor.Close();
        };
        program.Run(&next);
        editor.Close();
        const std::string a = testsupport::ReadWholeFile(program.Program() + "a.txt");
        const std::string b = testsupport::ReadWholeFile(program.Program() + "b.txt");
        EXPECT_TRUE((a == "a 1" && b == "b 1") || (a == "a 2" && b == "b 2")) << at << ": " << a << ", " << b;
        EXPECT_TRUE(program.ReadOnly("b.txt")) << at;
        EXPECT_FALSE(program.ReadOnly("a.txt")) << at;

        program.Settle();
        EXPECT_EQ(testsupport::ReadWholeFile(program.Program() + "a.txt"), "a 2") << at;
        EXPECT_EQ(testsupport::ReadWholeFile(program.Program() + "b.txt"), "b 2") << at;
        EXPECT_TRUE(program.ReadOnly("b.txt")) << at;
        EXPECT_FALSE(program.ReadOnly("a.txt")) << at;
        EXPECT_FALSE(program.Has("updatebackup")) << at;
    }
}

// An installation cut after its second file, whose journal another program (a backup or sync tool)
// holds when the installer starts again. Let go while the installer waits for it, the installation
// is finished or, its marker gone, undone, as always. Held past the wait, the installer reports it
// and touches nothing: not the journal, a saved copy, a program file, the staging or the registry;
// once the holder has let go, the next start settles it.
TEST(MendrowHeld, AJournalThatCannotBeReadIsWaitedForAndNeverTakenForNone) {
    const struct {
        const char* what;
        bool letGoAtTheWait;
        bool markerGone;
    } cases[] = {
        {"let go while waited for", true, false},
        {"let go while waited for, the marker gone", true, true},
        {"held past the wait", false, false},
        {"held past the wait, the marker gone", false, true},
    };
    for (const auto& c : cases) {
        Installation program(Installation::kUpdateClient, "2.0.0");
        WriteFirstFiles(program);
        program.Stage(kUpdates[0]);
        Seam cut;
        size_t installed = 0;
        cut.onStep = [&](const std::string& step) {
            if (step == "file installed" && ++installed == 2) throw mendrowtest::Cut{step};
        };
        program.Run(&cut);
        ASSERT_TRUE(program.Unsettled()) << c.what;
        if (c.markerGone) {
            ASSERT_TRUE(DeleteFileA((program.Source() + "updatetemp\\config\\ready4copy").c_str())) << c.what;
        }
        const std::string files = Describe(program.Files()), backup = Describe(program.Backup()),
                          staging = Describe(program.Staging());

        HolderThread holder(program.JournalPath());
        ASSERT_TRUE(holder.Holding()) << c.what;
        size_t waits = 0;
        SetJournalWaitObserver([&](const std::string&) {
            ++waits;
            if (c.letGoAtTheWait) holder.LetGo();
        });
        const int succeeded = program.Run();
        SetJournalWaitObserver(JournalWaitObserver());
        holder.LetGo();
        EXPECT_EQ(waits, 1u) << c.what;

        if (c.letGoAtTheWait) {
            EXPECT_EQ(succeeded, c.markerGone ? 0 : 1) << c.what;
            EXPECT_EQ(Describe(program.Files()), Describe(After(c.markerGone ? 0 : 1))) << c.what;
            EXPECT_EQ(program.DisplayVersion(), c.markerGone ? "(none)" : "2.0.0") << c.what;
            EXPECT_FALSE(program.Unsettled()) << c.what;
            continue;
        }
        EXPECT_EQ(succeeded, 0) << c.what;
        ASSERT_EQ(program.messages.size(), 1u) << c.what;
        EXPECT_NE(program.messages[0].find(kInstallJournalName), std::string::npos) << program.messages[0];
        EXPECT_NE(program.messages[0].find("错误号:32"), std::string::npos) << program.messages[0];
        EXPECT_EQ(Describe(program.Files()), files) << c.what;
        EXPECT_EQ(Describe(program.Backup()), backup) << c.what;
        EXPECT_EQ(Describe(program.Staging()), staging) << c.what;
        EXPECT_EQ(program.DisplayVersion(), "(none)") << c.what;
        EXPECT_TRUE(program.Unsettled()) << c.what;

        program.Settle();
        EXPECT_EQ(Describe(program.Files()), Describe(After(c.markerGone ? 0 : 1))) << c.what;
        EXPECT_FALSE(program.Unsettled()) << c.what;
    }
}

}  // namespace
