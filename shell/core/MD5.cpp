// RFC 1321 MD5: initial state, the four rounds of the block transform, padding and the
// little-endian bit count.
#include "shell/MD5.h"

#include <cstdio>
#include <cstring>

namespace {

// The shifts used here run from 4 to 23, so neither shift is ever 32.
inline UINT32 RotateLeft(UINT32 x, int n) { return (x << n) | (x >> (32 - n)); }

// Bitwise, F takes y where x is set and z elsewhere, and G takes x where z is set and y elsewhere.
inline UINT32 F(UINT32 x, UINT32 y, UINT32 z) { return (x & y) | (~x & z); }
inline UINT32 G(UINT32 x, UINT32 y, UINT32 z) { return (x & z) | (y & ~z); }
inline UINT32 H(UINT32 x, UINT32 y, UINT32 z) { return x ^ y ^ z; }
inline UINT32 I(UINT32 x, UINT32 y, UINT32 z) { return y ^ (x | ~z); }

template <UINT32 (*Mix)(UINT32, UINT32, UINT32)>
inline void Step(UINT32& a, UINT32 b, UINT32 c, UINT32 d, UINT32 x, int s, UINT32 t) {
    // Each step adds the mix, a message word and a constant, rotates the sum by s, then adds b.
    a = b + RotateLeft(a + Mix(b, c, d) + x + t, s);
}

}  // namespace

CMD5::CMD5() { Reset(); }

void CMD5::Reset() {
    std::memset(m_buffer, 0, sizeof m_buffer);
    // m_count holds the message length in bits as a 64-bit value, low word first.
    m_count[0] = m_count[1] = 0;
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
}

void CMD5::Update(const char* data, unsigned length) {
    if (!data || length == 0) return;
    const unsigned char* input = reinterpret_cast<const unsigned char*>(data);
    // Bytes already buffered, modulo 64. Example: after 70 bytes the count is 560 bits, which
    // gives index 6.
    unsigned index = (m_count[0] >> 3) & 0x3F;
    UINT32 bits = static_cast<UINT32>(length) << 3;
    m_count[0] += bits;
    // A wrapped low word carries into the high word; the next line adds the bits of length shifted
    // past 32.
    if (m_count[0] < bits) ++m_count[1];
    m_count[1] += static_cast<UINT32>(length) >> 29;

    unsigned partLength = 64 - index;
    unsigned i = 0;
    // Example: index 6 and length 100 give partLength 58. The buffer is filled and transformed,
    // then since 58 + 63 < 100 fails, no whole block follows and 42 bytes are buffered.
    if (length >= partLength) {
        std::memcpy(&m_buffer[index], input, partLength);
        Transform(m_buffer);
        for (i = partLength; i + 63 < length; i += 64) Transform(&input[i]);
        index = 0;
    }
    std::memcpy(&m_buffer[index], &input[i], length - i);
}

std::string CMD5::Final(BOOL raw) {
    unsigned char bitCount[8];
    // Taken before padding, since the Update calls below raise the count; stored little-endian,
    // low word first.
    for (int i = 0; i < 8; ++i) bitCount[i] = static_cast<unsigned char>(m_count[i / 4] >> (8 * (i % 4)));
    unsigned index = (m_count[0] >> 3) & 0x3F;
    // Pads to 56 bytes modulo 64, leaving 8 for the count: index 10 pads 46 bytes, and index 56
    // pads a full 64.
    unsigned padLength = index < 56 ? 56 - index : 120 - index;
    // The first byte is 0x80; the rest are zero.
    static const unsigned char kPadding[64] = {0x80};
    Update(reinterpret_cast<const char*>(kPadding), padLength);
    // The 8 count bytes complete the last block, so Transform runs and the buffer ends empty.
    Update(reinterpret_cast<const char*>(bitCount), 8);

    unsigned char digest[16];
    // The state words are output little-endian.
    for (int i = 0; i < 16; ++i) digest[i] = static_cast<unsigned char>(m_state[i / 4] >> (8 * (i % 4)));
    // The object can be reused; calling Final again straight away gives the hash of empty input.
    Reset();

    // The raw form is 16 bytes and may contain NULs.
    if (raw) return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
    std::string hex;
    char two[3];
    for (unsigned char byte : digest) {
        // Two lowercase hex digits per byte, 32 characters in all.
        std::snprintf(two, sizeof two, "%.2x", byte);
        hex += two;
    }
    return hex;
}

