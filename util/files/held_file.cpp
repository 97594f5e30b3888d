/*
 * Sorts system errors into "held by another program" and "not there", and removes a file by
 * retrying its delete every 5 ms while the only refusal is a held one, until the wait runs out.
 */
#include "files/held_file.h"

#include <windows.h>

namespace files {

bool IsHeldError(unsigned long error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

bool IsNotFoundError(unsigned long error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

bool RemoveFileWaiting(const char* path, unsigned long waitMs) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (IsNotFoundError(GetLastError())) return true;
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // Only a file whose attributes were read can be read-only; when they could not be read, the
    // delete is still tried.
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    if (readOnly) SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        if (DeleteFileA(path)) return true;
        const DWORD error = GetLastError();
        if (IsNotFoundError(error)) return true;
        if (!IsHeldError(error) || GetTickCount64() - start >= waitMs) {
            if (readOnly) SetFileAttributesA(path, attributes);
            // Restored here because the attribute call above may replace the delete's error.
            SetLastError(error);
            return false;
        }
        Sleep(5);
    }
}

}  // namespace files
