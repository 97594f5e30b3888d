// The C stream over an open file handle, for the reads and saves of this library that open files
// with the sharing and creation rules of CreateFile but write and read through stdio.
#pragma once

#include <stdio.h>
#include <windows.h>

namespace files {

// A stream that owns file from now on (opened with the _O_ flags and fdopen mode given), or NULL
// with file closed and GetLastError telling why (never ERROR_SUCCESS).
FILE* StreamOnHandle(HANDLE file, int flags, const char* mode);

}  // namespace files
