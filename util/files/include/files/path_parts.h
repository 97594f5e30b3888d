// A path's folder and name. Paths are in the ANSI code page (GBK here), where the second byte of
// over a hundred characters is 0x5C, the byte of '\': a split never looks at a trailing byte.
#pragma once

#include <stddef.h>

#include <windows.h>

#include <string>

namespace files {

// Where the name begins: just after the last '\', '/' or ':' of the path that is a character of
// its own; 0 when the path has no folder part.
size_t NameStart(const std::string& path);

// The first '\' or '/' at or after from that is a character of its own; npos when none.
size_t NextSeparator(const std::string& path, size_t from = 0);

// The folder part, with its closing separator: "D:\" for "D:\r.xml", "a\b\" for "a\b\c.xml",
// "" for "c.xml".
std::string FolderPart(const std::string& path);

// The name after the folder part: "c.xml" for "a\b\c.xml", "" for "a\b\".
std::string NamePart(const std::string& path);

// Whether the path ends in a '\' or '/' that is a character of its own.
bool EndsWithSeparator(const std::string& path);

// The folder of a loaded module's file (NULL: the program's), with its closing separator; "" when
// the system cannot tell.
std::string ModuleFolder(HMODULE module);

// At most limit bytes of the front of text, never ending inside a double-byte character.
std::string FrontOf(const std::string& text, size_t limit);

}  // namespace files
