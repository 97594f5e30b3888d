// The update client through Uplorn.dll's exported object, run by a host program in a scratch
// program folder against the update simulator.
#include <gtest/gtest.h>

#include "update_host.h"

#include "shell/common/ProtectedText.h"
#include "testsupport/Files.h"

namespace {

// The number after "check" grows with the leftmost part that changed: in these cases a third-part
// step gives 1, a second-part step 2, and a missing installed list 3. A server version that is not
// newer gives 0, and so do versions with two or four parts.
TEST_F(UpdateHostTest, VersionCheckAgainstTheInstalledList) {
    StartSim("server a\n");
    Serve("update_flag.xml", FlagFile("5.1.10"));
    WriteServers({{"a", ""}});
    struct Case {
        const char* local;   // nullptr: no installed list
        const char* server;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "5.1.10", "check 3"},     // an installation without its list gets everything
        {"5.1.3", "5.1.10", "check 1"},
        {"5.0.3", "5.1.10", "check 2"},
        {"5.2.0", "5.1.9", "check 0"},
        {"5.1.3", "5.1", "check 0"},         // server version of two parts
        {"1.2.3.4", "5.1.10", "check 0"},    // local version of four parts
    };
    for (const Case& c : cases) {
        // The installed list goes before each case. Without this, the nullptr case would still
        // find the previous case's list.
        DeleteFileA((Program() + "config\\update.xml").c_str());
        if (c.local) WriteLocalVersion(c.local);
        // Served anew each time, so each case's server version replaces the one served before the
        // loop.
        Serve("update_flag.xml", FlagFile(c.server));
        std::vector<std::string> report = RunHost("check");
        // Line picks the report line that starts with the given word, so the whole line is
        // compared, number included.
        EXPECT_EQ(Line(report, "check"), c.expected) << (c.local ? c.local : "none") << " against " << c.server;
        EXPECT_EQ(Line(report, "started"), "started 1");
        EXPECT_EQ(Line(report, "fresh"), "fresh 0 1 0");
    }
    // The local copy of the flag file is gone after a check.
    EXPECT_FALSE(Exists("temp_update_flag.xml"));
}

// Two ways to find no update: first the listed server has no flag file, then there is no server
// list at all. Every step reports 0 either way.
TEST_F(UpdateHostTest, NoServerNoUpdate) {
    StartSim("server a\n");
    WriteLocalVersion("1.0.0");
    // The server has no flag file; then no server list at all.
    WriteServers({{"a", ""}});
    EXPECT_EQ(Line(RunHost("check log list"), "check"), "check 0");
    // With the server list gone, even the configuration step reports that it did not start.
    DeleteFileA((Program() + "config\\update_server.xml").c_str());
    std::vector<std::string> report = RunHost("check log list config");
    EXPECT_EQ(Line(report, "check"), "check 0");
    EXPECT_EQ(Line(report, "log"), "log 0");
    EXPECT_EQ(Line(report, "list"), "list 0");
    EXPECT_EQ(Line(report, "config"), "config 0");
    EXPECT_EQ(Line(report, "config-started"), "config-started 0");
}

// The window runs from 00:00 to 23:59, and the flag file inside it names server b. The check stops
// before it acts on anything the flag file carries.
TEST_F(UpdateHostTest, ForbiddenWindowStopsTheCheckAndKeepsTheServerList) {
    StartSim("server a\nserver b\n");
    WriteLocalVersion("1.0.0");
    WriteServers({{"a", ""}});
    // Read first, so the file can be compared byte for byte after the run.
    std::string servers = Read("config\\update_server.xml");
    Serve("update_flag.xml",
          FlagFile("2.0.0", "<forbidden_time start=\"00:00\" end=\"23:59\" /><server address=\"127.0.0.1\" port=\"" +
                                std::to_string(sim->Port("b")) + "\" />"));
    EXPECT_EQ(Line(RunHost("check"), "check"), "check 0");
    EXPECT_EQ(Read("config\\update_server.xml"), servers);
    // No request reached b, so the server element of a forbidden answer was not followed.
    EXPECT_EQ(sim->CountInLog("b GET"), 0);
}

