// The controls library at work inside the real shell: the settings command loads a plug-in of
// ours by its object name, as the shell loads the outside settings module; the plug-in finds
// Wexgrid.dll in the program folder, puts a quote grid and a report over the main window's page
// area and writes what it made to the shell's logging service.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <testsupport/Files.h>

#include "road_fixture.h"

namespace e2e {
namespace {

using testsupport::ChildProcess;

const int kSettingButton = 1002;

// The fields of the plug-in's line whose text starts with key (after the level and a tab), split
// at tabs; empty when there is none.
std::vector<std::string> LineOf(const std::string& log, const std::string& key) {
    size_t at = log.find("\t" + key + "\t");
    if (at == std::string::npos) return {};
    ++at;
    size_t end = log.find_first_of("\r\n", at);
    std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::vector<std::string> fields;
    for (size_t from = 0;;) {
        size_t tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) return fields;
        from = tab + 1;
    }
}

HWND HandleOf(const std::string& text) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(text.c_str(), nullptr, 16)));
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

class GridPluginTest : public RoadTest {};

TEST_F(GridPluginTest, TheSettingsPlugInShowsTheLibrarysGridAndReportInThePageArea) {
    ASSERT_TRUE(program.CopyFromBuild("Wexgrid.dll"));
    ASSERT_TRUE(program.CopyIn(testsupport::ProgramFolder() + "e2e_plugin\\", "SettingDlg.dll"));
    middlewaresim::CMiddlewareSim sim(simFolder.Path(), kScenario);
    ASSERT_TRUE(sim.Running()) << sim.Log();
    PointAtSimulator(sim);
    ClientLogsInWith("road-pass", false);
    ChildProcess shell(program.Path() + "Tavlen.exe");
    ASSERT_TRUE(shell.Started());
    HWND main = nullptr;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return (main = FindMainWindow(shell.Id())) != nullptr; }, kWaitMs));

    PostMessageA(main, WM_COMMAND, MAKEWPARAM(kSettingButton, BN_CLICKED), 0);
    const std::string logPath = program.Path() + "log\\SettingDlg.log";
    std::string log;
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] { return (log = testsupport::ReadWholeFile(logPath)).find("\treport\t") != std::string::npos; }, kWaitMs))
        << log;

    std::vector<std::string> page = LineOf(log, "page");
    ASSERT_EQ(9u, page.size()) << log;
    EXPECT_EQ("5", page[1]);   // the settings command's page
    EXPECT_EQ(Lower(program.Path() + "Wexgrid.dll"), Lower(page[8]));

    RECT client;
    GetClientRect(main, &client);
    std::vector<std::string> grid = LineOf(log, "grid");
    std::vector<std::string> report = LineOf(log, "report");
    ASSERT_EQ(6u, grid.size()) << log;
    ASSERT_EQ(5u, report.size()) << log;
    EXPECT_EQ("CQVGridCtrl", grid[2]);
    EXPECT_EQ("1", grid[3]) << "the grid is a CQVGridCtrl";
    EXPECT_EQ("0", grid[4]) << "and no report";
    EXPECT_EQ(" 12.34", grid[5]);
    EXPECT_EQ("CZebraReport", report[2]);
    EXPECT_EQ("1", report[3]);
    EXPECT_EQ("1", report[4]) << "the report holds its row";
    for (HWND made : {HandleOf(grid[1]), HandleOf(report[1])}) {
        ASSERT_TRUE(IsWindow(made));
        DWORD owner = 0;
        GetWindowThreadProcessId(made, &owner);
        EXPECT_EQ(shell.Id(), owner);
        EXPECT_EQ(main, GetParent(made));
        EXPECT_TRUE(IsWindowVisible(made));
        RECT rect;
        GetWindowRect(made, &rect);
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_GE(rect.top, atol(page[4].c_str()));   // below the page area's top, inside the window
        EXPECT_LE(rect.bottom, client.bottom);
        EXPECT_GT(rect.bottom - rect.top, 20);
    }
    EXPECT_TRUE(CloseShell(shell));
}

}  // namespace
}  // namespace e2e
