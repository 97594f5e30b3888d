// The account-info block: its bytes, duplicate records, cut texts, and the reader's checks of a
// received block (placed right before a no-access page, so no read past it goes unnoticed).
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "AccountInfoBlock.h"
#include "AccountInfoReader.h"
#include "fenced_buffer.h"
#include "test_bytes.h"

using ipctest::Hex;
using ipctest::ToHex;

namespace {

// Copies exactly GetLength bytes from GetData, so embedded zero bytes are kept.
std::string Bytes(const AccountInfoBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(buffer.GetLength()));
}

// A failing Serialize is reported, but the test goes on with whatever the buffer then holds.
std::string Serialized(const AccountInfoBlock& block, bool withHead) {
    AccountInfoBuffer buffer;
    EXPECT_EQ(0, block.Serialize(buffer, withHead));
    return Bytes(buffer);
}

TEST(AccountInfoBlock, SerialisesRecordsBehindTheHead) {
    AccountInfoBlock block;
    EXPECT_EQ(1, block.Add(1, "12345678"));
    // The four-byte head holds the total length, 38 here (0x26 = 4 + 34), then the record size 34
    // (0x22). The record holds the kind, a zero-filled extra field and the account padded with
    // zeros.
    EXPECT_EQ(ToHex(Hex("26 00 22 00  01 00 00 00  00 00 00 00 00 00 00 00 00 00"
                        "  31 32 33 34 35 36 37 38  00 00 00 00 00 00 00 00 00 00 00 00")),
              ToHex(Serialized(block, true)));
    EXPECT_EQ(Serialized(block, true).substr(4), Serialized(block, false)) << "without head: the records alone";

    AccountInfoBlock empty;
    // An empty block with a head is the head alone, with total 4. Without a head there is nothing
    // to write, so Serialize returns -1 and leaves the buffer empty.
    EXPECT_EQ(Hex("04 00 22 00"), Serialized(empty, true));
    AccountInfoBuffer buffer;
    EXPECT_EQ(-1, empty.Serialize(buffer, false));
    EXPECT_EQ(0, buffer.GetLength());
}

TEST(AccountInfoBlock, KeepsOneRecordPerKindExtraAndAccount) {
    AccountInfoBlock block;
    // Empty and null accounts give -1. A new record gives the new count, and each duplicate here
    // gives 1 and adds nothing. Records differ by kind, extra text or account, and an empty extra
    // text matches a missing one.
    EXPECT_EQ(-1, block.Add(1, ""));
    EXPECT_EQ(-1, block.Add(1, nullptr));
    EXPECT_EQ(1, block.Add(1, "资金账号"));
    EXPECT_EQ(1, block.Add(1, "资金账号")) << "already listed";
    EXPECT_EQ(2, block.Add(4, "资金账号"));
    EXPECT_EQ(3, block.Add(1, "资金账号", "x"));
    EXPECT_EQ(1, block.Add(1, "资金账号", "")) << "an empty extra text equals none";

    ACCOUNT_INFO_RECORD listed;
    memset(&listed, 0x7e, sizeof listed);  // bytes after each NUL differ from the listed record's
    listed.kind = 4;
    memcpy(listed.extra, "", 1);
    memcpy(listed.account, "资金账号", strlen("资金账号") + 1);
    // Matches the kind-4 record added earlier, because texts are compared up to their NUL rather
    // than as whole fields, so the 0x7e filler does not count.
    EXPECT_EQ(1, block.AddRecord(&listed));
    EXPECT_EQ(-1, block.AddRecord(nullptr));
    listed.kind = 2;
    EXPECT_EQ(4, block.AddRecord(&listed));
    EXPECT_EQ(4, block.GetCount());
    // Clear returns 0 and empties the block.
    EXPECT_EQ(0, block.Clear());
    EXPECT_EQ(0, block.GetCount());
}

TEST(AccountInfoBlock, CutsTextsToTheirFields) {
    AccountInfoBlock block;
    // The cut shows the field widths: the account keeps its first 20 characters and the extra text
    // its first 10.
    block.Add(4, "1234567890123456789012345", "extra-text-too-long");
    AccountInfoBuffer buffer;
    ASSERT_EQ(0, block.Serialize(buffer, true));
    AccountInfoReader reader;
    ASSERT_EQ(0, reader.Parse(buffer.GetData(), buffer.GetLength()));
    ACCOUNT_INFO_RECORD record;
    ASSERT_EQ(0, reader.GetRecord(0, record));
    EXPECT_EQ(4, record.kind);
    EXPECT_STREQ("12345678901234567890", GetAccountInfoAccount(record));
    EXPECT_STREQ("extra-text", GetAccountInfoExtra(record));
}

