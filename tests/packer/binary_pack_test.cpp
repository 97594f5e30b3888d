// The binary pack format: exact bytes, what each column type takes and refuses, datasets and
// names, and packs whose heads do not match their bytes.
#include <gtest/gtest.h>

#include <limits.h>

#include <functional>
#include <string>

#include "bundrel_library.h"
#include "pack_handles.h"
#include "pack_literal.h"

namespace packtest {
namespace {

const int kBinary = 33;

// One column a ('S', width 10) holding the text xy.
const std::string kSmallPack = S(
    "!\x01\x03"
    "\0"
    "\0\0\0\x01" "\0\0\0\x01" "\0\0\0\x0b" "\0\0\0\0"
    "a\0" "S" "\0\0\0\x0a" "\0"
    "xy\0");
// Offsets in kSmallPack.
const size_t kRowCountAt = 8;
const size_t kDataLenLowByteAt = 15;

// Runs the whole write path once. StartPack gives a 1024-byte buffer, DefineField returns column
// index 0, and PutText fills that column. Calling FinishPack a second time must leave the bytes
// unchanged, so finishing is idempotent.
TEST(BinaryPack, WritesTheSmallPackByteForByte) {
    Packer packer(kBinary);
    EXPECT_EQ(packer->StartPack(), 0);
    EXPECT_EQ(packer->BufferCapacity(), 1024);
    EXPECT_EQ(packer->DefineField("a", 'S', 10, 0), 0);
    EXPECT_EQ(packer->PutText("xy"), 0);
    packer->FinishPack();
    EXPECT_EQ(packer.Bytes(), kSmallPack);
    packer->FinishPack();
    EXPECT_EQ(packer.Bytes(), kSmallPack);
}

// One row of the value table. The loop below defines a single column "v" from type, width and
// scale, then calls put once. If taken is true, put must return 0 and one row must read back as
// stored. If false, put must return -1, leave PackLength unchanged and produce no row.
struct ValueCase {
    const char* label;
    char type;
    int width;
    int scale;
    // Receives the raw IPacker from packer.get() and returns what the Put call returned.
    std::function<int(IPacker*)> put;
    bool taken;
    std::string stored;  // what the column reads back: the text, or the raw bytes
};

TEST(BinaryPack, StoresWhatEachColumnTypeHoldsAndRefusesTheRest) {
    const ValueCase cases[] = {
        {"C takes 0", 'C', 1, 0, [](IPacker* p) { return p->PutInt(0); }, true, ""},
        {"C takes 255", 'C', 1, 0, [](IPacker* p) { return p->PutInt(255); }, true, "\xff"},
        {"C refuses 300", 'C', 1, 0, [](IPacker* p) { return p->PutInt(300); }, false, ""},
        {"C refuses -1", 'C', 1, 0, [](IPacker* p) { return p->PutInt(-1); }, false, ""},
        {"C takes the empty text", 'C', 1, 0, [](IPacker* p) { return p->PutText(""); }, true, ""},
        {"C takes one character", 'C', 1, 0, [](IPacker* p) { return p->PutText("A"); }, true, "A"},
        {"C refuses two characters", 'C', 1, 0, [](IPacker* p) { return p->PutText("AB"); }, false, ""},
        {"C refuses a double", 'C', 1, 0, [](IPacker* p) { return p->PutDouble(1.0); }, false, ""},
        {"C takes a char", 'C', 1, 0, [](IPacker* p) { return p->PutChar('z'); }, true, "z"},
        {"C refuses raw bytes", 'C', 1, 0, [](IPacker* p) { return p->PutRaw("a", 1); }, false, ""},
        {"S takes its width", 'S', 3, 0, [](IPacker* p) { return p->PutText("abc"); }, true, "abc"},
        {"S refuses past its width", 'S', 3, 0, [](IPacker* p) { return p->PutText("abcd"); }, false, ""},
        {"S takes null as empty", 'S', 3, 0, [](IPacker* p) { return p->PutText(nullptr); }, true, ""},
        {"S takes a char as text", 'S', 3, 0, [](IPacker* p) { return p->PutChar('q'); }, true, "q"},
        {"S takes char 0 as empty", 'S', 3, 0, [](IPacker* p) { return p->PutChar('\0'); }, true, ""},
        {"S takes an int that fits", 'S', 3, 0, [](IPacker* p) { return p->PutInt(123); }, true, "123"},
        {"S refuses an int too wide", 'S', 3, 0, [](IPacker* p) { return p->PutInt(1234); }, false, ""},
        {"S refuses raw bytes", 'S', 3, 0, [](IPacker* p) { return p->PutRaw("a", 1); }, false, ""},
        {"R takes its width", 'R', 4, 0, [](IPacker* p) { return p->PutRaw("a\0cd", 4); }, true, S("a\0cd")},
        {"R takes no bytes", 'R', 4, 0, [](IPacker* p) { return p->PutRaw("", 0); }, true, ""},
        {"R refuses past its width", 'R', 4, 0, [](IPacker* p) { return p->PutRaw("abcde", 5); }, false, ""},
        {"R refuses a negative length", 'R', 4, 0, [](IPacker* p) { return p->PutRaw("a", -1); }, false, ""},
        {"R refuses text", 'R', 4, 0, [](IPacker* p) { return p->PutText("a"); }, false, ""},
        {"R refuses an int", 'R', 4, 0, [](IPacker* p) { return p->PutInt(1); }, false, ""},
        {"R refuses a double", 'R', 4, 0, [](IPacker* p) { return p->PutDouble(1.0); }, false, ""},
        {"R refuses a char", 'R', 4, 0, [](IPacker* p) { return p->PutChar('a'); }, false, ""},
        {"I takes the smallest int", 'I', 11, 0, [](IPacker* p) { return p->PutInt(INT_MIN); }, true, "-2147483648"},
        {"I refuses it one narrower", 'I', 10, 0, [](IPacker* p) { return p->PutInt(INT_MIN); }, false, ""},
        {"I takes a char as signed", 'I', 5, 0, [](IPacker* p) { return p->PutChar('\xff'); }, true, "-1"},
        {"F writes its scale", 'F', 30, 3, [](IPacker* p) { return p->PutDouble(2.5); }, true, "2.500"},
        {"F writes zero as 0", 'F', 30, 2, [](IPacker* p) { return p->PutDouble(0.0); }, true, "0"},
        {"F writes a tiny value as 0", 'F', 30, 2, [](IPacker* p) { return p->PutDouble(1e-23); }, true, "0"},
        {"F writes 1e22 in full", 'F', 30, 2, [](IPacker* p) { return p->PutDouble(1e22); }, true, "10000000000000000000000.00"},
        {"F writes 1e23 as exponent", 'F', 30, 2, [](IPacker* p) { return p->PutDouble(1e23); }, true, "9.9999999999999992e+022"},
        {"F writes -1e23 as exponent", 'F', 30, 2, [](IPacker* p) { return p->PutDouble(-1e23); }, true, "-9.9999999999999992e+022"},
        {"F refuses 1e21 at scale 8", 'F', 40, 8, [](IPacker* p) { return p->PutDouble(1e21); }, false, ""},
        {"F refuses past its width", 'F', 4, 2, [](IPacker* p) { return p->PutDouble(12.5); }, false, ""},
        {"F takes an int", 'F', 10, 2, [](IPacker* p) { return p->PutInt(-7); }, true, "-7"},
    };
    // Every case gets a fresh Packer, so no state from a refused or accepted value carries into
    // the next case.
    for (const ValueCase& c : cases) {
        Packer packer(kBinary);
        packer->StartPack();
        ASSERT_EQ(packer->DefineField("v", c.type, c.width, c.scale), 0) << c.label;
        // Taken before the put so a refused put can be shown to have written nothing, comparing
        // PackLength before and after.
        int length = packer->PackLength();
        int result = c.put(packer.get());
        // Finished even after a refusal; ReadBack returns null for an unfinished pack, and the
        // refused case still needs a reader to prove the row count is 0.
        packer->FinishPack();
        IUnPacker* back = packer->ReadBack();
        ASSERT_NE(back, nullptr) << c.label;
        if (!c.taken) {
            EXPECT_EQ(result, -1) << c.label;
            EXPECT_EQ(packer->PackLength(), length) << c.label;
            EXPECT_EQ(back->RowTotal(), 0) << c.label;
            continue;
        }
        EXPECT_EQ(result, 0) << c.label;
        ASSERT_EQ(back->RowTotal(), 1) << c.label;
        // R values may contain zero bytes, as in "a\0cd", so they are compared by the length
        // RawValue reports. Reading them as text would stop at the first zero.
        if (c.type == 'R') {
            int rawLength = -1;
            const char* raw = static_cast<const char*>(back->RawValue("v", &rawLength));
            EXPECT_EQ(std::string(raw, rawLength), c.stored) << c.label;
        } else {
            EXPECT_EQ(Text(back->TextValue("v")), c.stored) << c.label;
        }
    }
}

// The C column is defined with width 9 but reads back with width 1, and the D column reads back as
// type F with its scale 4 kept. Each Put returns the index of the column it filled: 0, 1, then 0
// again on the second row. The stored 200 reads as -56 (200 - 256) through IntValue and
// DoubleValue.
TEST(BinaryPack, ReadsCharColumnsAsSignedNumbers) {
    Packer packer(kBinary);
    packer->StartPack();
    EXPECT_EQ(packer->DefineField("c", 'C', 9, 0), 0);
    EXPECT_EQ(packer->DefineField("d", 'D', 12, 4), 1);
    EXPECT_EQ(packer->PutInt(200), 0);
    EXPECT_EQ(packer->PutDouble(-1.25), 1);
    EXPECT_EQ(packer->PutText(""), 0);
    EXPECT_EQ(packer->PutDouble(3), 1);
    packer->FinishPack();
    IUnPacker* back = packer->ReadBack();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ColumnWidth(0), 1);
    EXPECT_EQ(back->ColumnType(1), 'F');
    EXPECT_EQ(back->ColumnScale(1), 4);
    EXPECT_EQ(back->IntValue("c"), -56);
    EXPECT_EQ(back->DoubleValue(0), -56.0);
    EXPECT_EQ(back->CharValue(0), '\xc8');
    EXPECT_STREQ(back->TextValue(1), "-1.2500");
    EXPECT_EQ(back->DoubleValue("d"), -1.25);
    EXPECT_EQ(back->IntValue("d"), -1);
    int length = 9;
    // RawValue on a non-R column still writes the length, setting 9 to 0.
    back->RawValue("d", &length);
    EXPECT_EQ(length, 0);
    back->NextRow();
    EXPECT_EQ(back->AtEnd(), 0);
    EXPECT_EQ(back->IntValue(0), 0);
    EXPECT_STREQ(back->TextValue(0), "");
    EXPECT_STREQ(back->TextValue(1), "3.0000");
    // Stepping past the last row sets AtEnd to 1, yet the values of the last row stay readable.
    back->NextRow();
    EXPECT_EQ(back->AtEnd(), 1);
    EXPECT_STREQ(back->TextValue(1), "3.0000");
}

// Empty and null names are refused with -1 for both datasets and columns. A 40-character dataset
// name is stored cut to 32 characters plus its terminator. A 70-character column name is cut to
// 64, which drops "ignore".
TEST(BinaryPack, CutsLongNamesAndRefusesEmptyOnes) {
    const std::string name40(40, 'n');
    const std::string name32(32, 'n');
    const std::string field70 = std::string(64, 'f') + "ignore";
    Packer packer(kBinary);
    packer->StartPack();
    EXPECT_EQ(packer->OpenDataset("", 0), -1);
    EXPECT_EQ(packer->OpenDataset(nullptr, 0), -1);
    EXPECT_EQ(packer->OpenDataset(name40.c_str(), 0), 1);
    EXPECT_EQ(packer->DefineField("", 'S', 5, 0), -1);
    EXPECT_EQ(packer->DefineField(nullptr, 'S', 5, 0), -1);
    EXPECT_EQ(packer->DefineField(field70.c_str(), 'S', 5, 0), 0);
    packer->FinishPack();
    std::string bytes = packer.Bytes();
    // After the pack head, the unnamed dataset 0 and its head comes the cut name and its head.
    EXPECT_EQ(bytes.substr(20, 33), name32 + '\0');
    EXPECT_EQ(bytes.substr(53, 4), S("\0\0\0\x01"));

    IUnPacker* back = packer->ReadBack();
    ASSERT_NE(back, nullptr);
    // Lookup compares against the stored, cut name, so the full 40-character name no longer
    // matches and selection fails with 0.
    EXPECT_EQ(back->SelectDataset(name40.c_str()), 0);
    EXPECT_EQ(back->SelectDataset(name32.c_str()), 1);
    EXPECT_EQ(std::string(back->ColumnName(0)), std::string(64, 'f'));
}

// Dataset 0 exists from StartPack, so opens 1 through 31 return their new index and the pack holds
// 32 datasets. The next open returns -2 and adds nothing.
TEST(BinaryPack, RefusesTheThirtyThirdDataset) {
    Packer packer(kBinary);
    packer->StartPack();
    for (int index = 1; index < 32; ++index) {
        EXPECT_EQ(packer->OpenDataset("d", 0), index);
    }
    EXPECT_EQ(packer->OpenDataset("d", 0), -2);
    packer->FinishPack();
    IUnPacker* back = packer->ReadBack();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->DatasetTotal(), 32);
}

