// The rules of the update client apart from its transfers: versions, forbidden windows, the
// change log, the server list, the checksum and which list paths are taken.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include <tinyxml.h>

#include "UpdateList.h"
#include "damaged_text.h"
#include "VersionRules.h"
#include "testsupport/ScratchFolder.h"
#include "update/FileCRC32.h"
#include "update/UpdateObj.h"

namespace {

TEST(UpdateRules, VersionComparisonTable) {
    struct Case {
        const char* server;
        const char* local;
        eUpdateType expected;
    };
    const Case cases[] = {
        {"5.1.10", "5.1.3", UPDATE_TYPE_PATCH},   // numbers, not texts
        {"5.1.9", "5.2.0", UPDATE_TYPE_NONE},     // the installed one is newer
        {"5.2.0", "5.1.9", UPDATE_TYPE_MINOR},
        {"6.0.0", "5.9.9", UPDATE_TYPE_MAJOR},
        {"5.1.3", "5.1.3", UPDATE_TYPE_NONE},
        {"5.0.9", "4.9.9", UPDATE_TYPE_MAJOR},
        {"4.9.9", "5.0.0", UPDATE_TYPE_NONE},
        {"5.1.0", "5.0.99", UPDATE_TYPE_MINOR},
    };
    for (const Case& c : cases) {
        int server[3], local[3];
        ASSERT_TRUE(ParseVersion(c.server, server));
        ASSERT_TRUE(ParseVersion(c.local, local));
        EXPECT_EQ(CompareVersions(server, local), c.expected) << c.server << " against " << c.local;
    }
}

TEST(UpdateRules, VersionTextsNeedExactlyThreeParts) {
    int version[3] = {7, 7, 7};
    EXPECT_FALSE(ParseVersion("5.1", version));
    EXPECT_FALSE(ParseVersion("5.1.2.3", version));
    EXPECT_FALSE(ParseVersion("", version));
    EXPECT_FALSE(ParseVersion(nullptr, version));
    ASSERT_TRUE(ParseVersion("5..1.x2", version));   // empty parts dropped, no digits gives 0
    EXPECT_EQ(version[0], 5);
    EXPECT_EQ(version[1], 1);
    EXPECT_EQ(version[2], 0);
}

TEST(UpdateRules, ForbiddenTimeWindows) {
    struct Case {
        const char* windows;
        int minute;
        bool forbidden;
    };
    const Case cases[] = {
        {"<w start=\"09:00\" end=\"11:30\"/>", 9 * 60, true},         // the start is inside
        {"<w start=\"09:00\" end=\"11:30\"/>", 11 * 60 + 30, true},    // so is the end
        {"<w start=\"09:00\" end=\"11:30\"/>", 11 * 60 + 31, false},
        {"<w start=\"22:00\" end=\"06:00\"/>", 23 * 60, false},        // start after end never holds
        {"<w start=\"22:00\" end=\"06:00\"/>", 3 * 60, false},
        {"<w start=\"9\" end=\"11:30\"/><w start=\"12:00\" end=\"13:00\"/>", 10 * 60, false},   // malformed skipped
        {"<w start=\"9\" end=\"11:30\"/><w start=\"12:00\" end=\"13:00\"/>", 12 * 60 + 5, true},
        {"<w end=\"11:30\"/>", 10 * 60, false},
        {"", 10 * 60, false},
    };
    for (const Case& c : cases) {
        std::string xml = std::string("<last_version ver=\"1.0.0\">") + c.windows + "</last_version>";
        // The element is named as the flag file names it.
        for (size_t at; (at = xml.find("<w ")) != std::string::npos;) xml.replace(at, 3, "<forbidden_time ");
        TiXmlDocument document;
        document.Parse(xml.c_str());
        ASSERT_TRUE(document.RootElement()) << xml;
        EXPECT_EQ(IsForbiddenTime(document.RootElement(), c.minute), c.forbidden) << xml << " at " << c.minute;
    }
}

struct LogCase {
    const char* text;
    std::vector<std::string> expected;   // "a.b.c|text" per entry
};

std::vector<std::string> Entries(const std::string& text) {
    std::vector<LOGITEM> log;
    ParseChangeLog(text, log);
    std::vector<std::string> entries;
    for (const LOGITEM& item : log)
        entries.push_back(std::to_string(item.major) + "." + std::to_string(item.minor) + "." +
                          std::to_string(item.patch) + "|" + item.text.GetString());
    return entries;
}

TEST(UpdateRules, ChangeLogParsing) {
    const LogCase cases[] = {
        {"$$版本号：5.1.10\r\nfix one\r\nfix two\r\n", {"5.1.10|fix one\r\nfix two\r\n"}},
        {"$$abcdefgh5.1.3\r\nA\r\n$$abcdefgh5.1.4\r\nB", {"5.1.3|A\r\n", "5.1.4|B"}},
        {"preamble ignored $$abcdefgh1.2.3\r\nX", {"1.2.3|X"}},
        {"$$short\r\nbody", {"0.0.0|body"}},                       // header too short
        {"$$abcdefgh1.2\r\nbody", {"0.0.0|body"}},                 // two-part version
        {"$$abcdefgh1.2.3\r\nA$$abcdefgh1.2.4\r\n", {"1.2.3|A"}},  // last record empty at the end
        {"$$abcdefgh1.2.3\r\n$$abcdefgh1.2.4\r\nB", {"1.2.3|", "1.2.4|B"}},
        {"$$abcdefgh1.2.3", {}},                                    // header never ended
        {"no records at all", {}},
        {"", {}},
        {"$", {}},
        {"$$abcdefgh1.2.3\r", {}},
    };
    for (const LogCase& c : cases) EXPECT_EQ(Entries(c.text), c.expected) << c.text;
}

TEST(UpdateRules, ChangeLogParserSurvivesAnyBytes) {
    // Random texts built from the bytes the parser looks at: never a crash, always some answer.
    const char alphabet[] = {'$', '$', '\r', '\n', '.', '1', '9', 'a', static_cast<char>(0xB0), '\0'};
    unsigned seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        int length = static_cast<int>(seed % 64);
        for (int at = 0; at < length; ++at) {
            seed = seed * 1103515245u + 12345u;
            text += alphabet[(seed >> 16) % sizeof alphabet];
        }
        seed = seed * 1103515245u + 12345u;
        std::vector<LOGITEM> log;
        ParseChangeLog(text, log);
        for (const LOGITEM& item : log) EXPECT_LE(item.text.GetLength(), length);
    }
}

