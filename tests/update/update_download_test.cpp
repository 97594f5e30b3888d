// The file list and the download into the staging folder, through the host program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "update_host.h"

#include "files/safe_copy.h"
#include "testsupport/Files.h"
#include "testsupport/HeldFile.h"
#include "testsupport/HolderThread.h"
#include "testsupport/SaveCut.h"
#include "update/UpdateHelper.h"

namespace {

struct ListEntry {
    std::string name, path, checksum, size, servername, serverpath, compressed;
};

std::string List(const std::vector<ListEntry>& entries, const std::string& root = "files") {
    std::string xml = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<" + root +
                      " sysversion=\"5.1.10\" autorun=\"bin\\app.exe -x\">\r\n";
    for (const ListEntry& e : entries)
        xml += "<file name=\"" + e.name + "\" path=\"" + e.path + "\" checksum=\"" + e.checksum + "\" size=\"" + e.size +
               "\" servername=\"" + e.servername + "\" serverpath=\"" + e.serverpath + "\" compressed=\"" +
               e.compressed + "\"/>\r\n";
    return xml + "</" + root + ">\r\n";
}

std::string Bytes(size_t count, unsigned seed) {
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// Whether the folder holds an entry whose name starts with stem, in any case. The folder is
// listed: asking the system for "config\COM1" itself would ask the serial port.
bool HoldsNameLike(const std::string& folder, const std::string& stem) {
    const std::string names = testsupport::NamesIn(folder);
    bool held = false;
    for (size_t start = 0, end; (end = names.find(';', start)) != std::string::npos; start = end + 1) {
        held = held || CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, names.c_str() + start,
                                      static_cast<int>(std::min(end - start, stem.size())), stem.c_str(),
                                      static_cast<int>(stem.size())) == CSTR_EQUAL;
    }
    return held;
}

// Entries whose name or folder the system opens as a device, as a list from the server may hold.
struct DeviceEntry {
    const char* what;
    ListEntry entry;
    std::string folder, stem;   // under the folder that receives it, what must not appear
};

// Another program (a backup or sync tool) holding the journal of a cut installation, sharing
// nothing, while the host runs: not at all, until the host has reported its version check (before
// any step asks about the journal, and well within the wait of that question), or past its end.
enum JournalHolder { kNobody, kUntilChecked, kThroughout };

class UpdateDownloadTest : public UpdateHostTest {
protected:
    std::vector<std::string> RunHostWithJournalHeld(const std::string& steps, JournalHolder holder) {
        if (holder == kNobody) return RunHost(steps);
        const std::string report = Program() + "host-result.txt";
        DeleteFileA(report.c_str());
        testsupport::HolderThread held(Program() + "updatebackup\\install.journal");
        EXPECT_TRUE(held.Holding()) << steps;
        bool checked = false;
        std::thread letGo;
        if (holder == kUntilChecked) {
            letGo = std::thread([&] {
                checked = testsupport::WaitForFileText(report, "check-state", 120000);
                held.LetGo();
            });
        }
        const std::vector<std::string> lines = RunHost(steps);
        if (letGo.joinable()) letGo.join();
        EXPECT_EQ(checked, holder == kUntilChecked) << steps;
        return lines;
    }
    void SetUp() override {
        StartSim("server a\nlzma /files/data.bin\n");
        WriteServers({{"a", ""}});
        WriteLocalVersion("5.1.3");
        Serve("update_flag.xml", FlagFile("5.1.10"));
        Serve("files\\bin\\app.dll", appBytes);
        Serve("files\\data.bin", dataBytes);
        Serve("files\\Mendrow.exe", "new installer");
        Serve("files\\same.txt", "unchanged");
        program.WriteFile("same.txt", "unchanged");
    }
    std::vector<ListEntry> Entries() const {
        return {{"app.dll", "bin/", "auto", "auto", "app.dll", "files/bin/", "0"},
                {"data.bin", "", "auto", "auto", "data.bin", "files/", "1"},
                {"Mendrow.exe", "", "auto", "auto", "Mendrow.exe", "files/", "0"},
                {"same.txt", "", "auto", "auto", "same.txt", "files/", "0"}};
    }

