// A notice the middleware pushes (62002) reaches the shell's push manager through "IAUTOPUSH" and
// shows in its toast at the bottom-right corner of the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <testsupport/Files.h>

#include "road_fixture.h"

namespace e2e {
namespace {

class PushNoticeTest : public RoadTest {};

TEST_F(PushNoticeTest, APushedNoticeShowsAsAToast) {
    middlewaresim::CMiddlewareSim sim(simFolder.Path(), kScenario);
    ASSERT_TRUE(sim.Running()) << sim.Log();
    PointAtSimulator(sim);
    ClientLogsInWith("road-pass");
    testsupport::ChildProcess shell(program.Path() + "Tavlen.exe");
    ASSERT_TRUE(shell.Started());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return FindMainWindow(shell.Id()) != nullptr; }, kWaitMs));
    ASSERT_TRUE(sim.Command("push notice"));
    // The manager releases a notice some seconds after it came; the toast then carries its title.
    HWND title = nullptr;
    EXPECT_TRUE(testsupport::WaitUntil([&] { return (title = FindInShell(shell.Id(), "公告")) != nullptr; }, kWaitMs))
        << sim.Log();
    if (title) {
        EXPECT_EQ(1039, GetDlgCtrlID(title));
        RECT toast, screen;
        GetWindowRect(GetParent(title), &toast);
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &screen, 0);
        EXPECT_GT(toast.left, (screen.right - screen.left) / 2) << "the toast rises at the right of the screen";
    }
    EXPECT_TRUE(CloseShell(shell));
}

}  // namespace
}  // namespace e2e
