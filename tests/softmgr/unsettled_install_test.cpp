// An installation that the patch installer began in one of a program's download folders and that was
// cut short (the power, the installer or the manager ended), with a newer version published since:
// the next task of the program settles it before it fetches or installs anything, and one that
// cannot be settled stops the task.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "SoftwareListManager.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/Files.h"
#include "testsupport/HeldFile.h"
#include "testsupport/HolderThread.h"
#include "update/InstallJournal.h"
#include "upgrade_road_fixture.h"

namespace {

const char kNone[] = "(none)";
// The earlier version's download folder, under the manager's folder in the test's folder.
const std::string kEarlier = "Software\\temp\\7\\1.0.5\\";

// The earlier package, 1.0.5: where each file goes, what the program folder held there before it
// (null: nothing) and what it installs. Its readme has the bytes of the newer package's, so that
// the newer download skips it while it is installed.
struct Staged {
    const char* path;
    const char* name;
    const char* before;
    const char* content;
};
const Staged kEarlierPackage[] = {
    {"", "prog.exe", "old program", "1.0.5 program"},
    {"doc", "readme.txt", nullptr, "新说明"},
    {"", "config.ini", "old config", "1.0.5 config"},
    {"lib", "extra.dll", nullptr, "1.0.5 extra"},
};
// The installer was cut after its third file.
const size_t kInstalledBeforeTheCut = 3;

class UnsettledInstallTest : public kitharntest::UpgradeRoadTest {
protected:
    void SetUp() override {
        UpgradeRoadTest::SetUp();
        folder.WriteFile("已安装\\config.ini", "old config");
    }
    std::string EarlierFolder() const { return folder.Path() + kEarlier; }
    std::string Installed(const std::string& relative) const {
        return testsupport::FileExists(installed + relative) ? testsupport::ReadWholeFile(installed + relative) : kNone;
    }
    static std::string Relative(const Staged& file, char separator) {
        return *file.path ? std::string(file.path) + separator + file.name : std::string(file.name);
    }

