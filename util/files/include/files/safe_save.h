// Saving a whole file so that a failed save leaves the old file as it was: the content goes to a
// temporary file in the same folder, is flushed and closed with every result checked, and only
// then replaces the old file.
#pragma once

#include <stddef.h>
#include <stdio.h>

#include <functional>

class TiXmlDocument;

namespace files {

// Writes the content into the open stream; false when anything could not be written.
using WriteContent = std::function<bool(FILE* stream)>;

// Saves path with what write puts into the stream (opened "w", text mode, when text is true, else
// "wb"). False when any step fails, and for a read-only file: then the old file is unchanged, the
// temporary file is gone and GetLastError tells the first failure.
bool SaveFileSafely(const char* path, const WriteContent& write, bool text = false);

// Saves path as exactly these bytes.
bool SaveBytesSafely(const char* path, const void* bytes, size_t size);

// Saves the document with the same bytes as TiXmlDocument::SaveFile(path).
bool SaveXmlSafely(const TiXmlDocument& document, const char* path);

}  // namespace files
