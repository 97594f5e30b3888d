#include "text_unpacker.h"

#include <stdlib.h>
#include <string.h>

#include <new>
#include <stdexcept>

#include "dataset_counts.h"
#include "number_text.h"

namespace bundrel {

namespace {

bool IsSeparator(char c) {
    // A pack opened once holds 0 bytes where it held 0x01; both end a field.
    return c == '\x01' || c == '\0';
}

// A header count as atoi reads it, but without overflowing: far too large values stay large.
long long ReadCount(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        if (value < 100000000000LL) value = value * 10 + (*text - '0');
    }
    return negative ? -value : value;
}

}  // namespace

CUnPackerV1::~CUnPackerV1() {
    if (m_ppOwnerSlot) *m_ppOwnerSlot = nullptr;
}

int __stdcall CUnPackerV1::Attach(void* pack, int length) {
    m_pPack = static_cast<char*>(pack);
    m_nPackLength = length;
    m_nColumns = m_nRows = 0;
    m_items.clear();
    m_nRowStart = 0;
    m_bEnd = 1;
    if (!m_pPack || length < 0) length = 0;

    int result = ReadItems(m_pPack, length);
    if (result != 0) {
        m_nColumns = m_nRows = 0;
        m_items.clear();
        return result;
    }
    m_nRowStart = m_nColumns;
    m_bEnd = m_nRows > 0 ? 0 : 1;
    return 0;
}

int CUnPackerV1::ReadItems(char* pack, int length) {
    int position = 0;
    // Finds the field at the position, closes it with a 0 byte and moves past it; null when
    // the bytes end before its separator.
    auto takeField = [&]() -> char* {
        for (int end = position; end < length; ++end) {
            if (IsSeparator(pack[end])) {
                char* field = pack + position;
                pack[end] = '\0';
                position = end + 1;
                return field;
            }
        }
        return nullptr;
    };
    // Bytes without any separator open as an empty dataset; a header cut short is an error.
    auto bytesEnded = [&]() { return m_nColumns != 0 ? -4 : 0; };

    char* field = takeField();
    if (!field) return bytesEnded();
    long long columns = ReadCount(field);
    if (columns < 0) return -1;
    if (columns > length) return -4;
    m_nColumns = static_cast<int>(columns);

    field = takeField();
    if (!field) return bytesEnded();
    long long rows = ReadCount(field);
    if (rows < 0) return -1;
    // Every name and value takes at least its separator: counts beyond the bytes left are
    // refused before anything is read or allocated.
    long long bytesLeft = length - position;
    if (columns > bytesLeft || !RowsFitBytes(columns, rows, columns, bytesLeft - columns)) {
        return -4;
    }
    long long itemTotal = (rows + 1) * columns;
    m_nRows = static_cast<int>(rows);

    // The counts were checked against the bytes, so the whole table is made at once.
    try {
        m_items.reserve(static_cast<size_t>(itemTotal));
    } catch (const std::exception&) {
        return -3;
    }
    while (static_cast<long long>(m_items.size()) < itemTotal) {
        field = takeField();
        if (!field) return bytesEnded();
        m_items.push_back(field);
    }
    return 0;
}

int __stdcall CUnPackerV1::ColumnCount() {
    return m_nColumns;
}

int __stdcall CUnPackerV1::RowTotal() {
    return m_nRows;
}

const char* __stdcall CUnPackerV1::ColumnName(int column) {
    if (column < 0 || column >= m_nColumns) return nullptr;
    return m_items[column];
}

char __stdcall CUnPackerV1::ColumnType(int) {
    return 'S';
}

int __stdcall CUnPackerV1::ColumnScale(int) {
    return 0;
}

int __stdcall CUnPackerV1::ColumnWidth(int) {
    return 255;
}

int CUnPackerV1::ColumnOfName(const char* name) const {
    if (!name) return -1;
    for (int column = 0; column < m_nColumns; ++column) {
        if (strcmp(m_items[column], name) == 0) return column;
    }
    return -1;
}

int __stdcall CUnPackerV1::ColumnIndexOf(const char* name) {
    return ColumnOfName(name) + 1;
}

const char* CUnPackerV1::ValueOf(int column) const {
    if (column < 0 || column >= m_nColumns) return nullptr;
    // With no rows there is no current row to read.
    size_t item = static_cast<size_t>(m_nRowStart) + column;
    if (item >= m_items.size()) return nullptr;
    return m_items[item];
}

const char* __stdcall CUnPackerV1::TextValue(int column) {
    return ValueOf(column);
}

const char* __stdcall CUnPackerV1::TextValue(const char* name) {
    return ValueOf(ColumnOfName(name));
}

char __stdcall CUnPackerV1::CharValue(int column) {
    const char* value = ValueOf(column);
    return value ? value[0] : '\0';
}

char __stdcall CUnPackerV1::CharValue(const char* name) {
    return CharValue(ColumnOfName(name));
}

double __stdcall CUnPackerV1::DoubleValue(int column) {
    const char* value = ValueOf(column);
    return value ? ReadDouble(value, static_cast<int>(strlen(value))) : 0.0;
}

double __stdcall CUnPackerV1::DoubleValue(const char* name) {
    return DoubleValue(ColumnOfName(name));
}

int __stdcall CUnPackerV1::IntValue(int column) {
    const char* value = ValueOf(column);
    return value ? ReadInt(value) : 0;
}

int __stdcall CUnPackerV1::IntValue(const char* name) {
    return IntValue(ColumnOfName(name));
}

const void* __stdcall CUnPackerV1::RawValue(int column, int* length) {
    const char* value = ValueOf(column);
    if (value && length) *length = static_cast<int>(strlen(value));
    return value;
}

const void* __stdcall CUnPackerV1::RawValue(const char* name, int* length) {
    return RawValue(ColumnOfName(name), length);
}

int __stdcall CUnPackerV1::IsNullValue() {
    return 0;
}

void __stdcall CUnPackerV1::NextRow() {
    if (static_cast<size_t>(m_nRowStart) + m_nColumns < m_items.size()) {
        m_nRowStart += m_nColumns;
        m_bEnd = 0;
    } else {
        m_bEnd = 1;
    }
}

int __stdcall CUnPackerV1::AtEnd() {
    return m_bEnd;
}

int __stdcall CUnPackerV1::HasNoRows() {
    return m_nRows == 0;
}

int __stdcall CUnPackerV1::Dispose() {
    delete this;
    return 0;
}

int __stdcall CUnPackerV1::FormatVersion() {
    return TEXT_PACK_VERSION;
}

int __stdcall CUnPackerV1::DatasetTotal() {
    return 1;
}

int __stdcall CUnPackerV1::SelectDataset(const char*) {
    return 0;
}

int __stdcall CUnPackerV1::SelectDataset(int index) {
    return index <= 0 ? 1 : 0;
}

void* __stdcall CUnPackerV1::PackBuffer() {
    return m_pPack;
}

int __stdcall CUnPackerV1::PackLength() {
    return m_nPackLength;
}

}  // namespace bundrel
