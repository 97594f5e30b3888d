/*
 * Builds a binary pack in one growing heap buffer. StartPack writes the pack head and opens an
 * unnamed dataset 0, OpenDataset closes the current dataset and starts a named one, DefineField
 * appends column descriptors, and the Put methods append values column by column, row after row.
 * While a dataset is open, its head lives in m_head and is copied into the buffer in host order on
 * each change. CloseDataset rewrites that head and every column width in big-endian, and
 * FinishPack closes the last dataset and stores the count.
 */
#include "pack_writer.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#include "number_text.h"
#include "pack_check.h"

namespace bundrel {

namespace {

const char kNoOpenDataset[] = "m_nDatasetHeadOffset != 0";
const char kNoColumns[] =
    "((DATASET_HEAD *)((char *)m_pBuffer + m_nDatasetHeadOffset))->ColCount > 0";
const char kDatasetCountRange[] = "m_nDatasetCount <= MAX_DATASET && m_nDatasetCount >= 1";

int TextLength(const char* text, int limit) {
    int length = 0;
    while (length < limit && text[length] != '\0') ++length;
    return length;
}

}  // namespace

// Resets the layout as if nothing were written: the buffer's old bytes are not read, and StartPack
// must come next before any dataset, column or value is accepted.
void CPackWriter::UseBuffer(void* buffer, int size) {
    m_pBuffer = static_cast<unsigned char*>(buffer);
    m_nSize = size;
    m_nLength = 0;
    m_fields.clear();
    m_nCurrentField = 0;
    m_nDatasetCount = 0;
    m_nDatasetHeadOffset = 0;
}

// Sizes above the int range are refused. A need at least 1024 past the capacity is met exactly;
// otherwise a buffer up to 8192 bytes grows by 1024 and a larger one by a quarter, e.g. 20000
// needing 20100 becomes 25000.
bool CPackWriter::Reallocate(long long expectSize) {
    if (expectSize > 0x7fffffffLL) return false;
    int needed = static_cast<int>(expectSize);
    int capacity = m_nSize < 0 ? 0 : m_nSize;
    if (needed >= capacity + 1024) {
        capacity = needed;
    } else if (capacity <= 8192) {
        capacity += 1024;
    } else {
        capacity += capacity / 4;
    }
    unsigned char* grown = static_cast<unsigned char*>(realloc(m_pBuffer, capacity));
    if (!grown) return false;
    m_pBuffer = grown;
    m_nSize = capacity;
    return true;
}

DATASET_HEAD CPackWriter::ReadHead() const {
    return m_head;
}

void CPackWriter::WriteHead(const DATASET_HEAD& head) {
    m_head = head;
    memcpy(m_pBuffer + m_nDatasetHeadOffset, &head, sizeof head);
}

int CPackWriter::StartPack() {
    // Growing and reserving both happen before the first write, so a failure leaves the buffer
    // untouched.
    if (!Grow(512)) return -1;
    try {
        if (m_fields.capacity() < 32) m_fields.reserve(32);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    m_fields.clear();
    // Byte 1 holds the dataset count and stays 0 until FinishPack writes it; byte 2 gives the
    // length of this pack head.
    m_pBuffer[0] = CurrentVersion;
    m_pBuffer[1] = 0;
    m_pBuffer[2] = kPackHeadLength;
    // Dataset 0 has the empty name.
    m_pBuffer[kPackHeadLength] = 0;
    m_nDatasetHeadOffset = kPackHeadLength + 1;
    WriteHead(DATASET_HEAD{0, 0, 0, 0});
    m_nLength = m_nDatasetHeadOffset + kDatasetHeadLength;
    // Dataset 0 counts as the first one, so the first OpenDataset returns 1.
    m_nDatasetCount = 1;
    m_nCurrentField = 0;
    return 0;
}

int CPackWriter::OpenDataset(const char* szDatasetName, int returnCode) {
    if (!szDatasetName || *szDatasetName == '\0' ||
        strlen(szDatasetName) > static_cast<size_t>(MaxDatasetName)) {
        // Only a missing or empty name stops here; a name longer than MaxDatasetName is reported,
        // then stored cut to MaxDatasetName bytes.
        ReportFailedCheck(
            "szDatasetName && *szDatasetName != '\\0' && strlen(szDatasetName) <= MaxDatasetName");
        if (!szDatasetName || *szDatasetName == '\0') return -1;
    }
    if (m_nDatasetCount < 1) {
        ReportFailedCheck(kDatasetCountRange);
        return -1;
    }
    if (m_nDatasetCount >= MAX_DATASET) return -2;
    // Growing before CloseDataset means a failed grow leaves the current dataset open and
    // unchanged.
    if (!Grow(static_cast<long long>(m_nLength) + 544)) return -1;

    // Closing turns the previous dataset's head and widths into big-endian before the new name is
    // written after its values.
    CloseDataset();
    int nameLength = TextLength(szDatasetName, MaxDatasetName);
    memcpy(m_pBuffer + m_nLength, szDatasetName, nameLength);
    m_nLength += nameLength;
    m_pBuffer[m_nLength++] = 0;
    m_nDatasetHeadOffset = m_nLength;
    DATASET_HEAD head = {0, 0, 0, returnCode};
    WriteHead(head);
    m_nLength += kDatasetHeadLength;
    m_fields.clear();
    m_nCurrentField = 0;
    return m_nDatasetCount++;
}

int CPackWriter::DefineField(const char* szFieldName, char type, int width, int scale) {
    if (m_nDatasetHeadOffset == 0) {
        ReportFailedCheck(kNoOpenDataset);
        return -1;
    }
    if (!szFieldName || *szFieldName == '\0') {
        ReportFailedCheck("szFieldName && strlen(szFieldName) > 0");
        return -1;
    }
    DATASET_HEAD head = ReadHead();
    // A column declared after the first value would land among the values and break the pack.
    if (head.RowCount > 0 || m_nCurrentField != 0) {
        ReportFailedCheck("RowCount == 0 && m_nCurrentField == 0");
        return -1;
    }
    if (!Grow(static_cast<long long>(m_nLength) + 71)) return -1;
    // Space for the new entry is reserved before the buffer is written, so push_back below cannot
    // fail once the descriptor bytes are in.
    try {
        if (m_fields.size() == m_fields.capacity()) m_fields.reserve(m_fields.size() * 2 + 32);
    } catch (const std::bad_alloc&) {
        return -1;
    }

    int nameLength = TextLength(szFieldName, MaxFieldName);
    // A 'C' column holds exactly one byte, so its width is stored as 1 whatever width was passed.
    int32_t storedWidth = type == 'C' ? 1 : width;
    FieldSpot field = {m_nLength, m_nLength + nameLength + 1, type, storedWidth};
    memcpy(m_pBuffer + m_nLength, szFieldName, nameLength);
    m_pBuffer[m_nLength + nameLength] = 0;
    // The descriptor is the name, a zero byte, the type byte, the width (host order until
    // CloseDataset), and the scale's low eight bits.
    unsigned char* tail = m_pBuffer + field.typeOffset;
    tail[0] = static_cast<unsigned char>(type);
    memcpy(tail + 1, &storedWidth, sizeof storedWidth);
    tail[5] = static_cast<unsigned char>(scale);
    int descriptorLength = nameLength + 1 + kFieldTailLength;
    m_nLength += descriptorLength;
    m_fields.push_back(field);

    head.ColCount += 1;
    head.DataLen += descriptorLength;
    WriteHead(head);
    return head.ColCount - 1;
}

int CPackWriter::ValueColumn() {
    if (m_nDatasetHeadOffset == 0) {
        ReportFailedCheck(kNoOpenDataset);
        return -1;
    }
    if (m_head.ColCount <= 0) {
        ReportFailedCheck(kNoColumns);
        return -1;
    }
    return m_nCurrentField;
}

unsigned char* CPackWriter::ValueRoom(long long size) {
    if (!Grow(m_nLength + size)) return nullptr;
    return m_pBuffer + m_nLength;
}

int CPackWriter::CommitValue(int size) {
    m_nLength += size;
    m_head.DataLen += size;
    int column = m_nCurrentField;
    // After the last column the next value starts a new row: with 3 columns, the third value sets
    // the column back to 0 and adds 1 to RowCount.
    if (++m_nCurrentField >= m_head.ColCount) {
        m_nCurrentField = 0;
        m_head.RowCount += 1;
    }
    WriteHead(m_head);
    return column;
}

int CPackWriter::PutByteValue(unsigned char byte) {
    unsigned char* at = ValueRoom(2);
    if (!at) return -1;
    at[0] = byte;
    at[1] = 0;
    return CommitValue(2);
}

int CPackWriter::PutTextValue(int column, const char* text, int textLength) {
    // The width limits the text length in bytes, not counting its closing zero.
    if (textLength > m_fields[column].width) return -1;
    unsigned char* at = ValueRoom(textLength + 1LL);
    if (!at) return -1;
    // Values are mostly a few bytes: copied inline rather than through a library call.
    if (textLength <= 16) {
        for (int i = 0; i < textLength; ++i) at[i] = static_cast<unsigned char>(text[i]);
    } else {
        memcpy(at, text, textLength);
    }
    at[textLength] = 0;
    return CommitValue(textLength + 1);
}

int CPackWriter::PutText(const char* text) {
    int column = ValueColumn();
    if (column < 0) return -1;
    if (!text) text = "";
    size_t length = 0;
    while (text[length] != '\0') ++length;
    char type = m_fields[column].type;
    // Raw columns take values only through PutRaw. A 'C' column takes at most one character, and
    // the empty text stores a zero byte.
    if (type == 'R') return -1;
    if (type == 'C') {
        if (length > 1) return -1;
        return PutByteValue(static_cast<unsigned char>(text[0]));
    }
    if (length > 0x7fffffffu) return -1;
    return PutTextValue(column, text, static_cast<int>(length));
}

int CPackWriter::PutInt(int value) {
    int column = ValueColumn();
    if (column < 0) return -1;
    char type = m_fields[column].type;
    if (type == 'R') return -1;
    if (type == 'C') {
        // A 'C' column takes the number as its byte, so only 0 to 255 fit; other columns store its
        // decimal text, checked against the width.
        if (value < 0 || value > 255) return -1;
        return PutByteValue(static_cast<unsigned char>(value));
    }
    char text[16];
    return PutTextValue(column, text, FormatInt(value, text));
}

int CPackWriter::PutDouble(double value) {
    int column = ValueColumn();
    if (column < 0) return -1;
    const FieldSpot& field = m_fields[column];
    if (field.type == 'C' || field.type == 'R') return -1;
    // The scale is read back from the descriptor byte DefineField stored after the width.
    int scale = m_pBuffer[field.typeOffset + 5];
    // Room for the longest fixed form: 22 digits, a sign, the point and 255 decimals.
    char text[330];
    int length;
    // value != value holds only for NaN. NaN and magnitudes above 1e22, infinities included, are
    // written in exponent form; magnitudes below 1e-22 become the text 0 (1e-30 is stored as 0);
    // the rest use fixed form with the column's scale.
    if (value != value || value > 1e22 || value < -1e22) {
        length = _snprintf(text, sizeof text, "%.*le", 16, value);
    } else if (value >= 1e-22 || value <= -1e-22) {
        length = FormatFixed(value, scale, text);
    } else {
        length = 1;
        text[0] = '0';
    }
    if (length < 0 || length > kMaxDoubleText) return -1;
    return PutTextValue(column, text, length);
}

int CPackWriter::PutChar(char cValue) {
    int column = ValueColumn();
    if (column < 0) return -1;
    char type = m_fields[column].type;
    if (type == 'C') {
        return PutByteValue(static_cast<unsigned char>(cValue));
    }
    // A zero char gives the empty text. Other types get the char's signed value as a number, so
    // 'A' stores 65, and a raw column refuses it inside PutInt.
    if (type == 'S') return PutTextValue(column, &cValue, cValue == '\0' ? 0 : 1);
    return PutInt(static_cast<signed char>(cValue));
}

int CPackWriter::PutRaw(const void* bytes, int length) {
    int column = ValueColumn();
    if (column < 0) return -1;
    char type = m_fields[column].type;
    if (type != 'R') return -1;
    if (length < 0 || length > m_fields[column].width) return -1;
    if (length > 0 && !bytes) return -1;
    // Stored as a 4-byte big-endian length, the bytes and a zero, so 10 bytes take 15.
    long long size = 4LL + length + 1;
    unsigned char* at = ValueRoom(size);
    if (!at) return -1;
    StoreBigEndian(at, length);
    if (length > 0) memcpy(at + 4, bytes, length);
    at[4 + length] = 0;
    return CommitValue(static_cast<int>(size));
}

void CPackWriter::CloseDataset() {
    if (m_nDatasetHeadOffset == 0) return;
    if (m_nCurrentField != 0) ReportFailedCheck("m_nCurrentField == 0");
    // From here on the buffer holds the head and widths in big-endian while m_head keeps host
    // values; setting the offset to 0 stops any later WriteHead into this dataset.
    for (const FieldSpot& field : m_fields) {
        StoreBigEndian(m_pBuffer + field.typeOffset + 1, field.width);
    }
    DATASET_HEAD head = ReadHead();
    unsigned char* at = m_pBuffer + m_nDatasetHeadOffset;
    StoreBigEndian(at, head.ColCount);
    StoreBigEndian(at + 4, head.RowCount);
    StoreBigEndian(at + 8, head.DataLen);
    StoreBigEndian(at + 12, head.ReturnCode);
    m_nDatasetHeadOffset = 0;
    m_nCurrentField = 0;
    m_fields.clear();
}

void CPackWriter::FinishPack() {
    if (m_nDatasetCount > MAX_DATASET || m_nDatasetCount < 1) {
        ReportFailedCheck(kDatasetCountRange);
        return;
    }
    CloseDataset();
    m_pBuffer[1] = static_cast<unsigned char>(m_nDatasetCount);
}

void CPackWriter::SetDatasetCode(int returnCode) {
    if (m_nDatasetHeadOffset == 0) return;
    DATASET_HEAD head = ReadHead();
    head.ReturnCode = returnCode;
    WriteHead(head);
}

}  // namespace bundrel
