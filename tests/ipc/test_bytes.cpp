#include "test_bytes.h"

#include <stdio.h>
#include <string.h>

namespace ipctest {

std::string Hex(const char* text) {
    std::string bytes;
    int high = -1;
    for (const char* at = text; *at; ++at) {
        char c = *at;
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) continue;
        if (high < 0) {
            high = digit;
        } else {
            bytes += static_cast<char>(high * 16 + digit);
            high = -1;
        }
    }
    return bytes;
}

std::string ToHex(const std::string& bytes) {
    std::string text;
    char pair[4];
    for (unsigned char byte : bytes) {
        snprintf(pair, sizeof pair, "%02x ", byte);
        text += pair;
    }
    return text;
}

std::vector<std::string> WireNames(const std::string& packet) {
    std::vector<std::string> names;
    unsigned short count = 0;
    memcpy(&count, packet.data() + 14, 2);
    size_t cursor = 16;
    for (int index = 0; index < count; ++index) {
        int descriptor = 0;
        memcpy(&descriptor, packet.data() + cursor, 4);
        cursor += 4;
        size_t mark = packet.find('\x01', cursor);
        names.push_back(packet.substr(cursor, mark - cursor));
        cursor = mark + 1 + (descriptor >> 8);
    }
    return names;
}

}  // namespace ipctest