class ServerListProbe : public CUpdateObj {
public:
    int Updated(const std::vector<UP_SERVER_CFG>& before, const std::vector<UP_SERVER_CFG>& after) {
        return IsServerListUpdated(before, after);
    }
};

std::vector<UP_SERVER_CFG> Servers(std::initializer_list<std::pair<const char*, int>> entries) {
    std::vector<UP_SERVER_CFG> list;
    for (const auto& entry : entries) {
        UP_SERVER_CFG server;
        server.address = entry.first;
        server.port = entry.second;
        list.push_back(server);
    }
    return list;
}

TEST(UpdateRules, ServerListComparison) {
    ServerListProbe probe;
    auto ab = Servers({{"a", 80}, {"b", 81}});
    EXPECT_EQ(probe.Updated(ab, Servers({{"b", 81}, {"a", 80}})), 0);   // another order
    EXPECT_EQ(probe.Updated(ab, Servers({})), 0);                        // empty new list
    EXPECT_EQ(probe.Updated(Servers({}), ab), 1);
    EXPECT_EQ(probe.Updated(ab, Servers({{"a", 80}})), 1);
    EXPECT_EQ(probe.Updated(ab, Servers({{"a", 80}, {"b", 82}})), 1);    // port differs
    EXPECT_EQ(probe.Updated(ab, Servers({{"A", 80}, {"b", 81}})), 1);    // case counts
    EXPECT_EQ(probe.Updated(ab, Servers({{"a", 80}, {"b", 81}, {"a", 80}})), 1);   // a duplicate stays unmarked
}

TEST(UpdateRules, ListPathsStayUnderTheirFolder) {
    struct Case {
        const char* path;
        bool safe;
    };
    const Case cases[] = {
        {"", true},           {"config/", true},       {"a\\b\\", true},     {"file.dll", true},
        {"名字\\文件.txt", true}, {"..", false},          {"../x", false},      {"a/../../x", false},
        {"a\\..\\x", false},  {"C:\\x", false},        {"C:x", false},       {"\\\\server\\share", false},
        {"/etc", false},      {"\\x", false},          {"file.txt:stream", false}, {"...", false},
        {"a/.. /b", false},   {"x..y", true},
        // The second byte of 運 is the byte of '\' and no separator.
        {"海運\\運.dll", true}, {"海運\\..\\x", false}, {"運.\\x", true},
        // Names the system opens as devices, as a name or as a folder on the way.
        {"COM1", false},      {"nul.txt", false},      {"Lpt1 .dat", false}, {"config/CON/", false},
        {"aux\\a.xml", false}, {"CONOUT$", false},     {"COM10", true},      {"NULL.txt", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSafeListPath(c.path), c.safe) << c.path;
    EXPECT_FALSE(IsSafeListPath(nullptr));
}

TEST(UpdateRules, FileCrcIsZlibsCrc32) {
    testsupport::ScratchFolder scratch;
    CFileCRC32 crc;
    EXPECT_EQ(crc.GetFileCRC32(scratch.WriteFile("digits.txt", "123456789").c_str()), 0xCBF43926u);
    EXPECT_EQ(crc.GetFileCRC32(scratch.WriteFile("empty.txt", "").c_str()), 0u);
    EXPECT_EQ(crc.GetFileCRC32((scratch.Path() + "missing.txt").c_str()), 0u);
    // Past one read block and not a multiple of the eight-byte step.
    std::string big(300001, 'a');
    EXPECT_EQ(crc.GetFileCRC32(scratch.WriteFile("big.txt", big).c_str()),
              ~CFileCRC32::Update(0xFFFFFFFFu, big.data(), big.size()));
    // A copy computes the same.
    CFileCRC32 copy(crc);
    EXPECT_EQ(copy.GetFileCRC32(scratch.WriteFile("digits2.txt", "123456789").c_str()), 0xCBF43926u);
    // Known value of a longer text (zlib's crc32 of "The quick brown fox jumps over the lazy dog").
    EXPECT_EQ(crc.GetFileCRC32(scratch.WriteFile("fox.txt", "The quick brown fox jumps over the lazy dog").c_str()),
              0x414FA339u);
}

}  // namespace

namespace {

TEST(UpdateRules, FlagFileRulesSurviveDamagedFiles) {
    const std::string good =
        "<last_version ver=\"5.1.10\"><forbidden_time start=\"09:00\" end=\"11:30\"/>"
        "<server address=\"127.0.0.1/x\" port=\"8080\"/></last_version>";
    unsigned seed = 7;
    int parsedRounds = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string damaged = good;
        FlipBytes(damaged, 3, seed);
        TiXmlDocument document;
        document.Parse(damaged.c_str());
        const TiXmlElement* root = document.RootElement();
        if (!root) continue;
        ++parsedRounds;
        int version[3];
        ParseVersion(root->Attribute("ver"), version);
        for (int minute : {0, 600, 1439}) IsForbiddenTime(root, minute);
    }
    EXPECT_GT(parsedRounds, 0);
}

}  // namespace
