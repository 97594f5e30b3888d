// Saves of the plug-in's customer files into a file that another program holds open sharing
// writing (the quote client, a virus scanner, a backup or indexing tool), cut short after each
// step in turn by a program of the plug-in's own code: the next start reads the file as its last
// save or the one in flight, never a mix of both, and saves it again with nothing left beside it.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <files/path_parts.h>
#include <set>
#include <string>

#include <testsupport/ChildProcess.h>
#include <testsupport/EarlierReader.h>
#include <testsupport/Files.h>
#include <testsupport/SaveCut.h>
#include <testsupport/ScratchFolder.h>

#include "ConfigBase.h"
#include "ConfigDocuments.h"
#include "CutSaveFiles.h"
#include "QVConfigMgr.h"
#include "StrategyDLLInfo.h"
#include "corvane_fixture.h"

namespace {

using namespace cutsave;
using testsupport::EarlierReader;
using testsupport::Quoted;
using testsupport::ReadWholeFile;
using testsupport::ScratchFolder;

// Runs the cutting program to its end; its exit code. The folder goes without its closing "\", as
// the program takes it.
DWORD RunCutting(const std::string& folder, const std::string& change, int step) {
    testsupport::ChildProcess cutting(testsupport::ProgramFolder() + "corvane_save_child.exe",
                                      Quoted(folder.substr(0, folder.size() - 1)) + " " + change + " " + std::to_string(step));
    DWORD code = ~0u;
    EXPECT_TRUE(cutting.Started()) << cutting.StartError();
    EXPECT_TRUE(cutting.WaitForExit(120000, &code)) << change << " " << step;
    return code;
}

// The names in the folder, in any order.
std::set<std::string> NamesOf(const std::string& folder) {
    const std::string listed = testsupport::NamesIn(folder);
    std::set<std::string> names;
    for (size_t at = 0, end; (end = listed.find(';', at)) != std::string::npos; at = end + 1)
        names.insert(listed.substr(at, end - at));
    return names;
}

// Own-selection limits no block of these tests: a plug-in run without its resource module takes
// every block for one.
void WriteSystemSettings(const ScratchFolder& folder) {
    folder.WriteFile("config\\QvSystem.xml",
                     corvanetest::Xml("<root><Block><SelfStockMaxCount value=\"100000\"/></Block></root>"));
}

// ---------------------------------------------------------------- Block\UsrDefblock.def

// The user's groups, the changed one first, some 150 KB of long block names (the profile calls
// take their time over every key). Where blanks is set, that many lines, spread over the file,
// have a blank before their "=", as a file written by hand may: the profile calls drop it when
// they write the file again.
std::string UserDefinitions(int blanks) {
    std::string text = std::string("[") + kUserGroup + "]\r\n" + kDeletedBlock + "=\r\n海運=\r\n";
    for (int g = 0; g < 6; ++g) {
        text += "[组" + std::to_string(g) + "]\r\n";
        for (int b = 0; b < 1000; ++b) {
            const bool blank = b % 100 == 0 && g * 10 + b / 100 < blanks;
            text += "块" + std::to_string(g) + "_" + std::to_string(b) + "自定义观察板块" + (blank ? " =\r\n" : "=\r\n");
        }
    }
    return text;
}

void LayOutDefinitions(const ScratchFolder& folder, const std::string& length) {
    WriteSystemSettings(folder);
    folder.WriteFile("Block\\block.def", "[行业]\r\n银行=\r\n");
    // The block the same-length change adds takes the room of the blanks it drops.
    const int blanks = length == "same" ? static_cast<int>(std::strlen(kAddedBlock) + 3) : 0;
    folder.WriteFile("Block\\UsrDefblock.def", UserDefinitions(blanks));
}

// Every group with its blocks, as the plug-in reads them at its start.
std::string ReadDefinitions(const std::string& folder) {
    CConfigDocuments documents(folder.c_str());
    CQVConfigMgr manager(documents);
    IBlockManager& blocks = *manager.GetBlockManager();
    CStringArray groups;
    blocks.GetAllGroupNames(&groups);
    std::string text;
    for (INT_PTR g = 0; g < groups.GetSize(); ++g) {
        text += "[" + std::string(groups[g]) + "]";
        CStringArray names;
        blocks.GetBlockNames(groups[g], &names);
        for (INT_PTR b = 0; b < names.GetSize(); ++b) text += std::string(names[b]) + ";";
    }
    return text;
}

bool SaveDefinitionsAgain(const std::string& folder) {
    CConfigDocuments documents(folder.c_str());
    CQVConfigMgr manager(documents);
    IBlockManager& blocks = *manager.GetBlockManager();
    CStringArray groups;
    blocks.GetAllGroupNames(&groups);
    return blocks.AddBlock(kUserGroup, "再存") == TRUE;
}

// ---------------------------------------------------------------- the market block's file

std::string MarketBlockBytes() {
    const int32_t marker = 888;
    std::string bytes(reinterpret_cast<const char*>(&marker), sizeof marker);
    for (int i = 0; i < kMarketCodes; ++i) {
        const CodeInfo code = MarketCode(i);
        bytes.append(reinterpret_cast<const char*>(&code), sizeof code);
    }
    return bytes;
}

void LayOutCodes(const ScratchFolder& folder, const std::string&) {
    WriteSystemSettings(folder);
    folder.WriteFile("Block\\block.def", std::string("[行业]\r\n") + kMarketBlock + "=\r\n");
    folder.WriteFile(std::string("Block\\") + kMarketBlock + ".BLK", MarketBlockBytes());
}

// The block's codes in order, as the plug-in reads them.
std::string ReadCodes(const std::string& folder) {
    CConfigDocuments documents(folder.c_str());
    CQVConfigMgr manager(documents);
    CArray<CodeInfo, CodeInfo&> codes;
    manager.GetBlockManager()->GetBlockCodes(kMarketBlock, &codes);
    std::string text;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) text += std::string(codes[i].code, sizeof codes[i].code) + ",";
    return text;
}

