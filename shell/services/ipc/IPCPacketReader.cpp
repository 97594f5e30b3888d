/*
 * Parses a received packet: the head into the member fields, then the number of fields it states,
 * each as a descriptor, a name ended by 0x01, and a value added to the map. Every read is checked
 * against size before it happens, and cursor only grows by amounts already checked. The head's
 * body length serves only to limit the name scan.
 */
#include "IPCPacketReader.h"

#include <string.h>

#include <algorithm>
#include <string>

#include "IPCPacket.h"

namespace {

int TakeInt32(const BYTE* at) {
    int value;
    memcpy(&value, at, 4);
    return value;
}

WORD TakeUInt16(const BYTE* at) {
    WORD value;
    memcpy(&value, at, 2);
    return value;
}

}  // namespace

int CIPCPacketReader::Parse(const void* data, UINT size, CIPCFieldMap& fields) {
    // A buffer of exactly 16 bytes is refused even when its head states no fields.
    if (!data || size <= static_cast<UINT>(IPC_PACKET_HEAD_SIZE)) return IPC_PARSE_TOO_SHORT;
    const BYTE* bytes = static_cast<const BYTE*>(data);
    m_reserved1 = TakeInt32(bytes);
    m_reserved2 = TakeInt32(bytes + 4);
    int bodyLength = TakeInt32(bytes + 8);
    m_functionId = TakeUInt16(bytes + 12);
    int fieldCount = TakeUInt16(bytes + 14);

    // Invariant: cursor <= size, so size - cursor is what is left to read.
    size_t cursor = IPC_PACKET_HEAD_SIZE;
    for (int index = 0; index < fieldCount; ++index) {
        if (size - cursor < 4) return IPC_PARSE_TRUNCATED;
        int descriptor = TakeInt32(bytes + cursor);
        // Only the low four bits give the type; the arithmetic shift makes length negative when
        // the top bit is set, which is refused below.
        int type = descriptor & 0x0F;
        int length = descriptor >> 8;
        cursor += 4;

        // A negative body length counts as 0, so the scan finds nothing and the packet is reported
        // truncated.
        size_t scanLimit = std::min(size - cursor, static_cast<size_t>(std::max(bodyLength, 0)));
        const void* mark = memchr(bytes + cursor, 0x01, scanLimit);
        if (!mark) return IPC_PARSE_TRUNCATED;
        size_t nameLength = static_cast<const BYTE*>(mark) - (bytes + cursor);
        std::string name(reinterpret_cast<const char*>(bytes + cursor), nameLength);
        // The name stops at its first NUL: bytes "ab\0c" then 0x01 give the name "ab".
        name.resize(strnlen(name.c_str(), name.size()));
        cursor += nameLength + 1;

        if (type < IPC_FIELD_INT || type > IPC_FIELD_BYTES) return IPC_PARSE_BAD_TYPE;
        if (length < 0) return IPC_PARSE_TRUNCATED;
        // Numbers are read at their own size; the cursor then moves by the stated length.
        size_t valueSize = static_cast<size_t>(length);
        // An int is always read as 4 bytes, so 4 must remain even when its stated length is 2; the
        // cursor then still moves by 2.
        if (type == IPC_FIELD_INT) valueSize = std::max<size_t>(valueSize, 4);
        if (type == IPC_FIELD_DOUBLE) valueSize = std::max<size_t>(valueSize, 8);
        if (size - cursor < valueSize) return IPC_PARSE_TRUNCATED;

        const BYTE* value = bytes + cursor;
        // A failed add (a repeated or empty name, empty bytes) drops the field and reading goes on.
        switch (type) {
        case IPC_FIELD_INT:
            fields.AddInt(name.c_str(), TakeInt32(value));
            break;
        case IPC_FIELD_DOUBLE: {
            double number;
            memcpy(&number, value, 8);
            fields.AddDouble(name.c_str(), number);
            break;
        }
        case IPC_FIELD_STRING: {
            const char* text = reinterpret_cast<const char*>(value);
            // The text is cut at its first NUL within valueSize, so the copy never reads past the
            // checked bytes.
            fields.AddString(name.c_str(), std::string(text, strnlen(text, valueSize)).c_str());
            break;
        }
        default:
            fields.AddBytes(name.c_str(), value, length);
            break;
        }
        cursor += static_cast<size_t>(length);
    }
    return 0;
}