// Server a answers 1.5.0 and names b; b answers 3.0.0 and names itself. The run ends on b's
// answer, a major step from 1.0.0, and saves b as the only server.
TEST_F(UpdateHostTest, NewServerListIsSavedAndCheckedAgain) {
    StartSim("server a\nserver b\n");
    WriteLocalVersion("1.0.0");
    WriteServers({{"a", ""}});
    // Server a hands over to server b, which serves under its own path.
    Serve("update_flag.xml", FlagFile("1.5.0", "<server address=\"127.0.0.1/b\" port=\"" +
                                                   std::to_string(sim->Port("b")) + "\" />"));
    Serve("b\\update_flag.xml", FlagFile("3.0.0", "<server address=\"127.0.0.1/b\" port=\"" +
                                                       std::to_string(sim->Port("b")) + "\" />"));
    EXPECT_EQ(Line(RunHost("check"), "check"), "check 3");
    EXPECT_EQ(Read("config\\update_server.xml"), "<root>\r\n    <server type=\"http\" address=\"127.0.0.1/b\" port=\"" +
                                                     std::to_string(sim->Port("b")) + "\" />\r\n</root>\r\n");
    // b is served under the path given in its address, so its requests start with /b/.
    EXPECT_GE(sim->CountInLog("b GET /b/update_flag.xml 200"), 1);
    // The same list again (even in another order) leads to no second round.
    int before = sim->CountInLog("GET /b/update_flag.xml");
    EXPECT_EQ(Line(RunHost("check"), "check"), "check 3");
    EXPECT_EQ(sim->CountInLog("GET /b/update_flag.xml"), before + 2);   // one probe, one fetch
}

// The read-only attribute makes saving the new server list fail.
TEST_F(UpdateHostTest, ANewServerListThatCannotBeSavedKeepsTheFileAndIsNotCheckedAgain) {
    StartSim("server a\nserver b\n");
    WriteLocalVersion("1.0.0");
    WriteServers({{"a", ""}});
    const std::string servers = Read("config\\update_server.xml");
    const std::string path = Program() + "config\\update_server.xml";
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    Serve("update_flag.xml", FlagFile("1.5.0", "<server address=\"127.0.0.1/b\" port=\"" +
                                                   std::to_string(sim->Port("b")) + "\" />"));
    // Server a's own answer counts: its version is a minor step up.
    EXPECT_EQ(Line(RunHost("check"), "check"), "check 2");
    // Restored before the comparison, so the folder is writable again for what follows.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Read("config\\update_server.xml"), servers);
    // No request reached b, so the list that could not be saved was not followed.
    EXPECT_EQ(sim->CountInLog("GET /b/update_flag.xml"), 0);
}

// Four entries, each headed by a marker line with its version, listed from oldest to newest.
const char kChangeLog[] =
    "$$版本号：5.0.9\r\nold one\r\n"
    "$$版本号：5.1.0\r\n新功能\r\n"
    "$$版本号：5.1.2\r\nfix two\r\n"
    "$$版本号：5.2.0\r\nfuture\r\n";

TEST_F(UpdateHostTest, ChangeLogAndTheQuestion) {
    StartSim("server a\n");
    WriteServers({{"a", ""}});
    WriteLocalVersion("5.0.9");
    Serve("update_flag.xml", FlagFile("5.1.2"));
    // Text after the 0xFF byte adds no entry: "log 4" counts only the four entries of kChangeLog.
    Serve("update_log.txt", std::string(kChangeLog) + "\xFF$$after the end\r\nignored");
    std::vector<std::string> report = RunHost("check log ask:1:yes log");
    EXPECT_EQ(Line(report, "check"), "check 2");
    EXPECT_EQ(Line(report, "log"), "log 4");
    // The first entry is reported with its line ends escaped.
    EXPECT_EQ(Line(report, "entry"), "entry 5.0.9 old one\\r\\n");
    EXPECT_EQ(Line(report, "ask"), "ask 1 dialog=1");
    EXPECT_EQ(Line(report, "question"),
              "question 有新版本可以进行后台更新。目前版本为5.0.9，是否升级到5.1.2？");
    // Only 5.1.0 and 5.1.2 appear: entries newer than the local 5.0.9 and not past the server's
    // 5.1.2. The entries for 5.0.9 and 5.2.0 are left out.
    EXPECT_EQ(Line(report, "logtext"), "logtext 5.1.0 版本的更新内容：\\r\\n新功能\\r\\n\\r\\n"
                                       "5.1.2 版本的更新内容：\\r\\nfix two\\r\\n\\r\\n\\r\\n");
    // A second load appends the same entries again.
    EXPECT_EQ(report.end() - std::find(report.begin(), report.end(), "log 8") > 0, true);
    EXPECT_FALSE(Exists("temp_log_file.txt"));
}

