// The save's last resort for a file that another program holds open: the new bytes written into
// the file itself, as a plain write would, without ever leaving it cut short by a full disk.
#pragma once

#include <windows.h>

#include <string>

namespace files {

// Gives the file opened for writing as target exactly the bytes of content. The file takes its new
// length before any old byte is overwritten: it grows by the part of content beyond its old end, so
// a disk that is full fails there with the old content whole and its old length, and it shrinks
// where the system lets it be cut. The whole range is locked meanwhile: a range another program
// locked refuses the write before any byte changes. False with GetLastError telling why; target
// stays open.
bool WriteInPlace(HANDLE target, const std::string& content);

}  // namespace files
