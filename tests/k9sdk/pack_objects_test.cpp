// The library's configuration, packer and unpacker objects, and its encoding exports.
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "k9sdk.h"
#include "pack_codec.h"
#include "testsupport/Files.h"

namespace {

// A finished pack with one row of every column type.
IK9Packer* TypedPack() {
    // Builds one row over five columns, one per type, with each value added in the order its
    // column was declared. The AddRef here is balanced by the caller, which frees the pack buffer
    // with FreeMem and then calls Release.
    IK9Packer* packer = NewPacker(2);
    packer->AddRef();
    EXPECT_EQ(0, packer->BeginPack());
    EXPECT_GE(packer->AddField("name", 'S', 255, 4), 0);
    EXPECT_GE(packer->AddField("count", 'I', 255, 4), 0);
    EXPECT_GE(packer->AddField("flag", 'C', 1, 0), 0);
    EXPECT_GE(packer->AddField("price", 'F', 255, 2), 0);
    EXPECT_GE(packer->AddField("data", 'R', 64, 0), 0);
    EXPECT_GE(packer->AddStr("中文"), 0);
    EXPECT_GE(packer->AddInt(-42), 0);
    EXPECT_GE(packer->AddChar('Y'), 0);
    EXPECT_GE(packer->AddDouble(12.5), 0);
    EXPECT_GE(packer->AddRaw("a\0b", 3), 0);
    // The pack is finished before it is returned, so callers can UnPack it or copy GetPackBuf and
    // GetPackLen straight away.
    EXPECT_EQ(0, packer->EndPack());
    return packer;
}

}  // namespace

TEST(K9Packer, ValuesReadBackByNameAndIndex) {
    IK9Packer* packer = TypedPack();
    IK9UnPacker* unpacker = packer->UnPack();
    ASSERT_NE(nullptr, unpacker);
    EXPECT_EQ(1, unpacker->GetDatasetCount());
    EXPECT_EQ(1, unpacker->GetRowCount());
    EXPECT_EQ(5, unpacker->GetColCount());
    // Column indexes start at zero in AddField order, so "price", the fourth column added, is
    // index 3 and "data" is index 4.
    EXPECT_STREQ("price", unpacker->GetColName(3));
    EXPECT_EQ('R', unpacker->GetColType(4));
    EXPECT_STREQ("中文", unpacker->GetStr("name"));
    EXPECT_EQ(-42, unpacker->GetInt("count"));
    EXPECT_EQ('Y', unpacker->GetChar("flag"));
    EXPECT_DOUBLE_EQ(12.5, unpacker->GetDouble("price"));
    // An integer column also reads as text: -42 comes back as "-42".
    EXPECT_STREQ("-42", unpacker->GetStrByIndex(1));
    int length = 0;
    const void* raw = unpacker->GetRaw("data", &length);
    // The string is built with an explicit length, so the zero byte and the "b" after it are
    // compared too.
    EXPECT_EQ(std::string("a\0b", 3), std::string(static_cast<const char*>(raw), length));
    // Fields the record set lacks read as empty.
    EXPECT_STREQ("", unpacker->GetStr("missing"));
    EXPECT_EQ(0, unpacker->GetInt("missing"));
    // An index past the five columns (0 to 4) also reads as an empty string instead of failing.
    EXPECT_STREQ("", unpacker->GetStrByIndex(9));
    // With one row, the reader is not at the end at first and is at the end after a single Next.
    EXPECT_EQ(0, unpacker->IsEOF());
    unpacker->Next();
    EXPECT_EQ(1, unpacker->IsEOF());
    packer->FreeMem(packer->GetPackBuf());
    packer->Release();
}

