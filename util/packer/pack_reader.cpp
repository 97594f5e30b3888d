/*
 * Checks a binary pack once, when it is attached, and then reads it in place without copying.
 * Attach checks the pack head, and ReadDataset walks each dataset's name, head, column
 * descriptions and every value, refusing any count or length that would reach past the bytes
 * received. The reader keeps the pack pointer only after every dataset has passed. After that,
 * each DatasetView indexes only its current row, on demand, through CurrentValue and NextRow.
 * IndexRow relies on that earlier check and skips bounds tests. Looking a column up by name builds
 * a sorted index of the columns on first use.
 */
#include "pack_reader.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <new>
#include <stdexcept>

#include "dataset_counts.h"

namespace bundrel {

namespace {

// Smallest number of bytes a value of the type takes.
int SmallestValue(char type) {
    // A raw value is a 4-byte length plus the 0 after its bytes, even when empty; a char value is
    // one byte and its 0; text needs at least its 0. Example: raw, char and text columns give a
    // smallest row of 5+2+1 = 8 bytes.
    if (type == 'R') return 4 + 1;
    if (type == 'C') return 2;
    return 1;
}

// The first 0 byte from at up to limit, or null. Values are short: eight bytes at a time
// inline beats a library call per value.
const unsigned char* FindZero(const unsigned char* at, const unsigned char* limit) {
    const uint64_t ones = 0x0101010101010101ULL;
    const uint64_t highs = 0x8080808080808080ULL;
    while (limit - at >= 8) {
        uint64_t word;
        memcpy(&word, at, sizeof word);
        // A byte of 0 becomes 0xFF after the borrow, and ~word keeps its high bit, so it is
        // flagged. Bytes whose own high bit is set are cleared by ~word. A borrow can flag a byte
        // after a real 0 but never one before it, so the lowest flag is exact.
        uint64_t zeros = (word - ones) & ~word & highs;
        if (zeros) {
            // The lowest flagged byte is the first 0 byte (bytes are read little-endian).
            return at + (__builtin_ctzll(zeros) >> 3);
        }
        at += 8;
    }
    // The last bytes, fewer than 8, are tested one at a time, so memcpy never reads past limit.
    for (; at < limit; ++at) {
        if (*at == 0) return at;
    }
    return nullptr;
}

// The size of one value of the column at `at` with `left` bytes to its area's end, its start
// and length in *value; -1 when it does not end inside the area or breaks its column's rule.
// Inlined: it runs twice for every value of a pack (checking, then reading its row).
__attribute__((always_inline)) inline long long ReadValue(const ColumnView& column, const unsigned char* at,
                                                          long long left, ValueView* value) {
    if (column.type == 'R') {
        if (left < 4 + 1) return -1;
        int rawLength = LoadBigEndian(at);
        // The column's declared width bounds a raw value's length; a negative length is refused.
        if (rawLength < 0 || rawLength > column.width) return -1;
        // The sum is computed in long long, so a length near INT_MAX cannot overflow. Example: a
        // length of 3 takes 4+3+1 = 8 bytes, and byte at[7] must be 0.
        if (4LL + rawLength + 1 > left || at[4 + rawLength] != 0) return -1;
        value->start = reinterpret_cast<const char*>(at + 4);
        value->length = rawLength;
        return 4LL + rawLength + 1;
    }
    if (column.type == 'C') {
        // A char value is exactly one byte followed by 0; that byte may itself be 0.
        if (left < 2 || at[1] != 0) return -1;
        value->start = reinterpret_cast<const char*>(at);
        value->length = 1;
        return 2;
    }
    // Text and numbers run to their first 0 inside the area, and the size returned counts that 0.
    const unsigned char* end = FindZero(at, at + left);
    if (!end) return -1;
    value->start = reinterpret_cast<const char*>(at);
    value->length = static_cast<int>(end - at);
    return end - at + 1;
}

}  // namespace

const ColumnView* DatasetView::FindColumn(const char* columnName) {
    if (!columnName) return nullptr;
    // The order is rebuilt whenever its size differs from the column count. Reset and the
    // out-of-memory path both clear it, so a new pack or a later look-up builds it again.
    if (namesInOrder.size() != columns.size()) {
        try {
            namesInOrder.resize(columns.size());
            for (size_t i = 0; i < columns.size(); ++i) namesInOrder[i] = static_cast<int>(i);
            std::sort(namesInOrder.begin(), namesInOrder.end(), [this](int a, int b) {
                return strcmp(columns[a].name, columns[b].name) < 0;
            });
        } catch (const std::bad_alloc&) {
            // Without memory for the index, the columns are scanned in declared order, and the
            // index stays empty.
            namesInOrder.clear();
            for (const ColumnView& column : columns) {
                if (strcmp(column.name, columnName) == 0) return &column;
            }
            return nullptr;
        }
    }
    // lower_bound needs namesInOrder sorted by the same strcmp. Only an exact match is returned,
    // so a prefix of a name is not found.
    auto found = std::lower_bound(namesInOrder.begin(), namesInOrder.end(), columnName,
                                  [this](int column, const char* wanted) {
                                      return strcmp(columns[column].name, wanted) < 0;
                                  });
    if (found == namesInOrder.end() || strcmp(columns[*found].name, columnName) != 0) {
        return nullptr;
    }
    return &columns[*found];
}


void DatasetView::IndexRow() {
    // The pack was checked whole by Attach: every row's values lie inside it.
    const unsigned char* at = rowStart;
    for (size_t column = 0; column < columns.size(); ++column) {
        // Every value here was already read by ReadDataset with the same ReadValue, so each size
        // is positive and stays inside areaEnd.
        at += ReadValue(columns[column], at, areaEnd - at, &rowValues[column]);
    }
    nextRowStart = at;
    rowIndexed = true;
}

const ValueView* DatasetView::CurrentValue(int column) {
    // A dataset with no rows has no values at all. Otherwise row stays below RowCount, because
    // NextRow never moves past the last row.
    if (column < 0 || column >= head.ColCount || row >= head.RowCount) return nullptr;
    if (!rowIndexed) IndexRow();
    return &rowValues[column];
}

void DatasetView::NextRow() {
    // Example: with RowCount 3, calling this on row 2 only sets end, and row 2's values stay
    // readable.
    if (row + 1 >= head.RowCount) {
        end = 1;
        return;
    }
    // Values vary in length, so the next row's start is known only once the current row is
    // indexed.
    if (!rowIndexed) IndexRow();
    rowStart = nextRowStart;
    rowIndexed = false;
    ++row;
    end = 0;
}

// Every slot is cleared, not only the used ones, and end is set to 1, so a view left over from a
// failed Attach reports no rows.
void CPackReader::Reset() {
    m_pBizPackHead = nullptr;
    m_nDatasetCount = 0;
    m_pCurrentDataset = nullptr;
    m_nCurrentIndex = 0;
    for (DatasetView& view : m_datasets) {
        view.name = "";
        view.head = DATASET_HEAD{0, 0, 0, 0};
        view.columns.clear();
        view.namesInOrder.clear();
        view.rowStart = nullptr;
        view.areaEnd = nullptr;
        view.rowValues.clear();
        view.nextRowStart = nullptr;
        view.rowIndexed = false;
        view.row = 0;
        view.end = 1;
    }
}

int CPackReader::Attach(const void* pack, int length) {
    Reset();
    const unsigned char* bytes = static_cast<const unsigned char*>(pack);
    // Byte 0 is the format version, byte 1 the dataset count (1 to MAX_DATASET) and byte 2 the
    // first dataset's offset, which may not point into the pack head.
    if (!bytes || length <= kPackHeadLength) return -5;
    if (bytes[0] != CurrentVersion) return -5;
    int count = bytes[1];
    if (count < 1 || count > MAX_DATASET) return -5;
    int offset = bytes[2];
    if (offset < kPackHeadLength) return -5;

    for (int index = 0; index < count; ++index) {
        DatasetView& view = m_datasets[index];
        view.index = index;
        int next = 0;
        // One bad dataset discards all of them: a pack is attached whole or not at all.
        if (!ReadDataset(bytes, length, offset, view, &next)) {
            Reset();
            return -5;
        }
        offset = next;
    }
    // The pack is recorded only now; DatasetTotal and SelectDataset both test this pointer.
    m_pBizPackHead = bytes;
    m_nDatasetCount = count;
    m_nCurrentIndex = 0;
    m_pCurrentDataset = &m_datasets[0];
    return 0;
}

bool CPackReader::ReadDataset(const unsigned char* pack, int length, int offset,
                              DatasetView& view, int* nextOffset) {
    if (offset >= length) return false;
    const unsigned char* nameEnd =
        static_cast<const unsigned char*>(memchr(pack + offset, 0, length - offset));
    if (!nameEnd) return false;
    long long headOffset = nameEnd - pack + 1;
    // The head holds four 4-byte fields: columns, rows, area length and return code.
    if (headOffset + kDatasetHeadLength > length) return false;
    const unsigned char* head = pack + headOffset;
    view.name = reinterpret_cast<const char*>(pack + offset);
    view.head.ColCount = LoadBigEndian(head);
    view.head.RowCount = LoadBigEndian(head + 4);
    view.head.DataLen = LoadBigEndian(head + 8);
    view.head.ReturnCode = LoadBigEndian(head + 12);

    // Everything the head announces must lie inside the bytes received.
    const int columnCount = view.head.ColCount;
    const int rowCount = view.head.RowCount;
    long long position = headOffset + kDatasetHeadLength;
    // long long, so an area length near INT_MAX cannot overflow before it is compared with length.
    const long long areaEnd = position + view.head.DataLen;
    if (view.head.DataLen < 0 || areaEnd > length) return false;
    if (columnCount < 0 || rowCount < 0) return false;
    // Each column needs at least a 0 for its name plus its tail, so a column count the area cannot
    // hold is refused before resize allocates for it.
    if (static_cast<long long>(columnCount) * (1 + kFieldTailLength) > view.head.DataLen) {
        return false;
    }

    try {
        view.columns.resize(columnCount);
        long long smallestRow = 0;
        for (int column = 0; column < columnCount; ++column) {
            const unsigned char* name = pack + position;
            // A name is searched for only up to the area's end, never into the next dataset.
            const void* end = memchr(name, 0, static_cast<size_t>(areaEnd - position));
            if (!end) return false;
            position = static_cast<const unsigned char*>(end) - pack + 1;
            if (position + kFieldTailLength > areaEnd) return false;
            const unsigned char* tail = pack + position;
            ColumnView& described = view.columns[column];
            described.name = reinterpret_cast<const char*>(name);
            described.index = column;
            described.type = static_cast<char>(tail[0]);
            described.width = LoadBigEndian(tail + 1);
            described.scale = tail[5];
            position += kFieldTailLength;
            smallestRow += SmallestValue(described.type);
        }
        // This bounds the value loop below by the bytes actually received.
        if (!RowsFitBytes(columnCount, rowCount, smallestRow, areaEnd - position)) return false;

        view.rowStart = pack + position;
        view.areaEnd = pack + areaEnd;
        view.rowValues.resize(columnCount);
        ValueView value;
        // Checking every value now is what lets IndexRow read rows later without bounds tests.
        for (int row = 0; row < rowCount; ++row) {
            for (int column = 0; column < columnCount; ++column) {
                long long size = ReadValue(view.columns[column], pack + position, areaEnd - position, &value);
                if (size < 0) return false;
                position += size;
            }
        }
    } catch (const std::bad_alloc&) {
        // Allocation failures are reported as a malformed pack.
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    // Bytes left at the end of the area are skipped: the next dataset starts after it.
    view.row = 0;
    view.rowIndexed = false;
    // A dataset with no rows starts at its end.
    view.end = rowCount > 0 ? 0 : 1;
    *nextOffset = static_cast<int>(areaEnd);
    return true;
}

int CPackReader::SelectDataset(int index) {
    // Selecting a dataset does not reset its row, so each dataset keeps its own position.
    if (!m_pBizPackHead || index < 0 || index >= m_nDatasetCount) return 0;
    m_nCurrentIndex = index;
    m_pCurrentDataset = &m_datasets[index];
    return 1;
}

int CPackReader::SelectDataset(const char* name) {
    if (!m_pBizPackHead) return 0;
    if (!name || *name == '\0') return SelectDataset(0);
    // Dataset 0 answers only to the empty name.
    for (int index = 1; index < m_nDatasetCount; ++index) {
        // Datasets are searched from index 1 upward, so the lowest index with the name wins.
        if (strcmp(m_datasets[index].name, name) == 0) return SelectDataset(index);
    }
    return 0;
}

}  // namespace bundrel
