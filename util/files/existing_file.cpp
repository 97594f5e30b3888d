#include "files/existing_file.h"

#include <windows.h>

#include "files/path_parts.h"

namespace files {

bool IsExistingFile(const std::string& path) {
    // Decided before the system is asked: it answers for a device as for a file, and whoever
    // then opens the name opens the device (a serial port, the console).
    if (HasDeviceStep(path)) return false;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace files