// Shows that nothing is accepted before BeginPack, and that after FreeMem the packer can build a
// new pack.
TEST(K9Packer, FreedPackStartsAnewAndRefusedValuesGiveMinusOne) {
    IK9Packer* packer = NewPacker(2);
    packer->AddRef();
    EXPECT_EQ(-1, packer->AddField("early", 'S', 255, 4));
    EXPECT_EQ(nullptr, packer->UnPack());
    // The second round checks that the freed pack does not leak into the next one: it must read
    // "b", not "a".
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(0, packer->BeginPack());
        ASSERT_GE(packer->AddField("c", 'C', 1, 0), 0);
        EXPECT_EQ(-1, packer->AddInt(300));
        ASSERT_GE(packer->AddStr(round ? "b" : "a"), 0);
        packer->EndPack();
        IK9UnPacker* unpacker = packer->UnPack();
        ASSERT_NE(nullptr, unpacker);
        EXPECT_STREQ(round ? "b" : "a", unpacker->GetStr("c"));
        packer->FreeMem(packer->GetPackBuf());
        EXPECT_EQ(nullptr, packer->GetPackBuf());
    }
    packer->Release();
}

TEST(K9UnPacker, ReadsItsOwnCopyAndRefusesBrokenBytes) {
    IK9Packer* packer = TypedPack();
    std::string bytes(static_cast<const char*>(packer->GetPackBuf()), packer->GetPackLen());
    IK9UnPacker* unpacker = NewUnPacker(packer->GetPackBuf(), packer->GetPackLen());
    ASSERT_NE(nullptr, unpacker);
    unpacker->AddRef();
    packer->FreeMem(packer->GetPackBuf());
    packer->Release();
    // The value still reads after the packer's buffer is freed and the packer released, so the
    // unpacker works from its own copy.
    EXPECT_STREQ("中文", unpacker->GetStr("name"));
    EXPECT_EQ(bytes, std::string(static_cast<const char*>(unpacker->GetPackBuf()),
                                 unpacker->GetPackLen()));
    unpacker->Release();

    EXPECT_EQ(nullptr, NewUnPacker(nullptr, 0));
    EXPECT_EQ(nullptr, NewUnPacker("!!!!", 4));
    // The good pack cut short by one byte is refused, just like a null buffer and four unrelated
    // bytes.
    EXPECT_EQ(nullptr, NewUnPacker(bytes.data(), static_cast<int>(bytes.size()) - 1));
}

TEST(K9UnPacker, RecordSetsAreChosenByIndex) {
    // The first table is left without a name and the second is named "more". Both have one text
    // column.
    k9wire::PackTable first;
    first.columns.push_back(k9wire::PackColumn{"a", 'S'});
    first.rows = {{"1"}, {"2"}};
    k9wire::PackTable second;
    second.name = "more";
    second.columns.push_back(k9wire::PackColumn{"b", 'S'});
    second.rows = {{"3"}};
    std::string pack;
    ASSERT_TRUE(k9wire::BuildPack({first, second}, &pack));
    IK9UnPacker* unpacker = NewUnPacker(pack.data(), static_cast<int>(pack.size()));
    ASSERT_NE(nullptr, unpacker);
    unpacker->AddRef();
    EXPECT_EQ(2, unpacker->GetDatasetCount());
    // The row count reports the current record set, which starts at index 0: the first table, with
    // 2 rows.
    EXPECT_EQ(2, unpacker->GetRowCount());
    EXPECT_EQ(1, unpacker->SetCurrentDatasetByIndex(1));
    EXPECT_STREQ("3", unpacker->GetStr("b"));
    // Index 2 is past the two sets, so the call returns 0.
    EXPECT_EQ(0, unpacker->SetCurrentDatasetByIndex(2));
    unpacker->Release();
}

