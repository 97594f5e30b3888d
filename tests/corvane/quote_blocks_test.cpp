// Stock blocks: the INI definitions (GBK), the binary block files with markers 888 and 911, the
// own-selection blocks and the code list operations.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include <testsupport/EarlierReader.h>
#include <testsupport/Files.h>
#include <testsupport/HeldFile.h>
#include <testsupport/OutsizedXml.h>
#include <testsupport/TemporaryFolder.h>

#include "TestHost.h"
#include "blocks/BlockFile.h"
#include "corvane/IBlockManager.h"
#include "quote_fixture.h"

namespace corvanetest {
namespace {

using testsupport::EarlierReader;

CodeInfo Code(uint16_t type, const char* text) {
    CodeInfo code;
    memset(&code, 0, sizeof code);
    code.codeType = type;
    memcpy(code.code, text, strnlen(text, sizeof code.code));
    return code;
}

std::string Record(uint16_t type, const char* text, int extra = 0) {
    std::string bytes(reinterpret_cast<const char*>(&type), 2);
    std::string code(text);
    code.resize(6, '\0');
    return bytes + code + std::string(static_cast<size_t>(extra), 'x');
}

std::string Marker(int32_t marker) { return std::string(reinterpret_cast<const char*>(&marker), 4); }

class QuoteBlocksTest : public QuoteConfigTest {
protected:
    QuoteBlocksTest() {
        WriteXml("config\\QvSystem.xml",
                 "<root><Block><SelfBlockCount value=\"3\"/><SelfStockMaxCount value=\"2\"/></Block></root>");
        scratch.WriteFile("Block\\block.def", "[行业]\r\n银行=\r\n地产=\r\n[概念]\r\n银行=\r\n");
        scratch.WriteFile("Block\\UsrDefblock.def", "[我的]\r\n观察=\r\n");
    }
    IBlockManager& Blocks() { return *Manager().GetBlockManager(); }
    std::string Codes(const char* block) {
        CArray<CodeInfo, CodeInfo&> codes;
        Blocks().GetBlockCodes(block, &codes);
        std::string joined;
        for (INT_PTR i = 0; i < codes.GetSize(); ++i)
            joined += std::string(i ? "," : "") + std::string(codes[i].code, strnlen(codes[i].code, 6));
        return joined;
    }
    std::string BlockFile(const char* name) { return ReadFile(std::string("Block\\") + name + ".BLK"); }
    // The group's block names joined by ",".
    std::string Names(const char* group) {
        CStringArray names;
        Blocks().GetBlockNames(group, &names);
        std::string joined;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) joined += std::string(i ? "," : "") + std::string(names[i]);
        return joined;
    }
};

TEST_F(QuoteBlocksTest, GroupsAndOwnSelectionBlocksComeFromTheDefinitions) {
    CStringArray groups, own, blocks;
    EXPECT_EQ(Blocks().GetAllGroupNames(&groups), 3);
    EXPECT_EQ(groups[2], "我的");
    EXPECT_EQ(Blocks().GetSelfBlockNames(&own), 3);
    EXPECT_EQ(own[0], "自选");
    EXPECT_EQ(own[2], "自选2");
    EXPECT_TRUE(Exists("Block\\自选1.BLK")) << "made empty on loading";
    EXPECT_EQ(BlockFile("自选1"), "");
    EXPECT_EQ(Blocks().GetBlockNames("行业", &blocks), 2);
    EXPECT_EQ(Blocks().GetBlockNames("没有", &blocks), 0);
    CArray<BlockGroup*> all;
    EXPECT_EQ(Blocks().GetGroups(&all), 3);
    EXPECT_EQ(Blocks().GetSelfBlockCount(), 3);
    EXPECT_EQ(Blocks().GetSelfStockMaxCount(), 2);
}

TEST_F(QuoteBlocksTest, BothMarkersAreReadAndChangesAreWrittenWithTheShortOne) {
    scratch.WriteFile("Block\\银行.BLK", Marker(911) + Record(4353, "600000", 4) + Record(4609, "000001", 4) + "xy");
    EXPECT_EQ(Codes("银行"), "600000,000001") << "26 bytes of records hold two";
    const CodeInfo added = Code(4353, "600036");
    EXPECT_EQ(Blocks().AddCodes("银行", &added, 1), 1);
    EXPECT_TRUE(Blocks().Save());
    EXPECT_EQ(BlockFile("银行"),
              Marker(888) + Record(4353, "600000") + Record(4609, "000001") + Record(4353, "600036"));
}

TEST_F(QuoteBlocksTest, AFileOfAnotherMarkerOrShorterThanItsMarkerIsAnEmptyBlock) {
    scratch.WriteFile("Block\\银行.BLK", Marker(777) + Record(1, "1"));
    scratch.WriteFile("Block\\地产.BLK", std::string("\x78\x03", 2));
    EXPECT_EQ(Blocks().GetBlockCodeCount("银行"), 0);
    EXPECT_EQ(Blocks().GetBlockCodeCount("地产"), 0);
    const CodeInfo code = Code(1, "1");
    EXPECT_EQ(Blocks().RemoveCode("地产", &code), -1);
}

TEST_F(QuoteBlocksTest, AnOwnSelectionBlockRefusesCodesPastItsLimit) {
    const CodeInfo codes[] = {Code(1, "A"), Code(1, "B"), Code(1, "C")};
    EXPECT_EQ(Blocks().AddCodes("自选", codes, 3), 2);
    EXPECT_EQ(Codes("自选"), "A,B");
    const CodeInfo again = Code(1, "a");
    EXPECT_EQ(Blocks().AddCodes("自选", &again, 1), 1) << "a code held already moves to the end";
    EXPECT_EQ(Codes("自选"), "B,a");
    EXPECT_EQ(Blocks().AddCodes("不在表中", codes, 3), 0);
    EXPECT_EQ(Blocks().AddCodes("自选", codes, 0), 0);
}

TEST_F(QuoteBlocksTest, InsertingAndMovingKeepTheIntendedPositions) {
    scratch.WriteFile("Block\\地产.BLK", Marker(888) + Record(1, "A") + Record(1, "B") + Record(1, "C") + Record(1, "D"));
    const CodeInfo a = Code(1, "A"), e = Code(1, "E"), f = Code(1, "F"), d = Code(1, "D");
    EXPECT_TRUE(Blocks().InsertCode("地产", &a, 3));
    EXPECT_EQ(Codes("地产"), "B,C,A,D") << "taken out before the position";
    EXPECT_TRUE(Blocks().InsertCode("地产", &e, 1));
    EXPECT_EQ(Codes("地产"), "B,E,C,A,D") << "a new code is not moved up";
    EXPECT_TRUE(Blocks().InsertCode("地产", &e, 1));
    EXPECT_EQ(Codes("地产"), "B,E,C,A,D") << "a code at the position stays there";
    EXPECT_TRUE(Blocks().InsertCode("地产", &f, 99));
    EXPECT_EQ(Codes("地产"), "B,E,C,A,D,F");
    EXPECT_FALSE(Blocks().InsertCode("地产", &f, -1));
    EXPECT_TRUE(Blocks().MoveCode("地产", &d, 6));
    EXPECT_EQ(Codes("地产"), "B,E,C,A,F,D");
    EXPECT_TRUE(Blocks().MoveCode("地产", &d, 0));
    EXPECT_EQ(Codes("地产"), "D,B,E,C,A,F");
    EXPECT_FALSE(Blocks().MoveCode("地产", &d, 7));
    EXPECT_EQ(Blocks().RemoveCode("地产", &a), 4);
}

TEST_F(QuoteBlocksTest, BlocksOfACodeMatchCodeTypesApartFromTheLowestFourBits) {
    scratch.WriteFile("Block\\银行.BLK", Marker(888) + Record(0x1101, "600000"));
    scratch.WriteFile("Block\\地产.BLK", Marker(888) + Record(0x1201, "600000"));
    scratch.WriteFile("Block\\观察.BLK", Marker(888) + Record(0x110F, "600000"));
    const CodeInfo asked = Code(0x1100, "600000");
    CStringArray found;
    EXPECT_EQ(Blocks().FindBlocksOfCode(&asked, &found), 2);
    const std::string both = std::string(found[0]) + "," + std::string(found[1]);
    EXPECT_TRUE(both == "银行,观察" || both == "观察,银行") << both;
}

TEST_F(QuoteBlocksTest, DeletingABlockChangesOnlyTheUsersDefinitions) {
    const std::string shipped = ReadFile("Block\\block.def");
    EXPECT_TRUE(Blocks().DeleteBlock("行业", "地产"));
    EXPECT_EQ(ReadFile("Block\\block.def"), shipped);
    EXPECT_TRUE(Blocks().DeleteBlock("我的", "观察"));
    EXPECT_EQ(ReadFile("Block\\UsrDefblock.def").find("观察"), std::string::npos);
    EXPECT_FALSE(Blocks().DeleteBlock("我的", "观察"));
}

// The system's temporary folder is not there (a drive since removed, a profile moved): blocks are
// added to the groups and deleted from them all the same, in the files as in memory.
TEST_F(QuoteBlocksTest, BlocksAreAddedAndDeletedWithoutATemporaryFolder) {
    const testsupport::TemporaryFolderAt gone(scratch.Path() + "没有的临时\\");
    EXPECT_TRUE(Blocks().AddBlock("我的", "半导体"));
    EXPECT_TRUE(Blocks().AddBlock("行业", "券商"));
    EXPECT_TRUE(Blocks().DeleteBlock("我的", "观察"));
    EXPECT_EQ(ReadFile("Block\\UsrDefblock.def"), "[我的]\r\n半导体=\r\n");
    EXPECT_NE(ReadFile("Block\\block.def").find("券商="), std::string::npos);
    EXPECT_EQ(Names("我的"), "半导体");
    Reload();
    EXPECT_EQ(Names("我的"), "半导体");
    EXPECT_EQ(Names("行业"), "银行,地产,券商");
    EXPECT_FALSE(Exists("没有的临时")) << "nothing made the temporary folder";
}

// A definitions file that cannot be changed (read-only, or held by a program that shares nothing
// for longer than a change waits): the block is neither added nor deleted, in the file or in
// memory, and the call says so; the block's codes stay.
TEST_F(QuoteBlocksTest, ABlockChangeTheDefinitionsDidNotGetChangesNothing) {
    scratch.WriteFile("Block\\观察.BLK", Marker(888) + Record(1, "A"));
    ASSERT_EQ(Codes("观察"), "A");
    std::unique_ptr<testsupport::HeldFile> holder;
    const struct {
        const char* what;
        std::function<void(const std::string& path)> make;
        std::function<void(const std::string& path)> undo;
    } refusals[] = {
        {"read-only", [](const std::string& path) { SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY); },
         [](const std::string& path) { SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL); }},
        {"held sharing nothing", [&](const std::string& path) { holder.reset(new testsupport::HeldFile(path)); },
         [&](const std::string&) { holder.reset(); }},
    };
    const struct {
        const char* what;
        const char* group;
        const char* file;
        std::function<BOOL()> change;
    } changes[] = {
        {"added to a user group", "我的", "Block\\UsrDefblock.def", [this] { return Blocks().AddBlock("我的", "半导体"); }},
        {"added to a system group", "行业", "Block\\block.def", [this] { return Blocks().AddBlock("行业", "券商"); }},
        {"deleted from a user group", "我的", "Block\\UsrDefblock.def", [this] { return Blocks().DeleteBlock("我的", "观察"); }},
    };
    for (const auto& refusal : refusals) {
        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(change.what) + ", the file " + refusal.what);
            const std::string path = scratch.Path() + change.file;
            const std::string bytes = ReadFile(change.file);
            const std::string names = Names(change.group);
            refusal.make(path);
            SetLastError(ERROR_SUCCESS);
            EXPECT_FALSE(change.change());
            EXPECT_NE(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
            refusal.undo(path);
            EXPECT_EQ(Names(change.group), names);
            EXPECT_EQ(ReadFile(change.file), bytes);
        }
    }
    EXPECT_EQ(Codes("观察"), "A");
    Reload();
    EXPECT_EQ(Names("我的"), "观察");
    EXPECT_EQ(Names("行业"), "银行,地产");
}

