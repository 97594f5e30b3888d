// The named, typed fields of one IPC packet. Fields are kept in ascending byte order of their
// names, which is also their order on the wire; every misuse is reported by a result code.
#pragma once

#include <map>
#include <string>

#include "fw/String.h"

enum IPC_FIELD_TYPE {
    IPC_FIELD_INT = 1,
    IPC_FIELD_DOUBLE = 2,
    IPC_FIELD_STRING = 3,
    IPC_FIELD_BYTES = 4,
};

// The descriptor word holds the value length above its type byte in a signed 32-bit word, so a
// longer value cannot be written.
const int IPC_MAX_VALUE_LENGTH = 0x7FFFFF;

// One field in memory: its type, its length as stored on the wire and an owned copy of the value.
struct IPC_FIELD_VALUE {
    int type = 0;
    int length = 0;
    int intValue = 0;
    double doubleValue = 0;
    std::string bytes;  // a text with its terminating NUL, or the bytes
};

class CIPCFieldMap {
public:
    // Byte-wise, unsigned, case-sensitive; a prefix sorts first.
    struct NameOrder {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    typedef std::map<std::string, IPC_FIELD_VALUE, NameOrder> Fields;

    // 0 when added; -1 for a null or empty name, null value, a count of 0 or a value too long
    // for the descriptor word; -2 when the name is already present (its value stays).
    int AddInt(const char* name, int value);
    int AddDouble(const char* name, double value);
    int AddString(const char* name, const char* text);
    int AddBytes(const char* name, const void* bytes, int count);

    // 0 and the value; -1 for a null name; -2 when there is no such field; -3 for another type.
    int GetInt(const char* name, int& value) const;
    int GetDouble(const char* name, double& value) const;
    int GetString(const char* name, CString& text) const;  // up to the text's first NUL
    // As above; when the stored length exceeds capacity (or there is no destination) nothing is
    // copied and the stored length is returned; otherwise the destination's capacity bytes are
    // zeroed, the value copied to its start and 0 returned.
    int GetBytes(const char* name, void* destination, int capacity) const;

    // The field's type; 0 when missing or the name is null.
    int GetFieldType(const char* name) const;
    // The stored length; 0 when missing; -1 for a null name.
    int GetFieldLength(const char* name) const;
    int GetCount() const { return static_cast<int>(m_fields.size()); }
    void Clear() { m_fields.clear(); }

    // The fields in wire order.
    const Fields& GetFields() const { return m_fields; }

private:
    int Insert(const char* name, IPC_FIELD_VALUE&& value);
    // The field of that name and type, or null with the result code in *result.
    const IPC_FIELD_VALUE* Find(const char* name, int type, int* result) const;

    Fields m_fields;
};
