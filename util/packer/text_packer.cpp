/*
 * Writes the text pack format into a growing heap buffer. Each dataset starts with a 17-byte
 * header holding a five-digit column count and a ten-digit row count, followed by the column names
 * and then the values, each closed by the byte 0x01. The header is written as zeros and filled in
 * from the counts when the next dataset opens or the pack is finished. ReadBack parses the buffer
 * in place through one unpacker that the packer owns.
 */
#include "text_packer.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#include "number_text.h"
#include "pack_check.h"
#include "text_unpacker.h"

namespace bundrel {

namespace {

const char kSeparator = '\x01';
const int kHeaderLength = 17;
const int kMaxColumns = 99999;

}  // namespace

CPackerV1::CPackerV1() = default;

CPackerV1::~CPackerV1() {
    delete m_pReadBack;
}

// Adopts a buffer already holding dataLength bytes. A nonzero length marks the pack finished and
// puts the header position at the end, so neither FinishPack nor the header fill rewrites the
// adopted bytes.
int __stdcall CPackerV1::UseBuffer(void* buffer, int size, int dataLength) {
    if (dataLength < 0) dataLength = 0;
    m_pBuffer = static_cast<char*>(buffer);
    m_nCapacity = size;
    m_nLength = dataLength;
    m_nHeaderPos = dataLength;
    m_nColumns = m_nRows = m_nValues = 0;
    m_bFinished = dataLength != 0;
    return 0;
}

int __stdcall CPackerV1::StartPack() {
    m_nLength = 0;
    m_nColumns = m_nRows = m_nValues = 0;
    m_nHeaderPos = 0;
    // A buffer adopted with a finished pack must not keep the next pack from being finished.
    m_bFinished = 0;
    return 0;
}

bool CPackerV1::MakeRoom(int bytes) {
    // The test is strict, so one byte past the data always stays free. Growth takes the larger of
    // the need plus 1024 and one and a half times the capacity, capped at the int range: capacity
    // 1000 at length 990, needing 20, grows to 2034.
    if (m_nLength + bytes < m_nCapacity) return true;
    // Growing by half again at least keeps a long pack from being copied over and over.
    long long capacity = static_cast<long long>(m_nLength) + bytes + 1024;
    long long geometric = m_nCapacity + m_nCapacity / 2LL;
    if (capacity < geometric) capacity = geometric;
    if (capacity > 0x7fffffffLL) capacity = 0x7fffffffLL;
    if (capacity <= static_cast<long long>(m_nLength) + bytes) return false;
    char* grown = static_cast<char*>(realloc(m_pBuffer, static_cast<size_t>(capacity)));
    if (!grown) return false;
    m_pBuffer = grown;
    m_nCapacity = static_cast<int>(capacity);
    return true;
}

int CPackerV1::AppendField(const char* text, int textLength) {
    if (!MakeRoom(textLength + 1)) return -1;
    memcpy(m_pBuffer + m_nLength, text, textLength);
    m_nLength += textLength;
    m_pBuffer[m_nLength++] = kSeparator;
    return m_nLength;
}

void CPackerV1::FillDatasetHeader() {
    // Only a header that is part of the data is rewritten: a buffer adopted by UseBuffer has
    // none at its end yet.
    if (m_nHeaderPos < 0 || m_nHeaderPos + kHeaderLength > m_nLength) return;
    // Only whole rows count: 7 values over 3 columns give 2. Just the 17 header characters are
    // copied, never sprintf's zero.
    if (m_nColumns > 0) m_nRows = m_nValues / m_nColumns;
    char header[32];
    sprintf(header, "%05d%c%010d%c", m_nColumns, kSeparator, m_nRows, kSeparator);
    memcpy(m_pBuffer + m_nHeaderPos, header, kHeaderLength);
}

int CPackerV1::StartDataset() {
    if (!MakeRoom(32)) return -1;
    m_nColumns = m_nRows = m_nValues = 0;
    m_nHeaderPos = m_nLength;
    memcpy(m_pBuffer + m_nLength, "00000\x01" "0000000000\x01", kHeaderLength);
    m_nLength += kHeaderLength;
    return m_nLength;
}

int __stdcall CPackerV1::OpenDataset(const char*, int) {
    // The previous dataset's header is filled before a new one starts after it; the name and the
    // code are not stored.
    if (m_nLength > 0) FillDatasetHeader();
    return StartDataset();
}

int __stdcall CPackerV1::DefineField(const char* szFieldName, char type, int, int scale) {
    // A field defined on an empty pack opens the first dataset itself.
    if (m_nLength == 0 && StartDataset() < 0) return -1;
    // The header holds the column count in five digits.
    if (m_nColumns >= kMaxColumns) return -1;
    // The precision is shared by every later double, so the largest 'F' scale seen so far applies
    // to all columns.
    if (type == 'F' && scale > m_nPrecision) m_nPrecision = scale;
    const char* name = szFieldName ? szFieldName : "";
    int result = AppendField(name, static_cast<int>(strlen(name)));
    if (result >= 0) ++m_nColumns;
    return result;
}

int __stdcall CPackerV1::PutRaw(const void*, int) {
    return -1;
}

int __stdcall CPackerV1::PutChar(char cValue) {
    if (cValue == kSeparator) {
        ReportFailedCheck("cValue!='\\1'");
        return -1;
    }
    int result = AppendField(&cValue, cValue == '\0' ? 0 : 1);
    if (result >= 0) ++m_nValues;
    return result;
}

int __stdcall CPackerV1::PutDouble(double value) {
    // Texts that may not fit the buffer on the stack are sized by the runtime itself.
    if (m_nPrecision > 300 || !(fabs(value) < 1e22)) return PutLongDouble(value);
    char text[330];
    int textLength = FormatFixed(value, m_nPrecision, text);
    if (textLength < 0) return -1;
    int room = textLength + 1 > 64 ? textLength + 1 : 64;
    if (!MakeRoom(room)) return -1;
    int result = AppendField(text, textLength);
    if (result >= 0) ++m_nValues;
    return result;
}

// _scprintf counts the characters first, so the text is written straight into the pack at its full
// length.
int CPackerV1::PutLongDouble(double value) {
    int textLength = _scprintf("%.*lf", m_nPrecision, value);
    if (textLength < 0) return -1;
    int room = textLength + 1 > 64 ? textLength + 1 : 64;
    if (!MakeRoom(room)) return -1;
    // The room leaves space for printf's terminating zero, which the separator replaces.
    _snprintf(m_pBuffer + m_nLength, textLength + 1, "%.*lf", m_nPrecision, value);
    m_nLength += textLength;
    m_pBuffer[m_nLength++] = kSeparator;
    ++m_nValues;
    return m_nLength;
}

int __stdcall CPackerV1::PutInt(int value) {
    char text[24];
    int textLength = FormatInt(value, text);
    if (!MakeRoom(22)) return -1;
    int result = AppendField(text, textLength);
    if (result >= 0) ++m_nValues;
    return result;
}

int __stdcall CPackerV1::PutText(const char* text) {
    if (!text) text = "";
    int result = AppendField(text, static_cast<int>(strlen(text)));
    if (result >= 0) ++m_nValues;
    return result;
}

void __stdcall CPackerV1::FinishPack() {
    if (m_bFinished) return;
    // An empty pack still carries one placeholder header.
    if (m_nLength == 0 && StartDataset() < 0) return;
    FillDatasetHeader();
}

void* __stdcall CPackerV1::PackBuffer() {
    return m_pBuffer;
}

int __stdcall CPackerV1::PackLength() {
    return m_nLength;
}

int __stdcall CPackerV1::BufferCapacity() {
    return m_nCapacity;
}

int __stdcall CPackerV1::FormatVersion() {
    return TEXT_PACK_VERSION;
}

void __stdcall CPackerV1::SetDatasetCode(int) {}

IUnPacker* __stdcall CPackerV1::ReadBack() {
    if (!m_pReadBack) {
        m_pReadBack = new (std::nothrow) CUnPackerV1;
        if (!m_pReadBack) return nullptr;
        // Through this slot the unpacker clears m_pReadBack when it is disposed, so the destructor
        // here cannot delete it twice.
        m_pReadBack->SetOwnerSlot(&m_pReadBack);
    }
    // Attach runs on the live buffer and turns each separator it reads into a zero byte. A failed
    // Attach returns null but keeps the unpacker for the next call.
    if (m_pReadBack->Attach(m_pBuffer, m_nLength) != 0) return nullptr;
    return m_pReadBack;
}

}  // namespace bundrel
