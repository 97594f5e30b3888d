/*
 * Converts bytes to Base64 text with the standard alphabet and back. The encoder writes full
 * three-byte groups as four characters each and adds "\r\n" after every 19th group. A one- or
 * two-byte tail becomes a group padded with "==" or "=". The decoder skips line breaks, reads four
 * characters at a time and maps any character outside the alphabet to 0.
 */
#include "base64_text.h"

#include <cstring>

namespace pzencrypt {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kGroupsPerLine = 19;  // 76 characters

unsigned ValueOf(char c) {
    const char* at = c ? std::strchr(kAlphabet, c) : nullptr;
    return at ? static_cast<unsigned>(at - kAlphabet) : 0;
}

}  // namespace

std::string EncodeBase64Lines(const unsigned char* data, size_t length) {
    std::string text;
    size_t full = length / 3;
    for (size_t g = 0; g < full; ++g) {
        unsigned bits = (data[3 * g] << 16) | (data[3 * g + 1] << 8) | data[3 * g + 2];
        text += kAlphabet[(bits >> 18) & 63];
        text += kAlphabet[(bits >> 12) & 63];
        text += kAlphabet[(bits >> 6) & 63];
        text += kAlphabet[bits & 63];
        // Breaks come only after full groups, so 57 input bytes give 76 characters followed by
        // "\r\n", even when nothing else follows.
        if ((g + 1) % kGroupsPerLine == 0) text += "\r\n";
    }
    const unsigned char* rest = data + 3 * full;
    switch (length % 3) {
    case 1:
        text += kAlphabet[rest[0] >> 2];
        text += kAlphabet[(rest[0] & 3) << 4];
        text += "==";
        break;
    case 2:
        text += kAlphabet[rest[0] >> 2];
        text += kAlphabet[((rest[0] & 3) << 4) | (rest[1] >> 4)];
        text += kAlphabet[(rest[1] & 15) << 2];
        text += '=';
        break;
    }
    return text;
}

size_t DecodeBase64Lines(const char* text, unsigned char* out, size_t capacity) {
    size_t count = 0;
    // The count keeps growing past capacity, so callers can see that the text decodes to more
    // bytes than they stored.
    auto put = [&](unsigned value) {
        if (count < capacity) out[count] = static_cast<unsigned char>(value);
        ++count;
    };
    const char* p = text;
    while (*p) {
        // Line breaks are skipped only between groups; the encoder never puts one inside a group.
        if (*p == '\r' || *p == '\n') {
            ++p;
            continue;
        }
        // A group cut short by the end of the text reads as padded with '='.
        char c[4] = {'=', '=', '=', '='};
        // A lone trailing character still yields one byte, because c[1] stays '=' and reads as 0.
        for (int i = 0; i < 4 && *p; ++i) c[i] = *p++;
        unsigned v0 = ValueOf(c[0]), v1 = ValueOf(c[1]), v2 = ValueOf(c[2]), v3 = ValueOf(c[3]);
        put((v0 << 2) | (v1 >> 4));
        // Padding decides the byte count: "QQ==" gives one byte and "QUI=" gives two.
        if (c[2] != '=') put(((v1 & 15) << 4) | (v2 >> 2));
        if (c[3] != '=') put(((v2 & 3) << 6) | v3);
    }
    return count;
}

}  // namespace pzencrypt