void CMD5::Transform(const unsigned char block[64]) {
    UINT32 x[16];
    // Each 4-byte group is read little-endian.
    for (int i = 0; i < 16; ++i)
        x[i] = static_cast<UINT32>(block[4 * i]) | (static_cast<UINT32>(block[4 * i + 1]) << 8) |
               (static_cast<UINT32>(block[4 * i + 2]) << 16) | (static_cast<UINT32>(block[4 * i + 3]) << 24);
    UINT32 a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];

    // Round 1
    Step<F>(a, b, c, d, x[0], 7, 0xd76aa478);   Step<F>(d, a, b, c, x[1], 12, 0xe8c7b756);
    Step<F>(c, d, a, b, x[2], 17, 0x242070db);  Step<F>(b, c, d, a, x[3], 22, 0xc1bdceee);
    Step<F>(a, b, c, d, x[4], 7, 0xf57c0faf);   Step<F>(d, a, b, c, x[5], 12, 0x4787c62a);
    Step<F>(c, d, a, b, x[6], 17, 0xa8304613);  Step<F>(b, c, d, a, x[7], 22, 0xfd469501);
    Step<F>(a, b, c, d, x[8], 7, 0x698098d8);   Step<F>(d, a, b, c, x[9], 12, 0x8b44f7af);
    Step<F>(c, d, a, b, x[10], 17, 0xffff5bb1); Step<F>(b, c, d, a, x[11], 22, 0x895cd7be);
    Step<F>(a, b, c, d, x[12], 7, 0x6b901122);  Step<F>(d, a, b, c, x[13], 12, 0xfd987193);
    Step<F>(c, d, a, b, x[14], 17, 0xa679438e); Step<F>(b, c, d, a, x[15], 22, 0x49b40821);
    // Round 2
    Step<G>(a, b, c, d, x[1], 5, 0xf61e2562);   Step<G>(d, a, b, c, x[6], 9, 0xc040b340);
    Step<G>(c, d, a, b, x[11], 14, 0x265e5a51); Step<G>(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    Step<G>(a, b, c, d, x[5], 5, 0xd62f105d);   Step<G>(d, a, b, c, x[10], 9, 0x02441453);
    Step<G>(c, d, a, b, x[15], 14, 0xd8a1e681); Step<G>(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    Step<G>(a, b, c, d, x[9], 5, 0x21e1cde6);   Step<G>(d, a, b, c, x[14], 9, 0xc33707d6);
    Step<G>(c, d, a, b, x[3], 14, 0xf4d50d87);  Step<G>(b, c, d, a, x[8], 20, 0x455a14ed);
    Step<G>(a, b, c, d, x[13], 5, 0xa9e3e905);  Step<G>(d, a, b, c, x[2], 9, 0xfcefa3f8);
    Step<G>(c, d, a, b, x[7], 14, 0x676f02d9);  Step<G>(b, c, d, a, x[12], 20, 0x8d2a4c8a);
    // Round 3
    Step<H>(a, b, c, d, x[5], 4, 0xfffa3942);   Step<H>(d, a, b, c, x[8], 11, 0x8771f681);
    Step<H>(c, d, a, b, x[11], 16, 0x6d9d6122); Step<H>(b, c, d, a, x[14], 23, 0xfde5380c);
    Step<H>(a, b, c, d, x[1], 4, 0xa4beea44);   Step<H>(d, a, b, c, x[4], 11, 0x4bdecfa9);
    Step<H>(c, d, a, b, x[7], 16, 0xf6bb4b60);  Step<H>(b, c, d, a, x[10], 23, 0xbebfbc70);
    Step<H>(a, b, c, d, x[13], 4, 0x289b7ec6);  Step<H>(d, a, b, c, x[0], 11, 0xeaa127fa);
    Step<H>(c, d, a, b, x[3], 16, 0xd4ef3085);  Step<H>(b, c, d, a, x[6], 23, 0x04881d05);
    Step<H>(a, b, c, d, x[9], 4, 0xd9d4d039);   Step<H>(d, a, b, c, x[12], 11, 0xe6db99e5);
    Step<H>(c, d, a, b, x[15], 16, 0x1fa27cf8); Step<H>(b, c, d, a, x[2], 23, 0xc4ac5665);
    // Round 4
    Step<I>(a, b, c, d, x[0], 6, 0xf4292244);   Step<I>(d, a, b, c, x[7], 10, 0x432aff97);
    Step<I>(c, d, a, b, x[14], 15, 0xab9423a7); Step<I>(b, c, d, a, x[5], 21, 0xfc93a039);
    Step<I>(a, b, c, d, x[12], 6, 0x655b59c3);  Step<I>(d, a, b, c, x[3], 10, 0x8f0ccc92);
    Step<I>(c, d, a, b, x[10], 15, 0xffeff47d); Step<I>(b, c, d, a, x[1], 21, 0x85845dd1);
    Step<I>(a, b, c, d, x[8], 6, 0x6fa87e4f);   Step<I>(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    Step<I>(c, d, a, b, x[6], 15, 0xa3014314);  Step<I>(b, c, d, a, x[13], 21, 0x4e0811a1);
    Step<I>(a, b, c, d, x[4], 6, 0xf7537e82);   Step<I>(d, a, b, c, x[11], 10, 0xbd3af235);
    Step<I>(c, d, a, b, x[2], 15, 0x2ad7d2bb);  Step<I>(b, c, d, a, x[9], 21, 0xeb86d391);

    // The block's result is added to the previous state.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

CString MD5HexOfString(const CString& text) {
    // Hashes the string's bytes as stored, with no change of encoding.
    return CString(MD5OfBytes(text.GetString(), static_cast<unsigned>(text.GetLength()), FALSE).c_str());
}

std::string MD5OfBytes(const char* data, unsigned length, BOOL raw) {
    // A fresh object per call, so no state carries between calls.
    CMD5 md5;
    md5.Update(data, length);
    return md5.Final(raw);
}