TEST(AccountInfoBlock, RefusesMoreRecordsThanTheHeadCanCount) {
    AccountInfoBlock block;
    // Fills the block to ACCOUNT_INFO_MAX_RECORDS; the expected length below implies that limit is
    // 1927 records.
    for (int index = 0; index < ACCOUNT_INFO_MAX_RECORDS; ++index) block.Add(1, std::to_string(index).c_str());
    AccountInfoBuffer buffer;
    ASSERT_EQ(0, block.Serialize(buffer, true));
    // 4 + 34 × 1927 = 65522 bytes. One more record gives 65556, which the head's two-byte total
    // cannot hold, so Serialize gives -2 and empties the buffer.
    EXPECT_EQ(4 + 34 * 1927, buffer.GetLength());
    block.Add(1, "one-too-many");
    EXPECT_EQ(-2, block.Serialize(buffer, true));
    EXPECT_EQ(0, buffer.GetLength());
    EXPECT_EQ(0, block.Serialize(buffer, false)) << "without head there is no total to overflow";
}

TEST(AccountInfoReader, ReadsTheRecordsInOrder) {
    AccountInfoBlock block;
    block.Add(1, "hall-account");
    block.Add(4, "证券账户");
    AccountInfoBuffer buffer;
    block.Serialize(buffer, true);
    AccountInfoReader reader;
    ASSERT_EQ(0, reader.Parse(buffer.GetData(), buffer.GetLength()));
    buffer.Free();  // the reader keeps its own copy
    ASSERT_EQ(2, reader.GetCount());
    ACCOUNT_INFO_RECORD record;
    ASSERT_EQ(0, reader.GetRecord(1, record));
    EXPECT_EQ(4, record.kind);
    EXPECT_STREQ("证券账户", GetAccountInfoAccount(record));
    // Indexes run from 0; out of range at either end gives -1.
    EXPECT_EQ(-1, reader.GetRecord(2, record));
    EXPECT_EQ(-1, reader.GetRecord(-1, record));
}

// One malformed-input case: the bytes to parse, the expected Parse result and the record count
// left afterwards.
struct ReaderCase {
    const char* what;
    std::string bytes;
    int result;
    int count;
};

TEST(AccountInfoReader, ChecksTheHeadAgainstWhatArrived) {
    // A record of kind 1 whose 30 text bytes hold no NUL, 34 bytes in all.
    const std::string record = std::string("\x01\x00\x00\x00", 4) + std::string(30, 'a');
    const ReaderCase cases[] = {
        {"the empty block", Hex("04 00 22 00"), 0, 0},
        {"one record", Hex("26 00 22 00") + record, 0, 1},
        {"only the low byte of the record size is checked", Hex("26 00 22 01") + record, 0, 1},
        {"head says 40 for 38 bytes", Hex("28 00 22 00") + record, -2, 0},
        {"head says less than arrived", Hex("04 00 22 00") + record, -2, 0},
        {"records running past what arrived", Hex("48 00 22 00") + record, -2, 0},
        {"record size not 34", Hex("26 00 21 00") + record, -2, 0},
        {"a record cut short", Hex("25 00 22 00") + record.substr(0, 33), -3, 0},
        {"nothing", "", -1, 0},
        {"one byte", Hex("04"), -1, 0},
        {"three bytes of a head", Hex("04 00 22"), -1, 0},
        {"a head saying 2", Hex("02 00 22"), -1, 0},
    };
    // 256 bytes hold the longest case. Place puts each case's bytes against the fence, so a read
    // beyond their last byte crashes the run instead of passing.
    packtest::FencedBuffer fence(256);
    ASSERT_TRUE(fence.Ready());
    // Every failure leaves no records: GetCount is 0 and GetRecord(0) gives -1. Results group as
    // -1 for null input or input shorter than the head, -2 for a head that disagrees with the
    // length or record size, and -3 for bytes after the head that are not whole records.
    for (const ReaderCase& c : cases) {
        AccountInfoReader reader;
        EXPECT_EQ(c.result, reader.Parse(fence.Place(c.bytes), static_cast<int>(c.bytes.size()))) << c.what;
        EXPECT_EQ(c.count, reader.GetCount()) << c.what;
        ACCOUNT_INFO_RECORD out;
        EXPECT_EQ(c.count > 0 ? 0 : -1, reader.GetRecord(0, out)) << c.what;
    }
    AccountInfoReader reader;
    // A null pointer is refused even with a plausible length.
    EXPECT_EQ(-1, reader.Parse(nullptr, 38));
}

TEST(AccountInfoReader, ForgetsAnEarlierBlockOnANewParse) {
    AccountInfoBlock block;
    block.Add(1, "first");
    AccountInfoBuffer buffer;
    block.Serialize(buffer, true);
    AccountInfoReader reader;
    ASSERT_EQ(0, reader.Parse(buffer.GetData(), buffer.GetLength()));
    // A failing Parse also drops the records of the successful one before it. The temporary from
    // Hex lives to the end of the full expression, so data() stays valid during Parse.
    EXPECT_EQ(-2, reader.Parse(Hex("28 00 22 00").data(), 4));
    EXPECT_EQ(0, reader.GetCount());
}

}  // namespace