// Checks call order: no column or value before StartPack, no value before the first column, and no
// new column once values exist in the dataset. The refused DefineField must leave PackLength
// unchanged.
TEST(BinaryPack, RefusesValuesWithoutColumnsAndColumnsAfterValues) {
    Packer packer(kBinary);
    EXPECT_EQ(packer->DefineField("a", 'S', 5, 0), -1) << "no pack started";
    EXPECT_EQ(packer->PutText("x"), -1);
    packer->StartPack();
    EXPECT_EQ(packer->PutText("x"), -1) << "no columns yet";
    EXPECT_EQ(packer->DefineField("a", 'S', 5, 0), 0);
    EXPECT_EQ(packer->PutText("x"), 0);
    int length = packer->PackLength();
    EXPECT_EQ(packer->DefineField("b", 'S', 5, 0), -1) << "a column among the values";
    EXPECT_EQ(packer->PackLength(), length);
    packer->FinishPack();
    // FinishPack closes the dataset, so later puts are refused. The reader still sees only the
    // single row "x".
    EXPECT_EQ(packer->PutText("y"), -1) << "no open dataset";
    UnPacker reader(packer.Bytes());
    ASSERT_NE(reader.get(), nullptr);
    EXPECT_EQ(reader->ColumnCount(), 1);
    EXPECT_STREQ(reader->TextValue(0), "x");
}