// A user's definitions file that is gone holds no block: deleting one leaves the groups as the
// next start finds them.
TEST_F(QuoteBlocksTest, DeletingABlockWhoseDefinitionsFileIsGoneRemovesItFromMemory) {
    ASSERT_EQ(Names("我的"), "观察");
    ASSERT_TRUE(DeleteFileA((scratch.Path() + "Block\\UsrDefblock.def").c_str()));
    EXPECT_TRUE(Blocks().DeleteBlock("我的", "观察"));
    EXPECT_EQ(Names("我的"), "");
    EXPECT_FALSE(Blocks().AddBlock("我的", "半导体")) << "no file to add it to";
    EXPECT_EQ(Names("我的"), "");
    EXPECT_FALSE(Exists("Block\\UsrDefblock.def"));
}

TEST_F(QuoteBlocksTest, ABlockNameMustBeAFileNameUnderTheBlockFolder) {
    const char* const refused[] = {"..\\config\\x", "a/b", "c:d", "CON", "nul.txt", "x=y", "a*", "尾.", "",
                                   // Every name the system opens as a device, whatever follows it.
                                   "COM0", "lpt0", "CONIN$", "conout$", "CON .x", "Aux .板块"};
    for (const char* name : refused) EXPECT_FALSE(Blocks().AddBlock("我的", name)) << name;
    EXPECT_TRUE(Blocks().AddBlock("我的", "\x81\x5C板块")) << "a GBK trail byte is no separator";
    EXPECT_TRUE(Blocks().AddBlock("行业", "新块"));
    EXPECT_FALSE(Blocks().AddBlock("没有的组", "新块"));
    EXPECT_NE(ReadFile("Block\\UsrDefblock.def").find("\x81\x5C板块="), std::string::npos);
    EXPECT_NE(ReadFile("Block\\block.def").find("新块="), std::string::npos);
}

