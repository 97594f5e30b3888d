// A customer's start against a middleware whose minimum version is above the installed one: the
// shell asks the forced-upgrade question once, over its splash, and ends. The splash window is
// made on its own thread once its pictures have loaded: with the shipped pictures the answer comes
// before the window in some starts and after it in others, with a slow picture before it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include <testsupport/Bitmaps.h>
#include <testsupport/Files.h>

#include "road_fixture.h"

namespace e2e {
namespace {

const char kUpgradeScenario[] = R"(<?xml version="1.0" encoding="GB2312"?>
<scenario>
  <answer function="790005">
    <when field="soft_id" value="0"/>
    <row soft_id="0" soft_min_version="2.0.0"/>
  </answer>
</scenario>
)";
const int kStartsEach = 4;
const int kSlowPictureSide = 3000;

class ForcedUpgradeRoadTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        boxes = quiet.Path() + "boxes.txt";
        SetEnvironmentVariableA("FW_HEADLESS_BOXES", boxes.c_str());
    }
    void TearDown() override { SetEnvironmentVariableA("FW_HEADLESS_BOXES", nullptr); }

    // The shipped splash, its pictures and layout beside the program.
    void CopySplash() {
        for (const char* file : {"config.xml.data", "bkimage.png", "banner1.png", "banner2.png", "banner3.png",
                                 "loading.gif", "btn_index_normal.png", "btn_index_over.png", "btn_quote_normal.png",
                                 "btn_quote_over.png", "btn_trade_normal.png", "btn_trade_over.png"})
            ASSERT_TRUE(program.CopyFromBuild(std::string("face\\splash\\") + file)) << file;
    }
    // A background picture so large that the middleware's answer comes before the splash window,
    // which is made once its pictures have loaded (a bitmap: its kind is read from its bytes).
    void MakeSplashSlow() {
        ASSERT_TRUE(testsupport::WriteBitmapFile(program.Path() + "face\\splash\\bkimage.png", kSlowPictureSide,
                                                 kSlowPictureSide, RGB(40, 60, 90)));
    }

    testsupport::ScratchFolder quiet{"upgrade-road-boxes"};
    std::string boxes;
};

TEST_F(ForcedUpgradeRoadTest, EveryStartAsksOnceAndEnds) {
    middlewaresim::CMiddlewareSim sim(simFolder.Path(), kUpgradeScenario);
    ASSERT_TRUE(sim.Running()) << sim.Log();
    PointAtSimulator(sim);
    ClientLogsInWith("road-pass", false);
    const struct {
        const char* name;
        bool slow;
    } splashes[] = {
        {"splash slower than the answer", true},
        {"shipped splash", false},
    };
    for (const auto& splash : splashes) {
        CopySplash();
        if (splash.slow) MakeSplashSlow();
        for (int start = 1; start <= kStartsEach; ++start) {
            SCOPED_TRACE(std::string(splash.name) + ", start " + std::to_string(start));
            DeleteFileA(boxes.c_str());
            testsupport::ChildProcess shell(program.Path() + "Tavlen.exe");
            ASSERT_TRUE(shell.Started());
            // The headless box answers Cancel, and the shell ends either way.
            if (!shell.WaitForExit(kWaitMs)) {
                ADD_FAILURE() << "the start stalled; boxes: " << testsupport::ReadWholeFile(boxes)
                              << "\nshell: " << testsupport::ReadWholeFile(program.Path() + "log\\Tavlen.log")
                              << "\nmiddleware: " << sim.Log();
                CloseShell(shell);   // in order, so that its quote client goes too
                return;
            }
            const std::string asked = testsupport::ReadWholeFile(boxes);
            EXPECT_EQ(1u, testsupport::CountOf(asked, "\n")) << asked;
            EXPECT_EQ(1u, testsupport::CountOf(asked, "系统检测到您必须升级后才能正常使用")) << asked;
        }
    }
    EXPECT_GE(sim.CountInLog("request function=790005"), 2 * kStartsEach);
}

}  // namespace
}  // namespace e2e
