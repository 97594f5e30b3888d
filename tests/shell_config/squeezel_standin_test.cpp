// The Squeezel.dll stand-in and its packer command: what goes in comes back out byte for byte,
// the caller's buffer is never overrun, and bad requests get their result codes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "Squeezel.h"
#include "TestHost.h"
#include "config_test_support.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchFolder.h"

namespace configtest {
namespace {

// Builds repeatable bytes from a fixed seed. Each third byte (i % 3 == 0) takes bits 16 and up of
// a linear congruential state, cut down to a char. The others cycle through the literal's first
// seven bytes, so the output mixes high bytes, zero bytes and multibyte text. For example, i = 1
// and i = 8 both take byte 1 of the literal.
std::string MixedBytes(size_t size) {
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(i % 3 == 0 ? (state >> 16) : "<配置/>"[i % 7]);
    }
    return bytes;
}

TEST(SqueezelStandIn, ContentComesBackUnchanged) {
    SqueezelStandIn squeezel;
    ASSERT_TRUE(squeezel.Loaded());
    testsupport::ScratchFolder scratch("squeezel-roundtrip");
    // GetModuleHandleA only finds a module that is already in the process and never loads one. So
    // this lookup has to come after squeezel is constructed and Loaded() has passed.
    auto decompressToFile = reinterpret_cast<decltype(&FileDecompress)>(
        GetProcAddress(GetModuleHandleA((testhost::Folder() + "Squeezel.dll").c_str()), "FileDecompress"));
    ASSERT_NE(decompressToFile, nullptr);

    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"empty", ""},
        {"one byte", "x"},
        {"GBK XML", "<?xml version=\"1.0\" encoding=\"GB2312\"?><r title=\"量子财富\"/>"},
        {"with NUL bytes", std::string("a\0b\0", 4)},
        {"a megabyte of mixed bytes", MixedBytes(1 << 20)},
    };
    for (const Case& c : cases) {
        std::string source = scratch.WriteFile("in.bin", c.content);
        ASSERT_EQ(squeezel.Pack(source, ""), SQZ_OK) << c.name;  // default target: source + ".data"
        ASSERT_TRUE(testsupport::FileExists(source + ".data")) << c.name;
        std::string text;
        // Each case is read back two ways: into a string here, and straight into a file below.
        EXPECT_EQ(squeezel.DecompressToString(source + ".data", text), SQZ_OK) << c.name;
        // On failure, EXPECT_TRUE on == prints only the expression, not both strings, which keeps
        // the output of the megabyte case short.
        EXPECT_TRUE(text == c.content) << c.name;
        EXPECT_EQ(decompressToFile((source + ".data").c_str(), (scratch.Path() + "out.bin").c_str()), SQZ_OK) << c.name;
        EXPECT_TRUE(testsupport::ReadWholeFile(scratch.Path() + "out.bin") == c.content) << c.name;
    }
}

// The program folder's configuration companions are made on the build machine by another
// writer of the same format: the stand-in must read them back.
TEST(SqueezelStandIn, ReadsTheCompanionsMadeForTheProgramFolder) {
    SqueezelStandIn squeezel;
    ASSERT_TRUE(squeezel.Loaded());
    for (const char* name : {"global_config.xml.data", "WebPagecfg.xml.data"}) {
        // The companions sit in a config folder beside the host's folder, reached through "..".
        std::string path = testhost::Folder() + "..\\config\\" + name;
        ASSERT_TRUE(testsupport::FileExists(path)) << name;
        std::string text;
        ASSERT_EQ(squeezel.DecompressToString(path, text), SQZ_OK) << name;
        // rfind with start position 0 can only match at index 0, so this checks that the text
        // begins with the XML declaration.
        EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"GB2312\"?>", 0), 0u) << name;
    }
}