// The second byte of 運 (DF 5C) is the byte of '\': the block file is named after the whole name.
TEST_F(QuoteBlocksTest, ABlockNamedWithATrailByteLikeABackslashIsSavedAndReadBack) {
    ASSERT_TRUE(Blocks().AddBlock("我的", "海運"));
    scratch.WriteFile("Block\\海運.BLK", Marker(888) + Record(1, "A"));
    EXPECT_EQ(Codes("海運"), "A");
    const CodeInfo added = Code(1, "B");
    EXPECT_EQ(Blocks().AddCodes("海運", &added, 1), 1);
    EXPECT_TRUE(Blocks().Save());
    EXPECT_EQ(BlockFile("海運"), Marker(888) + Record(1, "A") + Record(1, "B"));
    Reload();
    EXPECT_EQ(Codes("海運"), "A,B");
    CStringArray blocks;
    ASSERT_EQ(Blocks().GetBlockNames("我的", &blocks), 2);
    EXPECT_EQ(blocks[1], "海運");
}

TEST_F(QuoteBlocksTest, AddingAnExistingBlockAgainKeepsItsUnsavedCodes) {
    const CodeInfo code = Code(1, "A");
    Blocks().ClearBlock("自选2");
    EXPECT_EQ(Blocks().AddCodes("自选2", &code, 1), 1);
    EXPECT_TRUE(Blocks().AddBlock("我的", "自选2"));
    EXPECT_EQ(Codes("自选2"), "A");
    Unload();
    EXPECT_EQ(BlockFile("自选2"), Marker(888) + Record(1, "A")) << "written at unload";
}

