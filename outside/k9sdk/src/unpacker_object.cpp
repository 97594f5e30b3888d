/*
 * Reads a pack through a pack-service unpacker opened in place over the object's own bytes in
 * m_working. For packs whose first byte is not BINARY_PACK_VERSION, an untouched copy is kept in
 * m_received because the reader may write into the working bytes, and GetPackBuf hands that copy
 * out. The accessors forward to the reader by column index or by name. Null texts come back as "",
 * and a null name gives "" or 0 without reaching the reader.
 */
#include "unpacker_object.h"

#include <new>
#include <utility>

#include "pack_codec.h"

namespace k9sdk {

namespace {

const char* TextOrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

CK9UnPacker* CK9UnPacker::Open(const void* bytes, int length) {
    if (!bytes || length <= 0) return nullptr;
    try {
        return Open(std::string(static_cast<const char*>(bytes), length));
    } catch (...) {
        return nullptr;
    }
}

CK9UnPacker* CK9UnPacker::Open(std::string&& bytes) {
    // Sizes above 0x7fffffff cannot be passed through the reader's int length.
    if (bytes.empty() || bytes.size() > 0x7fffffff) return nullptr;
    int length = static_cast<int>(bytes.size());
    CK9UnPacker* unpacker = new (std::nothrow) CK9UnPacker;
    if (!unpacker) return nullptr;
    try {
        // The bytes move into the object before the reader opens over them, so the reader points
        // at memory that lives as long as the unpacker.
        unpacker->m_working = std::move(bytes);
        if (unpacker->m_working[0] != BINARY_PACK_VERSION) unpacker->m_received = unpacker->m_working;
    } catch (...) {
        delete unpacker;
        return nullptr;
    }
    unpacker->m_reader = k9wire::OpenPack(&unpacker->m_working[0], length);
    // Bytes that do not open as a pack delete the object, so callers never get one without a
    // reader.
    if (!unpacker->m_reader) {
        delete unpacker;
        return nullptr;
    }
    return unpacker;
}

CK9UnPacker::~CK9UnPacker() { k9wire::ClosePack(m_reader); }

int K9_CALL CK9UnPacker::GetColCount() { return m_reader->ColumnCount(); }

const char* K9_CALL CK9UnPacker::GetColName(int column) {
    return TextOrEmpty(m_reader->ColumnName(column));
}

char K9_CALL CK9UnPacker::GetColType(int column) { return m_reader->ColumnType(column); }

const char* K9_CALL CK9UnPacker::GetStrByIndex(int column) {
    return TextOrEmpty(m_reader->TextValue(column));
}

char K9_CALL CK9UnPacker::GetCharByIndex(int column) { return m_reader->CharValue(column); }

double K9_CALL CK9UnPacker::GetDoubleByIndex(int column) { return m_reader->DoubleValue(column); }

int K9_CALL CK9UnPacker::GetIntByIndex(int column) { return m_reader->IntValue(column); }

const void* K9_CALL CK9UnPacker::GetRawByIndex(int column, int* length) {
    int bytes = 0;
    const void* value = m_reader->RawValue(column, &bytes);
    if (length) *length = value ? bytes : 0;
    // The result is never null: a missing value gives a pointer to an empty text and a length of
    // 0.
    return value ? value : "";
}

const char* K9_CALL CK9UnPacker::GetStr(const char* name) {
    return name ? TextOrEmpty(m_reader->TextValue(name)) : "";
}

char K9_CALL CK9UnPacker::GetChar(const char* name) { return name ? m_reader->CharValue(name) : 0; }

double K9_CALL CK9UnPacker::GetDouble(const char* name) {
    return name ? m_reader->DoubleValue(name) : 0.0;
}

int K9_CALL CK9UnPacker::GetInt(const char* name) { return name ? m_reader->IntValue(name) : 0; }

const void* K9_CALL CK9UnPacker::GetRaw(const char* name, int* length) {
    int bytes = 0;
    const void* value = name ? m_reader->RawValue(name, &bytes) : nullptr;
    if (length) *length = value ? bytes : 0;
    return value ? value : "";
}

void K9_CALL CK9UnPacker::Next() { m_reader->NextRow(); }

int K9_CALL CK9UnPacker::IsEOF() { return m_reader->AtEnd(); }

int K9_CALL CK9UnPacker::GetDatasetCount() { return m_reader->DatasetTotal(); }

int K9_CALL CK9UnPacker::SetCurrentDatasetByIndex(int index) {
    return m_reader->SelectDataset(index);
}

const void* K9_CALL CK9UnPacker::GetPackBuf() {
    // Both strings hold the same number of bytes, so GetPackLen fits either buffer.
    return m_received.empty() ? m_working.data() : m_received.data();
}

int K9_CALL CK9UnPacker::GetPackLen() { return static_cast<int>(m_working.size()); }

int K9_CALL CK9UnPacker::GetRowCount() { return m_reader->RowTotal(); }

}  // namespace k9sdk
