// lzma.exe as the downloads run it: "lzma.exe d <in> <out>", judged by its exit code and output.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include <files/decoded_size.h>

#include <testsupport/ChildProcess.h>
#include <testsupport/Files.h>
#include <testsupport/ScratchFolder.h>

namespace {

using testsupport::ChildProcess;
using testsupport::FileExists;
using testsupport::ProgramFolder;
using testsupport::Quoted;
using testsupport::ReadWholeFile;

std::string Fixture(const std::string& name) { return ProgramFolder() + "decoder_fixtures\\" + name; }

// Runs the tool with the arguments and returns its exit code (-1 when it did not end).
int RunTool(const std::string& arguments) {
    ChildProcess tool(ProgramFolder() + "lzma.exe", arguments);
    if (!tool.Started()) return -2;
    DWORD code = 0;
    return tool.WaitForExit(30000, &code) ? static_cast<int>(code) : -1;
}


TEST(LzmaToolTest, DecodesLzmaAloneDataIntoTheOutputFile) {
    testsupport::ScratchFolder folder("解压");
    std::string out = folder.Path() + "行情.txt";
    ASSERT_EQ(0, RunTool("d " + Quoted(Fixture("sample.txt.lzma")) + " " + Quoted(out)));
    std::string expected = ReadWholeFile(Fixture("sample.txt"));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected, ReadWholeFile(out));
}

TEST(LzmaToolTest, FailsWithoutLeavingOutputOnBadInput) {
    testsupport::ScratchFolder folder;
    std::string packed = ReadWholeFile(Fixture("sample.txt.lzma"));
    ASSERT_GT(packed.size(), 100u);
    std::string trailing = packed + "junk";
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", packed.substr(0, packed.size() / 2)},
        {"header only", packed.substr(0, 13)},
        {"not lzma", std::string(4000, 'z')},
        {"empty", ""},
        {"bytes after the stream", trailing},
    };
    for (const Case& c : cases) {
        std::string in = folder.WriteFile("in.lzma", c.bytes);
        std::string out = folder.Path() + "out.txt";
        EXPECT_NE(0, RunTool("d " + Quoted(in) + " " + Quoted(out))) << c.what;
        EXPECT_FALSE(FileExists(out)) << c.what;
    }
}

// A few dozen KB of data may decode to gigabytes: the tool stops at the bound, and what it wrote
// goes with it. Exactly the bound still decodes.
TEST(LzmaToolTest, StopsAtTheDecodedSizeBound) {
    testsupport::ScratchFolder folder;
    std::string out = folder.Path() + "zeros.bin";
    EXPECT_NE(0, RunTool("d " + Quoted(Fixture("past_bound.lzma")) + " " + Quoted(out)));
    EXPECT_FALSE(FileExists(out));

    ASSERT_EQ(0, RunTool("d " + Quoted(Fixture("at_bound.lzma")) + " " + Quoted(out)));
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(GetFileAttributesExA(out.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(0u, data.nFileSizeHigh);
    EXPECT_EQ(files::kLargestDecodedFile, data.nFileSizeLow);
    DeleteFileA(out.c_str());
}

TEST(LzmaToolTest, RefusesWrongArgumentsAndMissingInput) {
    testsupport::ScratchFolder folder;
    std::string out = folder.Path() + "out.txt";
    EXPECT_NE(0, RunTool(""));
    EXPECT_NE(0, RunTool("e " + Quoted(Fixture("sample.txt.lzma")) + " " + Quoted(out)));
    EXPECT_NE(0, RunTool("d " + Quoted(folder.Path() + "missing.lzma") + " " + Quoted(out)));
    EXPECT_FALSE(FileExists(out));
}

}  // namespace