TEST_F(QuoteBlocksTest, ABlockWhoseFileCouldNotBeWrittenIsWrittenByTheNextSave) {
    const CodeInfo code = Code(1, "A");
    Blocks().AddCodes("自选", &code, 1);
    DeleteFileA((scratch.Path() + "Block\\自选.BLK").c_str());
    scratch.MakeFolder("Block\\自选.BLK");
    EXPECT_FALSE(Blocks().Save());
    RemoveDirectoryA((scratch.Path() + "Block\\自选.BLK").c_str());
    EXPECT_TRUE(Blocks().Save());
    EXPECT_EQ(BlockFile("自选"), Marker(888) + Record(1, "A"));
}

// The quote client reads the block files too, sharing writing as fopen does, and may hold one
// through the whole save: the block is written into the file it holds, and it reads the new file
// whole. A reader that shares no writing keeps the file as it was, the save says it failed, and
// the next save writes the block.
TEST_F(QuoteBlocksTest, ABlockFileHeldByAReaderGetsTheBlockWhole) {
    const std::string old = Marker(888) + Record(1, "A") + Record(1, "B");
    const std::string path = scratch.WriteFile("Block\\银行.BLK", old);
    ASSERT_EQ(Codes("银行"), "A,B");
    const CodeInfo added = Code(1, "C");
    ASSERT_EQ(Blocks().AddCodes("银行", &added, 1), 1);
    {
        EarlierReader reader(path, FILE_SHARE_READ);
        ASSERT_TRUE(reader.IsOpen());
        EXPECT_FALSE(Blocks().Save());
        EXPECT_EQ(reader.ReadAll(), old);
    }
    EXPECT_EQ(BlockFile("银行"), old);

    EarlierReader reader(path);
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_TRUE(Blocks().Save());
    EXPECT_EQ(reader.ReadAll(), old + Record(1, "C"));
    const CodeInfo removed = Code(1, "A");
    ASSERT_EQ(Blocks().RemoveCode("银行", &removed), 0);
    EXPECT_TRUE(Blocks().Save());
    EXPECT_EQ(reader.ReadAll(), Marker(888) + Record(1, "B") + Record(1, "C")) << "a shorter block";
    reader.Close();
    EXPECT_EQ(BlockFile("银行"), Marker(888) + Record(1, "B") + Record(1, "C"));
}

