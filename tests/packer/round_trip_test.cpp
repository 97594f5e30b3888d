// Random record sets packed in each format and read back: every dataset, column and value must
// come back as it went in.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdio.h>

#include <random>
#include <string>
#include <vector>

#include "bundrel_library.h"
#include "pack_handles.h"

namespace packtest {
namespace {

struct Column {
    std::string name;
    char type;
    int width;
    int scale;
};

// What a value must read back as.
struct Expected {
    std::string text;  // the text, or the raw bytes of an 'R' column
    // Set for 'I', 'C', 'F' and 'D' values only, the ones whose IntValue and DoubleValue are
    // checked; number is what IntValue must return and real what DoubleValue must.
    bool numeric = false;
    int number = 0;
    double real = 0.0;
};

// The first dataset keeps an empty name, as it is the one the pack starts with.
struct Dataset {
    std::string name;
    std::vector<Column> columns;
    std::vector<std::vector<Expected>> rows;
};

// Built on a seeded mt19937, so every run builds the same packs and a failing pack number can be
// replayed.
class RecordSetMaker {
public:
    explicit RecordSetMaker(unsigned seed) : random_(seed) {}

    // Both ends are included.
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // Bytes from `lowest` to 255: the text format cannot carry 0 and 0x01, the binary format 0.
    std::string Bytes(int length, int lowest) {
        std::string bytes;
        for (int i = 0; i < length; ++i) bytes += static_cast<char>(Between(lowest, 255));
        return bytes;
    }

    // The expected text of a binary 'F' or 'D' value; a sign, nine integer digits, a point and
    // nine decimals fit easily in 64 chars.
    std::string Decimal(double value, int scale) {
        char text[64];
        _snprintf(text, sizeof text, "%.*lf", scale, value);
        return text;
    }

