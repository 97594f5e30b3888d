/*
 * Starts an UpdateSim.exe child on a configuration file written into the test's folder, then reads
 * back the ports it announces, swaps its configuration on disk while it runs, and reads its log.
 * The constructor blocks until the ports file says "ready" or the child exits. Running needs both
 * the ready marker and a live process, so a simulator that died before announcing stays not
 * running. Reconfigure and the log readers only touch files in that folder, which the simulator
 * shares by name.
 */
#include "update_sim.h"

#include <stdlib.h>

#include <sstream>

#include "testsupport/Files.h"

namespace updatesim {

CUpdateSim::CUpdateSim(const std::string& folder, const std::string& configText) : m_folder(folder) {
    // The ports and log files from an earlier run are removed first, so that a stale "ready" or
    // stale log text is never taken for this run's.
    CreateDirectoryA((folder + "served").c_str(), nullptr);
    DeleteFileA((folder + "update-sim.ports").c_str());
    DeleteFileA((folder + "update-sim.log").c_str());
    std::string config = folder + "update-sim.conf";
    testsupport::WriteWholeFile(config, configText);
    m_process.reset(new testsupport::ChildProcess(testsupport::ProgramFolder() + "UpdateSim.exe",
                                                  "\"" + config + "\"", folder));
    if (!m_process->Started()) return;
    std::string portsFile = folder + "update-sim.ports";
    // The wait also ends when the child exits, so a simulator that fails at start does not hold
    // the test for the whole wait.
    testsupport::WaitUntil([&] {
        return testsupport::ReadWholeFile(portsFile).find("ready") != std::string::npos || !m_process->Running();
    });
    // The ports file is read as whitespace-separated "name port" pairs ending in "ready". For
    // example, "http 8080 proxy 8081 ready" gives two ports and sets m_ready. A name without a
    // readable number stops the reading and leaves m_ready false.
    std::istringstream lines(testsupport::ReadWholeFile(portsFile));
    std::string name;
    int port;
    while (lines >> name) {
        if (name == "ready") {
            m_ready = true;
            break;
        }
        if (lines >> port) m_ports[name] = port;
    }
}

int CUpdateSim::Port(const std::string& name) const {
    auto found = m_ports.find(name);
    return found == m_ports.end() ? 0 : found->second;
}

bool CUpdateSim::Reconfigure(const std::string& configText) {
    // The text goes to a temporary file and is then renamed over the real one, so the
    // configuration file changes in one step rather than by a write in place.
    std::string written = m_folder + "update-sim.conf.tmp";
    if (!testsupport::WriteWholeFile(written, configText)) return false;
    // A new write time for certain, even within the file system's time resolution.
    HANDLE file = CreateFileA(written.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        // The counter is shared by every instance and adds one more second (10,000,000 units of
        // 100 ns) on each call. The first call stamps now + 1 s and the second now + 2 s, so
        // successive configurations get growing write times even within one clock tick.
        static ULONGLONG bump = 0;
        ULARGE_INTEGER value;
        value.LowPart = now.dwLowDateTime;
        value.HighPart = now.dwHighDateTime;
        value.QuadPart += (++bump) * 10000000ULL;
        now.dwLowDateTime = value.LowPart;
        now.dwHighDateTime = value.HighPart;
        SetFileTime(file, nullptr, nullptr, &now);
        CloseHandle(file);
    }
    // False only when the temporary file could not be written or the move failed; a failed
    // SetFileTime goes unreported.
    return MoveFileExA(written.c_str(), (m_folder + "update-sim.conf").c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

std::string CUpdateSim::Log() const { return testsupport::ReadWholeFile(m_folder + "update-sim.log"); }

int CUpdateSim::CountInLog(const std::string& text) const {
    return static_cast<int>(testsupport::CountOf(Log(), text));
}

}  // namespace updatesim