// A record set of no columns that claims rows: the answer is refused whole, so nobody walks
// rows the bytes do not hold.
TEST(K9UnPacker, RefusesRecordSetsThatClaimRowsWithoutColumns) {
    // Two claims are tried: a single row, and 0x7fffffff, the largest positive signed 32-bit
    // count.
    for (uint32_t rows : {1u, 0x7fffffffu}) {
        // The length 8 is given explicitly because the literal contains zero bytes that a plain
        // C-string constructor would stop at.
        std::string pack("!\x01\x03\0" "\0\0\0\0", 8);
        // The row count is appended most significant byte first. For example, 1 gives 00 00 00 01
        // and 0x7fffffff gives 7F FF FF FF.
        for (int shift = 24; shift >= 0; shift -= 8) pack += static_cast<char>(rows >> shift);
        pack.append(8, '\0');
        // The total is 8 header bytes, 4 count bytes and 8 zero bytes, which makes 20.
        ASSERT_EQ(20u, pack.size());
        EXPECT_EQ(nullptr, NewUnPacker(pack.data(), static_cast<int>(pack.size()))) << rows;
        std::vector<k9wire::PackTable> tables;
        // Stop at the first that is read through: walking the next one would take every byte
        // of memory.
        ASSERT_FALSE(k9wire::ReadPack(pack, &tables)) << rows;
        // A refused pack leaves the output vector empty, with no partial tables kept.
        EXPECT_TRUE(tables.empty()) << rows;
    }
}

TEST(K9Config, KeepsValuesAndRecordsPasswordsMasked) {
    std::string user = "user" + std::to_string(GetTickCount());
    IK9Config* config = NewConfig();
    config->AddRef();
    EXPECT_EQ(0, config->SetString("proxy", "user_name", user.c_str()));
    EXPECT_EQ(0, config->SetString("proxy", "password", "s3cret-word"));
    EXPECT_EQ(0, config->SetInt("proxy", "port", 1080));
    // An empty section name is refused with -1.
    EXPECT_EQ(-1, config->SetString("", "key", "x"));
    // Reading the password gives the real value. Only the log record is masked.
    EXPECT_STREQ("s3cret-word", config->GetString("proxy", "password", ""));
    EXPECT_EQ(1080, config->GetInt("proxy", "port", 0));
    // Keys that were never set return the default passed in.
    EXPECT_STREQ("none", config->GetString("safe", "safe_level", "none"));
    EXPECT_EQ(7, config->GetInt("k9sdk", "send_queue_size", 7));
    config->Release();

    std::string log = testsupport::ReadWholeFile(testsupport::ProgramFolder() + "k9sdk.log");
    // The user name is logged in brackets exactly as set, the password only as ***, and the secret
    // text appears nowhere in the log.
    EXPECT_NE(std::string::npos, log.find("config proxy.user_name=[" + user + "]"));
    EXPECT_NE(std::string::npos, log.find("config proxy.password=[***]"));
    EXPECT_EQ(std::string::npos, log.find("s3cret-word"));
}

TEST(K9Exports, EncodeGivesHexadecimalAndEncodeExChecksRoom) {
    // Each byte becomes two uppercase hexadecimal digits: 'a' is 0x61, then 0xFF, giving "61FF".
    EXPECT_STREQ("61FF", Encode("a\xff"));
    EXPECT_EQ(nullptr, Encode(nullptr));
    char room[5];
    // The return value counts the 4 digits. The buffer of 5 also holds the terminating zero.
    EXPECT_EQ(4, EncodeEx("a\xff", room, sizeof room));
    EXPECT_STREQ("61FF", room);
    // A buffer of 4 has no room left for the terminator, so the call returns -1.
    EXPECT_EQ(-1, EncodeEx("a\xff", room, 4));
    EXPECT_EQ(-1, EncodeEx(nullptr, room, sizeof room));
    EXPECT_GT(GetVersionInfo(), 0);
}

TEST(K9Exports, ObjectsAnswerTheirOwnInterfaceNames) {
    IK9Packer* packer = NewPacker(2);
    packer->AddRef();
    IKnown* known = nullptr;
    // A query with the object's own interface name returns 0 and gives back the packer itself.
    EXPECT_EQ(0u, packer->QueryInterface("IK9Packer", &known));
    EXPECT_EQ(static_cast<IKnown*>(packer), known);
    known->Release();
    // A name the packer does not implement gives a nonzero result and sets the out pointer to
    // null.
    EXPECT_NE(0u, packer->QueryInterface("IK9Connection", &known));
    EXPECT_EQ(nullptr, known);
    packer->Release();
    // A connection cannot be made without a config.
    EXPECT_EQ(nullptr, NewConnection(nullptr));
}
