// The update client's readers of outside XML through the host program against the simulator: a
// document at the limits still counts, one past them takes the reader's own road for a
// document that does not load, and the host ends normally either way.
#include <gtest/gtest.h>

#include "update_host.h"

#include "shell/common/ProtectedText.h"
#include "testsupport/OutsizedXml.h"

namespace {

// A file list naming one entry, with "{deep}" inside its root.
std::string ListWith(const std::string& root, const std::string& entry) {
    return "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<" + root + " sysversion=\"5.1.10\" autorun=\"app.exe\">\r\n" +
           entry + "\r\n{deep}</" + root + ">\r\n";
}

TEST_F(UpdateHostTest, ReadersTakeADocumentPastTheLimitsAsOneThatDoesNotLoad) {
    StartSim("server a\nproxy gate alice s3cret\n");
    CString password;
    ASSERT_TRUE(ProtectText("s3cret", password));
    const std::string port = std::to_string(sim->Port("a"));
    const std::string gate = std::to_string(sim->Port("gate"));
    Serve("files\\a.txt", "new a");
    Serve("config_update\\files\\b.xml", "<b/>");

    struct Reader {
        const char* what;
        bool served;            // on the simulator, else in the program folder
        std::string file;
        std::string document;   // "{deep}" stands outerLevels elements down
        int outerLevels;
        const char* steps;
        const char* word;       // the report line that shows what was read
        std::string loaded, refused;
    };
    const Reader readers[] = {
        // The version check, on the client's own worker: no flag file is no update, an
        // installation without its list gets the full update, no server list is no server.
        {"flag file", true, "update_flag.xml", FlagFile("5.1.10", "{deep}"), 1, "check", "check", "check 1", "check 0"},
        {"installed list", false, "config\\update.xml",
         "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<files sysversion=\"5.1.3\">{deep}</files>\r\n", 1, "check",
         "check", "check 1", "check 3"},
        {"server list", false, "config\\update_server.xml",
         "<root>\r\n<server type=\"http\" address=\"127.0.0.1\" port=\"" + port + "\">{deep}</server>\r\n</root>\r\n", 2,
         "check", "check", "check 1", "check 0"},
        // Read by the check on its worker, then by the host's own thread: no settings, no proxy.
        {"proxy settings", false, "config\\ServerUser.xml",
         "<root><Proxy enable=\"1\"><addr type=\"1\" IP=\"127.0.0.1\" port=\"" + gate + "\" username=\"alice\" userpwd=\"" +
             password.GetString() + "\"/></Proxy>{deep}</root>",
         1, "check proxy:s3cret", "proxy", "proxy 0 127.0.0.1 " + gate + " alice 1", "proxy 0  80  0"},
        // A file list that does not parse gets no file downloaded, a configuration list none copied.
        {"file list", true, "update.xml",
         ListWith("files", "<file name=\"a.txt\" path=\"\" checksum=\"force\" size=\"5\" servername=\"a.txt\" "
                           "serverpath=\"files/\" compressed=\"0\"/>"),
         1, "check list files", "files", "files 1", "files 0"},
        {"configuration list", true, "config_update\\config_update.xml",
         ListWith("list", "<file name=\"b.xml\" path=\"config/\" checksum=\"force\" size=\"4\" servername=\"b.xml\" "
                          "serverpath=\"files/\" compressed=\"0\"/>"),
         1, "check config", "config", "config 1", "config 0"},
    };
    auto write = [&](const Reader& reader, const std::string& text) {
        if (reader.served)
            Serve(reader.file, text);
        else
            program.WriteFile(reader.file, text);
    };
    auto plain = [](const Reader& reader) {
        return testsupport::NestedXml(reader.document, reader.outerLevels, reader.outerLevels);
    };
    for (const Reader& reader : readers) write(reader, plain(reader));

    for (const testsupport::Outsized& c : testsupport::OutsizedCases()) {
        for (const Reader& reader : readers) {
            const std::string where = std::string(reader.what) + " " + c.What();
            const std::string nested = testsupport::OutsizedXml(reader.document, reader.outerLevels, c);
            write(reader, nested);
            testsupport::OnWorkerThenHere([&] {
                const std::vector<std::string> report = RunHost(reader.steps);
                EXPECT_EQ(Line(report, reader.word), c.loads ? reader.loaded : reader.refused) << where;
                // The check's worker reached its end: one lost to a fault leaves the state at 1 and
                // a result of 0, which alone would pass for a refusal.
                EXPECT_EQ(Line(report, "check-state"), "check-state 2") << where;
                // Nothing is saved over a file that was read.
                if (!reader.served) {
                    EXPECT_TRUE(Read(reader.file) == nested) << where;
                }
            });
            write(reader, plain(reader));
        }
    }
}

}  // namespace
