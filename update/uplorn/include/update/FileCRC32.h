// The CRC-32 of a file (reflected, polynomial 0xEDB88320: the checksum of zlib and PNG), as the
// file lists carry it. Exported by Uplorn.dll.
#pragma once

#include <stdint.h>

#include "update/UplornExport.h"

class UPLORN_API CFileCRC32 {
public:
    CFileCRC32();
    CFileCRC32(const CFileCRC32& other);
    CFileCRC32& operator=(const CFileCRC32& other);
    virtual ~CFileCRC32();

    // 0 when the file cannot be opened (and for an empty file).
    unsigned int GetFileCRC32(const char* path);

    // The running CRC of more bytes: start from 0xFFFFFFFF, complement at the end.
    static uint32_t Update(uint32_t crc, const void* bytes, size_t length);

private:
    uint32_t m_table[256];
};
