// Where a file of a job lands. Names come from the server's lists, so they are taken only as
// names inside the job's folder: never absolute, never with a drive, ':' or "..", never naming a
// device (COM1, nul.txt), which the system would open in place of a file.
#pragma once

#include <string>

#include "ferrix/FtsInterface.h"

namespace ferrix {

struct LocalFilePaths {
    std::string folder;     // LocalPath with a trailing separator
    // The chunks as received: folder + ServerName + ".dat", or + ".part.dat" where that first
    // name is the file's own finished file (server "readme", local "readme.dat").
    std::string temporary;
    std::string finished;   // folder + LocalName
    std::string decoded;    // finished + ".decoding": where lzma.exe decodes before the file is replaced
};

// Whether two paths name one file, as the system compares names.
bool SameFile(const std::string& a, const std::string& b);

// False when LocalPath is empty or holds ".." or a device's name, or when ServerName or LocalName
// is not a safe relative name or would resolve outside the folder.
bool MakeLocalFilePaths(const FtsFileInfo& file, LocalFilePaths* paths);

// A non-empty relative name (sub-folders allowed) without ':', a leading separator, ".." or a
// step naming a device.
bool IsSafeRelativeName(const std::string& name);

}  // namespace ferrix
