/*
 * Wraps an open Windows handle in a C stream, and on failure closes whichever layer was made.
 */
#include "stream_on_handle.h"

#include <io.h>

namespace files {

FILE* StreamOnHandle(HANDLE file, int flags, const char* mode) {
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), flags);
    FILE* stream = descriptor == -1 ? nullptr : _fdopen(descriptor, mode);
    if (stream) return stream;
    // Saved first, since the closing calls below may overwrite the error.
    DWORD error = GetLastError();
    if (descriptor == -1)
        CloseHandle(file);
    else
        _close(descriptor);
    SetLastError(error != ERROR_SUCCESS ? error : ERROR_OPEN_FAILED);
    return nullptr;
}

}  // namespace files
