#include "testsupport/SystemFiles.h"

#include <stdlib.h>
#include <windows.h>

namespace testsupport {

namespace {

// The prepared folder below the run's folder, when it is there.
std::string Prepared(const char* name) {
    const char* root = getenv("TAVLEN_SYSTEM_FILES");
    if (!root || !*root) return "";
    std::string folder = std::string(root) + "\\" + name + "\\";
    for (char& c : folder)
        if (c == '/') c = '\\';
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? folder : "";
}

}  // namespace

std::string SmallDiskFolder() {
    const std::string folder = Prepared("small-disk");
    ULARGE_INTEGER total = {};
    // Where no file system could be mounted, the folder lies on the machine's own large disk.
    if (folder.empty() || !GetDiskFreeSpaceExA(folder.c_str(), nullptr, &total, nullptr) ||
        total.QuadPart > kSmallDiskMostBytes)
        return "";
    return folder;
}

std::string UnreadableProgramFolder() {
    const std::string folder = Prepared("unreadable");
    return !folder.empty() && GetFileAttributesA((folder + "config\\setting.xml").c_str()) != INVALID_FILE_ATTRIBUTES
               ? folder
               : "";
}

}  // namespace testsupport
