/*
 * Computes a file's CRC-32 in two steps: its size is first read through a Win32 handle, then the
 * file is read with stdio in kCrcPieceBytes pieces. BufferCrc32 chains the pieces, with each
 * piece's sum seeding the next.
 */
#include "file_crc32.h"

// ACE brings in winsock2.h, which must come before windows.h.
#include <winsock2.h>
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <ace/ACE.h>

namespace ferrix {

bool CrcSizeFits(int64_t size) { return size >= 0 && size <= 0x7fffffff; }

uint32_t BufferCrc32(const void* bytes, size_t length, uint32_t crc) {
    return ACE::crc32(bytes, length, crc);
}

int CalcFileCrc32(const char* path, uint32_t* crc) {
    if (!path || !crc) return -1;
    // This handle only measures the file, and it is closed before the read. Sharing every mode
    // lets it measure a file that another program holds open.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    LARGE_INTEGER size = {};
    BOOL sized = GetFileSizeEx(file, &size);
    CloseHandle(file);
    if (!sized || !CrcSizeFits(size.QuadPart)) return -1;

    FILE* stream = fopen(path, "rb");
    if (!stream) return -1;
    char* piece = static_cast<char*>(malloc(kCrcPieceBytes));
    if (!piece) {
        fclose(stream);
        return 1;
    }
    // The size fits in size_t once CrcSizeFits has passed. For example, a 150000-byte file is read
    // as 65536, 65536 and 18928 bytes.
    size_t left = static_cast<size_t>(size.QuadPart);
    uint32_t sum = 0;
    while (left > 0) {
        size_t want = left < kCrcPieceBytes ? left : kCrcPieceBytes;
        if (fread(piece, 1, want, stream) != want) break;
        sum = BufferCrc32(piece, want, sum);
        left -= want;
    }
    fclose(stream);
    free(piece);
    // A file that shrank while it was read has no CRC worth reporting.
    if (left > 0) return -1;
    *crc = sum;
    return 0;
}

}  // namespace ferrix
