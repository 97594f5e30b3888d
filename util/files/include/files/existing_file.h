// Whether a file is there before it is opened, read or started: the one check for paths that
// hold names from outside, since the system answers for a device as for a file that exists.
#pragma once

#include <string>

namespace files {

// Whether a file is at path: not a folder, and no step of the path a name the system opens as a
// device (COM1, nul.png, CON .txt), which it would report as there.
bool IsExistingFile(const std::string& path);

}  // namespace files
