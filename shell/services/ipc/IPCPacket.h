// The writer of IPC packets: a function id and a field map turned into the bytes that are sent to
// the quote and trade client, in the layout (and length rule) that client reads.
#pragma once

#include <windows.h>

#include <vector>

#include "IPCFieldMap.h"

// reserved, reserved, body_length (int32 each), function_id, field_count (uint16 each)
const int IPC_PACKET_HEAD_SIZE = 16;

class CIPCPacket {
public:
    void SetFunctionId(WORD functionId) { m_functionId = functionId; }
    // Serialises the fields after the head; 0, or -1 (and no bytes) when they are too many to count.
    int Build(const CIPCFieldMap& fields);
    // The bytes of the last build (null before) and their count: body_length + 17.
    const BYTE* GetBuffer() const { return m_buffer.empty() ? nullptr : m_buffer.data(); }
    int GetLength() const { return m_totalLength; }

private:
    int m_reserved1 = 0;
    int m_reserved2 = 0;
    WORD m_functionId = 0;
    int m_totalLength = 0;
    std::vector<BYTE> m_buffer;
};
