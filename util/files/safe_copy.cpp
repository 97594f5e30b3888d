#include "files/safe_copy.h"

#include <stdio.h>
#include <windows.h>

#include <memory>
#include <new>

#include "failure_code.h"
#include "files/safe_save.h"

namespace files {

bool CopyFileSafely(const char* from, const char* to, const CopyChunkSeam& seam, const SaveOptions& options) {
    if (!from || !*from || !to || !*to) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Opened before the save begins, so that a missing source writes nothing at all. Shared for
    // reading only, as the system's own copy does: nobody changes it under the copy.
    HANDLE source = CreateFileA(from, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (source == INVALID_HANDLE_VALUE) return false;

    // The copy's own failure, kept apart from what the save's later steps leave in GetLastError.
    DWORD failure = ERROR_SUCCESS;
    const bool saved = SaveFileSafely(to, [&](FILE* stream) {
        std::unique_ptr<char[]> chunk(new (std::nothrow) char[kCopyChunkBytes]);
        if (!chunk) {
            failure = ERROR_NOT_ENOUGH_MEMORY;
            return false;
        }
        unsigned long long copied = 0;
        for (;;) {
            DWORD read = 0;
            if (!ReadFile(source, chunk.get(), kCopyChunkBytes, &read, nullptr)) {
                failure = FailureCode();
                return false;
            }
            if (read == 0) return true;
            if (fwrite(chunk.get(), 1, read, stream) != read) {
                failure = FailureCode();
                return false;
            }
            copied += read;
            const DWORD refused = seam ? seam(copied) : ERROR_SUCCESS;
            if (refused != ERROR_SUCCESS) {
                failure = refused;
                return false;
            }
        }
    }, false, options);
    const DWORD error = saved ? ERROR_SUCCESS : failure != ERROR_SUCCESS ? failure : FailureCode();
    CloseHandle(source);
    SetLastError(error);
    return saved;
}

}  // namespace files