// SetDatasetCode writes to the dataset open at the time, here dataset 0. The -9 appears as four
// big-endian two's-complement bytes (0xfffffff7) at offsets 16 to 19. After FinishPack there is no
// open dataset, so the call with 3 has no effect.
TEST(BinaryPack, KeepsEachDatasetsCodeAndRowPosition) {
    Packer packer(kBinary);
    packer->StartPack();
    packer->DefineField("n", 'I', 5, 0);
    packer->PutInt(1);
    packer->PutInt(2);
    packer->SetDatasetCode(-9);
    EXPECT_EQ(packer->OpenDataset("second", 7), 1);
    packer->DefineField("m", 'S', 5, 0);
    packer->PutText("a");
    packer->PutText("b");
    packer->FinishPack();
    packer->SetDatasetCode(3);  // no open dataset: nothing changes
    std::string bytes = packer.Bytes();
    EXPECT_EQ(bytes.substr(16, 4), S("\xff\xff\xff\xf7"));

    UnPacker reader(bytes);
    ASSERT_NE(reader.get(), nullptr);
    EXPECT_EQ(reader->DatasetTotal(), 2);
    // Moves dataset 0 to its second row. The reads after switching away and back show each dataset
    // keeps its own row position.
    reader->NextRow();
    EXPECT_EQ(reader->IntValue("n"), 2);
    EXPECT_EQ(reader->SelectDataset("second"), 1);
    EXPECT_STREQ(reader->TextValue("m"), "a");
    EXPECT_EQ(reader->SelectDataset(0), 1);
    EXPECT_EQ(reader->IntValue(0), 2);
    EXPECT_EQ(reader->SelectDataset(1), 1);
    EXPECT_STREQ(reader->TextValue(0), "a");
    // Selecting by the empty name returns dataset 0. Indexes outside 0..1 and unknown names return
    // 0 and keep the current selection, which is why "n" is still found afterwards.
    EXPECT_EQ(reader->SelectDataset(""), 1);
    EXPECT_EQ(reader->ColumnIndexOf("n"), 0);
    EXPECT_EQ(reader->SelectDataset(2), 0);
    EXPECT_EQ(reader->SelectDataset(-1), 0);
    EXPECT_EQ(reader->SelectDataset("third"), 0);
    EXPECT_EQ(reader->ColumnIndexOf("n"), 0) << "a failed selection changes nothing";
}

