// Saving a whole file so that a failed save leaves the old file as it was: the content goes to a
// temporary file in the same folder, is flushed and closed with every result checked, and only
// then replaces the old file.
//
// The temporary file is named after the file it replaces, "<name>.~<four hex digits>.tmp", cut
// short where a long folder leaves no room for that, so that every path a plain write could open
// also saves. One left behind by a program that ended mid-save is removed by the next successful
// save of the same file once it is a minute old.
#pragma once

#include <stddef.h>
#include <stdio.h>

#include <functional>

class TiXmlDocument;

namespace files {

// Writes the content into the open stream; false when anything could not be written.
using WriteContent = std::function<bool(FILE* stream)>;

// How long a save waits for readers that hold the old file without delete sharing (as fopen does)
// before it gives up.
const unsigned long kReplaceWaitMs = 2000;

// Saves path with what write puts into the stream (text mode when text is true, else binary).
// False when any step fails, and for a read-only file: then the old file is unchanged, the
// temporary file is gone and GetLastError tells the first failure.
bool SaveFileSafely(const char* path, const WriteContent& write, bool text = false);

// Saves path as exactly these bytes.
bool SaveBytesSafely(const char* path, const void* bytes, size_t size);

// Saves the document with the same bytes as TiXmlDocument::SaveFile(path).
bool SaveXmlSafely(const TiXmlDocument& document, const char* path);

}  // namespace files