    // Stages the earlier package in its download folder as its download leaves it (its list and its
    // files under "updatetemp"). Cut: the program folder and the journal with the saved copies as
    // the installer leaves them when it ends after its third file.
    void StageEarlier(bool cut) {
        std::string listed;
        for (const Staged& file : kEarlierPackage) {
            folder.WriteFile(kEarlier + "updatetemp\\" + Relative(file, '\\'), file.content);
            listed += std::string("<file name=\"") + file.name + "\" path=\"" + file.path +
                      "\" checksum=\"1\" size=\"1\" servername=\"x\" serverpath=\"\" compressed=\"0\"/>\n";
        }
        folder.WriteFile(kEarlier + "updatetemp\\update.xml",
                         "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<files>\n" + listed + "</files>\n");
        if (!cut) return;
        folder.MakeFolder(kEarlier + "updatebackup");
        CInstallJournal journal(InstallJournalPath(EarlierFolder()));
        ASSERT_TRUE(journal.Begin());
        for (size_t i = 0; i < kInstalledBeforeTheCut; ++i) {
            const Staged& file = kEarlierPackage[i];
            if (file.before) {
                folder.WriteFile(kEarlier + "updatebackup\\" + Relative(file, '\\'), file.before);
                ASSERT_TRUE(journal.Add(CInstallJournal::SAVED, Relative(file, '/')));
            } else {
                if (*file.path && !testsupport::FileExists(installed + file.path)) {
                    ASSERT_TRUE(journal.Add(CInstallJournal::FOLDER, file.path));
                }
                ASSERT_TRUE(journal.Add(CInstallJournal::CREATED, Relative(file, '/')));
            }
            folder.WriteFile("已安装\\" + Relative(file, '\\'), file.content);
        }
        ASSERT_TRUE(InstallationUnsettled(EarlierFolder()));
    }
    // The installer's line over the earlier folder, as the settle gives it.
    std::string SettleLine() const {
        return "Mendrow.exe\" -source \"" + EarlierFolder() + "\\\" -dest \"" + installed +
               "\\\" -regloc \"KitharnUpgradeRoad\" -version \"1.0.5\"";
    }
};

TEST_F(UnsettledInstallTest, TheEarlierVersionIsSettledBeforeTheNewerOneIsFetched) {
    ASSERT_NO_FATAL_FAILURE(StageEarlier(true));
    CSoftwareEntry* entry = ServeUpgrade();
    ASSERT_NE(nullptr, entry);
    ASSERT_EQ(0, Core()->GetSoftwareList()->Operate(7, 1, 1)) << LogText();
    EXPECT_TRUE(WaitForInstalled(entry)) << LogText() << "\nboxes: " << testsupport::ReadWholeFile(boxes);

    EXPECT_FALSE(InstallationUnsettled(EarlierFolder()));
    // The files only the earlier package names: all of them its own, or all as they were before it.
    const std::string config = Installed("config.ini"), extra = Installed("lib\\extra.dll");
    EXPECT_TRUE((config == "1.0.5 config" && extra == "1.0.5 extra") || (config == "old config" && extra == kNone))
        << config << " / " << extra;
    EXPECT_EQ("new program", Installed("prog.exe"));
    EXPECT_EQ("新说明", Installed("doc\\readme.txt"));
    EXPECT_EQ("1.1.0", DisplayVersion());
    const std::string log = LogText();
    const size_t settled = log.find(SettleLine()), fetched = log.find("[7:资讯]任务开始...");
    EXPECT_NE(std::string::npos, settled) << log;
    EXPECT_NE(std::string::npos, fetched) << log;
    EXPECT_LT(settled, fetched) << log;
}

// The settle cannot finish or undo the earlier installation: the installer does not start, a file
// it must replace is held open by another program, or another installer still runs and may be
// working on the folder. Nothing is fetched or installed over the mixed folder.
struct FailedSettle {
    const char* what;
    enum { NoProgram, HeldFile, InstallerRunning } cause;
};

void PrintTo(const FailedSettle& c, std::ostream* out) { *out << c.what; }

class FailedSettleTest : public UnsettledInstallTest, public ::testing::WithParamInterface<FailedSettle> {};

TEST_P(FailedSettleTest, StopsTheNewerInstallation) {
    const FailedSettle& c = GetParam();
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(StageEarlier(true));
    testsupport::ScratchFolder other{"kitharn-other-installer"};
    std::unique_ptr<testsupport::HeldFile> held;
    std::unique_ptr<testsupport::ChildProcess> running;
    if (c.cause == FailedSettle::NoProgram) {
        ASSERT_TRUE(testsupport::WriteWholeFile(programFolder + "Mendrow.exe", "no program"));
    } else if (c.cause == FailedSettle::HeldFile) {
        held.reset(new testsupport::HeldFile(installed + "config.ini"));
        ASSERT_TRUE(held->IsOpen());
    } else {
        ASSERT_TRUE(other.CopyFromBuild("launcher_test_child.exe"));
        ASSERT_TRUE(MoveFileA((other.Path() + "launcher_test_child.exe").c_str(), (other.Path() + "Mendrow.exe").c_str()));
        running.reset(new testsupport::ChildProcess(other.Path() + "Mendrow.exe", "wait"));
        ASSERT_TRUE(running->Started());
    }
    CSoftwareEntry* entry = ServeUpgrade();
    ASSERT_NE(nullptr, entry);
    EXPECT_NE(0, Core()->GetSoftwareList()->Operate(7, 1, 1));
    window.Commands(200);
    held.reset();

    EXPECT_EQ(0, entry->taskStep);
    EXPECT_TRUE(InstallationUnsettled(EarlierFolder()));
    const std::string log = LogText();
    EXPECT_NE(std::string::npos, log.find("[7:资讯]运行安装升级程序[Mendrow.exe]失败:")) << log;
    EXPECT_EQ(std::string::npos, log.find("[7:资讯]任务开始...")) << log;
    EXPECT_FALSE(testsupport::FileExists(programFolder + "temp\\7\\1.1.0")) << "nothing of the newer package is fetched";
    EXPECT_EQ("1.0.0", DisplayVersion());
    if (c.cause == FailedSettle::HeldFile) {
        // As the installer left them: what it put back, and the file it could not.
        EXPECT_NE("new program", Installed("prog.exe"));
        EXPECT_EQ("1.0.5 config", Installed("config.ini"));
    } else {
        for (size_t i = 0; i < kInstalledBeforeTheCut; ++i)
            EXPECT_EQ(kEarlierPackage[i].content, Installed(Relative(kEarlierPackage[i], '\\')));
        EXPECT_EQ(kNone, Installed("lib\\extra.dll"));
    }
}

INSTANTIATE_TEST_SUITE_P(Causes, FailedSettleTest, ::testing::Values(
    FailedSettle{"the installer is no program", FailedSettle::NoProgram},
    FailedSettle{"a file it replaces is held open", FailedSettle::HeldFile},
    FailedSettle{"another installer runs", FailedSettle::InstallerRunning}));

// The earlier installation's journal is held by another program (a backup or sync tool) sharing
// nothing when the task starts. Let go while the manager waits for it, it is read: the earlier
// installation is settled and the newer one follows. Held past the wait, it counts as unsettled and
// the settle fails as any failed settle does (the installer, finding it held too, reports it and
// touches nothing): the task stops with everything as it was.
struct HeldJournal {
    const char* what;
    bool letGoAtTheWait;
};

void PrintTo(const HeldJournal& c, std::ostream* out) { *out << c.what; }

class HeldJournalTest : public UnsettledInstallTest, public ::testing::WithParamInterface<HeldJournal> {
protected:
    std::string Journal() const { return testsupport::ReadWholeFile(InstallJournalPath(EarlierFolder())); }
    std::string Saved(const std::string& relative) const {
        return testsupport::ReadWholeFile(EarlierFolder() + "updatebackup\\" + relative);
    }
};

TEST_P(HeldJournalTest, IsWaitedForAndNeverTakenForNone) {
    const HeldJournal& c = GetParam();
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(StageEarlier(true));
    const std::string journal = Journal();
    const std::string path = InstallJournalPath(EarlierFolder());
    testsupport::HolderThread holder(path);
    ASSERT_TRUE(holder.Holding());
    int waits = 0;
    SetJournalWaitObserver([&](const std::string& waited) {
        EXPECT_EQ(path, waited);
        ++waits;
        if (c.letGoAtTheWait) holder.LetGo();
    });
    struct Unwatched {
        ~Unwatched() { SetJournalWaitObserver(JournalWaitObserver()); }
    } unwatched;
    CSoftwareEntry* entry = ServeUpgrade();
    ASSERT_NE(nullptr, entry);
    const int started = Core()->GetSoftwareList()->Operate(7, 1, 1);
    window.Commands(200);
    holder.LetGo();
    EXPECT_GE(waits, 1);

    if (c.letGoAtTheWait) {
        ASSERT_EQ(0, started) << LogText();
        EXPECT_TRUE(WaitForInstalled(entry)) << LogText() << "\nboxes: " << testsupport::ReadWholeFile(boxes);
        EXPECT_FALSE(InstallationUnsettled(EarlierFolder()));
        EXPECT_EQ("new program", Installed("prog.exe"));
        EXPECT_EQ("1.1.0", DisplayVersion());
        return;
    }
    EXPECT_NE(0, started);
    EXPECT_EQ(0, entry->taskStep);
    const std::string log = LogText();
    EXPECT_NE(std::string::npos, log.find("[7:资讯]运行安装升级程序[Mendrow.exe]失败:")) << log;
    EXPECT_EQ(std::string::npos, log.find("[7:资讯]任务开始...")) << log;
    EXPECT_FALSE(testsupport::FileExists(programFolder + "temp\\7\\1.1.0")) << "nothing of the newer package is fetched";
    const std::string shown = testsupport::ReadWholeFile(boxes);
    EXPECT_NE(std::string::npos, shown.find("install.journal\"是出错\r\n错误原因：错误号:32")) << shown;
    // As the cut left them: the journal, the saved copies, the program files and the version.
    EXPECT_EQ(journal, Journal());
    EXPECT_EQ("old program", Saved("prog.exe"));
    EXPECT_EQ("old config", Saved("config.ini"));
    EXPECT_TRUE(InstallationUnsettled(EarlierFolder()));
    for (size_t i = 0; i < kInstalledBeforeTheCut; ++i)
        EXPECT_EQ(kEarlierPackage[i].content, Installed(Relative(kEarlierPackage[i], '\\')));
    EXPECT_EQ(kNone, Installed("lib\\extra.dll"));
    EXPECT_EQ("1.0.0", DisplayVersion());
}

INSTANTIATE_TEST_SUITE_P(Holders, HeldJournalTest, ::testing::Values(
    HeldJournal{"let go while the manager waits for it", true},
    HeldJournal{"held past the wait", false}));

// A download folder of an earlier version with its whole staging but no journal (downloaded, never
// installed): the installer over it would install that version afresh, so none is started.
TEST_F(UnsettledInstallTest, AnEarlierDownloadWithoutAJournalIsLeftAlone) {
    ASSERT_NO_FATAL_FAILURE(StageEarlier(false));
    CSoftwareEntry* entry = ServeUpgrade();
    ASSERT_NE(nullptr, entry);
    ASSERT_EQ(0, Core()->GetSoftwareList()->Operate(7, 1, 1));
    EXPECT_TRUE(WaitForInstalled(entry)) << LogText() << "\nboxes: " << testsupport::ReadWholeFile(boxes);
    EXPECT_EQ("new program", Installed("prog.exe"));
    EXPECT_EQ("old config", Installed("config.ini"));
    EXPECT_EQ(kNone, Installed("lib\\extra.dll"));
    const std::string log = LogText();
    EXPECT_EQ(std::string::npos, log.find("-source \"" + EarlierFolder())) << log;
    EXPECT_EQ(std::string::npos, log.find("未完成的安装")) << log;
}

}  // namespace
