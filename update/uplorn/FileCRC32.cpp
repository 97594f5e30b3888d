/*
 * Computes a table-driven checksum of a file, reading it in 256 KB blocks and folding each into a
 * running register with Update. The sixteen tables are built once per process and shared by every
 * instance. Update takes sixteen bytes a step and the rest singly, so 37 bytes take two wide steps
 * and five single ones.
 */
#include "update/FileCRC32.h"

#include <windows.h>
#include <string.h>

#include <vector>

namespace {

// Sixteen tables for sixteen bytes a step; the first is the classic byte table.
struct CrcTables {
    uint32_t t[16][256];
    CrcTables() {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        for (uint32_t n = 0; n < 256; ++n)
            for (int k = 1; k < 16; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    }
};

const CrcTables& Tables() {
    static const CrcTables tables;
    return tables;
}

// Large reads: a file of many megabytes is checked at disk speed, not at system-call speed.
const DWORD kReadBlock = 256 * 1024;

}  // namespace

CFileCRC32::CFileCRC32() { memcpy(m_table, Tables().t[0], sizeof m_table); }
CFileCRC32::CFileCRC32(const CFileCRC32& other) { memcpy(m_table, other.m_table, sizeof m_table); }
CFileCRC32& CFileCRC32::operator=(const CFileCRC32& other) {
    memcpy(m_table, other.m_table, sizeof m_table);
    return *this;
}
CFileCRC32::~CFileCRC32() {}

uint32_t CFileCRC32::Update(uint32_t crc, const void* bytes, size_t length) {
    const CrcTables& tables = Tables();
    const uint8_t* at = static_cast<const uint8_t*>(bytes);
    while (length >= 16) {
        uint32_t w0, w1, w2, w3;
        memcpy(&w0, at, 4);
        memcpy(&w1, at + 4, 4);
        memcpy(&w2, at + 8, 4);
        memcpy(&w3, at + 12, 4);
        w0 ^= crc;
        // The block's first byte meets table 15 and its last table 0; the shifts take bytes in
        // memory order, which matches the platform's little-endian layout.
        crc = tables.t[15][w0 & 0xFF] ^ tables.t[14][(w0 >> 8) & 0xFF] ^ tables.t[13][(w0 >> 16) & 0xFF] ^
              tables.t[12][w0 >> 24] ^ tables.t[11][w1 & 0xFF] ^ tables.t[10][(w1 >> 8) & 0xFF] ^
              tables.t[9][(w1 >> 16) & 0xFF] ^ tables.t[8][w1 >> 24] ^ tables.t[7][w2 & 0xFF] ^
              tables.t[6][(w2 >> 8) & 0xFF] ^ tables.t[5][(w2 >> 16) & 0xFF] ^ tables.t[4][w2 >> 24] ^
              tables.t[3][w3 & 0xFF] ^ tables.t[2][(w3 >> 8) & 0xFF] ^ tables.t[1][(w3 >> 16) & 0xFF] ^
              tables.t[0][w3 >> 24];
        at += 16;
        length -= 16;
    }
    while (length--) crc = (crc >> 8) ^ tables.t[0][(crc ^ *at++) & 0xFF];
    return crc;
}

// A null path or a file that cannot be opened gives 0, as does an empty file; a failed read ends
// the loop with the checksum of what was read so far.
unsigned int CFileCRC32::GetFileCRC32(const char* path) {
    if (!path) return 0;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    std::vector<uint8_t> block(kReadBlock);
    uint32_t crc = 0xFFFFFFFFu;
    DWORD read = 0;
    while (ReadFile(file, block.data(), kReadBlock, &read, nullptr) && read > 0) crc = Update(crc, block.data(), read);
    CloseHandle(file);
    return ~crc;
}
