#include "files/file_load.h"

#include <fcntl.h>
#include <stdio.h>
#include <windows.h>

#include <algorithm>
#include <new>
#include <utility>

#include <tinyxml.h>

#include "files/cut_save.h"
#include "files/held_file.h"
#include "files/xml_read.h"
#include "stream_on_handle.h"
#include "xml_text.h"

namespace files {

namespace {

// A folder where the file should be holds no file of ours: nothing there to keep.
bool IsFolder(const char* path) {
    const DWORD attributes = path && *path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The file opened for reading with every kind of sharing, or INVALID_HANDLE_VALUE with the load's
// outcome in *outcome.
HANDLE OpenForReading(const char* path, FileLoad* outcome, unsigned long* error) {
    HANDLE file = INVALID_HANDLE_VALUE;
    if (path && *path)
        file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD reason = path && *path ? GetLastError() : ERROR_FILE_NOT_FOUND;
        *outcome = IsNotFoundError(reason) || IsFolder(path)
                       ? FileLoad::Missing
                       : FileLoad::Unopened;
        if (error) *error = reason;
    }
    return file;
}

// The file opened for reading as its last save: a save that was cut while it wrote into the file is
// finished first, or its pending file read in its place. INVALID_HANDLE_VALUE with the load's
// outcome in *outcome otherwise. Never throws, as FinishCutSave never does.
HANDLE OpenLastSave(const char* path, FileLoad* outcome, unsigned long* error) {
    if (!path || !*path) return OpenForReading(path, outcome, error);
    const std::string settled = FinishCutSave(path);
    if (settled.empty()) {
        *outcome = FileLoad::Unopened;
        if (error) *error = GetLastError();
        return INVALID_HANDLE_VALUE;
    }
    return OpenForReading(settled.c_str(), outcome, error);
}

// The system's reason for a read that failed, taken right after it: ERROR_READ_FAULT where the
// stream failed without leaving one.
unsigned long ReadFailure() {
    const DWORD reason = GetLastError();
    return reason != ERROR_SUCCESS ? reason : ERROR_READ_FAULT;
}

// Reads the open file from its start into bytes and closes it: Loaded, or Unopened where a read
// fails or the bytes cannot be held in memory. It stops one byte past limit, so that bytes longer
// than limit tell of a longer file; expected is the length to make room for at once.
FileLoad ReadOpenFile(HANDLE file, size_t limit, size_t expected, std::string& bytes, unsigned long* error) {
    bytes.clear();
    FILE* stream = StreamOnHandle(file, _O_RDONLY | _O_BINARY, "rb");
    if (!stream) {
        if (error) *error = GetLastError();
        return FileLoad::Unopened;
    }
    const size_t kChunk = 64 * 1024;
    unsigned long reason = ERROR_SUCCESS;
    try {
        bytes.reserve(std::min(expected, limit) + 1);
        SetLastError(ERROR_SUCCESS);
        for (;;) {
            const size_t want = std::min(kChunk, limit + 1 - bytes.size());
            if (want == 0) break;
            const size_t at = bytes.size();
            bytes.resize(at + want);
            const size_t count = fread(&bytes[at], 1, want, stream);
            bytes.resize(at + count);
            if (count < want) break;
        }
        if (ferror(stream)) reason = ReadFailure();
    } catch (const std::bad_alloc&) {
        // A file this process cannot hold is as unknown as one it cannot read.
        reason = ERROR_NOT_ENOUGH_MEMORY;
    }
    fclose(stream);
    if (reason == ERROR_SUCCESS) return FileLoad::Loaded;
    // Part of a file is as unknown as none of it.
    std::string().swap(bytes);
    if (error) *error = reason;
    return FileLoad::Unopened;
}

// Reads the open file whole into bytes and closes it. A file longer than limit is Damaged: refused
// by the size of its handle before a byte of it is read, or once it grew past limit while read.
FileLoad ReadBoundedFile(HANDLE file, size_t limit, std::string& bytes, unsigned long* error) {
    bytes.clear();
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size)) {
        if (error) *error = GetLastError();
        CloseHandle(file);
        return FileLoad::Unopened;
    }
    if (static_cast<unsigned long long>(size.QuadPart) > limit) {
        CloseHandle(file);
        return FileLoad::Damaged;
    }
    const FileLoad outcome = ReadOpenFile(file, limit, static_cast<size_t>(size.QuadPart), bytes, error);
    if (outcome == FileLoad::Loaded && bytes.size() > limit) {
        std::string().swap(bytes);
        return FileLoad::Damaged;
    }
    return outcome;
}

// LoadXmlDocument but for a shortage of memory, which it throws as std::bad_alloc once the file's
// handle is closed.
FileLoad ReadXmlDocument(TiXmlDocument& document, const char* path, unsigned long* error, TiXmlEncoding encoding) {
    document.SetValue(path ? path : "");
    document.Clear();
    document.ClearError();
    FileLoad outcome = FileLoad::Loaded;
    HANDLE file = OpenLastSave(path, &outcome, error);
    std::string bytes;
    if (file != INVALID_HANDLE_VALUE) outcome = ReadBoundedFile(file, kXmlByteLimit, bytes, error);
    if (outcome == FileLoad::Damaged) {
        RefuseXml(document);
        return outcome;
    }
    if (outcome != FileLoad::Loaded) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return outcome;
    }
    if (bytes.empty()) {
        document.SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return FileLoad::Damaged;
    }
    std::string text = XmlTextOfFile(bytes);
    // The file's bytes are let go before the parser builds its nodes.
    std::string().swap(bytes);
    return ParseXmlText(document, std::move(text), encoding) ? FileLoad::Loaded : FileLoad::Damaged;
}

}  // namespace

FileLoad LoadXmlDocument(TiXmlDocument& document, const char* path, unsigned long* error, TiXmlEncoding encoding) {
    try {
        return ReadXmlDocument(document, path, error, encoding);
    } catch (const std::bad_alloc&) {
        // The densest documents within the bound take over a gigabyte of nodes, more than a 32-bit
        // process may have left: such a file was not read, and says nothing of its content.
        DropUnheldXml(document, TiXmlBase::TIXML_ERROR_OPENING_FILE);
        if (error) *error = ERROR_NOT_ENOUGH_MEMORY;
        return FileLoad::Unopened;
    }
}

FileLoad ReadFileBytes(const char* path, std::string& bytes, size_t limit, unsigned long* error) {
    bytes.clear();
    FileLoad outcome = FileLoad::Loaded;
    HANDLE file = OpenLastSave(path, &outcome, error);
    if (file == INVALID_HANDLE_VALUE) return outcome;
    return ReadBoundedFile(file, limit, bytes, error);
}

}  // namespace files
