// For tests: an UpdateSim.exe of the build started on a configuration in a folder of the test's,
// with its ports, its request log and a way to change its setup while it runs. The simulator is
// killed with this object.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "testsupport/ChildProcess.h"

namespace updatesim {

class CUpdateSim {
public:
    // Writes configText as "update-sim.conf" into folder (with a trailing "\"; served files are in
    // its "served" folder unless the text says otherwise), starts the simulator and waits until it
    // listens on every port.
    CUpdateSim(const std::string& folder, const std::string& configText);
    CUpdateSim(const CUpdateSim&) = delete;
    CUpdateSim& operator=(const CUpdateSim&) = delete;

    bool Running() const { return m_ready && m_process->Running(); }
    // The port of a server or proxy by name; 0 when unknown.
    int Port(const std::string& name) const;
    // The folder of the served files, with a trailing "\\".
    std::string Served() const { return m_folder + "served\\"; }
    // Replaces the configuration; the simulator takes it at its next request.
    bool Reconfigure(const std::string& configText);
    std::string Log() const;
    int CountInLog(const std::string& text) const;

private:
    std::string m_folder;
    std::unique_ptr<testsupport::ChildProcess> m_process;
    std::map<std::string, int> m_ports;
    bool m_ready = false;
};

}  // namespace updatesim
