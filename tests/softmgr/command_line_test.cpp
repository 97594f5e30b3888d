// The manager's command line, switch by switch.
#include <windows.h>

#include <gtest/gtest.h>

#include "CommandLine.h"
#include "ManagerNames.h"

namespace {

// Every case parses one argument list and checks all four fields. -main_window matches in any case
// ("-MAIN_Window"), while the other switches match only as written, so "-SOFTID 5 -HideMainWindow
// -Kill" changes nothing. A missing or non-numeric value leaves the default, and so does a
// negative id. "-softid -kill" gives id 0 and still sets kill. Unknown words are skipped.
TEST(ManagerCommandLineTest, ReadsEachSwitchAsTheMainProgramAndTheProbeWriteThem) {
    struct Case {
        std::vector<std::string> arguments;
        int softId;
        bool hide;
        bool kill;
        INT_PTR window;
    } cases[] = {
        {{}, -1, false, false, 0},
        {{"-main_window", "1234", "-softid", "0", "-hideMainWindow"}, 0, true, false, 1234},
        {{"-MAIN_Window", "77"}, -1, false, false, 77},
        {{"-main_window"}, -1, false, false, 0},
        {{"-main_window", "x"}, -1, false, false, 0},
        {{"-softid"}, -1, false, false, 0},
        {{"-softid", "12"}, 12, false, false, 0},
        {{"-softid", "-kill"}, 0, false, true, 0},
        {{"-softid", "-3"}, -1, false, false, 0},
        {{"-SOFTID", "5", "-HideMainWindow", "-Kill"}, -1, false, false, 0},
        {{"-kill"}, -1, false, true, 0},
        {{"-hideMainWindow"}, -1, true, false, 0},
        {{"other", "-softid", "7", "more"}, 7, false, false, 0},
    };
    // The arguments are joined into shown so that a failing expectation names its case.
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.arguments) shown += a + " ";
        ManagerCommandLine line = ParseManagerCommandLine(c.arguments);
        EXPECT_EQ(c.softId, line.softId) << shown;
        EXPECT_EQ(c.hide, line.hide) << shown;
        EXPECT_EQ(c.kill, line.kill) << shown;
        // The window handle is compared by its integer value.
        EXPECT_EQ(c.window, reinterpret_cast<INT_PTR>(line.mainWindow)) << shown;
    }
}

TEST(ManagerCommandLineTest, RegisteredMessagesAreTheMainProgramsOwn) {
    // RegisterWindowMessageA returns the same id for the same string, so equality proves the
    // manager registers exactly these names.
    EXPECT_EQ(RegisterWindowMessageA("WMU_SOFTWARE_MANAGER_MSG--{46CB2AA1-EB38-48ab-A4EC-D7C1D5D15648}"),
              WMU_SOFTWARE_MANAGER_MSG);
    EXPECT_EQ(RegisterWindowMessageA("WMU_SOFTWARE_UPDATE_MSG--{46CB2AA1-EB38-48ab-A4EC-D7C1D5D15648}"),
              WMU_SOFTWARE_UPDATE_MSG);
    EXPECT_NE(WMU_SOFTWARE_MANAGER_MSG, WMU_SOFTWARE_UPDATE_MSG);
    // The command message is a fixed number, not a registered one.
    EXPECT_EQ(1124u, WMU_SOFTWARE_MANAGER_CMD);
}

}  // namespace
