#include "files/damaged_aside.h"

#include <windows.h>

namespace files {

namespace {

// Bounded, so that a file that reads as damaged time after time cannot fill its folder.
const int kAsideNames = 100;

bool IsTaken(const std::string& name) { return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

bool KeepDamagedFileAside(const char* path, std::string& keptAs, unsigned long* error) {
    keptAs.clear();
    DWORD reason = ERROR_INVALID_NAME;
    if (path && *path) {
        reason = ERROR_FILE_EXISTS;
        for (int attempt = 0; attempt < kAsideNames; ++attempt) {
            // Only ASCII is added after the whole path: no double-byte character is split.
            std::string name = std::string(path) + ".damaged";
            if (attempt > 0) name += std::to_string(attempt);
            if (IsTaken(name)) continue;
            // Without MOVEFILE_REPLACE_EXISTING: a name taken meanwhile refuses the move.
            if (MoveFileExA(path, name.c_str(), 0)) {
                keptAs = name;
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
