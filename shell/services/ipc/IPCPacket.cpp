/*
 * Serialises a field map into one contiguous buffer: a 16-byte head, then each field in map order
 * as a 4-byte descriptor (length shifted above the type), the name bytes, a 0x01 end mark and the
 * value. A first pass sizes the body and a second writes into a zero-filled buffer. For one int
 * field "ab": body 2+4+6 = 12, total 29, written 16+4+2+1+4 = 27, leaving 2 zero bytes.
 */
#include "IPCPacket.h"

#include <string.h>

#include <climits>

namespace {

void PutInt32(BYTE* at, int value) { memcpy(at, &value, 4); }
void PutUInt16(BYTE* at, WORD value) { memcpy(at, &value, 2); }

}  // namespace

int CIPCPacket::Build(const CIPCFieldMap& fields) {
    m_buffer.clear();
    m_totalLength = 0;

    // Each field counts one byte more than it occupies: the peer's reader expects that, and the
    // surplus ends up as zeros after the last field.
    long long bodyLength = 0;
    for (const auto& field : fields.GetFields())
        bodyLength += static_cast<long long>(field.first.size()) + field.second.length + 6;
    // Keeping the body at most INT_MAX - 17 lets the total fit an int, and the field count must
    // fit the head's 16-bit slot.
    if (bodyLength > INT_MAX - 17 || fields.GetCount() > 0xFFFF) return -1;

    m_totalLength = static_cast<int>(bodyLength) + 17;
    // Filling with zeros is what supplies the surplus bytes after the last field.
    m_buffer.assign(static_cast<size_t>(m_totalLength), 0);
    BYTE* out = m_buffer.data();
    PutInt32(out, m_reserved1);
    PutInt32(out + 4, m_reserved2);
    PutInt32(out + 8, static_cast<int>(bodyLength));
    PutUInt16(out + 12, m_functionId);
    PutUInt16(out + 14, static_cast<WORD>(fields.GetCount()));

    BYTE* cursor = out + IPC_PACKET_HEAD_SIZE;
    for (const auto& field : fields.GetFields()) {
        const IPC_FIELD_VALUE& value = field.second;
        PutInt32(cursor, static_cast<int>(static_cast<unsigned>(value.length) << 8 | static_cast<unsigned>(value.type)));
        cursor += 4;
        memcpy(cursor, field.first.data(), field.first.size());
        cursor += field.first.size();
        *cursor++ = 0x01;
        switch (value.type) {
        case IPC_FIELD_INT:
            PutInt32(cursor, value.intValue);
            break;
        case IPC_FIELD_DOUBLE:
            memcpy(cursor, &value.doubleValue, 8);
            break;
        default:
            // A string's bytes include its terminating NUL, so the copy covers its whole stored
            // length.
            memcpy(cursor, value.bytes.data(), value.bytes.size());
            break;
        }
        // The cursor moves by the stored length, not by the bytes just copied.
        cursor += value.length;
    }
    return 0;
}
