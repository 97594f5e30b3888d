// UpdateSim.exe <configuration file>: the firm's HTTP update servers simulated on 127.0.0.1.
// Writes "update-sim.ports" ("name port" per server and proxy, in configuration order, then
// "ready") and logs every request to "update-sim.log", both beside the configuration file.
#include <winsock2.h>
#include <windows.h>

#include <stdio.h>

#include <string>
#include <thread>
#include <vector>

#include <files/path_parts.h>

#include "sim_server.h"

using namespace updatesim;

namespace {

SOCKET Listen(int* port) {
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET) return listener;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 64) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        closesocket(listener);
        return INVALID_SOCKET;
    }
    *port = ntohs(address.sin_port);
    return listener;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: UpdateSim <configuration file>\n");
        return 2;
    }
    std::string configPath = argv[1];
    const std::string folder = files::FolderPart(configPath);
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return 1;

    CConfigSource config(configPath);
    if (!config.Valid()) {
        fprintf(stderr, "cannot read %s\n", configPath.c_str());
        return 1;
    }
    simcommon::CRequestLog log(folder + "update-sim.log");
    SimContext context{&config, &log};
    SimConfig first = config.Current();

    std::string ports;
    std::vector<std::thread> threads;
    // Every server and proxy on a port of its own, served by a thread of its own.
    auto serve = [&](const std::string& name, void (*serveListener)(SOCKET, const std::string&, SimContext)) {
        int port = 0;
        SOCKET listener = Listen(&port);
        if (listener == INVALID_SOCKET) return false;
        ports += name + " " + std::to_string(port) + "\r\n";
        threads.emplace_back(serveListener, listener, name, context);
        return true;
    };
    for (const ServerSpec& server : first.servers)
        if (!serve(server.name, ServeServer)) return 1;
    for (const ProxySpec& proxy : first.proxies)
        if (!serve(proxy.name, ServeProxy)) return 1;
    ports += "ready\r\n";
    // Written whole under another name and then renamed, so a reader never sees half of it.
    std::string written = folder + "update-sim.ports.tmp";
    FILE* file = fopen(written.c_str(), "wb");
    if (!file) return 1;
    fwrite(ports.data(), 1, ports.size(), file);
    fclose(file);
    MoveFileExA(written.c_str(), (folder + "update-sim.ports").c_str(), MOVEFILE_REPLACE_EXISTING);
    log.Write("started");
    for (std::thread& thread : threads) thread.join();
    return 0;
}
