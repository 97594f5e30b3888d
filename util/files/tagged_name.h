// The names this library gives files beside a file (its temporary files, the name a damaged one is
// kept under): the file's name with a tag after it, the name cut short where a long folder leaves
// no room, so that every path a plain open takes has them too.
#pragma once

#include <stddef.h>

#include <windows.h>

#include <string>

#include "files/path_parts.h"

namespace files {

// How many bytes a name may take in folder (with its closing separator) for the path to stay
// within MAX_PATH - 1, the longest a plain open takes.
inline size_t NameRoom(const std::string& folder) {
    return folder.size() < MAX_PATH - 1 ? MAX_PATH - 1 - folder.size() : 0;
}

// The front of name that leaves room in folder for a tag of tagLength bytes after it: the whole
// name where it fits, never ending inside a double-byte character; "" where not even the tag fits.
inline std::string FrontBeforeTag(const std::string& folder, const std::string& name, size_t tagLength) {
    const size_t room = NameRoom(folder);
    return room > tagLength ? FrontOf(name, room - tagLength) : std::string();
}

}  // namespace files
