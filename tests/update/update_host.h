// For the tests of the update client as a host program sees it: a scratch program folder holding
// UpdateHost.exe with Uplorn.dll and its companions, the update simulator beside it, and a run of
// the host that returns what it reported.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "testsupport/ScratchFolder.h"
#include "update_sim.h"

class UpdateHostTest : public ::testing::Test {
protected:
    UpdateHostTest();

    // Starts the simulator with the configuration; served files go in through Serve.
    void StartSim(const std::string& config);
    void Serve(const std::string& relative, const std::string& content) const;
    // The program folder's config\update_server.xml naming these servers (name, address suffix).
    void WriteServers(const std::vector<std::pair<std::string, std::string>>& servers) const;
    // The installed version in config\update.xml.
    void WriteLocalVersion(const std::string& version) const;
    // Runs UpdateHost.exe with the steps (from folder, "" for its own) and returns its report lines.
    std::vector<std::string> RunHost(const std::string& steps, const std::string& folder = "") const;
    // The report line that starts with the word, "" when none.
    static std::string Line(const std::vector<std::string>& report, const std::string& word);

    std::string Program() const { return program.Path(); }
    bool Exists(const std::string& relative) const;
    std::string Read(const std::string& relative) const;

    testsupport::ScratchFolder program{"升级程序"};
    testsupport::ScratchFolder simFolder{"update-sim"};
    std::unique_ptr<updatesim::CUpdateSim> sim;
};

// A flag file of the server's version, with extra children.
std::string FlagFile(const std::string& version, const std::string& children = "");
