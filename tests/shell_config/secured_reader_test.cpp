// The secured configuration reader: which file it reads in each form, what it asks of Squeezel.dll,
// and how damaged, empty or missing companions and a missing library come out.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DllHolder.h"
#include "Squeezel.h"
#include "SqueezelLib.h"
#include "TestHost.h"
#include "config_test_support.h"
#include "shell/SecrityConfigReader.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchFolder.h"

namespace configtest {
namespace {

typedef std::vector<std::string> Lines;

class SecuredReader : public ::testing::Test {
protected:
    SecuredReader() : scratch("secured-reader"), plainPath(scratch.WriteFile("WebPagecfg.xml", "<plain/>")) {
        squeezel.TakeCalls();
    }

    std::string DataPath() const { return plainPath + ".data"; }
    void WriteCompanion(const std::string& bytes) { testsupport::WriteWholeFile(DataPath(), bytes); }

    SqueezelStandIn squeezel;
    testsupport::ScratchFolder scratch;
    std::string plainPath;
};

TEST_F(SecuredReader, PlainFormReadsThePlainFileOnly) {
    RegisteredDebugConfig debug(FALSE);
    WriteCompanion(PackedBytes(squeezel, "<packed/>"));
    squeezel.TakeCalls();
    TSecrityConfigReader reader;
    EXPECT_FALSE(reader.IsSecurity());
    ASSERT_TRUE(reader.LoadConfigFile(plainPath.c_str()));
    ASSERT_NE(reader.RootElement(), nullptr);
    EXPECT_STREQ(reader.RootElement()->Value(), "plain");
    EXPECT_EQ(squeezel.TakeCalls(), Lines());
}

TEST_F(SecuredReader, SecuredFormReadsTheCompanionThroughTheLibrary) {
    RegisteredDebugConfig debug(TRUE);
    WriteCompanion(PackedBytes(squeezel, "<?xml version=\"1.0\" encoding=\"GB2312\"?><packed name=\"行情\"/>"));
    squeezel.TakeCalls();
    TSecrityConfigReader reader;
    ASSERT_TRUE(reader.LoadConfigFile(plainPath.c_str()));
    ASSERT_NE(reader.RootElement(), nullptr);
    EXPECT_STREQ(reader.RootElement()->Value(), "packed");
    EXPECT_STREQ(reader.RootElement()->Attribute("name"), "行情");
    // The length first, then the text into the reader's own buffer.
    EXPECT_EQ(squeezel.TakeCalls(), Lines({"FileDecompressToString.length\t" + DataPath() + "\t0",
                                           "FileDecompressToString\t" + DataPath() + "\t0"}));
}

TEST_F(SecuredReader, WithoutDebugConfigurationTheSecuredFormIsUsed) {
    testhost::SetObject("MIVDebugConfig", nullptr);
    WriteCompanion(PackedBytes(squeezel, "<packed/>"));
    TSecrityConfigReader reader;
    EXPECT_TRUE(reader.IsSecurity());
    ASSERT_TRUE(reader.LoadConfigFile(plainPath.c_str()));
    ASSERT_NE(reader.RootElement(), nullptr);
    EXPECT_STREQ(reader.RootElement()->Value(), "packed");
}

TEST_F(SecuredReader, MissingOrEmptyCompanionGivesAnEmptyDocument) {
    RegisteredDebugConfig debug(TRUE);
    {
        TSecrityConfigReader reader;
        EXPECT_TRUE(reader.LoadConfigFile(plainPath.c_str()));
        EXPECT_EQ(reader.RootElement(), nullptr);
        EXPECT_EQ(squeezel.TakeCalls(), Lines({"FileDecompressToString.length\t" + DataPath() + "\t-2"}));
    }
    WriteCompanion(PackedBytes(squeezel, ""));
    TSecrityConfigReader reader;
    EXPECT_TRUE(reader.LoadConfigFile(plainPath.c_str()));
    EXPECT_EQ(reader.RootElement(), nullptr);
}

TEST_F(SecuredReader, CompanionHoldingBrokenXmlFails) {
    RegisteredDebugConfig debug(TRUE);
    WriteCompanion(PackedBytes(squeezel, "<root><open></root>"));
    TSecrityConfigReader reader;
    EXPECT_FALSE(reader.LoadConfigFile(plainPath.c_str()));
    EXPECT_TRUE(reader.Error());
}

TEST_F(SecuredReader, NoPathIsRefused) {
    RegisteredDebugConfig debug(FALSE);
    TSecrityConfigReader reader;
    EXPECT_FALSE(reader.LoadConfigFile(nullptr));
    EXPECT_FALSE(reader.LoadConfigFile(""));
}

std::string WithU32(std::string bytes, size_t at, unsigned long value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

TEST_F(SecuredReader, DamagedCompanionIsReportedAndLeavesAnEmptyDocument) {
    RegisteredDebugConfig debug(TRUE);
    const std::string text = "<config><item key=\"a\" value=\"b\"/><item key=\"c\" value=\"d\"/></config>";
    const std::string good = PackedBytes(squeezel, text);
    ASSERT_GT(good.size(), 24u);
    const size_t body = good.size() - 20;
    std::string flippedBody = good;
    flippedBody[22] = static_cast<char>(flippedBody[22] ^ 0x5A);
    std::string otherVersion = good;
    otherVersion[4] = 2;
    std::string trailingJunk = good + "junk";
    trailingJunk = WithU32(trailingJunk, 12, static_cast<unsigned long>(body + 4));

    struct Case {
        const char* name;
        std::string bytes;
        int code;
    };
    const Case cases[] = {
        {"empty file", "", SQZ_ERR_TOO_SHORT},
        {"shorter than the header", good.substr(0, 12), SQZ_ERR_TOO_SHORT},
        {"plain XML", std::string("<config>") + std::string(40, ' ') + "</config>", SQZ_ERR_NOT_PACKED},
        {"unknown version", otherVersion, SQZ_ERR_VERSION},
        {"cut short", good.substr(0, good.size() - 5), SQZ_ERR_SIZE},
        {"declared content too large", WithU32(good, 8, 0x7FFFFFFFul), SQZ_ERR_TOO_LARGE},
        {"declared content shorter", WithU32(good, 8, static_cast<unsigned long>(text.size() - 1)), SQZ_ERR_DATA},
        {"declared content longer", WithU32(good, 8, static_cast<unsigned long>(text.size() + 1)), SQZ_ERR_DATA},
        {"garbage stream", good.substr(0, 20) + std::string(body, '\x7F'), SQZ_ERR_DATA},
        {"damaged stream", flippedBody, SQZ_ERR_DATA},
        {"junk after the stream", trailingJunk, SQZ_ERR_DATA},
        {"wrong checksum", WithU32(good, 16, 0x12345678ul), SQZ_ERR_CHECKSUM},
    };
    for (const Case& c : cases) {
        WriteCompanion(c.bytes);
        std::string text;
        EXPECT_EQ(squeezel.DecompressToString(DataPath(), text), c.code) << c.name;
        EXPECT_TRUE(text.empty()) << c.name;

        CSqueezelLib binding;
        ASSERT_EQ(binding.Load((testhost::Folder() + "Squeezel.dll").c_str()), 0);
        EXPECT_EQ(binding.DecompressToString(DataPath().c_str(), text), -1) << c.name;

        TSecrityConfigReader reader;
        EXPECT_TRUE(reader.LoadConfigFile(plainPath.c_str())) << c.name;
        EXPECT_EQ(reader.RootElement(), nullptr) << c.name;
    }
    WriteCompanion(good);
    TSecrityConfigReader reader;
    ASSERT_TRUE(reader.LoadConfigFile(plainPath.c_str()));
    EXPECT_NE(reader.RootElement(), nullptr);
}

// Renames Squeezel.dll in the program folder aside while it lives.
class LibraryMovedAside {
public:
    LibraryMovedAside() : m_path(testhost::Folder() + "Squeezel.dll") {
        m_moved = MoveFileExA(m_path.c_str(), (m_path + ".aside").c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    }
    ~LibraryMovedAside() {
        if (m_moved) MoveFileExA((m_path + ".aside").c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    bool Moved() const { return m_moved; }

private:
    std::string m_path;
    bool m_moved;
};

TEST(SecuredReaderLibrary, MissingLibraryFailsEverySecuredRead) {
    testsupport::ScratchFolder scratch("secured-nolib");
    std::string plain = scratch.WriteFile("othercfg.xml", "<plain/>");
    RegisteredDebugConfig debug(TRUE);
    LibraryMovedAside aside;
    ASSERT_TRUE(aside.Moved());
    TSecrityConfigReader reader;
    EXPECT_FALSE(reader.LoadConfigFile(plain.c_str()));
}

TEST(SecuredReaderLibrary, BindingReportsMissingLibraryAndEntryPoint) {
    std::string text = "left over";
    CSqueezelLib unbound;
    EXPECT_EQ(unbound.DecompressToString("x.data", text), -1000);
    EXPECT_TRUE(text.empty());

    CSqueezelLib missing;
    EXPECT_EQ(missing.Load((testhost::Folder() + "NoSuchLibrary.dll").c_str()), -1);

    CSqueezelLib wrongLibrary;  // a library without the entry point
    ASSERT_EQ(wrongLibrary.Load((testhost::Folder() + "framework.dll").c_str()), 0);
    EXPECT_EQ(wrongLibrary.DecompressToString("x.data", text), -1000);
}

TEST(SecuredReaderLibrary, HolderKeepsOneModuleForTheSamePath) {
    const std::string squeezelPath = testhost::Folder() + "Squeezel.dll";
    ASSERT_EQ(GetModuleHandleA(squeezelPath.c_str()), nullptr);
    {
        CDllHolder holder;
        ASSERT_EQ(holder.Load(squeezelPath.c_str()), 0);
        HMODULE first = holder.Module();
        EXPECT_EQ(holder.Load(squeezelPath.c_str()), 0);
        EXPECT_EQ(holder.Module(), first);
        EXPECT_NE(holder.GetProc("FileDecompressToString"), nullptr);
        EXPECT_EQ(holder.GetProc("NoSuchExport"), nullptr);
        // Another path lets the first module go.
        ASSERT_EQ(holder.Load((testhost::Folder() + "framework.dll").c_str()), 0);
        EXPECT_EQ(GetModuleHandleA(squeezelPath.c_str()), nullptr);
        EXPECT_EQ(holder.Load((testhost::Folder() + "NoSuchLibrary.dll").c_str()), -1);
        EXPECT_EQ(holder.Module(), nullptr);
    }
}

}  // namespace
}  // namespace configtest
