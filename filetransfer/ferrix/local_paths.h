// Where a file of a job lands. Names come from the server's lists, so they are taken only as
// names inside the job's folder: never absolute, never with a drive, ':' or "..", never naming a
// device (COM1, nul.txt), which the system would open in place of a file.
#pragma once

#include <string>

#include "ferrix/FtsInterface.h"

namespace ferrix {

struct LocalFilePaths {
    std::string folder;     // LocalPath with a trailing separator
    std::string temporary;  // folder + ServerName + ".dat": the chunks as received
    std::string finished;   // folder + LocalName
};

// False when LocalPath is empty or holds ".." or a device's name, or when ServerName or LocalName
// is not a safe relative name or would resolve outside the folder.
bool MakeLocalFilePaths(const FtsFileInfo& file, LocalFilePaths* paths);

// A non-empty relative name (sub-folders allowed) without ':', a leading separator, ".." or a
// step naming a device.
bool IsSafeRelativeName(const std::string& name);

}  // namespace ferrix