// An emptied list is the block's list: it is not read back from the file it replaces.
TEST_F(QuoteBlocksTest, AnEmptiedBlockStaysEmptyAndIsSavedEmpty) {
    scratch.WriteFile("Block\\银行.BLK", Marker(888) + Record(1, "A") + Record(1, "B"));
    scratch.WriteFile("Block\\自选.BLK", Marker(888) + Record(1, "X") + Record(1, "Y"));
    scratch.WriteFile("Block\\地产.BLK", Marker(888) + Record(1, "C"));
    EXPECT_EQ(Codes("银行"), "A,B");
    EXPECT_EQ(Blocks().ClearBlock("银行"), 1);
    EXPECT_EQ(Blocks().GetBlockCodeCount("银行"), 0);
    const CodeInfo added = Code(1, "N");
    EXPECT_EQ(Blocks().AddCodes("银行", &added, 1), 1);
    EXPECT_EQ(Codes("银行"), "N") << "the new code alone, not the old ones with it";

    Blocks().ClearBlock("自选");  // an own-selection block whose codes were not read yet
    EXPECT_EQ(Codes("自选"), "");
    const CodeInfo c = Code(1, "C");
    EXPECT_EQ(Blocks().RemoveCode("地产", &c), 0);
    EXPECT_EQ(Codes("地产"), "") << "its last code removed";

    Unload();
    EXPECT_EQ(BlockFile("银行"), Marker(888) + Record(1, "N"));
    EXPECT_EQ(BlockFile("自选"), Marker(888));
    EXPECT_EQ(BlockFile("地产"), Marker(888));
    Reload();
    EXPECT_EQ(Codes("银行"), "N");
    EXPECT_EQ(Codes("自选"), "");
    EXPECT_EQ(Codes("地产"), "");
}

// A block file of kBlockFileByteLimit bytes: marker 888, as many records as fit, and the bytes of
// a record cut short.
std::string BlockFileOfTheBound() {
    const size_t records = (kBlockFileByteLimit - 4) / 8;
    std::string bytes = Marker(888);
    bytes.reserve(kBlockFileByteLimit + 1);
    for (size_t i = 0; i < records; ++i) bytes += Record(4353, "600000");
    bytes.resize(kBlockFileByteLimit, 'x');
    return bytes;
}

// A block file longer than any block (an update or the configuration list may write one) is taken
// as a damaged one: no securities, logged. It may still be the customer's: the next change of the
// block is saved in its place only once it is kept aside, whole. One at the bound loads.
TEST_F(QuoteBlocksTest, ABlockFileLongerThanTheBoundIsAnEmptyBlockKeptAsideByTheNextChange) {
    const std::string log = testhost::Folder() + "log\\Corvane.log";
    DeleteFileA(log.c_str());
    const std::string atBound = BlockFileOfTheBound();
    scratch.WriteFile("Block\\银行.BLK", atBound);
    const std::string past = scratch.WriteFile("Block\\地产.BLK", atBound + "x");
    EXPECT_EQ(Blocks().GetBlockCodeCount("银行"), static_cast<int>((kBlockFileByteLimit - 4) / 8));
    EXPECT_EQ(Blocks().GetBlockCodeCount("地产"), 0);
    EXPECT_TRUE(testsupport::WaitForFileText(log, past));

    const CodeInfo added = Code(4353, "600036");
    EXPECT_EQ(Blocks().AddCodes("地产", &added, 1), 1);
    EXPECT_TRUE(Blocks().Save());
    EXPECT_EQ(BlockFile("地产"), Marker(888) + Record(4353, "600036"));
    EXPECT_TRUE(ReadFile("Block\\地产.BLK.damaged") == atBound + "x") << "the damaged file kept whole";
    EXPECT_TRUE(testsupport::WaitForFileText(log, past + ".damaged"));

    // Where the damaged file cannot be kept aside, nothing is saved over it and the block stays
    // to be saved.
    scratch.WriteFile("Block\\银行.BLK", atBound + "y");
    scratch.MakeFolder("Block\\银行.BLK.damaged");
    for (int i = 1; i < 100; ++i) scratch.MakeFolder("Block\\银行.BLK.damaged" + std::to_string(i));
    Reload();
    EXPECT_EQ(Blocks().GetBlockCodeCount("银行"), 0);
    EXPECT_EQ(Blocks().AddCodes("银行", &added, 1), 1);
    EXPECT_FALSE(Blocks().Save());
    EXPECT_TRUE(ReadFile("Block\\银行.BLK") == atBound + "y");
    RemoveDirectoryA((scratch.Path() + "Block\\银行.BLK.damaged7").c_str());
    EXPECT_TRUE(Blocks().Save());
    EXPECT_EQ(BlockFile("银行"), Marker(888) + Record(4353, "600036"));
    EXPECT_TRUE(ReadFile("Block\\银行.BLK.damaged7") == atBound + "y");
}

