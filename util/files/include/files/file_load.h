// Reading a file that the program later rewrites whole. A file that is there but cannot be opened
// or read (held by another program without sharing, a range of it locked, no access) holds
// something this program does not know: nothing may be saved over it. The file is opened with
// every kind of sharing, so that this read never refuses another thread's or program's save. A save
// of the file that was cut short while it wrote into it is finished first, or its new bytes read
// from its pending file (see files/cut_save.h): the read gets the file's last save.
#pragma once

#include <stddef.h>

#include <string>

#include <tinyxml.h>

namespace files {

enum class FileLoad {
    Loaded,    // read (and, for a document, parsed)
    Missing,   // no file at the path: nothing there, no such folder, or a folder in its place
    Unopened,  // a file is there that could not be opened, read whole or held in memory: leave it alone
    Damaged,   // a document that was read but does not parse, or a file longer than its reader takes
};

// Loads path into document as files::LoadXmlFile does (a document longer than kXmlByteLimit,
// nested too deeply or with too many attributes on one element is Damaged).
// For Unopened, *error (when given) is the system's reason (ERROR_NOT_ENOUGH_MEMORY where the
// document could not be held).
FileLoad LoadXmlDocument(TiXmlDocument& document, const char* path, unsigned long* error = nullptr,
                         TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// Reads the whole file into bytes: Loaded, Missing or Unopened as above, or Damaged for a file
// longer than limit, refused by the size of its open handle before a byte of it is read (or once
// it grows past limit while being read). bytes is empty unless Loaded.
FileLoad ReadFileBytes(const char* path, std::string& bytes, size_t limit, unsigned long* error = nullptr);

}  // namespace files
