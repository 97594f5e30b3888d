// The server documents that the update client reads whole, answered by a server that floods:
// each is refused past its byte bound on its operation's own failure path and leaves no copy
// behind, while a document exactly as long as the bound still loads.
#include <gtest/gtest.h>

#include <string.h>

#include "update_host.h"

#include "BodyBounds.h"
#include "bounded_documents.h"
#include "update/UpdateHelper.h"

namespace {

// A file list entry that downloads, and one whose file the server does not have (a list of such
// entries, taken whole, ends its download at the first).
const char kListedFile[] = "<file name=\"app.dll\" path=\"bin/\" checksum=\"force\" size=\"1\" servername=\"app.dll\" "
                           "serverpath=\"files/bin/\" compressed=\"0\"/>\r\n";
const char kMissingFile[] = "<file name=\"gone.dll\" path=\"bin/\" checksum=\"force\" size=\"1\" "
                            "servername=\"gone.dll\" serverpath=\"files/bin/\" compressed=\"0\"/>\r\n";
const char kListHead[] =
    "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<files sysversion=\"5.1.10\" autorun=\"\">\r\n";
const char kConfigFile[] = "<file name=\"a.xml\" path=\"config/\" checksum=\"force\" size=\"1\" servername=\"a.xml\" "
                           "serverpath=\"files/\" compressed=\"0\"/>\r\n";
const char kMissingConfigFile[] = "<file name=\"gone.xml\" path=\"config/\" checksum=\"force\" size=\"1\" "
                                  "servername=\"gone.xml\" serverpath=\"files/\" compressed=\"0\"/>\r\n";
const char kLogLine[] = "another line of notes\r\n";

// One document as a row: where the server has it, the served start of its flood (whose last
// repeat bytes the flood sends again and again), the whole document exactly as long as its bound,
// the host's steps that fetch it, the report lines when it is refused and when it loads, and what
// a refused body must not leave in the program folder.
struct Document {
    const char* what;
    std::string served;
    std::string path;
    int after;   // requests answered as usual first: the flag file's probe is not what this tests
    std::string flood;
    size_t repeat;
    long long bound;
    std::string whole;
    std::string steps;
    std::string refused;
    std::string loaded;
    std::string leftover;
};

std::string FirstWord(const std::string& line) { return line.substr(0, line.find(' ')); }

TEST_F(UpdateHostTest, DocumentsReadWholeAreRefusedPastTheirBoundAndLoadUpToIt) {
    StartSim("server a\n");
    WriteServers({{"a", ""}});
    WriteLocalVersion("5.1.3");
    Serve("files\\bin\\app.dll", "the new library");
    Serve("config_update\\files\\a.xml", "<a new=\"1\"/>");
    const std::string flag = FlagFile("5.1.10");
    const std::string list = std::string(kListHead) + kListedFile + "</files>\r\n";
    const std::string configList = std::string("<list>\r\n") + kConfigFile + "</list>\r\n";

    const Document documents[] = {
        {"flag file", "update_flag.xml", "/update_flag.xml", 1, std::string(kFlagHead) + kIdleFlagChild,
         strlen(kIdleFlagChild), kFlagFileBytes,
         PaddedTo(kFlagFileBytes, std::string(kFlagHead) + "<!--", "--></last_version>"), "check", "check 0",
         "check 1", "temp_update_flag.xml"},
        {"change log", "update_log.txt", "/update_log.txt", 0, std::string("$$版本号：5.1.0\r\n") + kLogLine,
         strlen(kLogLine), kChangeLogBytes,
         PaddedTo(kChangeLogBytes, "$$版本号：5.0.9\r\n", "\r\n$$版本号：5.1.2\r\nfix two\r\n"), "check log", "log 0",
         "log 2", "temp_log_file.txt"},
        {"file list", "update.xml", "/update.xml", 0, std::string(kListHead) + kMissingFile, strlen(kMissingFile),
         kFileListBytes, PaddedTo(kFileListBytes, std::string(kListHead) + kListedFile + "<!--", "-->\r\n</files>\r\n"),
         "check list files", "list 0", "files 1", "updatetemp\\config\\update.xml"},
        {"configuration list", "config_update\\config_update.xml", "/config_update/config_update.xml", 0,
         std::string("<list>\r\n") + kMissingConfigFile, strlen(kMissingConfigFile), kConfigListBytes,
         PaddedTo(kConfigListBytes, std::string("<list>\r\n") + kConfigFile + "<!--", "-->\r\n</list>\r\n"),
         "check config", "config 0", "config 1", "updateconfigtemp"},
    };
    for (const Document& d : documents) {
        for (BoundedAnswer answer : kBoundedAnswers) {
            const bool atTheBound = answer == BoundedAnswer::AtTheBound;
            Serve("update_flag.xml", flag);
            Serve("update.xml", list);
            Serve("config_update\\config_update.xml", configList);
            Serve(d.served, atTheBound ? d.whole : d.flood);
            sim->Reconfigure("server a\n" + FloodLine(answer, d.path, d.bound, d.repeat, d.after));
            CUpdateHelper::RemoveDir((Program() + "updatetemp").c_str());
            program.WriteFile("config\\a.xml", "<a old=\"1\"/>");

            std::vector<std::string> report = RunHost(d.steps);
            const std::string& expected = atTheBound ? d.loaded : d.refused;
            EXPECT_EQ(Line(report, FirstWord(expected)), expected) << d.what << ", " << Describe(answer);
            if (!atTheBound) {
                EXPECT_FALSE(Exists(d.leftover)) << d.what << ", " << Describe(answer);
            }
        }
    }
    // Every flood ended because the client hung up, never because the simulator stopped sending.
    EXPECT_EQ(sim->CountInLog("stopped at the cap"), 0) << sim->Log();
}

}  // namespace