// The server stays at 5.1.2 while the local version changes. A step "ask:kind:button" asks with
// that kind and answers with that button.
TEST_F(UpdateHostTest, QuestionByKindAndResult) {
    StartSim("server a\n");
    WriteServers({{"a", ""}});
    struct Case {
        const char* local;
        const char* steps;
        const char* answer;
    };
    const Case cases[] = {
        {"5.1.1", "check ask:1:none", "ask 1 dialog=0"},         // a patch is taken without asking
        {"5.1.2", "check ask:1:none", "ask 0 dialog=0"},         // nothing to take
        {"4.0.0", "check ask:1:no", "ask 0 dialog=1"},           // major: asked, refused
        {"5.1.2", "check ask:0:yes", "ask 1 dialog=1"},          // kind 0 always asks
        {"5.1.2", "check noask ask:0:none", "ask 1 dialog=0"},   // unless the dialog is off
        {"5.0.0", "check ask:1:close", "ask 0 dialog=1"},        // the close box refuses
    };
    Serve("update_flag.xml", FlagFile("5.1.2"));
    for (const Case& c : cases) {
        WriteLocalVersion(c.local);
        EXPECT_EQ(Line(RunHost(c.steps), "ask"), c.answer) << c.local << " " << c.steps;
    }
    // A separate run of the refused major case, read for its keys and question lines.
    WriteLocalVersion("4.0.0");
    std::vector<std::string> refused = RunHost("check ask:1:no");
    // Enter and Escape reached the dialog and left it up: only a click answers.
    EXPECT_EQ(Line(refused, "keys"), "keys ignored=1");
    // The wording differs from the question for a minor step in ChangeLogAndTheQuestion.
    EXPECT_EQ(Line(refused, "question"),
              "question 由于目前版本太老，不能正常使用，必须进行升级。目前版本为4.0.0，是否升级到5.1.2？");
}

// The simulated proxy "gate" admits only alice with her password. ServerUser.xml holds that
// password only in its protected form, so the check passes the proxy only if the client reads that
// form back.
TEST_F(UpdateHostTest, ProxyOfServerUserIsUsedWithItsProtectedPassword) {
    StartSim("server a\nproxy gate alice s3cret\n");
    WriteServers({{"a", ""}});
    WriteLocalVersion("1.0.0");
    Serve("update_flag.xml", FlagFile("2.0.0"));
    CString stored;
    // Asserted, because without a protected form the file below would hold no usable password.
    ASSERT_TRUE(ProtectText("s3cret", stored));
    std::string userLayer = "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\r\n<root><Proxy useChannel=\"0\" enable=\"1\">"
                            "<addr type=\"1\" IP=\"127.0.0.1\" port=\"" + std::to_string(sim->Port("gate")) +
                            "\" username=\"alice\" userpwd=\"" + stored.GetString() + "\" /></Proxy></root>\r\n";
    program.WriteFile("config\\ServerUser.xml", userLayer);
    // Started from another folder: the file is still the program folder's.
    std::vector<std::string> report = RunHost("check", simFolder.Path());
    EXPECT_EQ(Line(report, "check"), "check 3");
    // Requests for a's flag file went through the proxy and were let past at least twice.
    EXPECT_GE(sim->CountInLog("gate GET http://127.0.0.1:" + std::to_string(sim->Port("a")) + "/update_flag.xml passed"), 2);
    // A refusal ends its line; "407" alone also turns up in ports and times of the log.
    EXPECT_EQ(sim->CountInLog(" 407\r\n"), sim->CountInLog("gate GET") - sim->CountInLog("passed"));

    // "0.0.0.0" means no proxy at all.
    size_t at = userLayer.find("127.0.0.1");
    program.WriteFile("config\\ServerUser.xml", userLayer.replace(at, 9, "0.0.0.0"));
    int passed = sim->CountInLog("passed");
    EXPECT_EQ(Line(RunHost("check"), "check"), "check 3");
    // No further request passed the proxy, yet the check still reached server a and reports 3.
    EXPECT_EQ(sim->CountInLog("passed"), passed);
}

}  // namespace

