// Renaming and removing a file through the handle that holds it open, for a file held without
// delete sharing (which refuses any rename or removal by name, the holder's own included).
#pragma once

#include <windows.h>

namespace files {

// Renames the file open as file (with DELETE access) to path, replacing a file there as
// MoveFileEx with MOVEFILE_REPLACE_EXISTING does where replace is true, else refusing with
// ERROR_ALREADY_EXISTS; path is resolved as the system's ANSI calls resolve it. False with
// GetLastError telling why; a file there that another handle holds open refuses it with
// ERROR_ACCESS_DENIED. Throws only std::bad_alloc.
bool RenameThroughHandle(HANDLE file, const char* path, bool replace = true);

// Marks the file open as file (with DELETE access) to be removed once every handle to it is
// closed. False with GetLastError telling why.
bool RemoveThroughHandle(HANDLE file);

}  // namespace files
