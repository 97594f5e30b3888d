// CPackReader checks a binary pack against the bytes received and indexes it in place: every
// dataset's columns and values, so that reading a value never leaves the pack.
#pragma once

#include <vector>

#include "binary_format.h"

namespace bundrel {

struct ColumnView {
    const char* name;
    int index;
    char type;
    int width;
    int scale;
};

// A value inside the pack: its first byte (always followed by a 0 byte in the pack) and, for
// raw columns, its length.
struct ValueView {
    const char* start;
    int length;
};

// A dataset of a checked pack. Only the current row's values are indexed: rows are read in
// order, and a table of every value would outweigh the pack itself.
struct DatasetView {
    const char* name = "";
    int index = 0;
    DATASET_HEAD head = {0, 0, 0, 0};
    std::vector<ColumnView> columns;
    // Column numbers ordered by name, made on the first look-up by name.
    std::vector<int> namesInOrder;
    // Where the current row's first value starts, and its values once looked at.
    const unsigned char* rowStart = nullptr;
    const unsigned char* areaEnd = nullptr;
    std::vector<ValueView> rowValues;
    // Where the next row starts, known once the current row is indexed.
    const unsigned char* nextRowStart = nullptr;
    bool rowIndexed = false;
    int row = 0;
    int end = 1;

    // The column with that name, or null.
    const ColumnView* FindColumn(const char* columnName);
    // The current row's value of a column, or null when the column or the row does not exist.
    const ValueView* CurrentValue(int column);
    // Moves to the next row, or sets the end flag on the last one.
    void NextRow();

private:
    void IndexRow();
};


class CPackReader {
public:
    CPackReader() = default;
    CPackReader(const CPackReader&) = delete;
    CPackReader& operator=(const CPackReader&) = delete;

    // 0, or -5 for a malformed pack (nothing stays attached then).
    int Attach(const void* pack, int length);
    // Datasets of the attached pack, 0 when none is attached.
    int DatasetTotal() const { return m_pBizPackHead ? m_nDatasetCount : 0; }
    int SelectDataset(int index);
    int SelectDataset(const char* name);
    // The current dataset, or null before a successful Attach.
    DatasetView* Current() { return m_pCurrentDataset; }

private:
    void Reset();
    bool ReadDataset(const unsigned char* pack, int length, int offset, DatasetView& view,
                     int* nextOffset);

    const unsigned char* m_pBizPackHead = nullptr;
    int m_nDatasetCount = 0;
    DatasetView m_datasets[MAX_DATASET];
    DatasetView* m_pCurrentDataset = nullptr;
    int m_nCurrentIndex = 0;
};

}  // namespace bundrel
