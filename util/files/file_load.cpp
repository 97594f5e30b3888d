#include "files/file_load.h"

#include <fcntl.h>
#include <stdio.h>
#include <windows.h>

#include <tinyxml.h>

#include "stream_on_handle.h"

namespace files {

namespace {

// A folder where the file should be holds no file of ours: nothing there to keep.
bool IsFolder(const char* path) {
    const DWORD attributes = path && *path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The file opened for reading as a stream, or NULL with the load's outcome in *outcome.
FILE* OpenForReading(const char* path, FileLoad* outcome, unsigned long* error) {
    HANDLE file = INVALID_HANDLE_VALUE;
    if (path && *path)
        file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD reason = path && *path ? GetLastError() : ERROR_FILE_NOT_FOUND;
        *outcome = reason == ERROR_FILE_NOT_FOUND || reason == ERROR_PATH_NOT_FOUND || IsFolder(path)
                       ? FileLoad::Missing
                       : FileLoad::Unopened;
        if (error) *error = reason;
        return nullptr;
    }
    FILE* stream = StreamOnHandle(file, _O_RDONLY | _O_BINARY, "rb");
    if (!stream) {
        *outcome = FileLoad::Unopened;
        if (error) *error = GetLastError();
    }
    return stream;
}

// The system's reason for a read that failed, taken right after it: ERROR_READ_FAULT where the
// stream failed without leaving one.
unsigned long ReadFailure() {
    const DWORD reason = GetLastError();
    return reason != ERROR_SUCCESS ? reason : ERROR_READ_FAULT;
}

}  // namespace

FileLoad LoadXmlDocument(TiXmlDocument& document, const char* path, unsigned long* error) {
    document.Clear();
    document.ClearError();
    document.SetValue(path ? path : "");
    FileLoad outcome = FileLoad::Loaded;
    FILE* stream = OpenForReading(path, &outcome, error);
    if (!stream) return outcome;
    SetLastError(ERROR_SUCCESS);
    const bool parsed = document.LoadFile(stream, TIXML_DEFAULT_ENCODING);
    // TinyXML names a read that failed after the file opened (a range locked by another program,
    // an I/O error) an opening error: those bytes are unknown, not damaged.
    const bool unread = !parsed && document.ErrorId() == TiXmlBase::TIXML_ERROR_OPENING_FILE;
    const unsigned long reason = unread ? ReadFailure() : ERROR_SUCCESS;
    fclose(stream);
    if (!unread) return parsed ? FileLoad::Loaded : FileLoad::Damaged;
    if (error) *error = reason;
    return FileLoad::Unopened;
}

FileLoad ReadFileBytes(const char* path, std::string& bytes, unsigned long* error) {
    bytes.clear();
    FileLoad outcome = FileLoad::Loaded;
    FILE* stream = OpenForReading(path, &outcome, error);
    if (!stream) return outcome;
    char chunk[4096];
    size_t count;
    SetLastError(ERROR_SUCCESS);
    while ((count = fread(chunk, 1, sizeof chunk, stream)) > 0) bytes.append(chunk, count);
    const bool whole = !ferror(stream);
    const unsigned long reason = whole ? ERROR_SUCCESS : ReadFailure();
    fclose(stream);
    if (whole) return FileLoad::Loaded;
    // Part of a file is as unknown as none of it.
    bytes.clear();
    if (error) *error = reason;
    return FileLoad::Unopened;
}

}  // namespace files