// Inserts the name "z" into kSmallPack's head at offset 3. Even then, dataset 0 is not found by
// "z" but is found by a null name, treated like the empty one.
TEST(BinaryPack, FindsDatasetZeroOnlyByTheEmptyName) {
    std::string named = kSmallPack;
    named.insert(3, "z");
    UnPacker reader(named);
    ASSERT_NE(reader.get(), nullptr);
    EXPECT_EQ(reader->SelectDataset("z"), 0);
    EXPECT_EQ(reader->SelectDataset(nullptr), 1);
    EXPECT_STREQ(reader->TextValue("a"), "xy");
}

// Missing columns yield neutral values instead of failing: index -1, empty text, zero numbers,
// '\0', and a raw length of 0. Out-of-range column metadata reads as an unnamed S column of width
// 1 and scale 0.
TEST(BinaryPack, GivesEmptyResultsForMissingColumns) {
    UnPacker reader(kSmallPack);
    ASSERT_NE(reader.get(), nullptr);
    EXPECT_EQ(reader->ColumnIndexOf("a"), 0);
    EXPECT_EQ(reader->ColumnIndexOf("b"), -1);
    EXPECT_STREQ(reader->TextValue("b"), "");
    EXPECT_EQ(reader->IntValue("b"), 0);
    EXPECT_EQ(reader->DoubleValue(5), 0.0);
    EXPECT_EQ(reader->CharValue(-1), '\0');
    int length = 3;
    reader->RawValue("b", &length);
    EXPECT_EQ(length, 0);
    EXPECT_STREQ(reader->ColumnName(1), "");
    EXPECT_EQ(reader->ColumnType(1), 'S');
    EXPECT_EQ(reader->ColumnScale(1), 0);
    EXPECT_EQ(reader->ColumnWidth(1), 1);
    EXPECT_EQ(reader->IsNullValue(), 0);
}

