// Blowfish block cipher (16 rounds, ECB) over one key schedule prepared once and then only read.
// Blocks are handled as two 32-bit halves; the caller decides the byte order of the halves.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pzencrypt {

constexpr int kRounds = 16;

extern const uint32_t kInitialP[kRounds + 2];
extern const uint32_t kInitialS[4][256];

class Blowfish {
public:
    // Key of 1 to 56 bytes, used cyclically over the P-array as the cipher defines.
    void SetKey(const unsigned char* key, size_t length);
    void EncipherBlock(uint32_t& left, uint32_t& right) const;
    void DecipherBlock(uint32_t& left, uint32_t& right) const;

private:
    uint32_t Round(uint32_t x) const;

    uint32_t p_[kRounds + 2];
    uint32_t s_[4][256];
};

}  // namespace pzencrypt
