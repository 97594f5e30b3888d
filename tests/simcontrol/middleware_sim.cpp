/*
 * Runs the middleware simulator as a child process given a scenario file, and talks to it only
 * through files in its folder. The process writes its port to middleware.port and its log to
 * middleware.log, and takes each command as a numbered .cmd file in middleware-commands. Servers
 * gives a usable address only once the constructor has read a positive port.
 */
#include "middleware_sim.h"

#include <stdio.h>
#include <stdlib.h>

#include "testsupport/Files.h"

namespace middlewaresim {

CMiddlewareSim::CMiddlewareSim(const std::string& folder, const std::string& scenarioXml)
    : m_folder(folder) {
    std::string scenario = folder + "scenario.xml";
    testsupport::WriteWholeFile(scenario, scenarioXml);
    // A folder used before holds the last run's port and log: start from neither.
    DeleteFileA((folder + "middleware.port").c_str());
    DeleteFileA((folder + "middleware.log").c_str());
    m_process.reset(new testsupport::ChildProcess(testsupport::ProgramFolder() + "MiddlewareSim.exe",
                                                  "\"" + scenario + "\"", folder));
    std::string portFile = folder + "middleware.port";
    if (!m_process->Started()) return;
    // The file may be seen before its number is written: wait for a number, not for the file.
    testsupport::WaitUntil([&] {
        m_port = atoi(testsupport::ReadWholeFile(portFile).c_str());
        // If the process exits first, the wait ends and m_port may stay zero.
        return m_port > 0 || !m_process->Running();
    });
}

std::string CMiddlewareSim::Servers() const { return "127.0.0.1:" + std::to_string(m_port); }

// The line is written under a .tmp name and then renamed to .cmd, so the simulator never reads a
// half-written command. Success means the .cmd file disappeared within the timeout. The %08d
// counter keeps names the same width, so "00000010" sorts after "00000009".
bool CMiddlewareSim::Command(const std::string& line, DWORD timeoutMs) {
    char name[32];
    snprintf(name, sizeof name, "%08d", ++m_commandsGiven);
    std::string commands = m_folder + "middleware-commands\\";
    std::string written = commands + name + ".tmp";
    std::string command = commands + name + ".cmd";
    if (!testsupport::WriteWholeFile(written, line + "\r\n")) return false;
    if (!MoveFileA(written.c_str(), command.c_str())) return false;
    return testsupport::WaitUntil([&] { return !testsupport::FileExists(command); }, timeoutMs);
}

std::string CMiddlewareSim::Log() const {
    return testsupport::ReadWholeFile(m_folder + "middleware.log");
}

bool CMiddlewareSim::WaitForLog(const std::string& text, DWORD timeoutMs) const {
    return testsupport::WaitForFileText(m_folder + "middleware.log", text, timeoutMs);
}

int CMiddlewareSim::CountInLog(const std::string& text) const {
    return static_cast<int>(testsupport::CountOf(Log(), text));
}

}  // namespace middlewaresim
