#include "file_crc32.h"

// ACE brings in winsock2.h, which must come before windows.h.
#include <winsock2.h>
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <ace/ACE.h>

namespace ferrix {

bool CrcSizeFits(int64_t size) { return size >= 0 && size <= 0x7fffffff; }

uint32_t BufferCrc32(const void* bytes, size_t length) {
    return ACE::crc32(bytes, length, 0);
}

int CalcFileCrc32(const char* path, uint32_t* crc) {
    if (!path || !crc) return -1;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    LARGE_INTEGER size = {};
    BOOL sized = GetFileSizeEx(file, &size);
    CloseHandle(file);
    if (!sized || !CrcSizeFits(size.QuadPart)) return -1;

    FILE* stream = fopen(path, "rb");
    if (!stream) return -1;
    size_t length = static_cast<size_t>(size.QuadPart);
    char* buffer = static_cast<char*>(malloc(length > 0 ? length : 1));
    if (!buffer) {
        fclose(stream);
        return 1;
    }
    size_t read = fread(buffer, 1, length, stream);
    fclose(stream);
    // A file that shrank while it was read has no CRC worth reporting.
    if (read != length) {
        free(buffer);
        return -1;
    }
    *crc = BufferCrc32(buffer, length);
    free(buffer);
    return 0;
}

}  // namespace ferrix
