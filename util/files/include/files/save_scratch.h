// A scratch file beside a file, for changes that other calls make by name before the result is
// saved over the file (the profile calls of INI files): it needs no folder but the file's own, and
// it is named as the file's save's temporary files are, so that one a kill leaves behind is removed
// by the file's next save or RemoveSaveLeftoversOf, and never one that a change under way holds.
#pragma once

#include <windows.h>

#include <string>

namespace files {

// Makes a new empty file beside path under one of its save's temporary names and returns a handle
// that holds it (read access, sharing reading and writing, never deletion, so that other calls can
// open it by name but no leftover sweep can take it), with its path in *scratch.
// INVALID_HANDLE_VALUE with GetLastError telling why when none can be made; never throws.
// The caller closes the handle and then removes the file.
HANDLE CreateSaveScratch(const char* path, std::string* scratch);

}  // namespace files
