/*
 * Looks up folders that the run prepared under the TAVLEN_SYSTEM_FILES variable and checks each
 * one before handing it out, so that a missing or unsuitable one comes back as "". FillDisk writes
 * a single file until the disk refuses more.
 */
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
    // Only an existing directory counts; a file of that name or a missing path gives "".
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

bool FillDisk(const std::string& filler) {
    HANDLE file = CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const unsigned long long most = 4 * testsupport::kSmallDiskMostBytes;
    unsigned long long filled = 0;
    const std::string chunk(65536, 'f');
    // The writes shrink from 64 KiB down to single bytes, so the last few free bytes are still
    // taken once the larger writes fail.
    for (DWORD size : {DWORD(65536), DWORD(4096), DWORD(512), DWORD(1)}) {
        DWORD written = 0;
        while (filled < most && WriteFile(file, chunk.data(), size, &written, nullptr) && written == size) filled += size;
    }
    CloseHandle(file);
    // Reaching the cap means the writes never ran out of room, so the disk was not the small one.
    return filled < most;
}

std::string UnreadableProgramFolder() {
    const std::string folder = Prepared("unreadable");
    return !folder.empty() && GetFileAttributesA((folder + "config\\setting.xml").c_str()) != INVALID_FILE_ATTRIBUTES
               ? folder
               : "";
}

}  // namespace testsupport