namespace {

TEST_F(UpdateHostTest, ProxyKindTableOfServerUser) {
    struct Case {
        const char* proxy;   // the "Proxy" element
        const char* expected;
    };
    const Case cases[] = {
        {"<Proxy enable=\"1\"><addr type=\"0\" IP=\"10.0.0.1\" port=\"1080\" username=\"u\" userpwd=\"pw\"/></Proxy>",
         "proxy 1 10.0.0.1 1080 u 1"},
        {"<Proxy enable=\"1\"><addr type=\"2\" IP=\"10.0.0.1\" port=\"1080\" username=\"u\" userpwd=\"pw\"/></Proxy>",
         "proxy 3 10.0.0.1 1080 u 1"},
        {"<Proxy enable=\"1\"><addr type=\"1\" IP=\"10.0.0.1\" port=\"8080\" username=\"u\" userpwd=\"pw\"/></Proxy>",
         "proxy 0 10.0.0.1 8080 u 1"},
        {"<Proxy enable=\"1\"><addr type=\"5\" IP=\"10.0.0.1\" port=\"8080\"/></Proxy>", "proxy 0 10.0.0.1 8080  0"},
        {"<Proxy enable=\"1\"><addr IP=\"10.0.0.1\"/></Proxy>", "proxy 1 10.0.0.1 0  0"},   // no type: SOCKS4
        {"<Proxy enable=\"1\"><addr type=\"1\" IP=\"0.0.0.0\" port=\"8080\" username=\"u\" userpwd=\"pw\"/></Proxy>",
         "proxy 0  80  0"},
        {"<Proxy enable=\"0\"><addr type=\"1\" IP=\"10.0.0.1\" port=\"8080\"/></Proxy>", "proxy 0  80  0"},
        {"<Proxy enable=\"1\"></Proxy>", "proxy 0  80  0"},
        {"", "proxy 0  80  0"},
        {"<Proxy enable=\"1\"><addr type=\"1\" IP=\"10.0.0.1\" port=\"8080\" username=\"u\" userpwd=\"PROTECTED\"/></Proxy>",
         "proxy 0 10.0.0.1 8080 u 1"},
    };
    CString stored;
    ASSERT_TRUE(ProtectText("pw", stored));
    for (const Case& c : cases) {
        // The placeholder is swapped for the protected form of "pw", so the plain and the
        // protected password both yield the same line.
        std::string proxy = c.proxy;
        size_t at = proxy.find("PROTECTED");
        if (at != std::string::npos) proxy.replace(at, 9, stored.GetString());
        // Each case sits in a root element beside an empty Account element.
        program.WriteFile("config\\ServerUser.xml", "<root>" + proxy + "<Account/></root>");
        EXPECT_EQ(Line(RunHost("proxy:pw"), "proxy"), c.expected) << c.proxy;
    }
    DeleteFileA((Program() + "config\\ServerUser.xml").c_str());
    // With no file and an empty text after "proxy:", the last field is 1, as in the cases whose
    // password is pw. The cases without a password give 0.
    EXPECT_EQ(Line(RunHost("proxy:"), "proxy"), "proxy 0  80  1");
}

}  // namespace
