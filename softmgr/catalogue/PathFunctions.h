// Path routines of the catalogue's downloads and installs.
#pragma once

#include <cstdint>
#include <string>

// Joins two path parts with exactly one "\" between them; every "/" becomes "\".
std::string JoinPath(const std::string& first, const std::string& second);
// Creates every missing folder along the path; without isFile the whole path is a folder too.
void CreateFolders(const std::string& path, bool isFile);
// Deletes the folder with everything in it (read-only files too).
void RemoveFolder(const std::string& folder);
// The file's size in bytes, 0 when it does not exist.
int64_t GetFileSizeOf(const std::string& path);
// A relative path from a server's file list: no drive or ':', no leading separator, no ".." step,
// no step naming a device (COM1, nul.txt).
bool IsSafeRelativePath(const std::string& path);
// A file name from a server's file list: a safe relative path without separators.
bool IsSafeFileName(const std::string& name);
// A published version: numbers separated by single dots ("" is no version, and allowed). Only such
// a text names a download folder, so every version from the catalogue's sources passes this.
bool IsVersionText(const std::string& text);
