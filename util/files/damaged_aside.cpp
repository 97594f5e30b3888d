#include "files/damaged_aside.h"

#include <windows.h>

#include "files/path_parts.h"
#include "tagged_name.h"

namespace files {

namespace {

// Bounded, so that a file that reads as damaged time after time cannot fill its folder.
const int kAsideNames = 100;

bool IsTaken(const std::string& name) { return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

bool KeepDamagedFileAside(const char* path, std::string& keptAs, unsigned long* error) {
    keptAs.clear();
    DWORD reason = ERROR_INVALID_NAME;
    const std::string folder = path ? FolderPart(path) : std::string(), name = path ? NamePart(path) : std::string();
    if (!name.empty()) {
        reason = ERROR_FILE_EXISTS;
        for (int attempt = 0; attempt < kAsideNames; ++attempt) {
            std::string tag = ".damaged";
            if (attempt > 0) tag += std::to_string(attempt);
            // In a long folder the name gives way to the tag, as a temporary file's does: a name
            // that no plain open takes would keep the file where it is, and every save off it.
            const std::string front = FrontBeforeTag(folder, name, tag.size());
            if (front.empty()) {
                reason = ERROR_FILENAME_EXCED_RANGE;
                break;
            }
            const std::string aside = folder + front + tag;
            if (IsTaken(aside)) continue;
            // Without MOVEFILE_REPLACE_EXISTING: a name taken meanwhile refuses the move.
            if (MoveFileExA(path, aside.c_str(), 0)) {
                keptAs = aside;
                return true;
            }
            reason = GetLastError();
            if (reason != ERROR_ALREADY_EXISTS && reason != ERROR_FILE_EXISTS) break;
        }
    }
    if (error) *error = reason;
    return false;
}

}  // namespace files
