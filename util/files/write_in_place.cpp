#include "write_in_place.h"

#include <algorithm>

namespace files {

namespace {

bool WriteAt(HANDLE file, ULONGLONG offset, const char* bytes, ULONGLONG size) {
    while (size > 0) {
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const DWORD chunk = static_cast<DWORD>(std::min<ULONGLONG>(size, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes, chunk, &written, &at)) return false;
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        offset += written;
        bytes += written;
        size -= written;
    }
    return true;
}

bool SetLength(HANDLE file, ULONGLONG length) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(length);
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

// The file takes its new length first: growing writes the real bytes beyond the old end (not a
// bare new length, which some file systems grant without taking room), so the disk's room is known
// before an old byte is touched; shrinking is refused at once where the system cannot cut the file
// (another program has it mapped). A failed write after the file grew takes it back to its old
// length, keeping the write's error.
bool Rewrite(HANDLE file, const std::string& content, ULONGLONG oldLength) {
    const ULONGLONG newLength = content.size();
    if (newLength < oldLength && !SetLength(file, newLength)) return false;
    const bool grows = newLength > oldLength;
    bool written = !grows || WriteAt(file, oldLength, content.data() + oldLength, newLength - oldLength);
    written = written && WriteAt(file, 0, content.data(), std::min(oldLength, newLength));
    written = written && FlushFileBuffers(file);
    if (!written && grows) {
        const DWORD error = GetLastError();
        SetLength(file, oldLength);
        SetLastError(error);
    }
    return written;
}

}  // namespace

bool WriteInPlace(HANDLE target, const std::string& content) {
    LARGE_INTEGER length;
    if (!GetFileSizeEx(target, &length)) return false;
    const ULONGLONG oldLength = static_cast<ULONGLONG>(length.QuadPart);
    const ULONGLONG range = std::max<ULONGLONG>(std::max<ULONGLONG>(oldLength, content.size()), 1);
    OVERLAPPED whole = {};
    if (!LockFileEx(target, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, static_cast<DWORD>(range),
                    static_cast<DWORD>(range >> 32), &whole))
        return false;
    const bool written = Rewrite(target, content, oldLength);
    const DWORD error = written ? ERROR_SUCCESS : GetLastError();
    UnlockFileEx(target, 0, static_cast<DWORD>(range), static_cast<DWORD>(range >> 32), &whole);
    SetLastError(error);
    return written;
}

}  // namespace files