// ReadBack is null until FinishPack. Afterwards the reader shares the packer's buffer, and its
// 31-byte length is kSmallPack's, since the first test shows the same calls produce those bytes.
// Dispose returns 0, and ReadBack still gives a reader after it.
TEST(BinaryPack, ReadsBackOnlyAFinishedPack) {
    Packer packer(kBinary);
    packer->StartPack();
    packer->DefineField("a", 'S', 10, 0);
    packer->PutText("xy");
    EXPECT_EQ(packer->ReadBack(), nullptr);
    packer->FinishPack();
    IUnPacker* back = packer->ReadBack();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->PackBuffer(), packer->PackBuffer());
    EXPECT_EQ(back->PackLength(), 31);
    EXPECT_EQ(back->Dispose(), 0);
    ASSERT_NE(packer->ReadBack(), nullptr);
}

// UseBuffer hands over an 8-byte block and reports that capacity. 500 rows of 100 characters need
// well over 50,000 bytes, far more than 8 or the default 1024, so PutText must keep growing the
// buffer. Every row must still read back.
TEST(BinaryPack, GrowsTheCallersBuffer) {
    Packer packer(kBinary);
    void* small = malloc(8);
    EXPECT_EQ(packer->UseBuffer(small, 8, 0), 8);
    ASSERT_EQ(packer->StartPack(), 0);
    packer->DefineField("t", 'S', 100, 0);
    const std::string text(100, 't');
    for (int row = 0; row < 500; ++row) ASSERT_EQ(packer->PutText(text.c_str()), 0);
    packer->FinishPack();
    EXPECT_GE(packer->BufferCapacity(), packer->PackLength());
    UnPacker reader(packer.Bytes());
    ASSERT_NE(reader.get(), nullptr);
    EXPECT_EQ(reader->RowTotal(), 500);
}

