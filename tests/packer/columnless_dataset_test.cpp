// Datasets whose head declares no columns. No packer of either format writes rows without
// columns, yet one changed byte of a valid pack makes a head claim them: such a dataset is
// refused, however few rows it claims. One of no rows opens empty.
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdio.h>

#include <string>

#include "bundrel_library.h"
#include "fenced_buffer.h"
#include "pack_handles.h"
#include "pack_literal.h"

namespace packtest {
namespace {

const int kText = 1;
const int kBinary = 33;

std::string BigEndian(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (24 - 8 * i));
    return bytes;
}

// A binary dataset: its name, a head of no columns, and no bytes after the head.
std::string ColumnlessBinaryDataset(const std::string& name, uint32_t rows) {
    return name + '\0' + BigEndian(0) + BigEndian(rows) + BigEndian(0) + BigEndian(0);
}

std::string ColumnlessBinaryPack(uint32_t rows) {
    return S("!\x01\x03") + ColumnlessBinaryDataset("", rows);
}

// Dataset 0 with column a holding xy, then the columnless dataset "none", then dataset "after"
// with column b holding z.
std::string BinaryPackWithColumnlessMiddle(uint32_t rows) {
    return S("!\x03\x03"
             "\0"
             "\0\0\0\x01" "\0\0\0\x01" "\0\0\0\x0b" "\0\0\0\0"
             "a\0" "S" "\0\0\0\x0a" "\0"
             "xy\0") +
           ColumnlessBinaryDataset("none", rows) +
           S("after\0"
             "\0\0\0\x01" "\0\0\0\x01" "\0\0\0\x0a" "\0\0\0\0"
             "b\0" "S" "\0\0\0\x01" "\0"
             "z\0");
}

std::string ColumnlessTextPack(int rows, const std::string& after = "") {
    char head[32];
    _snprintf(head, sizeof head, "00000\x01%010d\x01", rows);
    head[sizeof head - 1] = '\0';
    return head + after;
}

// What each format answers for a column that does not exist.
struct MissingColumn {
    bool textIsNull;   // text format: null; binary: the empty text
    int indexOfName;   // ColumnIndexOf of a missing name
    int width;         // ColumnWidth of any index
};

const MissingColumn kTextAnswers = {true, 0, 255};
const MissingColumn kBinaryAnswers = {false, -1, 1};

// Every call of the current row reads as a row of no values.
void ExpectRowOfNoValues(IUnPacker* reader, const MissingColumn& missing, const std::string& at) {
    for (int column = -1; column <= 1; ++column) {
        const char* text = reader->TextValue(column);
        if (missing.textIsNull) {
            EXPECT_EQ(text, nullptr) << at << " column " << column;
        } else {
            EXPECT_STREQ(text, "") << at << " column " << column;
        }
        EXPECT_EQ(reader->CharValue(column), '\0') << at << " column " << column;
        EXPECT_EQ(reader->IntValue(column), 0) << at << " column " << column;
        EXPECT_EQ(reader->DoubleValue(column), 0.0) << at << " column " << column;
        int length = 0;
        reader->RawValue(column, &length);
        EXPECT_EQ(length, 0) << at << " column " << column;
        EXPECT_EQ(reader->ColumnType(column), 'S') << at << " column " << column;
        EXPECT_EQ(reader->ColumnScale(column), 0) << at << " column " << column;
        EXPECT_EQ(reader->ColumnWidth(column), missing.width) << at << " column " << column;
    }
    const char* name = "a";
    const char* text = reader->TextValue(name);
    if (missing.textIsNull) {
        EXPECT_EQ(text, nullptr) << at;
    } else {
        EXPECT_STREQ(text, "") << at;
    }
    EXPECT_EQ(reader->ColumnIndexOf(name), missing.indexOfName) << at;
    EXPECT_EQ(reader->CharValue(name), '\0') << at;
    EXPECT_EQ(reader->IntValue(name), 0) << at;
    EXPECT_EQ(reader->DoubleValue(name), 0.0) << at;
    int length = 0;
    reader->RawValue(name, &length);
    EXPECT_EQ(length, 0) << at;
    EXPECT_EQ(reader->IsNullValue(), 0) << at;
}

struct EmptyCase {
    const char* label;
    int format;
    std::string pack;
    const char* dataset;  // selected by name; null leaves the first dataset current
};

TEST(ColumnlessDataset, OpensOneOfNoRowsAsEmptyAndStaysInThePack) {
    const EmptyCase cases[] = {
        {"binary, alone", kBinary, ColumnlessBinaryPack(0), nullptr},
        {"binary, between datasets", kBinary, BinaryPackWithColumnlessMiddle(0), "none"},
        // The text packer's placeholder header, as it stands in a pack that was never filled.
        {"text, placeholder header", kText, ColumnlessTextPack(0), nullptr},
        {"text, placeholder header and bytes after", kText, ColumnlessTextPack(0, "x\x01y\x01"), nullptr},
    };
    ASSERT_NE(Service(), nullptr);
    for (const EmptyCase& c : cases) {
        const MissingColumn& missing = c.format == kText ? kTextAnswers : kBinaryAnswers;
        FencedBuffer fence(c.pack.size());
        ASSERT_TRUE(fence.Ready());
        char* pack = fence.Place(c.pack);
        IUnPacker* reader = Service()->CreateUnPacker(pack, static_cast<int>(c.pack.size()));
        ASSERT_NE(reader, nullptr) << c.label;
        if (c.dataset) {
            EXPECT_EQ(reader->SelectDataset(c.dataset), 1) << c.label;
        }
        EXPECT_EQ(reader->ColumnCount(), 0) << c.label;
        EXPECT_EQ(reader->RowTotal(), 0) << c.label;
        EXPECT_EQ(reader->HasNoRows(), 1) << c.label;
        EXPECT_EQ(reader->AtEnd(), 1) << c.label;
        ExpectRowOfNoValues(reader, missing, c.label);
        reader->NextRow();
        EXPECT_EQ(reader->AtEnd(), 1) << c.label << " after the end";
        ExpectRowOfNoValues(reader, missing, std::string(c.label) + " after the end");

        // The empty dataset leaves the other datasets as they were.
        if (c.dataset) {
            EXPECT_EQ(reader->SelectDataset("after"), 1) << c.label;
            EXPECT_STREQ(reader->TextValue("b"), "z") << c.label;
            EXPECT_EQ(reader->SelectDataset(0), 1) << c.label;
            EXPECT_STREQ(reader->TextValue("a"), "xy") << c.label;
        }
        Service()->DeleteUnPacker(reader);
    }
}

struct ClaimCase {
    const char* label;
    int format;
    std::string pack;
    int error;  // what Attach returns
};

TEST(ColumnlessDataset, RefusesOneThatClaimsRows) {
    // The shortest heads that claim the most rows: 20 bytes binary, 17 bytes text.
    ASSERT_EQ(ColumnlessBinaryPack(0x7fffffff).size(), 20u);
    ASSERT_EQ(ColumnlessTextPack(0x7fffffff).size(), 17u);
    const ClaimCase cases[] = {
        {"binary, the most rows", kBinary, ColumnlessBinaryPack(0x7fffffff), -5},
        {"binary, one row", kBinary, ColumnlessBinaryPack(1), -5},
        {"binary, several rows", kBinary, ColumnlessBinaryPack(7), -5},
        {"binary, between datasets, one row", kBinary, BinaryPackWithColumnlessMiddle(1), -5},
        {"binary, between datasets, the most rows", kBinary, BinaryPackWithColumnlessMiddle(0x7fffffff), -5},
        {"text, the most rows", kText, ColumnlessTextPack(0x7fffffff), -4},
        {"text, one row", kText, ColumnlessTextPack(1), -4},
        {"text, several rows", kText, ColumnlessTextPack(6), -4},
        {"text, several rows and bytes after", kText, ColumnlessTextPack(3, "x\x01y\x01"), -4},
    };
    IPackService* service = Service();
    ASSERT_NE(service, nullptr);
    // Readers that hold a dataset of rows when the refused pack comes.
    UnPacker binary(BinaryPackWithColumnlessMiddle(0));
    UnPacker text(S("00001\x01" "0000000001\x01" "a\x01" "xy\x01"));
    ASSERT_NE(binary.get(), nullptr);
    ASSERT_NE(text.get(), nullptr);
    for (const ClaimCase& c : cases) {
        IUnPacker* reader = c.format == kText ? text.get() : binary.get();
        std::string bytes = c.pack;
        EXPECT_EQ(reader->Attach(&bytes[0], static_cast<int>(bytes.size())), c.error) << c.label;
        EXPECT_EQ(reader->RowTotal(), 0) << c.label;
        EXPECT_EQ(reader->ColumnCount(), 0) << c.label;
        EXPECT_EQ(reader->AtEnd(), 1) << c.label;
        bytes = c.pack;
        EXPECT_EQ(service->CreateUnPacker(&bytes[0], static_cast<int>(bytes.size())), nullptr)
            << c.label;
    }
}

}  // namespace
}  // namespace packtest
