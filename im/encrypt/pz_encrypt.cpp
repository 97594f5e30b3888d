// The two exports. The cipher context is prepared once when the library is loaded and only read
// afterwards, so any number of threads may call them. Nothing here is ever logged.
#include <windows.h>

#include <cstring>
#include <string>

#include "PZEncrypt.h"
#include "base64_text.h"
#include "blowfish.h"
#include "key_setting.h"

namespace {

using pzencrypt::Blowfish;

// Plain text of at most 511 characters plus its zero fits in the 512 data bytes.
constexpr size_t kMaxPlain = 511;
constexpr size_t kMaxData = 512;

// DllMain sets the key before either export can run.
Blowfish g_cipher;

// Halves are read and stored low byte first.
uint32_t LoadHalf(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void StoreHalf(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// Only whole 8-byte blocks are processed; callers pass lengths that are multiples of 8.
template <typename BlockFn>
void ForEachBlock(unsigned char* data, size_t length, BlockFn fn) {
    for (size_t i = 0; i + 8 <= length; i += 8) {
        uint32_t left = LoadHalf(data + i), right = LoadHalf(data + i + 4);
        fn(left, right);
        StoreHalf(data + i, left);
        StoreHalf(data + i + 4, right);
    }
}

}  // namespace

extern "C" int __cdecl Encrypt(const char* plain, char* out, unsigned outSize) {
    if (!plain || !out) return -1;
    size_t length = std::strlen(plain);
    if (length > kMaxPlain) return -2;

    // The extra zero byte past kMaxData ends the decrypted text even when all 512 bytes are
    // non-zero.
    unsigned char data[kMaxData + 1] = {};
    std::memcpy(data, plain, length);
    // For a length of 5 this gives 8, and for a length of 8 it gives 16, so a zero always follows
    // the text.
    size_t dataLength = (length + 8) / 8 * 8;  // the text, at least one zero, zeros to a block end
    ForEachBlock(data, dataLength,
                 [](uint32_t& l, uint32_t& r) { g_cipher.EncipherBlock(l, r); });
    std::string text = pzencrypt::EncodeBase64Lines(data, dataLength);
    SecureZeroMemory(data, sizeof data);

    // The output needs room for the text and its terminating zero.
    if (text.size() >= outSize) return -2;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

extern "C" int __cdecl Decrypt(const char* base64, char* out, unsigned outSize) {
    if (!base64 || !out) return -1;

    unsigned char data[kMaxData + 1] = {};
    size_t dataLength = pzencrypt::DecodeBase64Lines(base64, data, kMaxData);
    // The block check runs first, so 513 decoded bytes give -3 and 520 give -2.
    if (dataLength % 8 != 0) return -3;
    if (dataLength > kMaxData) return -2;

    ForEachBlock(data, dataLength,
                 [](uint32_t& l, uint32_t& r) { g_cipher.DecipherBlock(l, r); });
    // The plain text ends at the first zero, which is the padding Encrypt added.
    size_t length = std::strlen(reinterpret_cast<const char*>(data));
    int result = -2;
    if (length < outSize) {
        std::memcpy(out, data, length + 1);
        result = static_cast<int>(length);
    }
    // The buffer is wiped on both the success and the too-small paths.
    SecureZeroMemory(data, sizeof data);
    return result;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // The library keeps no per-thread state, so thread notifications are turned off.
        DisableThreadLibraryCalls(instance);
        std::string key = pzencrypt::ReadKeySetting(instance);
        g_cipher.SetKey(reinterpret_cast<const unsigned char*>(key.data()), key.size());
        // The key copy is wiped once the schedule is built.
        SecureZeroMemory(&key[0], key.size());
    }
    return TRUE;
}
