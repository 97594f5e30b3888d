// The firm's middleware, simulated for tests on 127.0.0.1.
//   MiddlewareSim.exe <scenario file> [port]
// Beside the scenario file it writes "middleware.port" (the port it listens on, once it
// listens) and "middleware.log" (every request), and takes commands from the folder
// "middleware-commands\" (see sim_commands.h). Port 0 or none: any free port.
#include <winsock2.h>
#include <windows.h>

#include <stdlib.h>

#include <string>

#include <files/path_parts.h>

#include "request_log.h"
#include "scenario.h"
#include "sim_commands.h"
#include "sim_server.h"

namespace {

std::string FolderOf(const std::string& path) {
    const std::string folder = files::FolderPart(path);
    return folder.empty() ? std::string(".\\") : folder;
}

// Written whole under another name first, so that a reader never sees half a number.
bool WritePortFile(const std::string& path, int port) {
    std::string temporary = path + ".tmp";
    HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string text = std::to_string(port);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string scenarioPath = argv[1];
    int port = argc > 2 ? atoi(argv[2]) : 0;
    std::string folder = FolderOf(scenarioPath);
    middlewaresim::CRequestLog log(folder + "middleware.log");

    middlewaresim::Scenario scenario;
    std::string problem;
    if (!scenario.Load(scenarioPath, &problem)) {
        log.Write(problem);
        return 3;
    }
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 4;
    middlewaresim::CSimServer server(scenario, log);
    if (!server.Listen(port)) {
        log.Write("cannot listen on port " + std::to_string(port));
        return 5;
    }
    std::string commandFolder = folder + "middleware-commands\\";
    CreateDirectoryA(commandFolder.c_str(), nullptr);
    server.Start();
    log.Write("listening on 127.0.0.1:" + std::to_string(server.Port()));
    WritePortFile(folder + "middleware.port", server.Port());

    middlewaresim::CCommandFolder commands(commandFolder, server, log);
    while (commands.RunPending()) Sleep(20);
    server.DropAll();
    log.Write("quit");
    return 0;
}