TEST(SqueezelStandIn, SecondCallNeverWritesPastTheCallersBuffer) {
    SqueezelStandIn squeezel;
    testsupport::ScratchFolder scratch("squeezel-buffer");
    std::string source = scratch.WriteFile("a.xml", "<a>0123456789</a>");
    ASSERT_EQ(squeezel.Pack(source, source + ".data"), SQZ_OK);
    auto decompress = reinterpret_cast<decltype(&FileDecompressToString)>(
        GetProcAddress(GetModuleHandleA((testhost::Folder() + "Squeezel.dll").c_str()), "FileDecompressToString"));
    ASSERT_NE(decompress, nullptr);

    // The 64 '#' bytes around the real output show any byte written beyond what the call was
    // allowed.
    std::string storage(64, '#');
    char* buffer = &storage[0];
    int length = 5;  // says the buffer holds 5 characters and a terminator
    // The packed text is 17 characters ("<a>" 3 + ten digits + "</a>" 4), so a length of 5 is too
    // small and the storage must stay all '#'.
    EXPECT_EQ(decompress((source + ".data").c_str(), &buffer, &length), SQZ_ERR_BUFFER);
    EXPECT_EQ(storage, std::string(64, '#'));

    length = 17;
    EXPECT_EQ(decompress((source + ".data").c_str(), &buffer, &length), SQZ_OK);
    EXPECT_EQ(length, 17);
    // Nineteen bytes cover the 17 characters, their terminator and the next '#'. This shows the
    // call wrote the text and its NUL and did not touch the byte after.
    EXPECT_EQ(storage.substr(0, 19), std::string("<a>0123456789</a>\0#", 19));

    char* none = nullptr;
    // A null buffer with a length is a buffer error. A null length pointer or a null path is an
    // argument error. A missing file gives SQZ_ERR_OPEN even when no buffer pointer is passed.
    EXPECT_EQ(decompress((source + ".data").c_str(), &none, &length), SQZ_ERR_BUFFER);
    EXPECT_EQ(decompress((source + ".data").c_str(), nullptr, nullptr), SQZ_ERR_ARGUMENT);
    EXPECT_EQ(decompress(nullptr, nullptr, &length), SQZ_ERR_ARGUMENT);
    EXPECT_EQ(decompress((scratch.Path() + "missing.data").c_str(), nullptr, &length), SQZ_ERR_OPEN);
    // A failed pack must leave no .data target behind.
    EXPECT_EQ(squeezel.Pack(scratch.Path() + "missing.xml", ""), SQZ_ERR_OPEN);
    EXPECT_FALSE(testsupport::FileExists(scratch.Path() + "missing.xml.data"));
}

TEST(SqueezelPackCommand, PacksAndUnpacksCompanionFiles) {
    testsupport::ScratchFolder scratch("squeezel-command");
    const std::string content = "<?xml version=\"1.0\" encoding=\"GB2312\"?><config><homepage key=\"首页\"/></config>";
    std::string source = scratch.WriteFile("global_config.xml", content);
    const std::string packer = testhost::Folder() + "SqueezelPack.exe";

    auto run = [&](const std::string& arguments) {
        testsupport::ChildProcess child(packer, arguments);
        // The code starts at 99, a value none of the checks expect, so if no exit code is written
        // into it every comparison below fails.
        DWORD code = 99;
        EXPECT_TRUE(child.Started()) << arguments;
        EXPECT_TRUE(child.WaitForExit(30000, &code)) << arguments;
        return code;
    };
    // Paths are quoted so that a folder with spaces stays one argument.
    EXPECT_EQ(run("\"" + source + "\""), 0u);
    SqueezelStandIn squeezel;
    std::string text;
    EXPECT_EQ(squeezel.DecompressToString(source + ".data", text), SQZ_OK);
    EXPECT_EQ(text, content);

    EXPECT_EQ(run("-x \"" + source + ".data\" \"" + scratch.Path() + "back.xml\""), 0u);
    EXPECT_EQ(testsupport::ReadWholeFile(scratch.Path() + "back.xml"), content);

    // Expected exit codes are 0 on success, 1 without arguments, and 2 when the input can't be
    // opened or is not a packed file. The failing runs must also leave no output file.
    EXPECT_EQ(run(""), 1u);
    EXPECT_EQ(run("\"" + scratch.Path() + "missing.xml\""), 2u);
    EXPECT_FALSE(testsupport::FileExists(scratch.Path() + "missing.xml.data"));
    EXPECT_EQ(run("-x \"" + source + "\" \"" + scratch.Path() + "nothing.xml\""), 2u);  // not a packed file
    EXPECT_FALSE(testsupport::FileExists(scratch.Path() + "nothing.xml"));
}

}  // namespace
}  // namespace configtest
