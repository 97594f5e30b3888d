// The animated-picture control of the splash: every frame of a GIF, played in turn.
#include <gtest/gtest.h>

#include "PictureEx.h"
#include "ui_test_support.h"

namespace {

using uitest::PumpUntil;
using uitest::SamplePath;

// Each test gets a new popup parent and a picture control created as its child, so no loaded
// picture carries over between tests.
class PictureExTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* windowClass = AfxRegisterWndClass(0);
        ASSERT_TRUE(parent.CreateEx(0, windowClass, "parent", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
        // The 10,10 to 42,42 rectangle is 32 by 32, the same size the GIF reports. 100 is the
        // child's control ID.
        ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 42, 42), &parent, 100));
    }

    CWnd parent;
    CPictureEx picture;
};

TEST_F(PictureExTest, PlaysEveryFrameOfAnAnimatedGif) {
    ASSERT_TRUE(picture.Load(SamplePath("splash\\loading.gif").c_str()));
    EXPECT_EQ(8, picture.GetFrameCount());
    EXPECT_EQ(CSize(32, 32), picture.GetSize());
    EXPECT_EQ(0, picture.GetCurrentFrame());
    ASSERT_TRUE(picture.Draw());
    EXPECT_TRUE(picture.IsPlaying());
    // Reaching frame 2, not just frame 1, shows that playback moved on more than once while
    // messages were pumped.
    EXPECT_TRUE(PumpUntil([&] { return picture.GetCurrentFrame() == 2; }));

    picture.Stop();
    EXPECT_FALSE(picture.IsPlaying());
    // UnLoad drops every frame, so the count reads 0 again.
    picture.UnLoad();
    EXPECT_EQ(0, picture.GetFrameCount());
}

TEST_F(PictureExTest, ShowsAStillPictureWithoutPlaying) {
    // A PNG loads as a single frame, so Draw shows it without starting playback.
    ASSERT_TRUE(picture.Load(SamplePath("splash\\btn_index_normal.png").c_str()));
    EXPECT_EQ(1, picture.GetFrameCount());
    EXPECT_EQ(CSize(120, 40), picture.GetSize());
    EXPECT_TRUE(picture.Draw());
    EXPECT_FALSE(picture.IsPlaying());
}

TEST_F(PictureExTest, MissingFileLeavesTheControlEmpty) {
    ASSERT_TRUE(picture.Load(SamplePath("splash\\loading.gif").c_str()));
    // A failed Load also discards the GIF loaded before it. The control ends with zero frames and
    // nothing to draw, and an empty path fails the same way.
    EXPECT_FALSE(picture.Load(SamplePath("splash\\missing.gif").c_str()));
    EXPECT_EQ(0, picture.GetFrameCount());
    EXPECT_FALSE(picture.Draw());
    EXPECT_FALSE(picture.Load(""));
}

}  // namespace
