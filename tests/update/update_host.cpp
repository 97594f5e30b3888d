/*
 * Implements the UpdateHostTest fixture: the constructor fills a scratch program folder with the
 * host executable and its libraries, and tests then start the simulator, place served files and
 * write the server list and local version before RunHost launches UpdateHost.exe. RunHost reads
 * the lines the host writes to host-result.txt, and Line picks one report line out of them by its
 * first word. WriteServers needs StartSim first, because it asks the simulator for each server's
 * port.
 */
#include <gtest/gtest.h>

#include "update_host.h"

#include <sstream>

#include "testsupport/ChildProcess.h"
#include "testsupport/Files.h"

UpdateHostTest::UpdateHostTest() {
    // A failed copy is reported under the file's name, but the constructor goes on with the
    // remaining files.
    for (const char* name : {"UpdateHost.exe", "Uplorn.dll", "framework.dll", "lzma.exe"})
        EXPECT_TRUE(program.CopyFromBuild(name)) << name;
    program.MakeFolder("config");
}

void UpdateHostTest::StartSim(const std::string& config) {
    // reset discards any earlier simulator; the ASSERT returns only from StartSim, not from the
    // test.
    sim.reset(new updatesim::CUpdateSim(simFolder.Path(), config));
    ASSERT_TRUE(sim->Running());
}

void UpdateHostTest::Serve(const std::string& relative, const std::string& content) const {
    simFolder.WriteFile("served\\" + relative, content);
}

void UpdateHostTest::WriteServers(const std::vector<std::pair<std::string, std::string>>& servers) const {
    std::string xml = "<root>\r\n";
    for (const auto& server : servers)
        xml += "<server type=\"http\" address=\"127.0.0.1" + server.second + "\" port=\"" +
               std::to_string(sim->Port(server.first)) + "\" />\r\n";
    xml += "</root>\r\n";
    program.WriteFile("config\\update_server.xml", xml);
}

void UpdateHostTest::WriteLocalVersion(const std::string& version) const {
    program.WriteFile("config\\update.xml", "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<files sysversion=\"" +
                                                version + "\"></files>\r\n");
}

std::vector<std::string> UpdateHostTest::RunHost(const std::string& steps, const std::string& folder) const {
    std::string report = program.Path() + "host-result.txt";
    // The old report is deleted first, so a host that writes nothing cannot pass with a previous
    // run's lines.
    DeleteFileA(report.c_str());
    testsupport::ChildProcess host(program.Path() + "UpdateHost.exe", steps, folder);
    EXPECT_TRUE(host.Started()) << "error " << host.StartError() << ": " << steps;
    DWORD code = 0;
    // The host gets 180000 ms, three minutes, to exit.
    EXPECT_TRUE(host.WaitForExit(180000, &code)) << steps;
    std::vector<std::string> lines;
    std::istringstream text(testsupport::ReadWholeFile(report));
    for (std::string line; std::getline(text, line);) {
        // Report lines end in CRLF; the carriage return is stripped so lines compare against plain
        // words.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    EXPECT_FALSE(lines.empty()) << steps;
    if (!lines.empty()) {
        // A last line of "done" shows the host reached the end of its steps.
        EXPECT_EQ(lines.back(), "done") << steps;
    }
    return lines;
}

std::string UpdateHostTest::Line(const std::vector<std::string>& report, const std::string& word) {
    for (const std::string& line : report)
        if (line == word || line.compare(0, word.size() + 1, word + " ") == 0) return line;
    return std::string();
}

bool UpdateHostTest::Exists(const std::string& relative) const { return testsupport::FileExists(program.Path() + relative); }

std::string UpdateHostTest::Read(const std::string& relative) const {
    return testsupport::ReadWholeFile(program.Path() + relative);
}

std::string FlagFile(const std::string& version, const std::string& children) {
    // FlagFile("5.1.10") gives <last_version ver="5.1.10"></last_version>.
    return "<last_version ver=\"" + version + "\">" + children + "</last_version>";
}
