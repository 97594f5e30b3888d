/*
 * Parses the servers setting by cutting the text at each ';' or ',', trimming each entry and
 * splitting it at its last ':'. Entries without a host or a valid port are dropped. For " a:80
 * ;b:0,,c:443" the result is a:80 and c:443.
 */
#include "server_list.h"

#include <ctype.h>

namespace k9sdk {

namespace {

std::string Trimmed(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

bool ParsePort(const std::string& text, int* port) {
    // At most five digits are allowed, so the value cannot overflow an int before the range check.
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (!isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
    *port = value;
    return true;
}

}  // namespace

std::vector<ServerAddress> ParseServerList(const std::string& text) {
    std::vector<ServerAddress> servers;
    size_t start = 0;
    // The <= lets the entry after the last separator be read; an empty text gives one empty entry,
    // which is skipped.
    while (start <= text.size()) {
        size_t end = text.find_first_of(";,", start);
        if (end == std::string::npos) end = text.size();
        std::string entry = Trimmed(text.substr(start, end - start));
        size_t colon = entry.rfind(':');
        ServerAddress server;
        if (colon != std::string::npos && colon > 0 &&
            ParsePort(Trimmed(entry.substr(colon + 1)), &server.port)) {
            server.host = Trimmed(entry.substr(0, colon));
            if (!server.host.empty()) servers.push_back(server);
        }
        start = end + 1;
    }
    return servers;
}

}  // namespace k9sdk
