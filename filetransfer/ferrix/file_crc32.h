// The CRC-32 of a whole file (ISO 3309, as zlib computes it), read into memory at once: the
// checksum the software manager compares with the catalogue and the job with a file's record.
#pragma once

#include <stdint.h>

namespace ferrix {

// 0 with the CRC in *crc; -1 when the file cannot be opened or read or is 2 GB or larger (its
// whole size counts, so a file past 4 GB is never taken for a small one); 1 when no buffer for it
// can be allocated. *crc is untouched unless the result is 0.
int CalcFileCrc32(const char* path, uint32_t* crc);

// Whether a file of that many bytes can be checked in one buffer.
bool CrcSizeFits(int64_t size);

// The CRC-32 of bytes in memory.
uint32_t BufferCrc32(const void* bytes, size_t length);

}  // namespace ferrix