    // A decimal of at most `scale` places, as the nearest double (one division rounds once).
    double Real(int scale) {
        double power = 1;
        for (int i = 0; i < scale; ++i) power *= 10;
        // Scale 3 and a draw of 123456789 give the double nearest 123456.789; powers up to 10^6
        // are exact, so only the division rounds and printing at that scale gives back the drawn
        // digits.
        return Between(-999999999, 999999999) / power;
    }

private:
    std::mt19937 random_;
};

// Packs a record set in the binary format, keeping what each value must read back as.
std::vector<Dataset> PackBinary(RecordSetMaker& make, IPacker* packer) {
    // 'D' is put like 'F' and reads back with type 'F'.
    static const char kTypes[] = {'S', 'I', 'F', 'D', 'C', 'R'};
    std::vector<Dataset> datasets(make.Between(1, 4));
    EXPECT_EQ(packer->StartPack(), 0);
    for (size_t d = 0; d < datasets.size(); ++d) {
        Dataset& dataset = datasets[d];
        // Only datasets after the first are opened and named; OpenDataset must return the new
        // dataset's index.
        if (d > 0) {
            dataset.name = "set" + std::to_string(d);
            EXPECT_EQ(packer->OpenDataset(dataset.name.c_str(), 0), static_cast<int>(d));
        }
        int columnTotal = make.Between(1, 6);
        for (int c = 0; c < columnTotal; ++c) {
            // Names c0, c1 and so on are unique within a dataset, so a name lookup finds one
            // column.
            Column column{"c" + std::to_string(c), kTypes[make.Between(0, 5)], 0, 0};
            switch (column.type) {
                case 'S': column.width = make.Between(1, 40); break;
                case 'I': column.width = 11; break;
                case 'C': column.width = 1; break;
                // A raw width of 0 is allowed, so raw values may be empty.
                case 'R': column.width = make.Between(0, 16); break;
                // 'F' and 'D' share width 30 and a scale of 0 to 6.
                default: column.width = 30; column.scale = make.Between(0, 6); break;
            }
            // In the binary format DefineField returns the zero-based index of the new column.
            EXPECT_EQ(packer->DefineField(column.name.c_str(), column.type, column.width,
                                          column.scale), c);
            dataset.columns.push_back(column);
        }
        int rowTotal = make.Between(0, 30);
        for (int r = 0; r < rowTotal; ++r) {
            std::vector<Expected> row;
            for (int c = 0; c < columnTotal; ++c) {
                const Column& column = dataset.columns[c];
                Expected value;
                int result = -1;
                if (column.type == 'S') {
                    // Bytes start from 1, as a zero would end the C string PutText receives.
                    value.text = make.Bytes(make.Between(0, column.width), 1);
                    result = packer->PutText(value.text.c_str());
                } else if (column.type == 'I') {
                    value.numeric = true;
                    value.number = make.Between(INT_MIN, INT_MAX);
                    value.real = value.number;
                    value.text = std::to_string(value.number);
                    result = packer->PutInt(value.number);
                } else if (column.type == 'C') {
                    // A 'C' value is put as an int from 0 to 255 and reads back as a signed byte:
                    // 200 gives -56 from IntValue, and its text is that one byte, or empty for 0.
                    int byte = make.Between(0, 255);
                    value.numeric = true;
                    value.number = static_cast<signed char>(byte);
                    value.real = value.number;
                    value.text = byte ? std::string(1, static_cast<char>(byte)) : std::string();
                    result = packer->PutInt(byte);
                } else if (column.type == 'R') {
                    // Raw values may hold zeros, since PutRaw takes a length.
                    value.text = make.Bytes(make.Between(0, column.width), 0);
                    result = packer->PutRaw(value.text.data(), static_cast<int>(value.text.size()));
                } else {
                    value.numeric = true;
                    value.real = make.Real(column.scale);
                    // IntValue truncates toward zero, so -3.7 must read as -3.
                    value.number = static_cast<int>(value.real);
                    // A zero is expected as "0" whatever the scale, not "0.00".
                    value.text = value.real == 0 ? "0" : make.Decimal(value.real, column.scale);
                    result = packer->PutDouble(value.real);
                }
                // Each put returns the index of the column it filled, so values must be put in
                // column order.
                EXPECT_EQ(result, c) << column.type;
                row.push_back(value);
            }
            dataset.rows.push_back(row);
        }
    }
    packer->FinishPack();
    return datasets;
}

// Packs one dataset in the text format, which stores no types and reads all values as text.
Dataset PackText(RecordSetMaker& make, IPacker* packer) {
    // No 'D' or 'R' here: the text format refuses raw values.
    static const char kTypes[] = {'S', 'I', 'F', 'C'};
    Dataset dataset;
    packer->StartPack();
    int columnTotal = make.Between(1, 6);
    for (int c = 0; c < columnTotal; ++c) {
        // The width is never read back; the text reader reports 255 for every column.
        Column column{"c" + std::to_string(c), kTypes[make.Between(0, 3)], 255,
                      make.Between(0, 6)};
        // The text format returns a positive value rather than the column index.
        EXPECT_GT(packer->DefineField(column.name.c_str(), column.type, column.width,
                                      column.scale), 0);
        dataset.columns.push_back(column);
    }
    int rowTotal = make.Between(0, 30);
    for (int r = 0; r < rowTotal; ++r) {
        std::vector<Expected> row;
        for (const Column& column : dataset.columns) {
            Expected value;
            int result = -1;
            if (column.type == 'S') {
                // Bytes start from 2, as the text format cannot carry 0 or the 0x01 separator.
                value.text = make.Bytes(make.Between(0, 40), 2);
                result = packer->PutText(value.text.c_str());
            } else if (column.type == 'I') {
                value.numeric = true;
                value.number = make.Between(INT_MIN, INT_MAX);
                value.real = value.number;
                value.text = std::to_string(value.number);
                result = packer->PutInt(value.number);
            } else if (column.type == 'C') {
                value.text = std::string(1, static_cast<char>(make.Between(2, 255)));
                result = packer->PutChar(value.text[0]);
            } else {
                // Doubles keep the packer's nine decimals: the scales here never exceed them.
                value.numeric = true;
                value.real = make.Real(column.scale);
                value.number = static_cast<int>(value.real);
                // A value of 12.34 is expected as "12.340000000".
                value.text = make.Decimal(value.real, 9);
                result = packer->PutDouble(value.real);
            }
            // A text-format put returns the new pack length, as RefusesTheSeparatorAndRawValues
            // shows, so only its sign is checked.
            EXPECT_GT(result, 0);
            row.push_back(value);
        }
        dataset.rows.push_back(row);
    }
    packer->FinishPack();
    return dataset;
}

// Reads the current dataset of the unpacker against what was packed.
void ExpectDataset(IUnPacker* reader, const Dataset& dataset, bool binary, const std::string& where) {
    // ASSERT stops before the loops below could index past what the reader holds.
    ASSERT_EQ(reader->ColumnCount(), static_cast<int>(dataset.columns.size())) << where;
    ASSERT_EQ(reader->RowTotal(), static_cast<int>(dataset.rows.size())) << where;
    EXPECT_EQ(reader->HasNoRows(), dataset.rows.empty() ? 1 : 0) << where;
    for (size_t c = 0; c < dataset.columns.size(); ++c) {
        const Column& column = dataset.columns[c];
        EXPECT_EQ(Text(reader->ColumnName(static_cast<int>(c))), column.name) << where;
        // The binary reader's column positions are zero-based and the text reader's one-based,
        // where 0 means no such column.
        EXPECT_EQ(reader->ColumnIndexOf(column.name.c_str()), static_cast<int>(binary ? c : c + 1))
            << where;
        if (binary) {
            // Column metadata is stored only in the binary format; text columns all read as 'S',
            // 255 and 0.
            EXPECT_EQ(reader->ColumnType(static_cast<int>(c)), column.type == 'D' ? 'F' : column.type);
            EXPECT_EQ(reader->ColumnWidth(static_cast<int>(c)), column.width) << where;
            EXPECT_EQ(reader->ColumnScale(static_cast<int>(c)), column.scale) << where;
        }
    }
    for (size_t r = 0; r < dataset.rows.size(); ++r) {
        EXPECT_EQ(reader->AtEnd(), 0) << where << " row " << r;
        for (size_t c = 0; c < dataset.columns.size(); ++c) {
            const Expected& value = dataset.rows[r][c];
            const char* name = dataset.columns[c].name.c_str();
            std::string at = where + " row " + std::to_string(r) + " column " + name;
            // Raw values are compared with their length since they may hold zeros, and get no text
            // or numeric checks.
            if (dataset.columns[c].type == 'R') {
                int length = -1;
                const char* raw = static_cast<const char*>(reader->RawValue(name, &length));
                EXPECT_EQ(std::string(raw, length), value.text) << at;
                continue;
            }
            // Lookup by index and by name must give the same text.
            EXPECT_EQ(Text(reader->TextValue(static_cast<int>(c))), value.text) << at;
            EXPECT_EQ(Text(reader->TextValue(name)), value.text) << at;
            // CharValue is the first byte, and '\0' for an empty text such as a 'C' column holding
            // 0.
            EXPECT_EQ(reader->CharValue(name), value.text.empty() ? '\0' : value.text[0]) << at;
            if (value.numeric) {
                EXPECT_EQ(reader->IntValue(name), value.number) << at;
                // Exact equality holds because the stored text carries every drawn digit, and
                // reading it gives the nearest double again, the very value Real returned.
                EXPECT_EQ(reader->DoubleValue(static_cast<int>(c)), value.real) << at;
            }
        }
        reader->NextRow();
    }
    // After the last NextRow the reader must report its end.
    EXPECT_EQ(reader->AtEnd(), 1) << where;
}

TEST(PackRoundTrip, ReadsBackRandomRecordSetsInTheBinaryFormat) {
    RecordSetMaker make(20051207);
    // Every pack draws its own number of datasets, columns, types and rows from the one maker.
    for (int pack = 0; pack < 200; ++pack) {
        Packer packer(33);
        std::vector<Dataset> datasets = PackBinary(make, packer.get());
        UnPacker reader(packer.Bytes());
        ASSERT_NE(reader.get(), nullptr) << "pack " << pack;
        ASSERT_EQ(reader->DatasetTotal(), static_cast<int>(datasets.size()));
        // Named datasets by name, the unnamed one by index, last to first.
        for (size_t d = datasets.size(); d-- > 0;) {
            if (d > 0) {
                // SelectDataset returns 1 whether the dataset is chosen by name or by index.
                ASSERT_EQ(reader->SelectDataset(datasets[d].name.c_str()), 1);
            } else {
                ASSERT_EQ(reader->SelectDataset(0), 1);
            }
            ExpectDataset(reader.get(), datasets[d], true,
                          "pack " + std::to_string(pack) + " dataset " + std::to_string(d));
        }
    }
}

TEST(PackRoundTrip, ReadsBackRandomRecordSetsInTheTextFormat) {
    RecordSetMaker make(1);
    for (int pack = 0; pack < 200; ++pack) {
        // Version 1 gives the text packer, which holds a single dataset per pack here.
        Packer packer(1);
        Dataset dataset = PackText(make, packer.get());
        UnPacker reader(packer.Bytes());
        ASSERT_NE(reader.get(), nullptr) << "pack " << pack;
        ExpectDataset(reader.get(), dataset, false, "pack " + std::to_string(pack));
    }
}

}  // namespace
}  // namespace packtest
