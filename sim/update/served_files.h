// What the simulator serves for a path: a file under the root, a file list with its checksums and
// sizes filled in from the served files, or the LZMA-alone data of a file.
#pragma once

#include <string>

#include "sim_config.h"

namespace updatesim {

struct Body {
    std::string bytes;      // the body in memory, or
    std::string file;       // a file streamed from disk
    long long size = 0;
};

// False when nothing is served at the path (outside the root, missing, or not encodable).
bool ResolveBody(const SimConfig& config, const std::string& path, Body* body);

// The bytes of a body in memory, read from its file when it streams one; false when unreadable.
bool BodyBytes(const Body& body, std::string* bytes);

// The CRC-32 of a file as the lists carry it; false when the file cannot be read.
bool FileCrc32(const std::string& path, unsigned int* crc);

}  // namespace updatesim
