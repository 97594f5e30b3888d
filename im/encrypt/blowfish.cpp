/*
 * Blowfish's 16-round Feistel cipher over a P-array and four S-boxes. SetKey builds both tables
 * once, and the encipher and decipher methods only read them afterwards.
 */
#include "blowfish.h"

#include <cstring>
#include <utility>

namespace pzencrypt {

uint32_t Blowfish::Round(uint32_t x) const {
    // The F function splits x into four bytes, one index into each S-box, and combines them by
    // add, xor, add.
    uint32_t h = s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF];
    return (h ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
}

void Blowfish::EncipherBlock(uint32_t& left, uint32_t& right) const {
    uint32_t l = left, r = right;
    for (int i = 0; i < kRounds; ++i) {
        l ^= p_[i];
        r ^= Round(l);
        std::swap(l, r);
    }
    // This undoes the final round's swap before the two output whitening words are applied.
    std::swap(l, r);
    r ^= p_[kRounds];
    l ^= p_[kRounds + 1];
    left = l;
    right = r;
}

void Blowfish::DecipherBlock(uint32_t& left, uint32_t& right) const {
    uint32_t l = left, r = right;
    // Deciphering uses the same rounds with the P-array in reverse order, from P[17] down to P[2].
    for (int i = kRounds + 1; i > 1; --i) {
        l ^= p_[i];
        r ^= Round(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= p_[1];
    l ^= p_[0];
    left = l;
    right = r;
}

void Blowfish::SetKey(const unsigned char* key, size_t length) {
    // The tables are reset to the initial constants, so a second SetKey does not build on the
    // first key's schedule.
    std::memcpy(p_, kInitialP, sizeof p_);
    std::memcpy(s_, kInitialS, sizeof s_);
    size_t k = 0;
    for (int i = 0; i < kRounds + 2; ++i) {
        uint32_t word = 0;
        for (int b = 0; b < 4; ++b) {
            // The key bytes are read cyclically. A 3-byte key "abc" gives the words "abca",
            // "bcab", "cabc", and so on.
            word = (word << 8) | key[k];
            k = (k + 1) % length;
        }
        p_[i] ^= word;
    }
    uint32_t l = 0, r = 0;
    // A zero block is enciphered repeatedly, and each result replaces the next pair of entries: 9
    // blocks fill P, then 512 fill the S-boxes.
    for (int i = 0; i < kRounds + 2; i += 2) {
        EncipherBlock(l, r);
        p_[i] = l;
        p_[i + 1] = r;
    }
    for (auto& box : s_) {
        for (int i = 0; i < 256; i += 2) {
            EncipherBlock(l, r);
            box[i] = l;
            box[i + 1] = r;
        }
    }
}

}  // namespace pzencrypt
