// CPackWriter lays out a binary pack in one growing buffer: the pack head, then each dataset's
// name, head, column descriptors and values, refusing values their columns cannot hold.
#pragma once

#include <vector>

#include "binary_format.h"

namespace bundrel {

class CPackWriter {
public:
    CPackWriter() = default;
    // The buffer is never freed here: it belongs to the caller once the pack is made.
    ~CPackWriter() = default;
    CPackWriter(const CPackWriter&) = delete;
    CPackWriter& operator=(const CPackWriter&) = delete;

    // Continues in the caller's buffer (from the standard heap) with the given capacity.
    void UseBuffer(void* buffer, int size);
    // 0, or -1 when memory runs out.
    int StartPack();
    // The new dataset's index; -1 bad name or no memory; -2 when MAX_DATASET exist.
    int OpenDataset(const char* szDatasetName, int returnCode);
    // The column's index, or -1.
    int DefineField(const char* szFieldName, char type, int width, int scale);
    // The index of the column that took the value, or -1 when it was refused.
    int PutText(const char* text);
    int PutInt(int value);
    int PutDouble(double value);
    int PutChar(char cValue);
    int PutRaw(const void* bytes, int length);
    void FinishPack();
    void SetDatasetCode(int returnCode);

    void* Buffer() const { return m_pBuffer; }
    int Length() const { return m_nLength; }
    int Capacity() const { return m_nSize; }

private:
    // Where a declared column's name and type byte lie in the buffer, and the type and width
    // kept at hand for every value.
    struct FieldSpot {
        int nameOffset;
        int typeOffset;
        char type;
        int32_t width;
    };

    bool Grow(long long expectSize) { return expectSize <= m_nSize || Reallocate(expectSize); }
    bool Reallocate(long long expectSize);
    DATASET_HEAD ReadHead() const;
    void WriteHead(const DATASET_HEAD& head);
    // The column the next value goes to, or -1 (reported) when no value can be taken.
    int ValueColumn();
    // Room for a value of the given size at the end of the pack, or null.
    unsigned char* ValueRoom(long long size);
    // Counts the value just written into the room and moves to the next column.
    int CommitValue(int size);
    int PutByteValue(unsigned char byte);
    int PutTextValue(int column, const char* text, int textLength);
    void CloseDataset();

    unsigned char* m_pBuffer = nullptr;
    int m_nLength = 0;
    int m_nSize = 0;
    std::vector<FieldSpot> m_fields;
    int m_nCurrentField = 0;
    int m_nDatasetCount = 0;
    int m_nDatasetHeadOffset = 0;
    // The open dataset's head as it stands in the buffer.
    DATASET_HEAD m_head = {0, 0, 0, 0};
};

}  // namespace bundrel
