#include "files/safe_save.h"

#include <io.h>
#include <windows.h>

#include <string>

namespace files {

namespace {

std::string FolderOf(const char* path) {
    std::string folder(path);
    size_t slash = folder.find_last_of("\\/");
    if (slash == std::string::npos) return ".";
    if (slash == 0) return folder.substr(0, 1);
    return folder.substr(0, slash);
}

// The error of the first failed step, or of a stream function that left none of its own.
DWORD FailureCode() {
    DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT;
}

// Writes, flushes to the disk and closes the stream; every step's result counts.
bool WriteAndClose(FILE* stream, const WriteContent& write) {
    bool written = false;
    try {
        written = write(stream);
    } catch (...) {
        written = false;
    }
    written = written && fflush(stream) == 0 && !ferror(stream);
    if (written) {
        HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
        written = handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle);
    }
    DWORD error = written ? ERROR_SUCCESS : FailureCode();
    if (fclose(stream) != 0 && written) {
        written = false;
        error = FailureCode();
    }
    SetLastError(error);
    return written;
}

}  // namespace

bool SaveFileSafely(const char* path, const WriteContent& write, bool text) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // A read-only file is not replaced. MoveFileEx refuses it on Windows, but not under Wine run
    // as root, so the rule is kept here for every system the program meets.
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    char temporary[MAX_PATH];
    if (!GetTempFileNameA(FolderOf(path).c_str(), "sav", 0, temporary)) return false;

    bool saved = false;
    FILE* stream = fopen(temporary, text ? "w" : "wb");
    if (stream) saved = WriteAndClose(stream, write);
    if (saved) saved = MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!saved) {
        DWORD error = FailureCode();
        DeleteFileA(temporary);
        SetLastError(error);
    }
    return saved;
}

bool SaveBytesSafely(const char* path, const void* bytes, size_t size) {
    return SaveFileSafely(path, [bytes, size](FILE* stream) {
        return size == 0 || fwrite(bytes, 1, size, stream) == size;
    });
}

}  // namespace files