bool SaveCodesAgain(const std::string& folder) {
    CConfigDocuments documents(folder.c_str());
    CQVConfigMgr manager(documents);
    IBlockManager& blocks = *manager.GetBlockManager();
    const CodeInfo added = MarketCode(kMarketCodes + 10);
    return blocks.GetBlockCodeCount(kMarketBlock) > 0 && blocks.AddCodes(kMarketBlock, &added, 1) == 1 &&
           blocks.Save() == TRUE;
}

// ---------------------------------------------------------------- config\eQSStrategyUser.xml

std::string StrategyFolder(const std::string& folder) { return folder + "config\\"; }

// Some 220 KB of modules whose ids alternate, so that a change of one id moves every byte.
std::string UserStrategies() {
    std::string items;
    for (int i = 0; i < 2400; ++i) {
        const std::string n = std::to_string(i);
        items += "<Item id=\"" + std::to_string(i % 2 ? kKeptId : kChangedId) + "\" remark=\"策略" + n +
                 "\" filename=\"strategy" + n + ".dll\" guid=\"{0000-" + n + "}\"/>";
    }
    return "<root><StrategyDLL><Info>" + items + "</Info></StrategyDLL></root>";
}

void LayOutStrategies(const ScratchFolder& folder, const std::string&) {
    const std::string system =
        folder.WriteFile("config\\eQSStrategy.xml", corvanetest::Xml("<root><StrategyDLL><Path value=\"strategy\"/></StrategyDLL></root>"));
    const std::string user = folder.WriteFile("config\\eQSStrategyUser.xml", corvanetest::Xml(UserStrategies()));
    // As the plug-in writes it, so that a change of the same length keeps the file's length.
    CConfigBase document;
    document.Load(0, system.c_str(), user.c_str());
    document.userDoc.modified = TRUE;
    ASSERT_TRUE(document.Save(CString()));
    document.Close(FALSE);
}

// The modules' ids and identifiers, as the plug-in reads them.
std::string ReadStrategies(const std::string& folder) {
    CConfigBase document;
    document.Load(0, (StrategyFolder(folder) + "eQSStrategy.xml").c_str(), (StrategyFolder(folder) + "eQSStrategyUser.xml").c_str());
    CStrategyDLLInfo registry;
    registry.Bind(&document);
    CStrategyDLLInfoArray modules;
    registry.GetDLLList(&modules);
    std::string text;
    for (INT_PTR i = 0; i < modules.GetSize(); ++i) {
        text += std::to_string(modules[i]->id) + ":" + modules[i]->guid.GetString() + ",";
        delete modules[i];
    }
    return text;
}

