// Reading received packets: round trips, the reader's rules for odd fields, and that no byte
// sequence makes it read outside what arrived (packets are placed right before a no-access page).
#include <gtest/gtest.h>

#include <string.h>

#include <random>
#include <string>

#include "IPCPacket.h"
#include "IPCPacketReader.h"
#include "fenced_buffer.h"

namespace {

// Copies the int's four bytes in memory order (low byte first on x86 Windows), so Int32(5) lies in
// a packet as an int value of 5 would.
std::string Int32(int value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// One field as a peer may send it: any descriptor word, the name, 0x01, the value bytes.
std::string RawField(int type, int length, const std::string& name, const std::string& value) {
    // The descriptor keeps the type in its low byte and the length above it; the unsigned casts
    // make shifting a negative length defined. Example: type 3 with length 6 gives 0x603, bytes 03
    // 06 00 00; length -1 with type 4 gives 0xFFFFFF04.
    return Int32(static_cast<int>(static_cast<unsigned>(length) << 8 | static_cast<unsigned>(type))) + name + "\x01" +
           value;
}

// Lays out a 16-byte head (eight zero bytes, the int fields.size() + fieldCount, the function id,
// the field count), then the fields, then fieldCount + 1 zero bytes, the same tail a built packet
// ends in.
std::string RawPacket(WORD functionId, int fieldCount, const std::string& fields) {
    // The count is cut to a WORD, so head byte 14 holds its low byte, which one odd-field row
    // overwrites.
    WORD count = static_cast<WORD>(fieldCount);
    return std::string(8, '\0') + Int32(static_cast<int>(fields.size()) + fieldCount) +
           std::string(reinterpret_cast<const char*>(&functionId), 2) + std::string(reinterpret_cast<const char*>(&count), 2) +
           fields + std::string(fieldCount + 1, '\0');
}

// Copies GetLength bytes of the packet's buffer into a string, so the result outlives the
// CIPCPacket.
std::string Built(WORD functionId, const CIPCFieldMap& fields) {
    CIPCPacket packet;
    packet.SetFunctionId(functionId);
    packet.Build(fields);
    return std::string(reinterpret_cast<const char*>(packet.GetBuffer()), static_cast<size_t>(packet.GetLength()));
}

// The sample every robustness test starts from: one field of each type, a GBK text among them.
CIPCFieldMap SampleFields() {
    CIPCFieldMap fields;
    fields.AddInt("business_type", 4);
    fields.AddDouble("balance", 1000.25);
    fields.AddString("func_account", "资金账号123");
    // The length is given as 5 because the value holds zero bytes; the round trip checks that all
    // five come back.
    fields.AddBytes("hall_account_info", "\x26\x00\x22\x00\x01", 5);
    return fields;
}

// Parses the copy whose last byte sits against the no-access page, not bytes.data(), so reading
// even one byte past bytes.size() faults the run instead of going unnoticed.
int ParseAtFence(packtest::FencedBuffer& fence, const std::string& bytes, CIPCFieldMap& fields) {
    CIPCPacketReader reader;
    return reader.Parse(fence.Place(bytes), static_cast<UINT>(bytes.size()), fields);
}

TEST(IpcPacketReader, ReadsBackWhatWasBuilt) {
    std::string packet = Built(1017, SampleFields());
    CIPCFieldMap fields;
    CIPCPacketReader reader;
    ASSERT_EQ(0, reader.Parse(packet.data(), static_cast<UINT>(packet.size()), fields));
    EXPECT_EQ(1017, reader.GetFunctionId());
    EXPECT_EQ(4, fields.GetCount());
    int type = 0;
    double balance = 0;
    CString account;
    // The block holds exactly the five value bytes, and GetBytes is told that size.
    char block[5];
    EXPECT_EQ(0, fields.GetInt("business_type", type));
    EXPECT_EQ(4, type);
    EXPECT_EQ(0, fields.GetDouble("balance", balance));
    EXPECT_EQ(1000.25, balance);
    EXPECT_EQ(0, fields.GetString("func_account", account));
    // STREQ compares the GBK bytes as C strings, so they must come back unchanged up to the
    // terminator.
    EXPECT_STREQ("资金账号123", account);
    EXPECT_EQ(0, fields.GetBytes("hall_account_info", block, sizeof block));
    EXPECT_EQ(std::string("\x26\x00\x22\x00\x01", 5), std::string(block, 5));
}

TEST(IpcPacketReader, RefusesNoDataAndHeadOnly) {
    CIPCFieldMap fields;
    CIPCPacketReader reader;
    // A null pointer is refused even with a nonzero length.
    EXPECT_EQ(-1, reader.Parse(nullptr, 40, fields));
    // The 16-byte head alone is too short; one more byte, the single trailing zero of a packet
    // without fields, makes 17 bytes that parse into an empty map.
    std::string head = RawPacket(1001, 0, "").substr(0, 16);
    EXPECT_EQ(-1, reader.Parse(head.data(), 16, fields));
    std::string empty = RawPacket(1001, 0, "");
    EXPECT_EQ(0, reader.Parse(empty.data(), static_cast<UINT>(empty.size()), fields));
    EXPECT_EQ(0, fields.GetCount());
}

// One row per odd packet: what Parse must return, and what the map must hold afterwards, even when
// parsing stopped early.
struct OddFieldCase {
    const char* what;
    std::string packet;
    int result;
    const char* name;        // a field to look at afterwards (null: none)
    int type;                // its expected type (0: absent)
    std::string value;       // int as decimal text, text as itself
    int count;               // fields in the map afterwards
};

TEST(IpcPacketReader, AppliesItsRulesToOddFields) {
    // In the row promising more fields, the one-field packet is 28 bytes (16 head, 4+1+1+4 field,
    // 2 zeros); keeping 27 and setting byte 14 to 2 leaves field a whole and one byte where a
    // second descriptor should start, so a stays and TRUNCATED comes back.
    const OddFieldCase cases[] = {
        {"type byte 0x11 is an int", RawPacket(1016, 1, RawField(0x11, 4, "hwnd", Int32(5))), 0, "hwnd",
         IPC_FIELD_INT, "5", 1},
        {"type 0 stops; earlier fields stay",
         RawPacket(1016, 2, RawField(1, 4, "a", Int32(1)) + RawField(0, 4, "b", Int32(2))), IPC_PARSE_BAD_TYPE, "a",
         IPC_FIELD_INT, "1", 1},
        {"type 5 stops", RawPacket(1016, 1, RawField(5, 4, "a", Int32(1))), IPC_PARSE_BAD_TYPE, "a", 0, "", 0},
        {"a repeated name keeps the first value",
         RawPacket(1016, 2, RawField(1, 4, "a", Int32(1)) + RawField(1, 4, "a", Int32(2))), 0, "a", IPC_FIELD_INT,
         "1", 1},
        {"text ends at an embedded NUL", RawPacket(1022, 1, RawField(3, 6, "t", std::string("ab\0cd", 5) + '\0')), 0,
         "t", IPC_FIELD_STRING, "ab", 1},
        {"text without its NUL ends at its length", RawPacket(1022, 1, RawField(3, 2, "t", "ok") + "zz"), 0, "t",
         IPC_FIELD_STRING, "ok", 1},
        {"a name ends at its first NUL", RawPacket(1016, 1, RawField(1, 4, std::string("ab\0c", 4), Int32(9))), 0,
         "ab", IPC_FIELD_INT, "9", 1},
        {"an empty bytes field is dropped",
         RawPacket(1020, 2, RawField(4, 0, "e", "") + RawField(1, 4, "f", Int32(3))), 0, "f", IPC_FIELD_INT, "3", 1},
        {"a negative length is refused", RawPacket(1020, 1, RawField(4, -1, "b", "xyz")), IPC_PARSE_TRUNCATED, "b",
         0, "", 0},
        {"a head promising more fields than arrived",
         RawPacket(1016, 1, RawField(1, 4, "a", Int32(1))).substr(0, 27).replace(14, 1, "\x02"),
         IPC_PARSE_TRUNCATED, "a", IPC_FIELD_INT, "1", 1},
        {"a value running past the end", RawPacket(1020, 1, RawField(4, 100, "b", "xyz")), IPC_PARSE_TRUNCATED, "b", 0,
         "", 0},
    };
    // One 4096-byte fence serves every row; each row is placed afresh and parsed into a new map.
    packtest::FencedBuffer fence(4096);
    ASSERT_TRUE(fence.Ready());
    for (const OddFieldCase& c : cases) {
        CIPCFieldMap fields;
        EXPECT_EQ(c.result, ParseAtFence(fence, c.packet, fields)) << c.what;
        EXPECT_EQ(c.count, fields.GetCount()) << c.what;
        // GetFieldType of an absent name must be 0, the rows' type for a field not there.
        EXPECT_EQ(c.type, fields.GetFieldType(c.name)) << c.what;
        if (c.type == IPC_FIELD_INT) {
            int value = 0;
            fields.GetInt(c.name, value);
            // Ints compare as decimal text, so one value column serves ints and text.
            EXPECT_EQ(c.value, std::to_string(value)) << c.what;
        } else if (c.type == IPC_FIELD_STRING) {
            CString value;
            fields.GetString(c.name, value);
            EXPECT_EQ(c.value, value.GetString()) << c.what;
        }
    }
}

TEST(IpcPacketReader, ParsesEveryTruncationWithinTheReceivedBytes) {
    std::string packet = Built(1017, SampleFields());
    // Prefixes from fieldsEnd on hold all four fields and lack only trailing zeros.
    const size_t fieldsEnd = packet.size() - 5;  // four fields, then five zeros
    packtest::FencedBuffer fence(packet.size());
    ASSERT_TRUE(fence.Ready());
    for (size_t length = 0; length <= packet.size(); ++length) {
        CIPCFieldMap fields;
        int result = ParseAtFence(fence, packet.substr(0, length), fields);
        // Up to the head's 16 bytes is too short, a cut inside the fields is truncated, and any
        // prefix with all fields parses, even one lacking all five trailing zeros.
        if (length <= 16)
            EXPECT_EQ(IPC_PARSE_TOO_SHORT, result) << length;
        else if (length < fieldsEnd)
            EXPECT_EQ(IPC_PARSE_TRUNCATED, result) << length;
        else
            EXPECT_EQ(0, result) << length;
    }
}

TEST(IpcPacketReader, SurvivesRandomByteFlipsAndGarbage) {
    const std::string packet = Built(1006, SampleFields());
    packtest::FencedBuffer fence(512);
    ASSERT_TRUE(fence.Ready());
    // A fixed seed makes every round reproducible.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byteValue(0, 255);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes = packet;
        // Rounds cycle through 1 to 4 overwritten bytes; the full packet is never empty, so the
        // modulo in the next line is defined.
        int flips = 1 + round % 4;
        for (int flip = 0; flip < flips; ++flip) bytes[random() % bytes.size()] = static_cast<char>(byteValue(random));
        // Every third round also cuts to a random length from 0 to the full size, and every
        // seventh replaces the bytes with up to 199 random ones, so round 0 and each multiple of
        // 21 do both.
        if (round % 3 == 0) bytes.resize(random() % (bytes.size() + 1));
        if (round % 7 == 0) {
            bytes.resize(random() % 200);
            for (char& byte : bytes) byte = static_cast<char>(byteValue(random));
        }
        CIPCFieldMap fields;
        int result = ParseAtFence(fence, bytes, fields);
        // Only the four known results pass; a read past the end faults at the fence instead.
        ASSERT_TRUE(result == 0 || result == IPC_PARSE_TOO_SHORT || result == IPC_PARSE_TRUNCATED ||
                    result == IPC_PARSE_BAD_TYPE)
            << result;
    }
}

}  // namespace
