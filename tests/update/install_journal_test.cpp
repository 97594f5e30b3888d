// The patch installer's journal as its readers find it: none only when the system says it is not
// there; held by another program or in any other way unreadable, it is waited for a moment and
// then counts as an installation nobody can tell anything of.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "files/held_file.h"
#include "testsupport/HolderThread.h"
#include "testsupport/ScratchFolder.h"
#include "update/InstallJournal.h"

namespace {

using testsupport::HolderThread;

// Tells the test when a read begins to wait, for as long as it lives.
class WaitWatch {
public:
    explicit WaitWatch(const JournalWaitObserver& observer) { SetJournalWaitObserver(observer); }
    ~WaitWatch() { SetJournalWaitObserver(JournalWaitObserver()); }
};

const char kInstalling[] = "installing\r\nsaved a.txt\r\n";
const char kFinished[] = "installing\r\nsaved a.txt\r\nfinished\r\n";

TEST(InstallJournal, IsNoneOnlyWhenNotThereAndWaitsForOneThatCannotBeRead) {
    enum Holder { kNobody, kThroughout, kLetGoAtTheWait };
    const struct Case {
        const char* what;
        const char* content;   // nullptr: no journal
        bool backupFolder;     // the folder it would be in is there
        bool folderInItsPlace;
        Holder holder;         // another program holds it, sharing nothing
        CInstallJournal::State state;
        unsigned long error;
        bool unsettled;
    } cases[] = {
        {"no backup folder", nullptr, false, false, kNobody, CInstallJournal::NONE, 0, false},
        {"no journal", nullptr, true, false, kNobody, CInstallJournal::NONE, 0, false},
        {"installing", kInstalling, true, false, kNobody, CInstallJournal::INSTALLING, 0, true},
        {"finished", kFinished, true, false, kNobody, CInstallJournal::FINISHED, 0, false},
        {"finished, held until the end", kFinished, true, false, kThroughout, CInstallJournal::UNREADABLE,
         ERROR_SHARING_VIOLATION, true},
        {"finished, held and let go while it is waited for", kFinished, true, false, kLetGoAtTheWait,
         CInstallJournal::FINISHED, 0, false},
        {"installing, held and let go while it is waited for", kInstalling, true, false, kLetGoAtTheWait,
         CInstallJournal::INSTALLING, 0, true},
        {"a folder in its place", nullptr, true, true, kNobody, CInstallJournal::UNREADABLE, ERROR_ACCESS_DENIED, true},
    };
    for (const Case& c : cases) {
        testsupport::ScratchFolder source{"安装来源"};
        const std::string folder = source.Path().substr(0, source.Path().size() - 1);
        const std::string path = InstallJournalPath(folder);
        if (c.backupFolder) source.MakeFolder(kInstallBackupFolder);
        if (c.folderInItsPlace) source.MakeFolder(std::string(kInstallBackupFolder) + "\\" + kInstallJournalName);
        if (c.content) source.WriteFile(std::string(kInstallBackupFolder) + "\\" + kInstallJournalName, c.content);

        // The journal read whole, and the question its readers ask; each finds the file held anew.
        for (int reader = 0; reader < 2; ++reader) {
            const std::string which = std::string(c.what) + (reader == 0 ? ", read" : ", asked");
            std::unique_ptr<HolderThread> holder;
            if (c.holder != kNobody) {
                holder.reset(new HolderThread(path));
                ASSERT_TRUE(holder->Holding()) << which;
            }
            int waits = 0;
            WaitWatch watch([&](const std::string& waited) {
                EXPECT_EQ(waited, path) << which;
                ++waits;
                if (c.holder == kLetGoAtTheWait) holder->LetGo();
            });
            const ULONGLONG start = GetTickCount64();
            if (reader == 0) {
                CInstallJournal journal(path);
                EXPECT_EQ(journal.Read(), c.state) << which;
                EXPECT_EQ(journal.ReadError(), c.error) << which;
                EXPECT_EQ(journal.Has(CInstallJournal::SAVED, "a.txt"), c.state == CInstallJournal::INSTALLING) << which;
            } else {
                EXPECT_EQ(InstallationUnsettled(folder), c.unsettled) << which;
            }
            const ULONGLONG took = GetTickCount64() - start;
            EXPECT_EQ(waits, c.holder != kNobody || c.folderInItsPlace ? 1 : 0) << which;
            if (c.state == CInstallJournal::UNREADABLE) {
                EXPECT_GE(took, files::kHeldWaitMs) << which;
                EXPECT_LT(took, files::kHeldWaitMs + 20000) << which;
            }
        }
    }
}

}  // namespace
