// Copying a file over another so that a failed copy leaves the old one as it was: the source is
// streamed in bounded chunks into the safe save, which writes it whole beside the target and then
// replaces the target in one step.
#pragma once

#include <functional>

#include "files/safe_save.h"

namespace files {

// The most bytes of the source a copy holds in memory at once.
const unsigned long kCopyChunkBytes = 64 * 1024;

// Told after each chunk is written, with the bytes copied so far: 0 goes on, a system error code
// fails the copy there as a failed write would. The tests' way to fail a copy in its middle.
using CopyChunkSeam = std::function<unsigned long(unsigned long long copied)>;

// Replaces to with the bytes of from, whole, through SaveFileSafely with these options (a program
// file's copy: SaveOptions with wholeOnly and keepReadOnly). False when from cannot be
// opened (nothing is written then, and GetLastError is the system's answer: ERROR_FILE_NOT_FOUND
// or ERROR_PATH_NOT_FOUND for a missing one), when a read or write fails, or when the save fails;
// GetLastError tells the first failure, and to is as it was unless that is kErrorPartlyWritten
// (see safe_save.h). Never throws.
bool CopyFileSafely(const char* from, const char* to, const CopyChunkSeam& seam = CopyChunkSeam(),
                    const SaveOptions& options = SaveOptions());

}  // namespace files
