#include "files/file_load.h"

#include <fcntl.h>
#include <stdio.h>
#include <windows.h>

#include <tinyxml.h>

#include "stream_on_handle.h"
#include "xml_text.h"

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

FileLoad LoadXmlDocument(TiXmlDocument& document, const char* path, unsigned long* error, TiXmlEncoding encoding) {
    document.SetValue(path ? path : "");
    document.Clear();
    document.ClearError();
    std::string bytes;
    const FileLoad outcome = ReadFileBytes(path, bytes, error);
    if (outcome != FileLoad::Loaded) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return outcome;
    }
    if (bytes.empty()) {
        document.SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return FileLoad::Damaged;
    }
    return ParseXmlText(document, XmlTextOfFile(bytes), encoding) ? FileLoad::Loaded : FileLoad::Damaged;
}

FileLoad ReadFileBytes(const char* path, std::string& bytes, unsigned long* error) {
    bytes.clear();
    FileLoad outcome = FileLoad::Loaded;
    FILE* stream = OpenForReading(path, &outcome, error);
    if (!stream) return outcome;
    std::string chunk(64 * 1024, '\0');
    size_t count;
    SetLastError(ERROR_SUCCESS);
    while ((count = fread(&chunk[0], 1, chunk.size(), stream)) > 0) bytes.append(chunk, 0, count);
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