// The registry says it saved whatever happened: the file tells.
bool SaveStrategiesAgain(const std::string& folder) {
    {
        CConfigBase document;
        document.Load(0, (StrategyFolder(folder) + "eQSStrategy.xml").c_str(), (StrategyFolder(folder) + "eQSStrategyUser.xml").c_str());
        CStrategyDLLInfo registry;
        registry.Bind(&document);
        if (!registry.ChangeDLLID(kKeptId, 21)) return false;
    }
    return ReadStrategies(folder).find("21:{0000-1}") != std::string::npos;
}

// ---------------------------------------------------------------- the cuts

// One customer file of the plug-in: how a program folder holds it, what the plug-in reads of it,
// and a further save of it.
struct CustomerFile {
    const char* name;  // the cutting program's name of its changes
    const char* relative;
    std::function<void(const ScratchFolder&, const std::string& length)> layOut;
    std::function<std::string(const std::string& folder)> read;
    std::function<bool(const std::string& folder)> saveAgain;
};

const CustomerFile kFiles[] = {
    {"definitions", "Block\\UsrDefblock.def", LayOutDefinitions, ReadDefinitions, SaveDefinitionsAgain},
    {"codes", "Block\\全市场.BLK", LayOutCodes, ReadCodes, SaveCodesAgain},
    {"strategies", "config\\eQSStrategyUser.xml", LayOutStrategies, ReadStrategies, SaveStrategiesAgain},
};

const char* const kLengths[] = {"longer", "shorter", "same"};

class CutSavesTest : public ::testing::TestWithParam<const CustomerFile*> {};

TEST_P(CutSavesTest, ASaveIntoAHeldFileCutAtAnyStepIsReadAsOneSaveOrTheOther) {
    const CustomerFile& file = *GetParam();
    for (const std::string length : kLengths) {
        const std::string change = std::string(file.name) + "-" + length;
        SCOPED_TRACE(change);
        // The file before the change and as the change leaves it when nothing cuts it.
        ScratchFolder reference("中断保存");
        file.layOut(reference, length);
        const std::string referencePath = reference.Path() + file.relative;
        const std::string before = ReadWholeFile(referencePath);
        const std::string readBefore = file.read(reference.Path());
        {
            EarlierReader reader(referencePath);
            ASSERT_EQ(0u, RunCutting(reference.Path(), change, 0));
        }
        const std::string after = ReadWholeFile(referencePath);
        const std::string readAfter = file.read(reference.Path());
        ASSERT_TRUE(readBefore != readAfter) << "the change changed nothing the plug-in reads";
        ASSERT_GT(before.size(), 2u * 64 * 1024) << "the file is written into in several pieces";
        const bool asNamed = length == "longer"    ? after.size() > before.size()
                             : length == "shorter" ? after.size() < before.size()
                                                   : after.size() == before.size();
        ASSERT_TRUE(asNamed) << after.size() << " bytes after " << before.size();

        bool finished = false;
        for (int step = 1; !finished && step < 40; ++step) {
            SCOPED_TRACE("cut after step " + std::to_string(step));
            ScratchFolder folder("中断保存");
            file.layOut(folder, length);
            const std::string path = folder.Path() + file.relative;
            const std::string fileFolder = files::FolderPart(path);
            const std::set<std::string> names = NamesOf(fileFolder);
            EarlierReader reader(path);
            ASSERT_TRUE(reader.IsOpen());

            const DWORD code = RunCutting(folder.Path(), change, step);
            ASSERT_TRUE(code == testsupport::kCutExitCode || code == 0) << code;
            finished = code == 0;

            // The next start, while the other program still holds the file.
            const std::string read = file.read(folder.Path());
            const bool old = read == readBefore;
            EXPECT_TRUE(old || read == readAfter) << "read as neither save";
            const std::string bytes = ReadWholeFile(path);
            EXPECT_TRUE(bytes == (old ? before : after)) << bytes.size() << " bytes";
            EXPECT_TRUE(reader.ReadAll() == bytes) << "what the program that holds the file finds";

            reader.Close();
            EXPECT_TRUE(file.saveAgain(folder.Path()));
            EXPECT_EQ(names, NamesOf(fileFolder)) << "left beside the file: " << testsupport::NamesIn(fileFolder);
        }
        EXPECT_TRUE(finished) << "the save never ended on its own";
    }
}

INSTANTIATE_TEST_SUITE_P(CustomerFiles, CutSavesTest, ::testing::Values(&kFiles[0], &kFiles[1], &kFiles[2]),
                         [](const ::testing::TestParamInfo<const CustomerFile*>& info) {
                             return std::string(info.param->name);
                         });

}  // namespace
