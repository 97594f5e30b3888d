/*
 * Writes and reads packets in the format shared with the shell. The 16-byte head holds two zero
 * ints, then the body length the head counts, then a 2-byte function id and a 2-byte field count.
 * Each field follows as a 4-byte descriptor (value length shifted left 8, or'd with the type), its
 * name, a 0x01 mark and its value. Fields come out in the std::map's name order. ReadPacket
 * bounds-checks every field, DescribePacket turns a packet into a record line, and
 * MakeTradeLoginBlock lays out texts at fixed offsets.
 */
#include "ClientPackets.h"

#include <cstdio>
#include <cstring>

namespace standin {

namespace {

const size_t kHeadSize = 16;

// The value is copied in the machine's byte order, which is little-endian on Windows.
void PutInt(std::string& out, int value) { out.append(reinterpret_cast<const char*>(&value), 4); }

int GetInt(const std::string& bytes, size_t at) {
    int value = 0;
    memcpy(&value, bytes.data() + at, 4);
    return value;
}

std::string ValueBytes(const ClientField& field) {
    switch (field.type) {
    // An int is 4 bytes and a double 8. Text gets a closing NUL, and the bytes type is copied as
    // is.
    case 1: return std::string(reinterpret_cast<const char*>(&field.intValue), 4);
    case 2: return std::string(reinterpret_cast<const char*>(&field.doubleValue), 8);
    case 3: return field.bytes + '\0';
    default: return field.bytes;
    }
}

// Escaping keeps each record one line long and keeps tabs as the only field separators.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += ch; break;
        }
    }
    return out;
}

void PutText(std::string& block, size_t from, size_t to, const std::string& text) {
    // At most to - from bytes are copied, so text that fills its place ends without a NUL. The
    // rest of the place stays zero from the block's construction.
    memcpy(&block[from], text.data(), text.size() < to - from ? text.size() : to - from);
}

}  // namespace

void ClientPacket::AddInt(const std::string& name, int value) {
    ClientField field;
    field.type = 1;
    field.intValue = value;
    // emplace keeps the first field under a name; adding the same name again changes nothing.
    fields.emplace(name, field);
}

void ClientPacket::AddDouble(const std::string& name, double value) {
    ClientField field;
    field.type = 2;
    field.doubleValue = value;
    fields.emplace(name, field);
}

void ClientPacket::AddText(const std::string& name, const std::string& text) {
    ClientField field;
    field.type = 3;
    field.bytes = text;
    fields.emplace(name, field);
}

void ClientPacket::AddBytes(const std::string& name, const std::string& bytes) {
    ClientField field;
    field.type = 4;
    field.bytes = bytes;
    fields.emplace(name, field);
}

std::string WritePacket(const ClientPacket& packet) {
    std::string body;
    int bodyLength = 0;
    for (const auto& entry : packet.fields) {
        const std::string value = ValueBytes(entry.second);
        // Example: text "ab" becomes 3 value bytes with type 3, so the descriptor is 3 << 8 | 3 =
        // 0x303.
        PutInt(body, static_cast<int>(value.size()) << 8 | entry.second.type);
        body += entry.first;
        body += '\x01';
        body += value;
        // The head counts one byte more per field than the field takes.
        bodyLength += static_cast<int>(entry.first.size() + value.size() + 6);
    }
    std::string out;
    PutInt(out, 0);
    PutInt(out, 0);
    PutInt(out, bodyLength);
    const unsigned short id = static_cast<unsigned short>(packet.functionId);
    const unsigned short count = static_cast<unsigned short>(packet.fields.size());
    out.append(reinterpret_cast<const char*>(&id), 2);
    out.append(reinterpret_cast<const char*>(&count), 2);
    out += body;
    // The total is the head plus bodyLength plus 1. Example: one "hwnd" field gives 16 + 13 body
    // bytes and 2 zero bytes, 31 in all (14 + 17).
    out.resize(static_cast<size_t>(bodyLength) + 17, '\0');
    return out;
}

bool ReadPacket(const std::string& bytes, ClientPacket& packet) {
    // Exactly 16 bytes is rejected as well, so a packet with no fields never reads.
    if (bytes.size() <= kHeadSize) return false;
    unsigned short id = 0, count = 0;
    // The id and count come from offsets 12 and 14. The first 12 bytes, including the counted
    // length, are not checked.
    memcpy(&id, bytes.data() + 12, 2);
    memcpy(&count, bytes.data() + 14, 2);
    packet.functionId = id;
    packet.fields.clear();
    size_t at = kHeadSize;
    for (int i = 0; i < count; ++i) {
        if (at + 4 > bytes.size()) return false;
        const int descriptor = GetInt(bytes, at);
        at += 4;
        // A name runs up to the first 0x01 after its descriptor, so a name cannot hold that byte.
        const size_t mark = bytes.find('\x01', at);
        if (mark == std::string::npos) return false;
        std::string name = bytes.substr(at, mark - at);
        at = mark + 1;
        // The type comes from the low 4 bits and bits 4 to 7 are ignored. A negative descriptor
        // gives a negative length, which is rejected.
        const int type = descriptor & 0x0F;
        const int length = descriptor >> 8;
        if (type < 1 || type > 4 || length < 0 || at + static_cast<size_t>(length) > bytes.size()) return false;
        ClientField field;
        field.type = type;
        // An int or double field shorter than its size keeps the default 0.
        if (type == 1 && length >= 4) field.intValue = GetInt(bytes, at);
        if (type == 2 && length >= 8) memcpy(&field.doubleValue, bytes.data() + at, 8);
        // Text stops at its first NUL within the length; c_str guarantees that a terminator
        // exists.
        if (type == 3) field.bytes = std::string(bytes.c_str() + at, strnlen(bytes.c_str() + at, length));
        if (type == 4) field.bytes = bytes.substr(at, length);
        packet.fields.emplace(name, field);
        // Bytes after the last counted field, such as the zero padding the writer adds, are
        // ignored.
        at += length;
    }
    return true;
}

std::string DescribePacket(const ClientPacket& packet) {
    std::string line = std::to_string(packet.functionId);
    char number[64];
    for (const auto& entry : packet.fields) {
        const ClientField& field = entry.second;
        line += "\t" + entry.first + "=";
        switch (field.type) {
        case 1:
            line += "i:" + std::to_string(field.intValue);
            break;
        case 2:
            // %.17g prints enough digits for the text to read back as the same double.
            snprintf(number, sizeof number, "%.17g", field.doubleValue);
            line += std::string("d:") + number;
            break;
        case 3:
            line += "s:" + Escaped(field.bytes);
            break;
        default:
            line += "b:";
            for (unsigned char byte : field.bytes) {
                snprintf(number, sizeof number, "%02X", byte);
                line += number;
            }
            break;
        }
    }
    return line;
}

std::string MakeTradeLoginBlock(int loginType, const std::string& account, const std::string& extra,
                                const std::string& password, const std::string& clientId) {
    // The type text sits at 4 to 14, so the first 4 bytes stay zero.
    std::string block(1317, '\0');
    PutText(block, 4, 14, std::to_string(loginType));
    PutText(block, 14, 38, account);
    PutText(block, 38, 550, extra);
    PutText(block, 550, 1262, password);
    PutText(block, 1262, 1317, clientId);
    return block;
}

}  // namespace standin
