// The text pack format: exact bytes of the packer, reading the first dataset back, and packs
// whose header does not match their bytes.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>

#include "bundrel_library.h"
#include "pack_handles.h"
#include "pack_literal.h"

namespace packtest {
namespace {

// Format version 1, the text packer.
const int kText = 1;

// Columns a and b, then the values x and 5.
void PackSmallDataset(IPacker* packer) {
    packer->StartPack();
    packer->DefineField("a", 'S', 10, 0);
    packer->DefineField("b", 'I', 10, 0);
    packer->PutText("x");
    packer->PutInt(5);
    packer->FinishPack();
}

TEST(TextPack, WritesTheSmallDatasetByteForByte) {
    Packer packer(kText);
    PackSmallDataset(packer.get());
    // A five-digit column count and a ten-digit row count, then names and values, each followed by
    // 0x01: 6 + 11 + 4 + 4 makes 25 bytes.
    const char expected[] = "00002\x01" "0000000001\x01" "a\x01" "b\x01" "x\x01" "5\x01";
    EXPECT_EQ(packer.Bytes(), S(expected));
    EXPECT_EQ(packer->PackLength(), 25);
}

TEST(TextPack, FinishesAnEmptyPackAsOnePlaceholderHeader) {
    Packer packer(kText);
    packer->StartPack();
    packer->FinishPack();
    // With nothing defined the header still holds zero counts at full width.
    EXPECT_EQ(packer.Bytes(), S("00000\x01" "0000000000\x01"));
}

TEST(TextPack, CountsOnlyCompleteRows) {
    Packer packer(kText);
    packer->StartPack();
    packer->DefineField("a", 'S', 10, 0);
    packer->DefineField("b", 'S', 10, 0);
    packer->PutText("1");
    packer->PutText("2");
    packer->PutText("3");
    packer->FinishPack();
    // Three values into two columns: the header counts one row, leaving the unfinished second row
    // out of the count.
    EXPECT_EQ(packer.Bytes().substr(0, 17), S("00002\x01" "0000000001\x01"));
}

TEST(TextPack, WritesDoublesWithTheLargestScaleSeen) {
    Packer packer(kText);
    packer->StartPack();
    packer->DefineField("p", 'F', 10, 2);
    packer->PutDouble(1.5);
    packer->FinishPack();
    // Scale 2 still gives nine decimals, the text packer's least.
    EXPECT_EQ(packer.Bytes().substr(19), S("1.500000000\x01"));

    packer->StartPack();
    packer->DefineField("p", 'F', 20, 12);
    packer->PutDouble(1.5);
    packer->FinishPack();
    // A larger scale raises the precision to twelve decimals.
    EXPECT_EQ(packer.Bytes().substr(19), S("1.500000000000\x01"));

    // The precision stays with the packer for its later packs.
    packer->StartPack();
    packer->DefineField("p", 'F', 10, 2);
    packer->PutDouble(1.5);
    packer->FinishPack();
    EXPECT_EQ(packer.Bytes().substr(19), S("1.500000000000\x01"));
}

TEST(TextPack, GrowsItsBufferByHalfAgainAtLeast) {
    Packer packer(kText);
    packer->StartPack();
    packer->DefineField("a", 'S', 255, 0);
    const std::string value(100, 'v');
    int capacity = packer->BufferCapacity();
    int growths = 0;
    for (int i = 0; i < 20000; ++i) {
        // Each put adds 101 bytes, the value and its separator.
        int length = packer->PackLength();
        ASSERT_GE(packer->PutText(value.c_str()), 0);
        int grown = packer->BufferCapacity();
        if (grown != capacity) {
            ++growths;
            // Each growth adds at least half the old capacity and leaves room for the value just
            // put plus 1024 bytes more.
            EXPECT_GE(grown, capacity + capacity / 2) << "after " << capacity;
            EXPECT_GE(grown, length + 101 + 1024) << "after " << capacity;
            capacity = grown;
        }
        ASSERT_LT(packer->PackLength(), capacity);
    }
    // Two megabytes in a few dozen steps rather than one step per kilobyte.
    EXPECT_LE(growths, 20);
    packer->FinishPack();
    // A 17-byte header, "a" with its separator, then 20000 values of 101 bytes; FinishPack keeps
    // the header at the same width.
    EXPECT_EQ(packer.Bytes().size(), 17u + 2 + 20000u * 101);
}

TEST(TextPack, RefusesTheSeparatorAndRawValues) {
    Packer packer(kText);
    packer->StartPack();
    packer->DefineField("a", 'S', 10, 0);
    int length = packer->PackLength();
    // The separator byte and raw values are refused with -1 and write nothing.
    EXPECT_EQ(packer->PutChar('\x01'), -1);
    EXPECT_EQ(packer->PutRaw("ab", 2), -1);
    EXPECT_EQ(packer->PackLength(), length);
    // A put returns the new pack length: '\0' writes an empty value, just one separator, and 'q'
    // then adds two bytes.
    EXPECT_EQ(packer->PutChar('\0'), length + 1);
    EXPECT_EQ(packer->PutChar('q'), length + 3);
}

TEST(TextPack, StartsEachNewPackUnfinished) {
    // A buffer adopted with a finished pack in it; the next pack made in it must be finished
    // by FinishPack like any other.
    Packer source(kText);
    PackSmallDataset(source.get());
    std::string old = source.Bytes();
    char* buffer = static_cast<char*>(malloc(old.size()));
    memcpy(buffer, old.data(), old.size());

    Packer packer(kText);
    // UseBuffer takes the bytes, their length and the capacity; the buffer comes from malloc
    // because Packer's destructor frees the pack buffer with free().
    packer->UseBuffer(buffer, static_cast<int>(old.size()), static_cast<int>(old.size()));
    packer->FinishPack();
    EXPECT_EQ(packer.Bytes(), old) << "an adopted pack is already finished";

    packer->StartPack();
    packer->DefineField("c", 'S', 10, 0);
    packer->PutText("first");
    packer->PutText("second");
    packer->FinishPack();
    IUnPacker* back = packer->ReadBack();
    ASSERT_NE(back, nullptr);
    // Both rows count, so the new pack was built from StartPack rather than appended to the
    // adopted one.
    EXPECT_EQ(back->RowTotal(), 2);
    EXPECT_STREQ(back->TextValue("c"), "first");
    back->NextRow();
    EXPECT_STREQ(back->TextValue("c"), "second");
}

TEST(TextPack, ReadsColumnsByOneBasedPositionAndValuesByIndex) {
    Packer packer(kText);
    PackSmallDataset(packer.get());
    UnPacker reader(packer.Bytes());
    ASSERT_NE(reader.get(), nullptr);
    EXPECT_EQ(reader->DatasetTotal(), 1);
    EXPECT_EQ(reader->ColumnCount(), 2);
    EXPECT_EQ(reader->RowTotal(), 1);
    // Name lookups give one-based positions with 0 for none, while ColumnName and TextValue take
    // zero-based indexes.
    EXPECT_EQ(reader->ColumnIndexOf("a"), 1);
    EXPECT_EQ(reader->ColumnIndexOf("b"), 2);
    EXPECT_EQ(reader->ColumnIndexOf("c"), 0);
    EXPECT_STREQ(reader->ColumnName(1), "b");
    EXPECT_EQ(reader->ColumnName(2), nullptr);
    // The text format stores no types, so every column reads as 'S', width 255, scale 0.
    EXPECT_EQ(reader->ColumnType(0), 'S');
    EXPECT_EQ(reader->ColumnWidth(0), 255);
    EXPECT_EQ(reader->ColumnScale(0), 0);

    EXPECT_STREQ(reader->TextValue(1), "5");
    EXPECT_STREQ(reader->TextValue("a"), "x");
    // A missing name or a bad index reads as null text or 0.
    EXPECT_EQ(reader->TextValue("c"), nullptr);
    EXPECT_EQ(reader->TextValue(-1), nullptr);
    EXPECT_EQ(reader->IntValue("b"), 5);
    EXPECT_EQ(reader->IntValue("c"), 0);
    EXPECT_EQ(reader->DoubleValue(1), 5.0);
    EXPECT_EQ(reader->CharValue("a"), 'x');
    int length = 77;
    // A failed RawValue leaves the length untouched; by index it gives the text and its length.
    EXPECT_EQ(reader->RawValue("c", &length), nullptr);
    EXPECT_EQ(length, 77);
    EXPECT_STREQ(static_cast<const char*>(reader->RawValue(0, &length)), "x");
    EXPECT_EQ(length, 1);

    EXPECT_EQ(reader->AtEnd(), 0);
    reader->NextRow();
    EXPECT_EQ(reader->AtEnd(), 1);
    // Only dataset 0 exists; index 1 and any name are refused.
    EXPECT_EQ(reader->SelectDataset(0), 1);
    EXPECT_EQ(reader->SelectDataset(1), 0);
    EXPECT_EQ(reader->SelectDataset(""), 0);
}

TEST(TextPack, OpensADatasetWithoutRowsAtItsEnd) {
    Packer packer(kText);
    packer->StartPack();
    packer->DefineField("a", 'S', 10, 0);
    packer->DefineField("b", 'S', 10, 0);
    packer->FinishPack();
    UnPacker reader(packer.Bytes());
    ASSERT_NE(reader.get(), nullptr);
    // A dataset without rows is at its end from the start, and its values read as null or 0.
    EXPECT_EQ(reader->HasNoRows(), 1);
    EXPECT_EQ(reader->AtEnd(), 1);
    EXPECT_EQ(reader->TextValue(0), nullptr);
    EXPECT_EQ(reader->IntValue(1), 0);
}

TEST(TextPack, ReadsOnlyTheFirstDataset) {
    Packer packer(kText);
    packer->StartPack();
    packer->DefineField("a", 'S', 10, 0);
    packer->PutText("one");
    packer->OpenDataset("second", 0);
    packer->DefineField("z", 'S', 10, 0);
    packer->PutText("two");
    packer->FinishPack();
    std::string bytes = packer.Bytes();
    // OpenDataset writes a second header after the first dataset: "a\x01" and "one\x01" fill bytes
    // 17 to 22, so it starts at 23; each header counts one column and one row.
    EXPECT_EQ(bytes.substr(0, 17), S("00001\x01" "0000000001\x01"));
    EXPECT_EQ(bytes.substr(23, 17), S("00001\x01" "0000000001\x01"));

    UnPacker reader(bytes);
    ASSERT_NE(reader.get(), nullptr);
    // The reader sees only the first header and its dataset.
    EXPECT_EQ(reader->DatasetTotal(), 1);
    EXPECT_STREQ(reader->TextValue("a"), "one");
    EXPECT_EQ(reader->ColumnIndexOf("z"), 0);
    reader->NextRow();
    EXPECT_EQ(reader->AtEnd(), 1);
}

TEST(TextPack, SplitsATextHoldingTheSeparator) {
    Packer packer(kText);
    packer->StartPack();
    packer->DefineField("a", 'S', 10, 0);
    packer->DefineField("b", 'S', 10, 0);
    // The separator inside a text is not escaped, so reading splits it into "x" for a and "y" for
    // b.
    packer->PutText("x\x01y");
    packer->PutText("z");
    packer->FinishPack();
    UnPacker reader(packer.Bytes());
    ASSERT_NE(reader.get(), nullptr);
    EXPECT_STREQ(reader->TextValue("a"), "x");
    EXPECT_STREQ(reader->TextValue("b"), "y");
}

TEST(TextPack, ReadsItsOwnPackAgainAfterOpeningIt) {
    Packer packer(kText);
    PackSmallDataset(packer.get());
    // ReadBack opens the packer's own buffer in place.
    ASSERT_NE(packer->ReadBack(), nullptr);
    // Opening put 0 bytes over the separators; the pack still opens.
    EXPECT_EQ(packer.Bytes(), S("00002\0" "0000000001\0" "a\0" "b\0" "x\0" "5\0"));
    IUnPacker* again = packer->ReadBack();
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->TextValue("b"), "5");
    // Dispose returns 0 for an unpacker from ReadBack.
    EXPECT_EQ(again->Dispose(), 0);
    // Disposing of it leaves the packer able to make a new one.
    IUnPacker* fresh = packer->ReadBack();
    ASSERT_NE(fresh, nullptr);
    EXPECT_STREQ(fresh->TextValue(0), "x");
}

TEST(TextPack, OpensBytesWithoutSeparatorAsAnEmptyDataset) {
    // Bytes with no separator open as a dataset of no columns rather than being refused.
    UnPacker reader("abc");
    ASSERT_NE(reader.get(), nullptr);
    EXPECT_EQ(reader->ColumnCount(), 0);
    EXPECT_EQ(reader->AtEnd(), 1);
    EXPECT_EQ(reader->TextValue(0), nullptr);
}

TEST(TextPack, RefusesHeadersThatDoNotMatchTheBytes) {
    // Attach gives -1 for a negative count and -4 when the counts ask for more bytes than the pack
    // holds or exceed any int, as 9999999999 does.
    const struct {
        const char* label;
        std::string pack;
        int result;
    } cases[] = {
        {"cut in the values", S("00002\x01" "0000000001\x01" "a\x01" "b\x01" "x\x01" "5"), -4},
        {"cut in the row count", S("00002\x01" "00000"), -4},
        {"negative columns", S("-0001\x01" "0000000001\x01" "a\x01"), -1},
        {"negative rows", S("00002\x01" "-000000001\x01" "a\x01" "b\x01"), -1},
        {"rows past the data", S("00002\x01" "0000100000\x01" "a\x01" "b\x01" "x\x01" "5\x01"), -4},
        {"rows past any int", S("00002\x01" "9999999999\x01" "a\x01" "b\x01"), -4},
        {"columns past the data", S("99999\x01" "0000000000\x01" "a\x01"), -4},
    };
    IPackService* service = Service();
    ASSERT_NE(service, nullptr);
    Packer packer(kText);
    PackSmallDataset(packer.get());
    // The reader starts on a valid pack, so each failed Attach must also drop what it held before.
    UnPacker reader(packer.Bytes());
    ASSERT_NE(reader.get(), nullptr);
    for (const auto& c : cases) {
        // Attach gives the format's error; the service turns it into a null unpacker.
        std::string bytes = c.pack;
        EXPECT_EQ(reader->Attach(&bytes[0], static_cast<int>(bytes.size())), c.result)
            << c.label;
        // After a failed Attach the reader is empty and at its end.
        EXPECT_EQ(reader->ColumnCount(), 0) << c.label;
        EXPECT_EQ(reader->TextValue(0), nullptr) << c.label;
        EXPECT_EQ(reader->AtEnd(), 1) << c.label;
        bytes = c.pack;
        EXPECT_EQ(service->CreateUnPacker(&bytes[0], static_cast<int>(bytes.size())), nullptr)
            << c.label;
    }
}

}  // namespace
}  // namespace packtest
