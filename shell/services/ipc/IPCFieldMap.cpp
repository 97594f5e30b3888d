/*
 * Keeps named, typed values in a map ordered by NameOrder: each Add call builds one value and
 * inserts it under a name that must be new, and each Get call finds the name, checks the type and
 * copies the value out. Results are 0 on success and negative on failure; Find's codes are -1 for
 * a null name, -2 for an absent one and -3 for a type mismatch.
 */
#include "IPCFieldMap.h"

#include <string.h>

#include <algorithm>

// Compares raw bytes and breaks ties by length, so a name sorts before any longer name it begins:
// "ab" before "abc".
bool CIPCFieldMap::NameOrder::operator()(const std::string& a, const std::string& b) const {
    int order = memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    return order != 0 ? order < 0 : a.size() < b.size();
}

int CIPCFieldMap::Insert(const char* name, IPC_FIELD_VALUE&& value) {
    if (!name || !*name) return -1;
    auto placed = m_fields.emplace(std::string(name), std::move(value));
    // A duplicate name returns -2 and keeps the first value; a null or empty name returns -1.
    return placed.second ? 0 : -2;
}

int CIPCFieldMap::AddInt(const char* name, int value) {
    IPC_FIELD_VALUE field;
    field.type = IPC_FIELD_INT;
    field.length = 4;
    field.intValue = value;
    return Insert(name, std::move(field));
}

int CIPCFieldMap::AddDouble(const char* name, double value) {
    IPC_FIELD_VALUE field;
    field.type = IPC_FIELD_DOUBLE;
    field.length = 8;
    field.doubleValue = value;
    return Insert(name, std::move(field));
}

int CIPCFieldMap::AddString(const char* name, const char* text) {
    if (!text) return -1;
    // The stored length counts the terminator: "abc" is kept as 4 bytes, and the limit applies to
    // that count.
    size_t length = strlen(text) + 1;
    if (length > static_cast<size_t>(IPC_MAX_VALUE_LENGTH)) return -1;
    IPC_FIELD_VALUE field;
    field.type = IPC_FIELD_STRING;
    field.length = static_cast<int>(length);
    field.bytes.assign(text, length);
    return Insert(name, std::move(field));
}

int CIPCFieldMap::AddBytes(const char* name, const void* bytes, int count) {
    if (!bytes || count <= 0 || count > IPC_MAX_VALUE_LENGTH) return -1;
    IPC_FIELD_VALUE field;
    field.type = IPC_FIELD_BYTES;
    field.length = count;
    field.bytes.assign(static_cast<const char*>(bytes), static_cast<size_t>(count));
    return Insert(name, std::move(field));
}

const IPC_FIELD_VALUE* CIPCFieldMap::Find(const char* name, int type, int* result) const {
    if (!name) {
        *result = -1;
        return nullptr;
    }
    auto found = m_fields.find(name);
    if (found == m_fields.end()) {
        *result = -2;
        return nullptr;
    }
    if (found->second.type != type) {
        *result = -3;
        return nullptr;
    }
    *result = 0;
    return &found->second;
}

int CIPCFieldMap::GetInt(const char* name, int& value) const {
    int result;
    const IPC_FIELD_VALUE* field = Find(name, IPC_FIELD_INT, &result);
    if (field) value = field->intValue;
    return result;
}

int CIPCFieldMap::GetDouble(const char* name, double& value) const {
    int result;
    const IPC_FIELD_VALUE* field = Find(name, IPC_FIELD_DOUBLE, &result);
    if (field) value = field->doubleValue;
    return result;
}

int CIPCFieldMap::GetString(const char* name, CString& text) const {
    int result;
    const IPC_FIELD_VALUE* field = Find(name, IPC_FIELD_STRING, &result);
    // c_str ends the text at its first NUL, so only the part before it is returned.
    if (field) text = CString(field->bytes.c_str());
    return result;
}

int CIPCFieldMap::GetBytes(const char* name, void* destination, int capacity) const {
    int result;
    const IPC_FIELD_VALUE* field = Find(name, IPC_FIELD_BYTES, &result);
    if (!field) return result;
    // A null destination, or one smaller than the stored length, returns that length so the caller
    // can size a buffer; nothing is copied.
    if (!destination || field->length > capacity) return field->length;
    // The whole capacity is cleared first, so bytes past the stored value read as zero.
    memset(destination, 0, static_cast<size_t>(capacity));
    memcpy(destination, field->bytes.data(), field->bytes.size());
    return 0;
}

int CIPCFieldMap::GetFieldType(const char* name) const {
    if (!name) return 0;
    auto found = m_fields.find(name);
    return found == m_fields.end() ? 0 : found->second.type;
}

int CIPCFieldMap::GetFieldLength(const char* name) const {
    if (!name) return -1;
    auto found = m_fields.find(name);
    // -1 for a null name, 0 for an absent one.
    return found == m_fields.end() ? 0 : found->second.length;
}
