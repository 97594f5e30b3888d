// CIni on real files in a temporary folder: typed values, arrays, hexadecimal blocks, points
// and rectangles, key and section lists and their copies, with GBK names and values.
#include "shell/Ini.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

namespace {

// SetUp writes the sample file afresh in a new scratch folder for each test, so writes in one test
// never reach another. Under Keys, the sample holds a padded key, a line with no name and a line
// with no '='.
class IniTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_folder.WriteFile("设置.ini",
                                    "[开关]\r\n"
                                    "a=Yes\r\n"
                                    "b=TRUE\r\n"
                                    "c=2\r\n"
                                    "d=no\r\n"
                                    "e=0\r\n"
                                    "f=yes please\r\n"
                                    "g=\r\n"
                                    "[数据]\r\n"
                                    "hex=0A1B\r\n"
                                    "bad=0A1G\r\n"
                                    "short=00112233445566\r\n"
                                    "list= a , b , , c \r\n"
                                    "名称=值\r\n"
                                    "[Keys]\r\n"
                                    " key1 = v1\r\n"
                                    "=x\r\n"
                                    "noequals\r\n"
                                    "键二=值二\r\n");
        m_ini.SetPathName(m_path.c_str());
    }

    // Converting to std::vector lets EXPECT_EQ compare and print whole lists.
    std::vector<std::string> Items(const CStringArray& items) {
        std::vector<std::string> out;
        for (INT_PTR i = 0; i < items.GetSize(); ++i) out.push_back(items[i].GetString());
        return out;
    }

    testsupport::ScratchFolder m_folder{"外壳测试"};
    std::string m_path;
    CIni m_ini;
};

typedef std::vector<std::string> Texts;

}  // namespace

