// A program made of the configuration plug-in's own code that changes one customer file and ends
// at once, as a killed program does, right after a chosen step of the file's save:
//   corvane_save_child <program folder, without its closing "\"> <change> <step>
// change is <file>-<length>, length one of longer, shorter, same:
//   definitions: Block\UsrDefblock.def, a block added to or deleted from the user's group;
//   codes: the market block's file, codes moved, added and removed, then saved;
//   strategies: config\eQSStrategyUser.xml, the strategy modules of one id given another.
// Exit code testsupport::kCutExitCode right after the step-th step of the save (counting from 1;
// 0 never cuts), 0 when the change ended before that step and said it was made, 1 when it said it
// was not, 2 for bad arguments.
#include <windows.h>

#include <cstdlib>
#include <string>

#include <testsupport/SaveCut.h>

#include "ConfigBase.h"
#include "ConfigDocuments.h"
#include "CutSaveFiles.h"
#include "QVConfigMgr.h"
#include "StrategyDLLInfo.h"

namespace {

using namespace cutsave;

BOOL ChangeDefinitions(IBlockManager& blocks, const std::string& length, long step) {
    CStringArray groups;
    blocks.GetAllGroupNames(&groups);  // loads the definitions before the cut is counted
    testsupport::CutAfterSaveStep(step);
    if (length == "shorter") return blocks.DeleteBlock(kUserGroup, kDeletedBlock);
    return blocks.AddBlock(kUserGroup, kAddedBlock);
}

BOOL ChangeCodes(IBlockManager& blocks, const std::string& length, long step) {
    if (blocks.GetBlockCodeCount(kMarketBlock) != kMarketCodes) return FALSE;
    const CodeInfo first = MarketCode(0);
    const CodeInfo second = MarketCode(1);
    // The first security moved to the end moves every record; the others make the block longer
    // or shorter.
    blocks.AddCodes(kMarketBlock, &first, 1);
    if (length == "longer") {
        const CodeInfo added[] = {MarketCode(kMarketCodes), MarketCode(kMarketCodes + 1)};
        blocks.AddCodes(kMarketBlock, added, 2);
    } else if (length == "shorter") {
        blocks.RemoveCode(kMarketBlock, &second);
    }
    testsupport::CutAfterSaveStep(step);
    return blocks.Save();
}

BOOL ChangeStrategies(const CString& folder, const std::string& length, long step) {
    CConfigBase document;
    document.Load(0, folder + "config\\eQSStrategy.xml", folder + "config\\eQSStrategyUser.xml");
    CStrategyDLLInfo registry;
    registry.Bind(&document);
    const int newId = length == "longer" ? 1000 : length == "shorter" ? 1 : 30;
    testsupport::CutAfterSaveStep(step);
    return registry.ChangeDLLID(kChangedId, newId);
}

int Change(const CString& folder, const std::string& change, long step) {
    const size_t dash = change.find('-');
    if (dash == std::string::npos) return 2;
    const std::string file = change.substr(0, dash);
    const std::string length = change.substr(dash + 1);
    if (length != "longer" && length != "shorter" && length != "same") return 2;
    if (file == "strategies") return ChangeStrategies(folder, length, step) ? 0 : 1;
    if (file != "definitions" && file != "codes") return 2;
    CConfigDocuments documents(folder);
    CQVConfigMgr manager(documents);
    IBlockManager& blocks = *manager.GetBlockManager();
    const BOOL changed = file == "definitions" ? ChangeDefinitions(blocks, length, step) : ChangeCodes(blocks, length, step);
    return changed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    return Change(CString(argv[1]) + "\\", argv[2], std::atol(argv[3]));
}