    const std::string appBytes = Bytes(300000, 1);
    const std::string dataBytes = std::string(200000, 'd') + Bytes(1000, 2);
};

TEST_F(UpdateDownloadTest, StagesCheckedFilesMovesTheInstallerAndMarksCompletenessLast) {
    Serve("update.xml", List(Entries()));
    std::vector<std::string> report = RunHost("check list files");
    EXPECT_EQ(Line(report, "check"), "check 1");
    EXPECT_EQ(Line(report, "list"), "list 1");
    EXPECT_EQ(Line(report, "files"), "files 1");
    std::string progress = Line(report, "progress");
    EXPECT_EQ(progress.substr(progress.size() - 3), "100") << progress;

    EXPECT_EQ(Read("updatetemp\\bin\\app.dll"), appBytes);
    EXPECT_EQ(Read("updatetemp\\data.bin"), dataBytes);           // decoded
    EXPECT_FALSE(Exists("updatetemp\\data.bin.lzma"));
    EXPECT_FALSE(Exists("updatetemp\\same.txt"));                  // already current
    EXPECT_FALSE(Exists("updatetemp\\Mendrow.exe"));               // moved out
    EXPECT_EQ(Read("Mendrow.exe"), "new installer");
    EXPECT_TRUE(Exists("updatetemp\\config\\update.xml"));
    ASSERT_TRUE(Exists("updatetemp\\config\\ready4copy"));
    EXPECT_EQ(Read("updatetemp\\config\\ready4copy"), "");
    EXPECT_EQ(sim->CountInLog("GET /files/same.txt"), 0);
    EXPECT_EQ(sim->CountInLog("GET /files/data.bin 200"), 1);

    // The marker is written after the last staged file and after the installer moved.
    auto written = [&](const std::string& relative) {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        GetFileAttributesExA((Program() + relative).c_str(), GetFileExInfoStandard, &data);
        return (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
               data.ftLastWriteTime.dwLowDateTime;
    };
    unsigned long long marker = written("updatetemp\\config\\ready4copy");
    EXPECT_GE(marker, written("updatetemp\\bin\\app.dll"));
    EXPECT_GE(marker, written("updatetemp\\data.bin"));

    // A second run finds everything staged but the local files unchanged: all again, same result.
    report = RunHost("check list files");
    EXPECT_EQ(Line(report, "files"), "files 1");
}

TEST_F(UpdateDownloadTest, EmptySelectionStillMarksCompleteWithoutProgress) {
    Serve("update.xml", List({Entries()[3]}));
    std::vector<std::string> report = RunHost("check list files");
    EXPECT_EQ(Line(report, "files"), "files 1");
    EXPECT_EQ(Line(report, "progress"), "progress ");
    EXPECT_TRUE(Exists("updatetemp\\config\\ready4copy"));
}

TEST_F(UpdateDownloadTest, FailedFilesAreNeitherStagedNorMarkedComplete) {
    struct Case {
        const char* what;
        std::string faults;        // simulator lines
        ListEntry app;             // the list's entry for app.dll
        std::string staged;        // what must not exist after the run
    };
    const Case cases[] = {
        {"error page", "fault /files/bin/app.dll status=404\n", Entries()[0], "updatetemp\\bin\\app.dll"},
        {"server error", "fault /files/bin/app.dll status=500\n", Entries()[0], "updatetemp\\bin\\app.dll"},
        {"cut short", "fault /files/bin/app.dll truncate=1000\n", Entries()[0], "updatetemp\\bin\\app.dll"},
        {"checksum", "", {"app.dll", "bin/", "0BADF00D", "auto", "app.dll", "files/bin/", "0"}, "updatetemp\\bin\\app.dll"},
        {"climbs out", "", {"app.dll", "../", "auto", "auto", "app.dll", "files/bin/", "0"}, "app.dll"},
        {"absolute", "", {"evil.dll", "C:\\", "auto", "auto", "app.dll", "files/bin/", "0"}, "updatetemp\\C"},
        {"not lzma", "", {"app.dll", "bin/", "auto", "auto", "app.dll", "files/bin/", "1"}, "updatetemp\\bin\\app.dll"},
    };
    for (const Case& c : cases) {
        CUpdateHelper::RemoveDir((Program() + "updatetemp").c_str());
        program.WriteFile("updatetemp\\config\\ready4copy", "");   // left by an earlier complete run
        sim->Reconfigure("server a\nlzma /files/data.bin\n" + c.faults);
        std::vector<ListEntry> entries = Entries();
        entries[0] = c.app;
        Serve("update.xml", List(entries));
        std::vector<std::string> report = RunHost("check list files");
        EXPECT_EQ(Line(report, "list"), "list 1") << c.what;
        EXPECT_EQ(Line(report, "files"), "files 0") << c.what;
        EXPECT_FALSE(Exists("updatetemp\\config\\ready4copy")) << c.what;
        EXPECT_FALSE(Exists(c.staged)) << c.what;
        EXPECT_FALSE(Exists("updatetemp\\bin\\app.dll.part")) << c.what;
        EXPECT_FALSE(testsupport::FileExists(Program() + "..\\app.dll")) << c.what;
    }
}

TEST_F(UpdateDownloadTest, EntriesNamingDevicesFailTheDownloadBeforeAnythingIsRequested) {
    const DeviceEntry cases[] = {
        {"serial port", {"COM1", "config/", "auto", "auto", "COM1", "files/config/", "0"}, "config\\", "COM1"},
        {"null device", {"nul.txt", "", "auto", "auto", "nul.txt", "files/", "0"}, "", "nul.txt"},
        {"printer", {"Lpt1 .dat", "bin/", "auto", "auto", "Lpt1 .dat", "files/bin/", "1"}, "bin\\", "Lpt1"},
        {"device folder", {"a.txt", "aux/", "auto", "auto", "a.txt", "files/aux/", "0"}, "", "aux"},
    };
    for (const DeviceEntry& c : cases) {
        CUpdateHelper::RemoveDir((Program() + "updatetemp").c_str());
        std::vector<ListEntry> entries = Entries();
        entries.insert(entries.begin(), c.entry);
        Serve("update.xml", List(entries));
        const int requested = sim->CountInLog("GET /files/");
        std::vector<std::string> report = RunHost("check list files");
        EXPECT_EQ(Line(report, "list"), "list 1") << c.what;
        EXPECT_EQ(Line(report, "files"), "files 0") << c.what;
        EXPECT_EQ(sim->CountInLog("GET /files/"), requested) << c.what << ": nothing is fetched\n" << sim->Log();
        EXPECT_FALSE(HoldsNameLike(Program() + "updatetemp\\" + c.folder, c.stem)) << c.what;
        EXPECT_FALSE(HoldsNameLike(Program() + c.folder, c.stem)) << c.what;
        EXPECT_FALSE(Exists("updatetemp\\config\\ready4copy")) << c.what;
    }
}

TEST_F(UpdateDownloadTest, ListedSizesServeProgressOnly) {
    struct Case {
        const char* what;
        std::string appSize, dataSize;   // app.dll is 300000 bytes; data.bin travels compressed
        bool beyondHundred;              // an understated size drives the progress past 100
        std::string appChecksum = "auto";
    };
    const Case cases[] = {
        {"understated", "150000", "10", true},
        {"overstated", "600000", "1000000", false},
        {"missing", "", "", false},   // nothing to measure by: done
        {"forced", "7", "", true, "force"},   // no checksum to check either
    };
    for (const Case& c : cases) {
        CUpdateHelper::RemoveDir((Program() + "updatetemp").c_str());
        std::vector<ListEntry> entries = Entries();
        entries[0].size = c.appSize;
        entries[0].checksum = c.appChecksum;
        entries[1].size = c.dataSize;
        Serve("update.xml", List(entries));
        std::vector<std::string> report = RunHost("check list files");
        EXPECT_EQ(Line(report, "files"), "files 1") << c.what;
        std::string progress = Line(report, "progress");
        int highest = 0;
        for (size_t at = progress.find(' '); at != std::string::npos; at = progress.find(',', at + 1))
            highest = std::max(highest, atoi(progress.c_str() + at + 1));
        EXPECT_EQ(highest > 100, c.beyondHundred) << c.what << ": " << progress;
        EXPECT_EQ(progress.substr(progress.size() - 3), "100") << c.what << ": " << progress;
        EXPECT_TRUE(Read("updatetemp\\bin\\app.dll") == appBytes) << c.what;
        EXPECT_TRUE(Read("updatetemp\\data.bin") == dataBytes) << c.what;
        EXPECT_TRUE(Exists("updatetemp\\config\\ready4copy")) << c.what;
    }
}

TEST_F(UpdateDownloadTest, ConfigurationUpdateCopiesChangedFilesOnly) {
    Serve("config_update\\config_update.xml",
          List({{"a.xml", "config/", "auto", "auto", "a.xml", "files/", "0"},
                {"b.xml", "config/", "auto", "auto", "b.xml", "files/", "0"}},
               "list"));
    Serve("config_update\\files\\a.xml", "<a new=\"1\"/>");
    Serve("config_update\\files\\b.xml", "<b/>");
    program.WriteFile("config\\a.xml", "<a old=\"1\"/>");
    program.WriteFile("config\\b.xml", "<b/>");
    std::vector<std::string> report = RunHost("check config");
    EXPECT_EQ(Line(report, "config-started"), "config-started 0");
    EXPECT_EQ(Line(report, "config"), "config 1");
    EXPECT_EQ(Read("config\\a.xml"), "<a new=\"1\"/>");
    EXPECT_FALSE(Exists("updateconfigtemp"));
    EXPECT_EQ(Line(RunHost("check config"), "config"), "config 0");
}

TEST_F(UpdateDownloadTest, ConfigurationEntriesNamingDevicesCopyNothing) {
    const DeviceEntry cases[] = {
        {"serial port", {"COM1", "config/", "auto", "auto", "COM1", "files/", "0"}, "config\\", "COM1"},
        {"null device", {"nul.txt", "config/", "auto", "auto", "nul.txt", "files/", "0"}, "config\\", "nul.txt"},
        {"console", {"CONOUT$", "", "auto", "auto", "CONOUT$", "files/", "0"}, "", "CONOUT$"},
        {"device folder", {"a.xml", "config/con/", "auto", "auto", "b.xml", "files/", "0"}, "config\\", "con"},
    };
    Serve("config_update\\files\\a.xml", "<a new=\"1\"/>");
    for (const DeviceEntry& c : cases) {
        program.WriteFile("config\\a.xml", "<a old=\"1\"/>");
        Serve("config_update\\config_update.xml",
              List({{"a.xml", "config/", "auto", "auto", "a.xml", "files/", "0"}, c.entry}, "list"));
        const std::string request = "GET /config_update/" + c.entry.serverpath + c.entry.servername;
        std::vector<std::string> report = RunHost("check config");
        EXPECT_EQ(Line(report, "config"), "config 0") << c.what;
        EXPECT_EQ(sim->CountInLog(request), 0) << c.what << "\n" << sim->Log();
        EXPECT_EQ(Read("config\\a.xml"), "<a old=\"1\"/>") << c.what << ": a refused list copies nothing";
        EXPECT_FALSE(HoldsNameLike(Program() + c.folder, c.stem)) << c.what;
        EXPECT_FALSE(Exists("updateconfigtemp")) << c.what;
    }
}

TEST_F(UpdateDownloadTest, TerminateStopsARunningDownload) {
    Serve("files\\big.bin", Bytes(4 * 1024 * 1024, 3));
    std::vector<ListEntry> entries = Entries();
    entries.insert(entries.begin(), {"big.bin", "", "auto", "auto", "big.bin", "files/", "0"});
    Serve("update.xml", List(entries));
    sim->Reconfigure("server a\nlzma /files/data.bin\nfault /files/big.bin delay=30000\n");
    // Terminated while the transfer waits for the server, with its partial file open.
    std::vector<std::string> report = RunHost("check list terminate-at:updatetemp\\big.bin.part");
    ASSERT_EQ(Line(report, "seen"), "seen 1");
    EXPECT_EQ(Line(report, "terminated"), "terminated 0 8");
    EXPECT_FALSE(Exists("updatetemp\\config\\ready4copy"));
    EXPECT_FALSE(Exists("updatetemp\\big.bin.part"));
    EXPECT_FALSE(Exists("updatetemp\\big.bin"));
    // Without a download running it still ends in state 8 with result 0.
    EXPECT_EQ(Line(RunHost("terminate:0"), "terminated"), "terminated 0 8");
}

// A compressed file of a few dozen KB that decodes past the decoded-size bound: the decoder stops
// there, the download fails, and nothing of it is left, while the files it would have replaced,
// staged or installed, keep their bytes.
TEST_F(UpdateDownloadTest, CompressedFileDecodingPastTheBoundFailsAndReplacesNothing) {
    const std::string bomb = testsupport::ReadWholeFile(testsupport::ProgramFolder() + "decoder_fixtures\\past_bound.lzma");
    ASSERT_FALSE(bomb.empty());
    Serve("files\\zeros.bin", bomb);   // served as it is: it is LZMA data already
    std::vector<ListEntry> entries = Entries();
    // Forced: no checksum stands between a decoded file and its place.
    entries.insert(entries.begin(), {"zeros.bin", "", "force", "auto", "zeros.bin", "files/", "1"});
    struct Case {
        const char* what;
        const char* staged;   // an earlier run's copy at the file's place in the staging folder
    };
    const Case cases[] = {{"nothing staged", nullptr}, {"an earlier copy staged", "an earlier staged copy"}};
    for (const Case& c : cases) {
        CUpdateHelper::RemoveDir((Program() + "updatetemp").c_str());
        program.WriteFile("zeros.bin", "the installed file");
        if (c.staged) program.WriteFile("updatetemp\\zeros.bin", c.staged);
        program.WriteFile("updatetemp\\config\\ready4copy", "");
        Serve("update.xml", List(entries));
        const int fetched = sim->CountInLog("GET /files/zeros.bin 200");
        std::vector<std::string> report = RunHost("check list files");
        EXPECT_EQ(Line(report, "list"), "list 1") << c.what;
        EXPECT_EQ(Line(report, "files"), "files 0") << c.what;
        EXPECT_EQ(sim->CountInLog("GET /files/zeros.bin 200"), fetched + 1) << c.what;
        // Compared without printing: a file that took its place would be half a gigabyte.
        EXPECT_TRUE(Read("zeros.bin") == "the installed file") << c.what;
        if (c.staged) {
            EXPECT_TRUE(Read("updatetemp\\zeros.bin") == c.staged) << c.what;
        } else {
            EXPECT_FALSE(Exists("updatetemp\\zeros.bin")) << c.what;
        }
        EXPECT_FALSE(Exists("updatetemp\\zeros.bin.lzma")) << c.what;
        EXPECT_FALSE(Exists("updatetemp\\zeros.bin.part")) << c.what;
        EXPECT_FALSE(Exists("updatetemp\\config\\ready4copy")) << c.what;
    }
}

// Entries whose files would land on a file of another entry's, or on one the client keeps in the
// staging folder: the list is refused before anything is fetched, and what is staged stays. The
// system compares names without case and drops a name's trailing dots and blanks. A repeat of an
// entry (the same file from the same source) is legitimate and staged once.
TEST_F(UpdateDownloadTest, EntriesLandingOnOneFileRefuseTheListBeforeAnythingIsFetched) {
    struct Case {
        const char* what;
        ListEntry entry;   // added after the usual entries
        bool refused;
    };
    const Case cases[] = {
        {"the fetched list", {"update.xml", "config/", "force", "auto", "app.dll", "files/bin/", "0"}, true},
        {"the fetched list, named as the system names it",
         {"UPDATE.XML.", "Config/", "force", "auto", "app.dll", "files/bin/", "0"}, true},
        {"the marker", {"ready4copy", "config/", "force", "auto", "app.dll", "files/bin/", "0"}, true},
        {"the list's folder", {"config", "", "force", "auto", "app.dll", "files/bin/", "0"}, true},
        {"another's partial file", {"app.dll.part", "bin/", "auto", "auto", "app.dll", "files/bin/", "0"}, true},
        {"another's LZMA data", {"data.bin.lzma", "", "auto", "auto", "app.dll", "files/bin/", "0"}, true},
        {"another's file from elsewhere", {"APP.DLL", "bin/", "auto", "auto", "same.txt", "files/", "0"}, true},
        {"another's file compressed", {"app.dll", "bin/", "auto", "auto", "app.dll", "files/bin/", "1"}, true},
        {"a repeat", {"App.dll", "bin/", "auto", "auto", "app.dll", "files/bin/", "0"}, false},
    };
    for (const Case& c : cases) {
        CUpdateHelper::RemoveDir((Program() + "updatetemp").c_str());
        program.WriteFile("updatetemp\\bin\\app.dll", "an earlier staged copy");
        std::vector<ListEntry> entries = Entries();
        entries.push_back(c.entry);
        Serve("update.xml", List(entries));
        const int fetched = sim->CountInLog("GET /files/");
        const int fetchedApp = sim->CountInLog("GET /files/bin/app.dll 200");
        std::vector<std::string> report = RunHost("check list files");
        EXPECT_EQ(Line(report, "list"), "list 1") << c.what;
        if (c.refused) {
            EXPECT_EQ(Line(report, "files"), "files 0") << c.what;
            EXPECT_EQ(sim->CountInLog("GET /files/"), fetched) << c.what << "\n" << sim->Log();
            EXPECT_FALSE(Exists("updatetemp\\config\\ready4copy")) << c.what;
            EXPECT_TRUE(Read("updatetemp\\bin\\app.dll") == "an earlier staged copy") << c.what;
            EXPECT_FALSE(Exists("Mendrow.exe")) << c.what;
        } else {
            EXPECT_EQ(Line(report, "files"), "files 1") << c.what;
            EXPECT_EQ(sim->CountInLog("GET /files/bin/app.dll 200"), fetchedApp + 1) << c.what << "\n" << sim->Log();
            EXPECT_TRUE(Read("updatetemp\\bin\\app.dll") == appBytes) << c.what;
            EXPECT_TRUE(Exists("updatetemp\\config\\ready4copy")) << c.what;
        }
        EXPECT_TRUE(Read("updatetemp\\config\\update.xml").find("sysversion=\"5.1.10\"") != std::string::npos)
            << c.what;
        DeleteFileA((Program() + "Mendrow.exe").c_str());
    }
}

// A list fetched twice by one client holds every entry twice (a parse adds to the entries it
// has): each file is still fetched and staged once.
TEST_F(UpdateDownloadTest, ListFetchedTwiceStagesEachFileOnce) {
    Serve("update.xml", List(Entries()));
    std::vector<std::string> report = RunHost("check list list files");
    EXPECT_EQ(Line(report, "files"), "files 1");
    EXPECT_EQ(sim->CountInLog("GET /files/bin/app.dll 200"), 1) << sim->Log();
    EXPECT_EQ(sim->CountInLog("GET /files/data.bin 200"), 1) << sim->Log();
    EXPECT_TRUE(Read("updatetemp\\bin\\app.dll") == appBytes);
    EXPECT_TRUE(Read("updatetemp\\data.bin") == dataBytes);
    EXPECT_TRUE(Exists("updatetemp\\config\\ready4copy"));
}

// The same for the configuration list, whose files are then copied into the program folder: none
// lands on the list's own copy or on another's file, and none is copied into a folder that stages
// or saves an update.
TEST_F(UpdateDownloadTest, ConfigurationEntriesLandingOnOneFileCopyNothing) {
    struct Case {
        const char* what;
        ListEntry entry;   // added after the entry for config\a.xml
        bool refused;
    };
    const Case cases[] = {
        {"the list's own copy", {"config_update.xml", "", "force", "auto", "a.xml", "files/", "0"}, true},
        {"the list's own copy, named as the system names it",
         {"Config_Update.XML ", "", "force", "auto", "a.xml", "files/", "0"}, true},
        {"another's partial file", {"a.xml.part", "config/", "auto", "auto", "a.xml", "files/", "0"}, true},
        {"another's file from elsewhere", {"A.xml", "config/", "auto", "auto", "b.xml", "files/", "0"}, true},
        {"the update's marker", {"ready4copy", "updatetemp/config/", "force", "auto", "a.xml", "files/", "0"}, true},
        {"the installer's saved copies", {"a.xml", "UpdateBackup/config/", "force", "auto", "a.xml", "files/", "0"},
         true},
        {"a repeat", {"A.XML", "Config/", "auto", "auto", "a.xml", "files/", "0"}, false},
    };
    Serve("config_update\\files\\a.xml", "<a new=\"1\"/>");
    Serve("config_update\\files\\b.xml", "<b/>");
    for (const Case& c : cases) {
        program.WriteFile("config\\a.xml", "<a old=\"1\"/>");
        Serve("config_update\\config_update.xml",
              List({{"a.xml", "config/", "auto", "auto", "a.xml", "files/", "0"}, c.entry}, "list"));
        const int fetched = sim->CountInLog("GET /config_update/files/");
        std::vector<std::string> report = RunHost("check config");
        EXPECT_EQ(Line(report, "config"), c.refused ? "config 0" : "config 1") << c.what;
        EXPECT_EQ(sim->CountInLog("GET /config_update/files/"), fetched + (c.refused ? 0 : 1))
            << c.what << "\n" << sim->Log();
        EXPECT_EQ(Read("config\\a.xml"), c.refused ? "<a old=\"1\"/>" : "<a new=\"1\"/>") << c.what;
        EXPECT_FALSE(Exists("updatetemp")) << c.what;
        EXPECT_FALSE(Exists("updatebackup")) << c.what;
        EXPECT_FALSE(Exists("updateconfigtemp")) << c.what;
    }
}

// A configuration entry named as the list's own copy, forced, whose body floods without end: it is
// refused before it is fetched, so nothing floods the staging folder and the step ends in time.
TEST_F(UpdateDownloadTest, ConfigurationEntryFloodingTheListsOwnCopyEndsInTime) {
    const std::string entry = "<file name=\"a.xml\" path=\"config/\" checksum=\"force\" size=\"1\" "
                              "servername=\"a.xml\" serverpath=\"files/\" compressed=\"0\"/>\r\n";
    Serve("config_update\\files\\a.xml", "<a new=\"1\"/>");
    Serve("config_update\\files\\flood.xml", "<list>\r\n" + entry);
    Serve("config_update\\config_update.xml",
          List({{"a.xml", "config/", "force", "auto", "a.xml", "files/", "0"},
                {"config_update.xml", "", "force", "auto", "flood.xml", "files/", "0"}},
               "list"));
    sim->Reconfigure("server a\nflood /config_update/files/flood.xml repeat=" + std::to_string(entry.size()) + "\n");
    program.WriteFile("config\\a.xml", "<a old=\"1\"/>");
    const DWORD start = GetTickCount();
    std::vector<std::string> report = RunHost("check config");
    EXPECT_LT(GetTickCount() - start, 30000u);
    EXPECT_EQ(Line(report, "config"), "config 0");
    EXPECT_EQ(sim->CountInLog("flood.xml"), 0) << sim->Log();
    EXPECT_EQ(Read("config\\a.xml"), "<a old=\"1\"/>");
    EXPECT_FALSE(Exists("updateconfigtemp"));
}

// The lasting files of an installation cut short, as the patch installer leaves them: its journal
// (when given) and saved copy under updatebackup, the staged list, file and marker, a program file
// replaced.
struct CutInstallation {
    const testsupport::ScratchFolder& program;
    void Leave(const char* journal) const {
        CUpdateHelper::RemoveDir((program.Path() + "updatetemp").c_str());
        CUpdateHelper::RemoveDir((program.Path() + "updatebackup").c_str());
        program.WriteFile("updatetemp\\bin\\app.dll", kStaged);
        program.WriteFile("updatetemp\\config\\update.xml", kStagedList);
        program.WriteFile("updatetemp\\config\\ready4copy", "");
        program.WriteFile("updatebackup\\bin\\app.dll", "the library before the installation");
        if (journal) program.WriteFile("updatebackup\\install.journal", journal);
        program.WriteFile("bin\\app.dll", kStaged);
        program.WriteFile("Mendrow.exe", "the installer of the cut installation");
    }
    static constexpr const char* kJournal = "installing\r\nsaved bin/app.dll\r\n";
    // Settled, but the file could not go.
    static constexpr const char* kFinishedJournal = "installing\r\nsaved bin/app.dll\r\nfinished\r\n";
    static constexpr const char* kStaged = "the library the installation brings";
    static constexpr const char* kStagedList =
        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<files sysversion=\"5.1.9\"><file name=\"app.dll\" "
        "path=\"bin/\"/></files>\r\n";
};

// An installation cut short is settled by the patch installer before anything else touches its
// staging or the program folder: the list fetch and the download refuse on their failure road, so
// that its marker still stands for the host's next start. A journal that cannot be read, held past
// the wait of the question, counts as one waiting whatever it says; let go within that wait, it is
// read. With no journal, or none left, or a finished one, the download goes as always.
TEST_F(UpdateDownloadTest, AnInstallationWaitingToBeSettledKeepsItsStagingAndFailsTheDownload) {
    struct Case {
        const char* what;
        const char* journal;   // left by the cut installation, before the host starts
        JournalHolder holder;
        std::string steps;
        const char* list;      // the list fetch's report
        bool downloads;
    };
    const Case cases[] = {
        {"a journal waits", CutInstallation::kJournal, kNobody, "check list files", "list 0", false},
        {"a journal appears after the list", nullptr, kNobody,
         "check list write:updatebackup\\install.journal:installing files", "list 1", false},
        {"no journal left, only saved copies", nullptr, kNobody, "check list files", "list 1", true},
        {"a finished journal", CutInstallation::kFinishedJournal, kNobody, "check list files", "list 1", true},
        {"a finished journal held past the host's end", CutInstallation::kFinishedJournal, kThroughout,
         "check list files", "list 0", false},
        {"a finished journal let go once the check is done", CutInstallation::kFinishedJournal, kUntilChecked,
         "check list files", "list 1", true},
    };
    Serve("update.xml", List(Entries()));
    const CutInstallation cut{program};
    for (const Case& c : cases) {
        cut.Leave(c.journal);
        const int lists = sim->CountInLog("GET /update.xml");
        const int files = sim->CountInLog("GET /files/");
        std::vector<std::string> report = RunHostWithJournalHeld(c.steps, c.holder);
        EXPECT_EQ(Line(report, "check"), "check 1") << c.what;
        EXPECT_EQ(Line(report, "list"), c.list) << c.what;
        if (!c.downloads) {
            EXPECT_EQ(Line(report, "files"), "files 0") << c.what;
            EXPECT_EQ(sim->CountInLog("GET /files/"), files) << c.what << "\n" << sim->Log();
            EXPECT_TRUE(Exists("updatetemp\\config\\ready4copy")) << c.what;
            EXPECT_EQ(Read("updatetemp\\bin\\app.dll"), CutInstallation::kStaged) << c.what;
            EXPECT_EQ(Read("bin\\app.dll"), CutInstallation::kStaged) << c.what;
            EXPECT_EQ(Read("Mendrow.exe"), "the installer of the cut installation") << c.what;
            EXPECT_FALSE(Exists("updatetemp\\data.bin")) << c.what;
            if (c.journal) {
                EXPECT_EQ(Read("updatebackup\\install.journal"), c.journal) << c.what;
                EXPECT_EQ(sim->CountInLog("GET /update.xml"), lists) << c.what;
                EXPECT_EQ(Read("updatetemp\\config\\update.xml"), CutInstallation::kStagedList) << c.what;
            }
        } else {
            EXPECT_EQ(Line(report, "files"), "files 1") << c.what;
            EXPECT_TRUE(Exists("updatetemp\\config\\ready4copy")) << c.what;
            EXPECT_TRUE(Read("updatetemp\\bin\\app.dll") == appBytes) << c.what;
            EXPECT_EQ(Read("Mendrow.exe"), "new installer") << c.what;
        }
    }
}

// The configuration update copies straight into the program folder, so it waits for a cut
// installation to be settled as the download does; and each file it copies replaces the old one
// whole or not at all.
TEST_F(UpdateDownloadTest, ConfigurationUpdateCopiesWholeAndWaitsForACutInstallation) {
    struct Case {
        const char* what;
        const char* journal;
        JournalHolder holder;
        std::string steps;
        const char* count;
        bool fetched;        // whether the list and the changed file were fetched
        const char* result;  // config\a.xml afterwards
    };
    const char kOld[] = "<a old=\"1\"/>";
    const char kNew[] = "<a new=\"1\"/>";
    const Case cases[] = {
        {"a journal waits", CutInstallation::kJournal, kNobody, "check config", "config 0", false, kOld},
        {"a finished journal held past the host's end", CutInstallation::kFinishedJournal, kThroughout, "check config",
         "config 0", false, kOld},
        {"a copy fails midway", nullptr, kNobody, "check copyfail:1 config", "config 0", true, kOld},
        {"nothing in the way", nullptr, kNobody, "check config", "config 1", true, kNew},
    };
    Serve("config_update\\config_update.xml", List({{"a.xml", "config/", "auto", "auto", "a.xml", "files/", "0"}}, "list"));
    Serve("config_update\\files\\a.xml", kNew);
    const CutInstallation cut{program};
    for (const Case& c : cases) {
        cut.Leave(c.journal);
        program.WriteFile("config\\a.xml", kOld);
        const int fetched = sim->CountInLog("GET /config_update/");
        std::vector<std::string> report = RunHostWithJournalHeld(c.steps, c.holder);
        EXPECT_EQ(Line(report, "config"), c.count) << c.what;
        EXPECT_EQ(sim->CountInLog("GET /config_update/"), fetched + (c.fetched ? 2 : 0)) << c.what << "\n" << sim->Log();
        EXPECT_EQ(Read("config\\a.xml"), c.result) << c.what;
        EXPECT_FALSE(HoldsNameLike(Program() + "config\\", "a.xml.")) << c.what << ": nothing left beside it";
        EXPECT_FALSE(Exists("updateconfigtemp")) << c.what;
    }
}

// The marker of the staging goes before a new download changes anything there, so that it never
// stands over the files of two downloads. One that another program keeps from going (held sharing
// nothing past the wait) fails the download before anything is fetched, and the staging stays as
// the earlier download left it.
TEST_F(UpdateDownloadTest, AMarkerThatCannotGoFailsTheDownloadBeforeTheStagingChanges) {
    // Forced, so that the list stays the same whatever library the server holds.
    std::vector<ListEntry> entries = Entries();
    entries[0].checksum = "force";
    Serve("update.xml", List(entries));
    ASSERT_EQ(Line(RunHost("check list files"), "files"), "files 1");
    const std::string list = Read("updatetemp\\config\\update.xml");
    auto stagedNames = [&] {
        std::string names;
        for (const char* folder : {"updatetemp\\", "updatetemp\\bin\\", "updatetemp\\config\\"})
            names += testsupport::NamesIn(Program() + folder);
        return names;
    };
    const std::string names = stagedNames();
    Serve("files\\bin\\app.dll", Bytes(300000, 9));   // a newer library a download would stage
    const int files = sim->CountInLog("GET /files/");
    {
        testsupport::HolderThread marker(Program() + "updatetemp\\config\\ready4copy");
        ASSERT_TRUE(marker.Holding());
        const std::vector<std::string> report = RunHost("check list files");
        EXPECT_EQ(Line(report, "list"), "list 1");
        EXPECT_EQ(Line(report, "files"), "files 0");
    }
    EXPECT_EQ(sim->CountInLog("GET /files/"), files) << sim->Log();
    EXPECT_TRUE(Read("updatetemp\\bin\\app.dll") == appBytes);
    EXPECT_TRUE(Read("updatetemp\\data.bin") == dataBytes);
    EXPECT_EQ(Read("updatetemp\\config\\update.xml"), list);
    EXPECT_TRUE(Exists("updatetemp\\config\\ready4copy"));
    EXPECT_EQ(stagedNames(), names);
    // Let go, the next download goes through.
    EXPECT_EQ(Line(RunHost("check list files"), "files"), "files 1");
    EXPECT_TRUE(Read("updatetemp\\bin\\app.dll") == Bytes(300000, 9));
}

// The new patch installer replaces the old one whole or not at all: the software manager copies
// its installer from the program folder, and a host starts it from there. A failed copy fails the
// download before the marker; the staged installer stays for the next run. A staged installer that
// cannot be removed after its copy fails the download too: left beside the marker, it would be
// installed over the installer that runs from the program folder.
TEST_F(UpdateDownloadTest, TheNewInstallerReplacesTheOldWholeOrNotAtAll) {
    const std::string oldInstaller = Bytes(100000, 7);
    const std::string newInstaller = Bytes(200000, 8);   // more than one chunk of the copy
    struct Case {
        const char* what;
        std::string steps;
        DWORD holderShare;   // another program has the old installer open, sharing this; ~0: nobody
        bool replaced;       // the program folder's installer is the new one
        bool marked;
    };
    const DWORD nobody = ~0u;
    const Case cases[] = {
        {"the copy fails in its middle", "check list copyfail:" + std::to_string(files::kCopyChunkBytes + 1) + " files",
         nobody, false, false},
        {"the old installer is held", "check list files", FILE_SHARE_READ, false, false},
        // A running installer is read from at any moment: it is never written into.
        {"the old installer is held sharing writing", "check list files", FILE_SHARE_READ | FILE_SHARE_WRITE, false,
         false},
        {"the staged installer is held", "check list hold-at:updatetemp\\Mendrow.exe files", nobody, true, false},
        {"the copy succeeds", "check list files", nobody, true, true},
    };
    Serve("files\\Mendrow.exe", newInstaller);
    Serve("files\\late.txt", "a file after the installer");
    // The entry after the installer comes late, so that a holder finds the staged installer first.
    sim->Reconfigure("server a\nlzma /files/data.bin\nfault /files/late.txt delay=1000\n");
    std::vector<ListEntry> entries = Entries();
    entries.push_back({"late.txt", "", "force", "auto", "late.txt", "files/", "0"});
    Serve("update.xml", List(entries));
    for (const Case& c : cases) {
        CUpdateHelper::RemoveDir((Program() + "updatetemp").c_str());
        program.WriteFile("Mendrow.exe", oldInstaller);
        std::unique_ptr<testsupport::HeldFile> holder;
        if (c.holderShare != nobody) {
            holder.reset(new testsupport::HeldFile(Program() + "Mendrow.exe", c.holderShare));
            ASSERT_TRUE(holder->IsOpen()) << c.what;
        }
        const std::vector<std::string> report = RunHost(c.steps);
        holder.reset();
        EXPECT_EQ(Line(report, "files"), c.marked ? "files 1" : "files 0") << c.what;
        EXPECT_TRUE(Read("Mendrow.exe") == (c.replaced ? newInstaller : oldInstaller)) << c.what << ": whole";
        EXPECT_FALSE(HoldsNameLike(Program(), "Mendrow.exe.")) << c.what << ": nothing left beside it";
        EXPECT_EQ(Exists("updatetemp\\config\\ready4copy"), c.marked) << c.what;
        if (c.marked) {
            EXPECT_FALSE(Exists("updatetemp\\Mendrow.exe")) << c.what;
        } else {
            EXPECT_TRUE(Read("updatetemp\\Mendrow.exe") == newInstaller) << c.what << ": staged files stay";
        }
    }
}

bool IsReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// A read-only installer (a program copied from a disc) is replaced whole and stays read-only, also
// when the update client is ended right after any step of the replace: the old installer or the
// whole new one is there, read-only, or, cut in the instant between the clearing of its attribute
// and its replace, the old one with the new one read-only beside it; the next run of the update
// client ends with the new one, read-only.
TEST_F(UpdateDownloadTest, AReadOnlyInstallerIsReplacedWholeAndStaysReadOnlyWhereverTheRunIsCut) {
    const std::string oldInstaller = Bytes(100000, 7);
    const std::string newInstaller = Bytes(200000, 8);
    Serve("files\\Mendrow.exe", newInstaller);
    Serve("update.xml", List(Entries()));
    const std::string installer = Program() + "Mendrow.exe";
    auto reset = [&] {
        CUpdateHelper::RemoveDir((Program() + "updatetemp").c_str());
        SetFileAttributesA(installer.c_str(), FILE_ATTRIBUTE_NORMAL);
        program.WriteFile("Mendrow.exe", oldInstaller);
        return SetFileAttributesA(installer.c_str(), FILE_ATTRIBUTE_READONLY) != FALSE;
    };
    auto endsWithTheNewInstaller = [&](const std::string& what) {
        const std::vector<std::string> report = RunHost("check list files");
        EXPECT_EQ(Line(report, "files"), "files 1") << what;
        EXPECT_TRUE(Read("Mendrow.exe") == newInstaller) << what;
        EXPECT_TRUE(IsReadOnly(installer)) << what;
        EXPECT_FALSE(HoldsNameLike(Program(), "Mendrow.exe.")) << what << ": nothing left beside it";
        EXPECT_TRUE(Exists("updatetemp\\config\\ready4copy")) << what;
    };

    ASSERT_TRUE(reset());
    endsWithTheNewInstaller("uncut");

    bool ranToItsEnd = false;
    for (int step = 1; !ranToItsEnd && step < 12; ++step) {
        const std::string what = "cut after step " + std::to_string(step);
        ASSERT_TRUE(reset()) << what;
        DeleteFileA((Program() + "host-result.txt").c_str());
        testsupport::ChildProcess host(Program() + "UpdateHost.exe", "check list cut-after:" + std::to_string(step) + " files");
        DWORD code = ~0u;
        ASSERT_TRUE(host.WaitForExit(180000, &code)) << what;
        ranToItsEnd = code != testsupport::kCutExitCode;
        const std::string found = Read("Mendrow.exe");
        EXPECT_TRUE(found == oldInstaller || found == newInstaller) << what << ": " << found.size() << " bytes";
        EXPECT_TRUE(IsReadOnly(installer) || IsReadOnly(installer + ".#pending")) << what;
        EXPECT_EQ(ranToItsEnd, Exists("updatetemp\\config\\ready4copy")) << what;
        endsWithTheNewInstaller(what);
    }
    EXPECT_TRUE(ranToItsEnd) << "the copy never ended on its own";
}

}  // namespace

namespace {

// The whole road: check, list, download and stage through Uplorn.dll; the new patch installer
// placed in the program folder installs the staged files and starts the follow-up program.
TEST_F(UpdateDownloadTest, CheckDownloadStageInstallAndStartTheFollowUp) {
    std::string installer = testsupport::ReadWholeFile(testsupport::ProgramFolder() + "Mendrow.exe");
    std::string followUp = testsupport::ReadWholeFile(testsupport::ProgramFolder() + "FollowUp.exe");
    ASSERT_FALSE(installer.empty());
    ASSERT_FALSE(followUp.empty());
    Serve("files\\Mendrow.exe", installer);
    Serve("files\\software\\Kitharn.exe", followUp);
    program.WriteFile("bin\\app.dll", "the old library");
    std::vector<ListEntry> entries = Entries();
    entries.push_back({"Kitharn.exe", "software/", "auto", "auto", "Kitharn.exe", "files/software/", "0"});
    Serve("update.xml", List(entries));

    std::vector<std::string> report = RunHost("check noask ask:0:none list files");
    ASSERT_EQ(Line(report, "check"), "check 1");
    ASSERT_EQ(Line(report, "ask"), "ask 1 dialog=0");
    ASSERT_EQ(Line(report, "files"), "files 1");
    ASSERT_EQ(Read("Mendrow.exe"), installer);

    testsupport::ChildProcess mendrow(Program() + "Mendrow.exe", "-runself -hideMainWin");
    DWORD code = 0;
    ASSERT_TRUE(mendrow.WaitForExit(60000, &code));
    EXPECT_EQ(code, 1u);
    EXPECT_EQ(Read("bin\\app.dll"), appBytes);
    EXPECT_EQ(Read("data.bin"), dataBytes);
    EXPECT_EQ(Read("same.txt"), "unchanged");
    EXPECT_FALSE(Exists("updatetemp"));
    EXPECT_FALSE(Exists("updatebackup"));
    std::string started;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !(started = Read("followup.txt")).empty(); }));
    EXPECT_EQ(started.substr(0, started.find("\r\n")), "\"" + Program() + "software\\Kitharn.exe\"");
}

}  // namespace
