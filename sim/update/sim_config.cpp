/*
 * Parses the simulator's line-based configuration into a fresh SimConfig and hands it over only
 * once the whole file has been read. Each line is split on whitespace: the first word picks the
 * kind, and later key=value words and bare flags fill in its options. Lines with too few words or
 * an unknown kind are skipped.
 */
#include "sim_config.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

#include <files/path_parts.h>

namespace updatesim {

namespace {

// "key=value" words after the first ones.
std::string Option(const std::vector<std::string>& words, const std::string& key) {
    // Finds the first word starting with "key=". For "fault /a delay=500" and "delay" it gives
    // "500". An empty value is treated the same as an absent one by the callers.
    for (const std::string& word : words)
        if (word.compare(0, key.size() + 1, key + "=") == 0) return word.substr(key.size() + 1);
    return std::string();
}

bool HasWord(const std::vector<std::string>& words, const std::string& wanted) {
    for (const std::string& word : words)
        if (word == wanted) return true;
    return false;
}

}  // namespace

bool ReadSimConfig(const std::string& path, SimConfig* config) {
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file) return false;
    SimConfig read;
    read.root = files::FolderPart(path) + "served";
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;) parts.push_back(word);
        // A first word beginning with '#' makes the whole line a comment.
        if (parts.empty() || parts[0][0] == '#') continue;
        const std::string& kind = parts[0];
        if (kind == "root" && parts.size() >= 2) {
            read.root = parts[1];
            // A root without ':' is taken relative to the configuration file's folder; one with a
            // drive colon is used as written.
            if (read.root.find(':') == std::string::npos) read.root = files::FolderPart(path) + read.root;
        } else if (kind == "server" && parts.size() >= 2) {
            ServerSpec server;
            server.name = parts[1];
            server.prefix = Option(parts, "prefix");
            server.silent = HasWord(parts, "silent");
            read.servers.push_back(server);
        } else if (kind == "proxy" && parts.size() >= 4) {
            // Words after the password are ignored.
            read.proxies.push_back(ProxySpec{parts[1], parts[2], parts[3]});
        } else if (kind == "fault" && parts.size() >= 2) {
            Fault fault;
            std::string value;
            // atoi gives 0 for non-numeric text, which leaves the delay off and the status normal.
            if (!(value = Option(parts, "delay")).empty()) fault.delayMs = atoi(value.c_str());
            if (!(value = Option(parts, "status")).empty()) fault.status = atoi(value.c_str());
            if (!(value = Option(parts, "truncate")).empty()) fault.truncate = atoll(value.c_str());
            fault.unannounced = HasWord(parts, "unannounced");
            // A later fault line for the same path replaces an earlier one, and flood lines work
            // the same way.
            read.faults[parts[1]] = fault;
        } else if (kind == "flood" && parts.size() >= 2) {
            Flood flood;
            std::string value;
            if (!(value = Option(parts, "length")).empty()) flood.length = atoll(value.c_str());
            if (!(value = Option(parts, "repeat")).empty()) flood.repeat = atoll(value.c_str());
            if (!(value = Option(parts, "after")).empty()) flood.after = atoi(value.c_str());
            flood.stall = HasWord(parts, "stall");
            read.floods[parts[1]] = flood;
        } else if (kind == "lzma" && parts.size() >= 2) {
            read.lzmaPaths.insert(parts[1]);
        }
    }
    *config = read;
    return true;
}

}  // namespace updatesim
