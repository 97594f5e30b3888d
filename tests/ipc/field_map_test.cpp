// The field map's result codes, its typed reads and the longest value the wire can carry.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "IPCFieldMap.h"
#include "IPCPacket.h"
#include "IPCPacketReader.h"

namespace {

// Each refusal gives -1 and stores nothing. This covers null or empty names, null values, and byte
// values with no pointer or with zero length.
TEST(IpcFieldMap, RefusesMissingNamesAndValues) {
    CIPCFieldMap fields;
    EXPECT_EQ(-1, fields.AddInt(nullptr, 1));
    EXPECT_EQ(-1, fields.AddInt("", 1));
    EXPECT_EQ(-1, fields.AddDouble(nullptr, 1.0));
    EXPECT_EQ(-1, fields.AddString("text", nullptr));
    EXPECT_EQ(-1, fields.AddBytes("bytes", nullptr, 3));
    EXPECT_EQ(-1, fields.AddBytes("bytes", "abc", 0));
    EXPECT_EQ(0, fields.GetCount());
}

// A repeated name gives -2 whatever the type of the new value, and the first value stays.
TEST(IpcFieldMap, KeepsTheFirstValueOfARepeatedName) {
    CIPCFieldMap fields;
    EXPECT_EQ(0, fields.AddInt("hwnd", 7));
    EXPECT_EQ(-2, fields.AddInt("hwnd", 8));
    EXPECT_EQ(-2, fields.AddString("hwnd", "text"));
    int value = 0;
    EXPECT_EQ(0, fields.GetInt("hwnd", value));
    EXPECT_EQ(7, value);
    EXPECT_EQ(1, fields.GetCount());
}

TEST(IpcFieldMap, ReadsEachTypeAndReportsMisuse) {
    CIPCFieldMap fields;
    fields.AddInt("market", 4352);
    fields.AddDouble("price", 12.99);
    fields.AddString("account", "张三abc");
    fields.AddBytes("raw", "\x01\x00\x02", 3);

    int number = 0;
    double real = 0;
    CString text;
    EXPECT_EQ(0, fields.GetInt("market", number));
    EXPECT_EQ(4352, number);
    EXPECT_EQ(0, fields.GetDouble("price", real));
    // The double comes back with exactly the value it was stored with, so exact comparison holds.
    EXPECT_EQ(12.99, real);
    EXPECT_EQ(0, fields.GetString("account", text));
    EXPECT_STREQ("张三abc", text);

    // Typed reads give -1 for a null name, -2 for an unknown name, and -3 when the stored type
    // differs from the one asked for.
    EXPECT_EQ(-1, fields.GetInt(nullptr, number));
    EXPECT_EQ(-2, fields.GetInt("missing", number));
    EXPECT_EQ(-3, fields.GetInt("price", number));
    EXPECT_EQ(-3, fields.GetString("market", text));
    EXPECT_EQ(-3, fields.GetDouble("raw", real));
    EXPECT_EQ(-3, fields.GetBytes("account", nullptr, 0));

    // GetFieldType gives 0 both for an unknown name and for a null one.
    EXPECT_EQ(IPC_FIELD_STRING, fields.GetFieldType("account"));
    EXPECT_EQ(0, fields.GetFieldType("missing"));
    EXPECT_EQ(0, fields.GetFieldType(nullptr));
    // A string's length counts its NUL. An unknown name gives length 0, but a null name gives -1.
    EXPECT_EQ(static_cast<int>(strlen("张三abc")) + 1, fields.GetFieldLength("account"));
    EXPECT_EQ(8, fields.GetFieldLength("price"));
    EXPECT_EQ(0, fields.GetFieldLength("missing"));
    EXPECT_EQ(-1, fields.GetFieldLength(nullptr));

    // Clear drops every field, so earlier names read as missing again.
    fields.Clear();
    EXPECT_EQ(0, fields.GetCount());
    EXPECT_EQ(-2, fields.GetInt("market", number));
}

// GetBytes returns 0 only when it has copied. Otherwise it returns the stored length, 34 here, so
// a caller can size a destination first.
TEST(IpcFieldMap, TellsTheLengthOfBytesBeforeCopyingThem) {
    std::string block(34, '\x5a');
    CIPCFieldMap fields;
    fields.AddBytes("hall_account_info", block.data(), 34);

    EXPECT_EQ(34, fields.GetBytes("hall_account_info", nullptr, 0));
    EXPECT_EQ(34, fields.GetBytes("hall_account_info", nullptr, 40)) << "no destination copies nothing";
    char small[33];
    // 33 bytes is one short, so nothing is copied and the length comes back.
    EXPECT_EQ(34, fields.GetBytes("hall_account_info", small, sizeof small));

    char destination[40];
    // The 0xcc filler shows that GetBytes zeroes the destination past the 34 copied bytes.
    memset(destination, 0xcc, sizeof destination);
    EXPECT_EQ(0, fields.GetBytes("hall_account_info", destination, sizeof destination));
    EXPECT_EQ(block, std::string(destination, 34));
    EXPECT_EQ(std::string(6, '\0'), std::string(destination + 34, 6));
}

TEST(IpcFieldMap, RefusesValuesLongerThanTheDescriptorCanCarry) {
    std::string largest(IPC_MAX_VALUE_LENGTH, 'x');
    std::string tooLong(IPC_MAX_VALUE_LENGTH + 1, 'x');
    CIPCFieldMap fields;
    EXPECT_EQ(-1, fields.AddBytes("big", tooLong.data(), static_cast<int>(tooLong.size())));
    EXPECT_EQ(-1, fields.AddString("big", largest.c_str())) << "with its NUL it is one byte too long";
    // Building and then parsing a packet shows that the longest accepted value arrives with its
    // full length.
    ASSERT_EQ(0, fields.AddBytes("big", largest.data(), static_cast<int>(largest.size())));

    CIPCPacket packet;
    packet.SetFunctionId(1020);
    ASSERT_EQ(0, packet.Build(fields));
    CIPCFieldMap read;
    CIPCPacketReader reader;
    ASSERT_EQ(0, reader.Parse(packet.GetBuffer(), static_cast<UINT>(packet.GetLength()), read));
    EXPECT_EQ(IPC_MAX_VALUE_LENGTH, read.GetFieldLength("big"));
}

}  // namespace
