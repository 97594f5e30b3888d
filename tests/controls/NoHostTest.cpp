// The library in a program that is not the host: it loads, its grids work, and what needs the
// host (the filter dialog's template, colours) is skipped without harm.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <testsupport/ChildProcess.h>

#include "ControlsSupport.h"
#include "wexgrid/QVGridTable.h"

namespace {

// The grid is built without the host: a cell with the up/down bit gets a value of 5 against a
// reference of 1, yet the update still returns 0 and the foreground stays CLR_DEFAULT, so no trend
// colour is applied. The filter command then leaves no filtered column (-1) and no hidden rows.
TEST(WithoutHost, GridsWorkAndTheFilterDialogDoesNotOpen) {
    TestParent parent;
    CQVGridTable table(4, 3, 1, 1);
    ASSERT_TRUE(table.Create(CRect(0, 0, 300, 200), &parent, 1));
    table.SetItemText(1, 1, "abc");
    table.SetItemState(1, 1, table.GetItemState(1, 1) | GVIS_UPDOWNCOLOR);
    EXPECT_EQ(0, table.UpdateCellText(1, 1, 5L, 1L, 1L, 0, 0, nullptr));
    EXPECT_EQ(static_cast<COLORREF>(CLR_DEFAULT), table.GetItemFgColour(1, 1));
    table.SendMessage(WM_COMMAND, ID_GRID_SET_FILTER, 0);   // no template: nothing happens
    EXPECT_EQ(-1, table.GetFilteredColumn());
    EXPECT_EQ(0, table.GetHiddenRowCount());
}

// A second copy of the library is loaded while the skin engine is already loaded. The engine's
// record must show no UnstallSkinSE while the copy is loaded, and exactly one call line after
// FreeLibrary.
TEST(WithoutHost, UnloadingReleasesTheSkinEngineOnce) {
    HMODULE skin = LoadSkinEngine();
    ASSERT_NE(nullptr, skin);
    HMODULE library = ::LoadLibraryExA(BesideTest("WexgridCopy.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(nullptr, library);
    EXPECT_EQ(std::string::npos, SkinEngineRecord().find("UnstallSkinSE"));
    ::FreeLibrary(library);
    std::string record = SkinEngineRecord();
    size_t first = record.find("call\tUnstallSkinSE\n");
    ASSERT_NE(std::string::npos, first);
    // Searching again from just past the first match finds nothing, so a second call line would
    // fail the test.
    EXPECT_EQ(std::string::npos, record.find("call\tUnstallSkinSE\n", first + 1));
}

TEST(WithoutHost, AProcessThatEndsWithTheLibraryLoadedLeavesTheSkinEngineAlone) {
    // A record file left from an earlier run is removed first, so it cannot satisfy the checks
    // below.
    std::string record = BesideTest("wexgrid_exit_record.txt");
    ::DeleteFileA(record.c_str());
    testsupport::ChildProcess probe(BesideTest("wexgrid_exit_probe.exe"));
    ASSERT_TRUE(probe.Started());
    // The code starts non-zero, so a zero can only come from the probe's real exit code.
    DWORD code = 1;
    ASSERT_TRUE(probe.WaitForExit(60000, &code));
    EXPECT_EQ(0u, code);
    std::ifstream in(record, std::ios::binary);
    ASSERT_TRUE(in.good()) << "the recorder wrote nothing";
    std::stringstream text;
    text << in.rdbuf();
    // The probe must have run far enough for the engine to write its "folder\t" entry. Without
    // that entry, the missing UnstallSkinSE below would prove nothing.
    EXPECT_NE(std::string::npos, text.str().find("folder\t")) << text.str();   // the engine's record
    EXPECT_EQ(std::string::npos, text.str().find("UnstallSkinSE")) << text.str();
}

}  // namespace
