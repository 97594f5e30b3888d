// The bytes of built packets: head, field layout, field order and the length rule that the quote
// and trade client expects.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>

#include "IPCPacket.h"
#include "test_bytes.h"

using ipctest::Hex;
using ipctest::ToHex;
using ipctest::WireNames;

namespace {

// Builds a packet for the function id and fields and returns its bytes. A failed Build is
// reported, but its bytes are still returned.
std::string Build(WORD functionId, const CIPCFieldMap& fields) {
    CIPCPacket packet;
    packet.SetFunctionId(functionId);
    EXPECT_EQ(0, packet.Build(fields));
    return std::string(reinterpret_cast<const char*>(packet.GetBuffer()), static_cast<size_t>(packet.GetLength()));
}

// One expected packet: fill adds the fields to an empty map, and expected is the whole packet as
// hex.
struct BuildCase {
    const char* what;
    WORD functionId;
    std::function<void(CIPCFieldMap&)> fill;
    const char* expected;
};

TEST(IpcPacketFormat, BuildsKnownPacketsByteForByte) {
    const BuildCase cases[] = {
        {"one int field", 1001, [](CIPCFieldMap& f) { f.AddInt("mode", 1); },
         "00 00 00 00 00 00 00 00 0e 00 00 00 e9 03 01 00 01 04 00 00 6d 6f 64 65 01 01 00 00 00 00 00"},
        {"no fields", 1007, [](CIPCFieldMap&) {},
         "00 00 00 00 00 00 00 00 00 00 00 00 ef 03 00 00 00"},
        {"text with its NUL", 1018, [](CIPCFieldMap& f) { f.AddString("m", "ok"); },
         "00 00 00 00 00 00 00 00 0a 00 00 00 fa 03 01 00 03 03 00 00 6d 01 6f 6b 00 00 00"},
        {"double", 1011, [](CIPCFieldMap& f) { f.AddDouble("price", 12.5); },
         "00 00 00 00 00 00 00 00 13 00 00 00 f3 03 01 00 02 08 00 00 70 72 69 63 65 01"
         " 00 00 00 00 00 00 29 40 00 00"},
        {"bytes", 1019, [](CIPCFieldMap& f) { f.AddBytes("b", "\xff\x00\x7f", 3); },
         "00 00 00 00 00 00 00 00 0a 00 00 00 fb 03 01 00 04 03 00 00 62 01 ff 00 7f 00 00"},
        {"negative int", 4005, [](CIPCFieldMap& f) { f.AddInt("hwnd", -2); },
         "00 00 00 00 00 00 00 00 0e 00 00 00 a5 0f 01 00 01 04 00 00 68 77 6e 64 01 fe ff ff ff 00 00"},
    };
    for (const BuildCase& c : cases) {
        CIPCFieldMap fields;
        c.fill(fields);
        // Comparing hex text rather than raw strings makes a failure show which bytes differ.
        EXPECT_EQ(ToHex(Hex(c.expected)), ToHex(Build(c.functionId, fields))) << c.what;
    }
}

TEST(IpcPacketFormat, OrdersFieldsByNameNotByInsertion) {
    CIPCFieldMap fields;
    fields.AddInt("type", 1);
    fields.AddInt("hwnd", 2);
    fields.AddInt("business_type", 3);
    // WireNames reads field names in the order they sit in the packet, and they come out sorted by
    // name.
    EXPECT_EQ((std::vector<std::string>{"business_type", "hwnd", "type"}), WireNames(Build(1021, fields)));
}

TEST(IpcPacketFormat, OrdersNamesByUnsignedBytesWithPrefixFirst) {
    // GBK names have lead bytes of 0x80 and above: they sort after every ASCII name.
    const std::string account = "账户";  // D5 CB BB A7
    const std::string middle = "中";     // D6 D0
    // Holds only when the source is compiled as GBK; otherwise the ordering below would be testing
    // other bytes.
    ASSERT_EQ(Hex("d5 cb bb a7"), account);
    CIPCFieldMap fields;
    for (const std::string& name : {middle, std::string("zz"), account, std::string("ab"), std::string("a"),
                                    std::string("A")})
        ASSERT_EQ(0, fields.AddString(name.c_str(), "值"));
    // Uppercase A (0x41) sorts before a (0x61), a sorts before ab because a prefix comes first,
    // and 账 (D5) sorts before 中 (D6).
    EXPECT_EQ((std::vector<std::string>{"A", "a", "ab", "zz", account, middle}), WireNames(Build(1022, fields)));
}

TEST(IpcPacketFormat, AnnouncesOneByteMorePerFieldAndEndsInZeros) {
    CIPCFieldMap fields;
    fields.AddInt("a", 0x11111111);
    fields.AddString("bb", "xyz");
    fields.AddBytes("ccc", "\xee\xee\xee\xee\xee", 5);
    std::string packet = Build(1017, fields);

    // Each field takes five fixed bytes plus its name and value: "a" with a 4-byte int, "bb" with
    // "xyz" and its NUL, "ccc" with 5 bytes, so 10 + 11 + 13 = 34.
    const int occupied = (5 + 1 + 4) + (5 + 2 + 4) + (5 + 3 + 5);
    const int bodyLength = occupied + 3;  // one more per field
    int announced = 0;
    // The announced body length is the 4-byte value at offset 8, here 34 + 3 = 37.
    memcpy(&announced, packet.data() + 8, 4);
    EXPECT_EQ(bodyLength, announced);
    // The packet is 16 bytes of head, 34 bytes of fields and 4 zeros: 54 = 37 + 17.
    ASSERT_EQ(static_cast<size_t>(bodyLength + 17), packet.size());
    EXPECT_EQ('\xee', packet[16 + occupied - 1]) << "the last field ends right before the zeros";
    EXPECT_EQ(std::string(4, '\0'), packet.substr(16 + occupied)) << "field_count + 1 zero bytes";
}

TEST(IpcPacketFormat, RebuildReplacesThePreviousBytes) {
    CIPCFieldMap first;
    first.AddString("config_file", "C:\\程序\\config\\setting.xml");
    CIPCFieldMap second;
    second.AddInt("mode", 1);
    CIPCPacket packet;
    packet.SetFunctionId(1001);
    // Before any Build, the packet has no buffer and length 0.
    EXPECT_EQ(nullptr, packet.GetBuffer());
    EXPECT_EQ(0, packet.GetLength());
    packet.Build(first);
    // The second, shorter build must replace the first's bytes completely. Comparing with a fresh
    // build catches any bytes left over from the longer config path.
    packet.Build(second);
    EXPECT_EQ(Build(1001, second), std::string(reinterpret_cast<const char*>(packet.GetBuffer()), packet.GetLength()));
}

}  // namespace
