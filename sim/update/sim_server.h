// The simulator's sockets: one listener per server and proxy on 127.0.0.1, a thread per link.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "timestamped_log.h"
#include "sim_config.h"

namespace updatesim {

// The configuration as last read, read again when its file changes.
class CConfigSource {
public:
    explicit CConfigSource(const std::string& path);
    bool Valid() const { return m_valid; }
    SimConfig Current();
    // The number of this request among those of the path since the configuration was read.
    int CountRequest(const std::string& path);

private:
    std::string m_path;
    std::mutex m_lock;
    SimConfig m_config;
    std::map<std::string, int> m_requests;
    FILETIME m_written = {0, 0};
    bool m_valid = false;
};

struct SimContext {
    CConfigSource* config;
    simcommon::CRequestLog* log;
};

// Accepts on the socket for ever; each link is served on its own thread by the server or proxy
// named (the spec is taken again from the configuration at every request).
void ServeServer(SOCKET listener, const std::string& name, SimContext context);
void ServeProxy(SOCKET listener, const std::string& name, SimContext context);
// What both do, with the link served by serveLink.
void AcceptLinks(SOCKET listener, const std::string& name, SimContext context,
                 void (*serveLink)(SOCKET, std::string, SimContext));

// Sends all bytes; false when the link is gone.
bool SendAll(SOCKET link, const char* data, size_t length);

}  // namespace updatesim
