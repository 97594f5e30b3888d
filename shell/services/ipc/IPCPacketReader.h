// The reader of IPC packets received from the quote and trade client: the head, then each field
// into a field map. It never reads outside the bytes it is given, whatever they hold.
#pragma once

#include <windows.h>

#include "IPCFieldMap.h"

// Results of CIPCPacketReader::Parse besides 0.
enum IPC_PARSE_RESULT {
    IPC_PARSE_TOO_SHORT = -1,   // no data, or not more than a head
    IPC_PARSE_TRUNCATED = -2,   // a field runs past the bytes received (or has a negative length)
    IPC_PARSE_BAD_TYPE = -3,    // a field type outside 1 to 4
};

class CIPCPacketReader {
public:
    // Reads the packet into fields (cleared by the caller). Fields read before a failure stay;
    // a name seen twice keeps its first value.
    int Parse(const void* data, UINT size, CIPCFieldMap& fields);
    // The function id of the head last parsed.
    WORD GetFunctionId() const { return m_functionId; }

private:
    int m_reserved1 = 0;
    int m_reserved2 = 0;
    WORD m_functionId = 0;
};
