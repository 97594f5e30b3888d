// The update simulator's setup, read from its configuration file and read again whenever the
// file changes, so a test can switch faults while the simulator runs.
//
//   root <folder>                      served files (default: "served" beside the file)
//   server <name> [prefix=/p] [silent] one port per server; silent: accepts and never answers
//   proxy <name> <user> <password>     an HTTP proxy that wants Basic credentials
//   fault <path> [delay=ms] [status=404|500] [truncate=bytes] [unannounced]   by path as requested;
//                                      unannounced: no Content-Length, the body ends with the link
//   lzma <path>                        served as LZMA-alone data of the file (path under root)
//   flood <path> [length=bytes] [repeat=bytes] [stall] [after=requests]
//                                      a body without end: the served file, then its last repeat
//                                      bytes (all of it without repeat) again and again until the
//                                      client hangs up; length: the Content-Length announced (none
//                                      without it: the body ends with the link); stall: nothing
//                                      after the served file, the link held until the client
//                                      closes; after: the first requests of the path since the
//                                      configuration was read are answered as usual
//
// File lists (any served .xml) may carry checksum="auto" and size="auto" in "file" elements:
// the simulator fills in the CRC-32 of the served file and the size of its transfer.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace updatesim {

struct ServerSpec {
    std::string name;
    std::string prefix;   // "" or "/p": paths outside it are not found
    bool silent = false;
};

struct ProxySpec {
    std::string name;
    std::string user;
    std::string password;
};

struct Fault {
    int delayMs = 0;
    int status = 0;        // 0: the normal answer
    long long truncate = -1;   // bytes of the body sent before the link is cut; -1: all
    bool unannounced = false;  // sent without its length, ended by closing the link
};

struct Flood {
    long long length = -1;   // announced Content-Length; -1: none
    long long repeat = 0;    // bytes at the end of the served file sent again and again; 0: all
    bool stall = false;
    int after = 0;
};

struct SimConfig {
    std::string root;
    std::vector<ServerSpec> servers;
    std::vector<ProxySpec> proxies;
    std::map<std::string, Fault> faults;
    std::map<std::string, Flood> floods;
    std::set<std::string> lzmaPaths;
};

// Reads the file; false when it cannot be read. Relative roots are beside the file.
bool ReadSimConfig(const std::string& path, SimConfig* config);

}  // namespace updatesim