// Yes, TRUE and 2 read as true; no and 0 read as false. Text that is present but is not a whole
// recognised word reads as false even with a TRUE default, while an empty value or a missing key
// gives the default.
TEST_F(IniTest, ReadsBooleansAsTheyAreWritten) {
    struct Case { const char* key; BOOL defaultValue, want; } cases[] = {
        {"a", FALSE, TRUE}, {"b", FALSE, TRUE}, {"c", FALSE, TRUE}, {"d", TRUE, FALSE}, {"e", TRUE, FALSE},
        {"f", TRUE, FALSE},  // only the whole word counts
        {"g", TRUE, TRUE},   {"missing", TRUE, TRUE}, {"missing", FALSE, FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.want, m_ini.GetBool("开关", c.key, c.defaultValue)) << c.key;
    // InvertBool flips d from false to true and stores it as "1".
    EXPECT_TRUE(m_ini.InvertBool("开关", "d"));
    EXPECT_TRUE(m_ini.GetBool("开关", "d", FALSE));
    EXPECT_STREQ("1", m_ini.GetString("开关", "d"));
}

TEST_F(IniTest, WritesAndReadsNumbersInFourBases) {
    // Bases other than 2, 8, 10 and 16 fall back to 10, so 12 in base 3 is written as "12".
    // Non-decimal bases write the 32-bit pattern, so -1 in base 16 is FFFFFFFF, while base 10
    // keeps the sign.
    struct Case { int value, base; const char* text; } cases[] = {
        {5, 2, "101"}, {0, 2, "0"}, {255, 16, "FF"}, {8, 8, "10"}, {-1, 16, "FFFFFFFF"}, {-7, 10, "-7"}, {12, 3, "12"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_ini.WriteInt("数", "n", c.value, c.base));
        EXPECT_STREQ(c.text, m_ini.GetString("数", "n")) << c.value << " base " << c.base;
        EXPECT_EQ(c.value, m_ini.GetInt("数", "n", 0, c.base)) << c.value << " base " << c.base;
    }
    m_ini.WriteString("数", "n", "FF");
    // A present value that does not parse in the base gives 0, not the default; a missing key
    // gives 7.
    EXPECT_EQ(0, m_ini.GetInt("数", "n", 7, 10));
    EXPECT_EQ(7, m_ini.GetInt("数", "missing", 7, 16));

    ASSERT_TRUE(m_ini.WriteUInt("数", "u", 4000000000u, 10));
    EXPECT_STREQ("4000000000", m_ini.GetString("数", "u"));
    EXPECT_EQ(4000000000u, m_ini.GetUInt("数", "u", 0, 10));
    ASSERT_TRUE(m_ini.WriteUInt("数", "u", 0xFFFFFFFFu, 2));
    EXPECT_STREQ(std::string(32, '1').c_str(), m_ini.GetString("数", "u"));

    m_ini.WriteInt("数", "count", 9, 16);
    // 9 + 7 = 16, which is written in base 16 as "10".
    EXPECT_TRUE(m_ini.IncreaseInt("数", "count", 7, 16));
    EXPECT_STREQ("10", m_ini.GetString("数", "count"));
    // A missing key counts as 0, so increasing it by 3 gives 3.
    EXPECT_TRUE(m_ini.IncreaseUInt("数", "fresh", 3, 10));
    EXPECT_EQ(3u, m_ini.GetUInt("数", "fresh", 0, 10));
    EXPECT_EQ(10, CIni::ValidateBase(3));
    EXPECT_EQ(8, CIni::ValidateBase(8));
}

TEST_F(IniTest, WritesDoublesWithTheirPrecision) {
    // Precision 0 writes six decimals, while 2 and 3 set the number of decimals; IncreaseDouble
    // writes 2.5 + 0.25 with three.
    ASSERT_TRUE(m_ini.WriteDouble("数", "d", 2.5, 0));
    EXPECT_STREQ("2.500000", m_ini.GetString("数", "d"));
    ASSERT_TRUE(m_ini.WriteDouble("数", "d", 2.5, 2));
    EXPECT_STREQ("2.50", m_ini.GetString("数", "d"));
    EXPECT_DOUBLE_EQ(2.5, m_ini.GetDouble("数", "d", 0));
    EXPECT_TRUE(m_ini.IncreaseDouble("数", "d", 0.25, 3));
    EXPECT_STREQ("2.750", m_ini.GetString("数", "d"));
    EXPECT_DOUBLE_EQ(-1.5, m_ini.GetDouble("数", "missing", -1.5));
}

TEST_F(IniTest, ReadsAndWritesStringsAndCharacters) {
    EXPECT_STREQ("值", m_ini.GetString("数据", "名称"));
    EXPECT_STREQ("缺省", m_ini.GetString("数据", "无", "缺省"));
    char buffer[4];
    // The return is the whole value's length in bytes (4 for "0A1B"), while only size - 1 bytes
    // and a terminator are copied. The single double-byte character below returns 2.
    EXPECT_EQ(4u, m_ini.GetString("数据", "hex", buffer, sizeof buffer, nullptr));
    EXPECT_STREQ("0A1", buffer);  // cut to size - 1
    char roomy[16];
    EXPECT_EQ(2u, m_ini.GetString("数据", "名称", roomy, sizeof roomy, nullptr));
    EXPECT_STREQ("值", roomy);

    // A null value still creates the key with an empty value, and GetString returns that empty
    // value rather than the default. A null section or key is refused.
    EXPECT_TRUE(m_ini.WriteString("新", "k", nullptr));
    EXPECT_TRUE(m_ini.IsKeyExist("新", "k"));
    EXPECT_STREQ("", m_ini.GetString("新", "k", "x"));
    EXPECT_FALSE(m_ini.WriteString(nullptr, "k", "v"));
    EXPECT_FALSE(m_ini.WriteString("新", nullptr, "v"));

    // Each append adds its text to the end of the current value; null text is refused.
    EXPECT_TRUE(m_ini.AppendString("新", "k", "甲"));
    EXPECT_TRUE(m_ini.AppendString("新", "k", "乙"));
    EXPECT_STREQ("甲乙", m_ini.GetString("新", "k"));
    EXPECT_FALSE(m_ini.AppendString("新", "k", nullptr));

    EXPECT_TRUE(m_ini.WriteChar("新", "c", 'Q'));
    EXPECT_EQ('Q', m_ini.GetChar("新", "c", 'z'));
    EXPECT_EQ('z', m_ini.GetChar("新", "none", 'z'));

    const std::string longValue(3000, 'L');
    EXPECT_TRUE(m_ini.WriteString("新", "long", longValue.c_str()));
    EXPECT_EQ(3000, m_ini.GetString("新", "long").GetLength());
}

TEST_F(IniTest, SplitsArraysAtTheDelimiter) {
    CStringArray items;
    // A null delimiter splits at commas. With trimming on, items lose their blanks and the empty
    // item between the two commas is dropped; with trimming off, " " stays as an item.
    m_ini.GetArray("数据", "list", &items, nullptr, TRUE);
    EXPECT_EQ((Texts{"a", "b", "c"}), Items(items));
    m_ini.GetArray("数据", "list", &items, ",", FALSE);
    EXPECT_EQ((Texts{"a ", " b ", " ", " c"}), Items(items));  // the profile call trims the value's ends

    m_ini.WriteString("数据", "pairs", "上海||深圳|北京||");
    // The delimiter may be several bytes long: "||" splits, a lone '|' stays inside an item, and
    // the trailing "||" adds no empty item.
    m_ini.GetArray("数据", "pairs", &items, "||", TRUE);
    EXPECT_EQ((Texts{"上海", "深圳|北京"}), Items(items));
    // An empty delimiter returns the whole value as one item.
    m_ini.GetArray("数据", "pairs", &items, "", TRUE);
    EXPECT_EQ((Texts{"上海||深圳|北京||"}), Items(items));

    char buffer[64];
    // The buffer form writes NUL-separated items closed by a second NUL. The return, 6, counts
    // "a\0b\0c\0" without the closing NUL, and a null buffer of size 0 returns the same count.
    EXPECT_EQ(6u, m_ini.GetArray("数据", "list", buffer, sizeof buffer, ",", TRUE));
    EXPECT_EQ(0, std::memcmp("a\0b\0c\0\0", buffer, 7));
    EXPECT_EQ(6u, m_ini.GetArray("数据", "list", nullptr, 0, ",", TRUE));
    // A missing key or a null section gives 0.
    EXPECT_EQ(0u, m_ini.GetArray("数据", "none", buffer, sizeof buffer, ",", TRUE));
    EXPECT_EQ(0u, m_ini.GetArray(nullptr, "list", buffer, sizeof buffer, ",", TRUE));

    CStringArray source;
    for (const char* item : {"x", "中", "z"}) source.Add(item);
    // A count of 2 writes only the first two items, and -1 writes all of them; an empty delimiter
    // writes commas.
    EXPECT_TRUE(m_ini.WriteArray("数据", "out", &source, 2, ";"));
    EXPECT_STREQ("x;中", m_ini.GetString("数据", "out"));
    EXPECT_TRUE(m_ini.WriteArray("数据", "out", &source, -1, ""));
    EXPECT_STREQ("x,中,z", m_ini.GetString("数据", "out"));
    EXPECT_FALSE(m_ini.WriteArray("数据", "out", nullptr));
}

TEST(IniListTest, ParseDelimitedKeepsTheListClosedInSmallBuffers) {
    char buffer[8];
    std::memset(buffer, 'X', sizeof buffer);
    // With 6 bytes, the list keeps room for its closing NUL: 4 characters, the item's NUL and the
    // list's NUL fill it. The return of 5 leaves out the last NUL, and buffer[6] stays 'X'.
    DWORD length = CIni::ParseDelimited("alpha,beta", buffer, 6, ",", TRUE);
    EXPECT_EQ(5u, length);  // "alph" and its NUL; no room for beta
    EXPECT_EQ(0, std::memcmp("alph\0\0", buffer, 6));
    EXPECT_EQ('X', buffer[6]);
    // Empty text, null text or a zero-size buffer each give 0.
    EXPECT_EQ(0u, CIni::ParseDelimited("", buffer, sizeof buffer, ",", TRUE));
    EXPECT_EQ(0u, CIni::ParseDelimited(nullptr, buffer, sizeof buffer, ",", TRUE));
    EXPECT_EQ(0u, CIni::ParseDelimited("a", buffer, 0, ",", TRUE));
    // 億 (83 7C) holds '|' as its trail byte: the cut falls between characters only.
    EXPECT_EQ(6u, CIni::ParseDelimited("億|元", buffer, sizeof buffer, "|", TRUE));
    // The two double-byte items and their NULs take 2 + 1 + 2 + 1 = 6 bytes.
    EXPECT_EQ(0, std::memcmp("億\0元\0\0", buffer, 7));
}

namespace {
// Keeps each item and returns FALSE after the second, so the walk stops there.
BOOL CALLBACK CollectTwo(const char* item, LPVOID user) {
    auto* out = static_cast<std::vector<std::string>*>(user);
    out->push_back(item);
    return out->size() < 2;
}
BOOL CALLBACK AcceptAll(const char*, LPVOID) { return TRUE; }
}  // namespace

TEST(IniListTest, EnumListWalksUntilTheCallbackRefuses) {
    const char list[] = "one\0two\0three\0";
    std::vector<std::string> seen;
    // EnumList returns FALSE as soon as the callback does, and also for a null list; it returns
    // TRUE after visiting every item.
    EXPECT_FALSE(CIni::EnumList(list, CollectTwo, &seen));
    EXPECT_EQ((Texts{"one", "two"}), seen);
    EXPECT_FALSE(CIni::EnumList(nullptr, CollectTwo, &seen));
    EXPECT_TRUE(CIni::EnumList(list, AcceptAll, nullptr));
}

TEST(IniListTest, TrimsAndConvertsHelpersText) {
    char text[] = " \t值 \r\n";
    // TrimString returns whether it removed anything; tab, space, CR and LF are removed. A second
    // call on trimmed text returns FALSE, and all-blank text becomes "".
    EXPECT_TRUE(CIni::TrimString(text));
    EXPECT_STREQ("值", text);
    EXPECT_FALSE(CIni::TrimString(text));
    char blanks[] = " \t ";
    EXPECT_TRUE(CIni::TrimString(blanks));
    EXPECT_STREQ("", blanks);
    // A whole recognised word or a nonzero number reads as true, other text reads as false, and
    // null gives the default.
    EXPECT_TRUE(CIni::StringToBool("YES", FALSE));
    EXPECT_TRUE(CIni::StringToBool("-3", FALSE));
    EXPECT_FALSE(CIni::StringToBool("x", TRUE));
    EXPECT_TRUE(CIni::StringToBool(nullptr, TRUE));
    char number[40];
    CIni::UIntToString(0, number, 2);
    EXPECT_STREQ("0", number);
    CIni::IntToString(-1, number, 8);
    // -1 in base 8 gives the 32-bit pattern: 37777777777 octal is 0xFFFFFFFF.
    EXPECT_STREQ("37777777777", number);
}

TEST_F(IniTest, ReadsAndWritesHexadecimalBlocks) {
    BYTE bytes[8] = {};
    // "0A1B" decodes to two bytes. The last argument is a byte offset, so offset 1 gives only 0x1B
    // and offset 2 gives nothing.
    EXPECT_EQ(1u, m_ini.GetDataBlock("数据", "hex", bytes, sizeof bytes, 1));
    EXPECT_EQ(0x1B, bytes[0]);
    EXPECT_EQ(2u, m_ini.GetDataBlock("数据", "hex", bytes, sizeof bytes, 0));
    EXPECT_EQ(0x0A, bytes[0]);
    // A null buffer asks for the size, which is 2.
    EXPECT_EQ(2u, m_ini.GetDataBlock("数据", "hex", nullptr, 0, 0));
    EXPECT_EQ(0u, m_ini.GetDataBlock("数据", "hex", bytes, sizeof bytes, 2));
    // One bad digit rejects the whole value. With size 1, one byte is copied and 1 is returned,
    // not the full length as GetString returns.
    EXPECT_EQ(0u, m_ini.GetDataBlock("数据", "bad", bytes, sizeof bytes, 0));
    EXPECT_EQ(1u, m_ini.GetDataBlock("数据", "hex", bytes, 1, 0));

    const BYTE data[] = {0x00, 0xFF, 0x7F};
    EXPECT_TRUE(m_ini.WriteDataBlock("块", "b", data, sizeof data));
    // Each byte is written as two uppercase hex digits; AppendDataBlock adds its digits to the
    // end.
    EXPECT_STREQ("00FF7F", m_ini.GetString("块", "b"));
    EXPECT_TRUE(m_ini.AppendDataBlock("块", "b", data, 1));
    EXPECT_STREQ("00FF7F00", m_ini.GetString("块", "b"));
    EXPECT_FALSE(m_ini.WriteDataBlock("块", "b", nullptr, 1));
}

TEST_F(IniTest, StoresPointsAndRectanglesAsDataBlocks) {
    const POINT fallback = {-1, -1};
    const POINT point = {12, -34};
    ASSERT_TRUE(m_ini.WritePoint("窗口", "pos", point));
    POINT read = m_ini.GetPoint("窗口", "pos", fallback);
    EXPECT_EQ(12, read.x);
    EXPECT_EQ(-34, read.y);
    // "short" holds 14 digits, which is 7 bytes, one fewer than the 8 bytes of a POINT's two
    // LONGs, so the fallback is returned.
    EXPECT_EQ(-1, m_ini.GetPoint("数据", "short", fallback).x);  // 7 bytes: not a point
    EXPECT_EQ(-1, m_ini.GetPoint("窗口", "none", fallback).y);

    const RECT rect = {1, 2, 300, 400};
    const RECT none = {0, 0, 0, 0};
    ASSERT_TRUE(m_ini.WriteRect("窗口", "rect", rect));
    RECT back = m_ini.GetRect("窗口", "rect", none);
    EXPECT_EQ(300, back.right);
    EXPECT_EQ(400, back.bottom);
    // A RECT needs 16 bytes, and a point's 8 are too few.
    EXPECT_EQ(0, m_ini.GetRect("窗口", "pos", none).right);  // a point is too short for a rectangle
}

TEST_F(IniTest, ListsKeyLinesKeyNamesAndSections) {
    CStringArray items;
    // Names are trimmed, and neither the "=x" line with no name nor the "noequals" line with no
    // '=' yields a name.
    m_ini.GetKeyNames("Keys", &items);
    EXPECT_EQ((Texts{"key1", "键二"}), Items(items));
    char names[64];
    std::memset(names, 'X', sizeof names);
    // 10 counts "key1\0" (5) and the second name with its NUL (5), leaving out the list's closing
    // NUL. The size query below returns 11, one more, because it counts that NUL.
    EXPECT_EQ(10u, m_ini.GetKeyNames("Keys", names, sizeof names));
    EXPECT_EQ(0, std::memcmp("key1\0键二\0\0", names, 11));
    EXPECT_EQ(11u, m_ini.GetKeyNames("Keys", nullptr, 0));

    // Key lines come back whole as name=value, in file order, so the fifth is the section's last
    // line.
    m_ini.GetKeyLines("数据", &items);
    ASSERT_EQ(5, items.GetSize());
    EXPECT_STREQ("名称=值", items[4]);
    EXPECT_GE(m_ini.GetKeyLines("数据", nullptr, 0), 64u);

    m_ini.GetSectionNames(&items);
    EXPECT_EQ((Texts{"开关", "数据", "Keys"}), Items(items));
    // The three names and their NULs alone take 15 bytes, 5 each; only a lower bound is checked.
    EXPECT_GE(m_ini.GetSectionNames(nullptr, 0), 15u);
    // Section lookup ignores case but needs the whole name: "数" is a prefix of "数据" and is not
    // found.
    EXPECT_TRUE(m_ini.IsSectionExist("keys"));
    EXPECT_TRUE(m_ini.IsSectionExist("数据"));
    EXPECT_FALSE(m_ini.IsSectionExist("数"));
    EXPECT_FALSE(m_ini.IsSectionExist(nullptr));
    EXPECT_TRUE(m_ini.IsKeyExist("数据", "名称"));
    EXPECT_TRUE(m_ini.IsKeyExist("开关", "g"));  // present with an empty value
    EXPECT_FALSE(m_ini.IsKeyExist("数据", "无"));
}

TEST_F(IniTest, CopiesMovesAndDeletesSectionsAndKeys) {
    // Copying a section onto itself is refused even when the names differ only in case. With the
    // last argument TRUE, an existing target is refused; with FALSE, the target is replaced whole
    // and its old keys are gone.
    EXPECT_FALSE(m_ini.CopySection("Keys", "KEYS", FALSE));  // onto itself
    EXPECT_FALSE(m_ini.CopySection("无", "新", FALSE));
    EXPECT_FALSE(m_ini.CopySection("Keys", "数据", TRUE));
    EXPECT_TRUE(m_ini.CopySection("数据", "副本", TRUE));
    EXPECT_STREQ("值", m_ini.GetString("副本", "名称"));
    EXPECT_TRUE(m_ini.CopySection("开关", "副本", FALSE));  // replaces the whole target
    EXPECT_FALSE(m_ini.IsKeyExist("副本", "名称"));
    EXPECT_STREQ("Yes", m_ini.GetString("副本", "a"));

    // After a move, the source section is gone.
    EXPECT_TRUE(m_ini.MoveSection("副本", "移走", TRUE));
    EXPECT_FALSE(m_ini.IsSectionExist("副本"));
    EXPECT_TRUE(m_ini.IsSectionExist("移走"));

    // Keys follow the same rules: copying a key onto itself, from a missing key, or onto an
    // existing key with TRUE is refused.
    EXPECT_FALSE(m_ini.CopyKey("数据", "名称", "数据", "名称", FALSE));
    EXPECT_FALSE(m_ini.CopyKey("数据", "无", "数据", "x", FALSE));
    EXPECT_FALSE(m_ini.CopyKey("数据", "名称", "数据", "hex", TRUE));
    EXPECT_TRUE(m_ini.CopyKey("数据", "名称", "数据", "别名", TRUE));
    EXPECT_STREQ("值", m_ini.GetString("数据", "别名"));
    EXPECT_TRUE(m_ini.MoveKey("数据", "别名", "移走", "名", TRUE));
    EXPECT_FALSE(m_ini.IsKeyExist("数据", "别名"));
    EXPECT_STREQ("值", m_ini.GetString("移走", "名"));

    EXPECT_TRUE(m_ini.DeleteKey("数据", "名称"));
    EXPECT_FALSE(m_ini.IsKeyExist("数据", "名称"));
    EXPECT_FALSE(m_ini.DeleteKey("数据", nullptr));  // never the whole section by accident
    EXPECT_TRUE(m_ini.IsSectionExist("数据"));
    EXPECT_TRUE(m_ini.DeleteSection("数据"));
    EXPECT_FALSE(m_ini.IsSectionExist("数据"));
    // The file on disk holds the moved section's header.
    EXPECT_NE(std::string::npos, testsupport::ReadWholeFile(m_path).find("[移走]"));
}

TEST(IniPathTest, KeepsItsOwnCopyOfThePath) {
    std::string path = "C:\\ini\\配置.ini";
    CIni ini(path.c_str());
    // The caller's string is changed after construction, so CIni must hold its own copy.
    path[0] = 'D';
    EXPECT_STREQ("C:\\ini\\配置.ini", ini.GetPathName());
    char buffer[5];
    // A buffer of 5 gets four bytes and a terminator and returns 4. The size query gives 15, the
    // path's bytes without the NUL: "C:\ini\" 7, two double-byte characters 4 and ".ini" 4.
    EXPECT_EQ(4u, ini.GetPathName(buffer, sizeof buffer));
    EXPECT_STREQ("C:\\i", buffer);
    EXPECT_EQ(15u, ini.GetPathName(nullptr, 0));
    // The copy keeps its own path, unchanged when the source's path is cleared.
    CIni copy(ini);
    ini.SetPathName(nullptr);
    EXPECT_STREQ("", ini.GetPathName());
    EXPECT_STREQ("C:\\ini\\配置.ini", copy.GetPathName());
}

TEST(IniPathTest, WithoutAPathReadsDefaultsAndRefusesWrites) {
    // With no path set, reads return their defaults, writes and deletes fail, and name lists come
    // back empty.
    CIni ini;
    EXPECT_EQ(5, ini.GetInt("s", "k", 5));
    EXPECT_STREQ("d", ini.GetString("s", "k", "d"));
    EXPECT_FALSE(ini.WriteString("s", "k", "v"));
    EXPECT_FALSE(ini.DeleteSection("s"));
    CStringArray names;
    ini.GetSectionNames(&names);
    EXPECT_EQ(0, names.GetSize());
}