// Gigabytes of a block file are refused by its size, on whichever thread reads it: the process
// never holds them.
TEST_F(QuoteBlocksTest, AFileOfGigabytesIsRefusedWithoutBeingRead) {
    const std::string path = scratch.MakeFolder("Block") + "巨大.BLK";
    ASSERT_TRUE(testsupport::MakeSparseFile(path, 3LL << 29));
    const size_t peakBefore = testsupport::PeakMemory();
    testsupport::OnWorkerThenHere([&] {
        CArray<CodeInfo*> codes;
        EXPECT_TRUE(ReadBlockFile(path.c_str(), &codes));
        EXPECT_EQ(codes.GetSize(), 0);
    });
    EXPECT_LT(testsupport::PeakMemory(), peakBefore + 256 * 1024 * 1024) << "the file was read";
}

// Every own-selection block the file names is listed and made, well past a hundred.
TEST_F(QuoteBlocksTest, AsManyOwnSelectionBlocksAsTheFileNamesAreListedAndMade) {
    WriteXml("config\\QvSystemUser.xml", "<root><Block><SelfBlockCount value=\"150\"/></Block></root>");
    Reload();
    CStringArray own;
    ASSERT_EQ(Blocks().GetSelfBlockNames(&own), 150);
    EXPECT_EQ(Blocks().GetSelfBlockCount(), 150);
    EXPECT_EQ(own[100], "自选100");
    EXPECT_EQ(own[149], "自选149");
    for (INT_PTR i = 0; i < own.GetSize(); ++i)
        EXPECT_TRUE(Exists("Block\\" + std::string(own[i]) + ".BLK")) << own[i];

    const CodeInfo code = Code(4353, "600036");
    EXPECT_EQ(Blocks().AddCodes("自选149", &code, 1), 1);
    EXPECT_TRUE(Blocks().Save());
    Reload();
    EXPECT_EQ(Codes("自选149"), "600036");
}

// A count no one could mean is a damaged file: bounded, so that it makes no flood of files.
TEST_F(QuoteBlocksTest, AnOwnSelectionCountBeyondAnyUseIsBoundedAndLogged) {
    const std::string log = testhost::Folder() + "log\\Corvane.log";
    DeleteFileA(log.c_str());
    WriteXml("config\\QvSystemUser.xml", "<root><Block><SelfBlockCount value=\"100000\"/></Block></root>");
    Reload();
    CStringArray own;
    EXPECT_EQ(Blocks().GetSelfBlockNames(&own), 1000);
    EXPECT_EQ(Blocks().GetSelfBlockCount(), 1000);
    EXPECT_TRUE(Exists("Block\\自选999.BLK"));
    EXPECT_FALSE(Exists("Block\\自选1000.BLK"));
    EXPECT_NE(testsupport::ReadWholeFile(log).find("100000"), std::string::npos);

    WriteXml("config\\QvSystemUser.xml", "<root><Block><SelfBlockCount value=\"-4\"/></Block></root>");
    Reload();
    EXPECT_EQ(Blocks().GetSelfBlockNames(&own), 1000) << "none added";
    EXPECT_EQ(Blocks().GetSelfBlockCount(), 0);
}

}  // namespace
}  // namespace corvanetest
