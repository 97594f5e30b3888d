// The CRC-32 of a whole file (ISO 3309, as zlib computes it), read in pieces of a fixed size: the
// checksum the software manager compares with the catalogue and the job with a file's record.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace ferrix {

// What a file's check reads at a time: a file of hundreds of megabytes is checked without
// holding it in memory.
const size_t kCrcPieceBytes = 64 * 1024;

// 0 with the CRC in *crc; -1 when the file cannot be opened or read or is 2 GB or larger (its
// whole size counts, so a file past 4 GB is never taken for a small one); 1 when no buffer for a
// piece can be allocated. *crc is untouched unless the result is 0.
int CalcFileCrc32(const char* path, uint32_t* crc);

// Whether a file of that many bytes can be checked.
bool CrcSizeFits(int64_t size);

// The CRC-32 of bytes in memory; crc, when given, is that of the bytes before them, so that
// pieces give the CRC of the whole.
uint32_t BufferCrc32(const void* bytes, size_t length, uint32_t crc = 0);

}  // namespace ferrix
