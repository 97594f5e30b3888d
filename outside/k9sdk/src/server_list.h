// The "servers" setting: "host:port" entries separated by ';' or ','.
#pragma once

#include <string>
#include <vector>

namespace k9sdk {

struct ServerAddress {
    std::string host;
    int port = 0;
};

// The usable entries in order; an entry without a port from 1 to 65535 is skipped.
std::vector<ServerAddress> ParseServerList(const std::string& text);

}  // namespace k9sdk
