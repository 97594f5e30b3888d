// For tests: a MiddlewareSim.exe of the build started on a scenario in a folder of the test's,
// with its commands handed over whole and its log read back. The simulator is killed with this
// object.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "testsupport/ChildProcess.h"

namespace middlewaresim {

class CMiddlewareSim {
public:
    // Writes scenarioXml as "scenario.xml" into folder (with a trailing "\") and starts the
    // simulator from the test program's folder on it; waits until it listens.
    CMiddlewareSim(const std::string& folder, const std::string& scenarioXml);
    CMiddlewareSim(const CMiddlewareSim&) = delete;
    CMiddlewareSim& operator=(const CMiddlewareSim&) = delete;

    // True once the simulator listens.
    bool Running() const { return m_port != 0 && m_process->Running(); }
    int Port() const { return m_port; }
    // The "servers" setting that reaches it: "127.0.0.1:<port>".
    std::string Servers() const;
    // Hands over one command (see sim_commands.h) and waits until the simulator has run it.
    bool Command(const std::string& line, DWORD timeoutMs = 10000);
    std::string Log() const;
    // Waits until the log holds the text.
    bool WaitForLog(const std::string& text, DWORD timeoutMs = 15000) const;
    // How often the log holds the text so far.
    int CountInLog(const std::string& text) const;

private:
    std::string m_folder;
    std::unique_ptr<testsupport::ChildProcess> m_process;
    int m_port = 0;
    int m_commandsGiven = 0;
};

}  // namespace middlewaresim