// Each case breaks one field of kSmallPack's head or cuts the pack short. with() overwrites bytes
// in place, so the pack length stays the same unless substr cuts it.
TEST(BinaryPack, RefusesHeadsThatDoNotMatchTheBytes) {
    auto with = [](size_t at, const std::string& bytes) {
        std::string pack = kSmallPack;
        pack.replace(at, bytes.size(), bytes);
        return pack;
    };
    const struct {
        const char* label;
        std::string pack;
    } cases[] = {
        {"only the pack head", kSmallPack.substr(0, 3)},
        {"another version", with(0, "\"")},
        {"no datasets", with(1, S("\0"))},
        {"33 datasets", with(1, "\x21")},
        {"a head shorter than 3", with(2, "\x02")},
        {"a second dataset missing", with(1, "\x02")},
        {"DataLen one byte short", with(kDataLenLowByteAt, "\x0a")},
        {"DataLen past the pack", with(kDataLenLowByteAt, "\x0c")},
        {"DataLen negative", with(12, "\xff")},
        {"rows past the data", with(kRowCountAt, S("\0\0\0\x02"))},
        {"rows negative", with(kRowCountAt, "\xff")},
        {"rows far past the data", with(kRowCountAt, "\x7f\xff\xff\xff")},
        {"columns past the data", with(4, S("\0\x01\0\0\0\x01\0\0"))},
        {"columns negative", with(4, "\xff")},
        {"value without its 0 byte", with(30, "z")},
        {"cut in the dataset head", kSmallPack.substr(0, 12)},
    };
    IPackService* service = Service();
    ASSERT_NE(service, nullptr);
    UnPacker reader(kSmallPack);
    ASSERT_NE(reader.get(), nullptr);
    // The reader starts attached to the valid kSmallPack. A refused Attach returns -5 and must
    // clear that earlier state: no datasets, no rows, empty text, and AtEnd 1. CreateUnPacker must
    // refuse the same bytes with null.
    for (const auto& c : cases) {
        // Copied so Attach gets a writable buffer of its own for each case.
        std::string bytes = c.pack;
        EXPECT_EQ(reader->Attach(&bytes[0], static_cast<int>(bytes.size())), -5) << c.label;
        EXPECT_EQ(reader->DatasetTotal(), 0) << c.label;
        EXPECT_EQ(reader->RowTotal(), 0) << c.label;
        EXPECT_STREQ(reader->TextValue("a"), "") << c.label;
        EXPECT_EQ(reader->AtEnd(), 1) << c.label;
        EXPECT_EQ(service->CreateUnPacker(&bytes[0], static_cast<int>(bytes.size())), nullptr)
            << c.label;
    }
}

// Two extra bytes are appended and the declared data length is raised by 2 to cover them. The
// reader must skip those bytes at the end of the dataset and still read "xy".
TEST(BinaryPack, SkipsBytesLeftAtTheEndOfADataset) {
    std::string pack = kSmallPack + "!!";
    pack[kDataLenLowByteAt] = 0x0d;
    UnPacker reader(pack);
    ASSERT_NE(reader.get(), nullptr);
    EXPECT_STREQ(reader->TextValue(0), "xy");
}

// Starts from a valid one-row R pack, then rewrites only the stored raw length. Lengths 5 (past
// the width of 4), -1, and even 4, the column width itself, must each make UnPacker fail.
TEST(BinaryPack, RefusesRawLengthsOutsideTheColumn) {
    Packer packer(kBinary);
    packer->StartPack();
    packer->DefineField("r", 'R', 4, 0);
    packer->PutRaw("abc", 3);
    packer->FinishPack();
    const std::string good = packer.Bytes();
    ASSERT_NE(UnPacker(good).get(), nullptr);
    // The raw length is the 4 bytes before the value "abc".
    size_t lengthAt = good.size() - 8;
    ASSERT_EQ(good.substr(lengthAt, 4), S("\0\0\0\x03"));
    const std::string lengths[] = {S("\0\0\0\x05"), S("\xff\xff\xff\xff"), S("\0\0\0\x04")};
    for (const std::string& length : lengths) {
        std::string bad = good;
        bad.replace(lengthAt, 4, length);
        EXPECT_EQ(UnPacker(bad).get(), nullptr);
    }
}

}  // namespace
}  // namespace packtest
