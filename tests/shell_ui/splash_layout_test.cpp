// The splash layout file face\splash\config.xml and what the splash falls back on.
#include <gtest/gtest.h>

#include "SplashLayout.h"
#include "TestHost.h"
#include "ui_test_support.h"

namespace {

// Every element the reader knows, each with a distinct value. Positions are written as left, top,
// width and height.
const char kFullLayout[] =
    "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
    "<splash>\n"
    "  <timeout>12000</timeout>\n"
    "  <client l=\"5\" t=\"6\" w=\"400\" h=\"250\"/>\n"
    "  <tip_message text=\"正在初始化\" l=\"10\" t=\"200\" w=\"300\" h=\"20\" ftname=\"黑体\" ftsize=\"12\" ftbold=\"true\"/>\n"
    "  <loading_gif filename=\"loading.gif\" l=\"180\" t=\"150\" w=\"32\" h=\"32\"/>\n"
    "  <bkimage filename=\"bkimage.png\"/>\n"
    "  <banners l=\"10\" t=\"10\" w=\"380\" h=\"100\" timeout=\"2500\">\n"
    "    <banner filename=\"banner1.png\" link=\"http://127.0.0.1/a\"/>\n"
    "    <banner filename=\"banner2.png\"/>\n"
    "  </banners>\n"
    "  <btnico>\n"
    "    <ico l=\"20\" t=\"120\" w=\"100\" h=\"30\" filename_normal=\"n1.png\" filename_over=\"o1.png\" tabindex=\"2\"/>\n"
    "    <ico l=\"140\" t=\"120\" w=\"100\" h=\"30\" filename_normal=\"n2.png\" filename_over=\"o2.png\" tabindex=\"3\"/>\n"
    "  </btnico>\n"
    "</splash>\n";

// Wraps a body in the declaration and the splash root, so a test writes only the elements it cares
// about.
std::string Xml(const std::string& body) { return "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<splash>" + body + "</splash>\n"; }

bool SameRect(const RECT& rect, LONG left, LONG top, LONG right, LONG bottom) {
    return rect.left == left && rect.top == top && rect.right == right && rect.bottom == bottom;
}

class SplashLayoutTest : public ::testing::Test {
protected:
    // The absolute path a file name in the layout is expected to resolve to, under the host
    // folder's face\splash\.
    std::string FacePath(const std::string& name) { return testhost::Folder() + "face\\splash\\" + name; }

    uitest::RegisteredObjects objects;   // plain configuration reads
    uitest::FaceFolder face;
    CString folder = testhost::Folder().c_str();
};

TEST_F(SplashLayoutTest, ReadsEveryElementOfTheFile) {
    face.Write("splash\\config.xml", kFullLayout);
    SplashLayout layout;
    // A complete status needs both the animation and at least one banner to be present.
    ASSERT_EQ(SPLASH_LAYOUT_COMPLETE, ReadSplashLayout(folder, &layout));
    EXPECT_EQ(12000, layout.timeout);
    // The rectangle is read as left, top, left plus width, top plus height. For example l=5, w=400
    // gives right 405, and t=6, h=250 gives bottom 256.
    EXPECT_TRUE(SameRect(layout.client, 5, 6, 405, 256));
    EXPECT_STREQ("正在初始化", layout.tipText);
    EXPECT_TRUE(SameRect(layout.tipRect, 10, 200, 310, 220));
    EXPECT_STREQ("黑体", layout.tipFontName);
    EXPECT_EQ(12, layout.tipSize);
    EXPECT_TRUE(layout.tipBold);
    // The relative filename comes back joined to the face folder.
    EXPECT_EQ(FacePath("loading.gif"), layout.animationFile.GetString());
    EXPECT_TRUE(SameRect(layout.animationRect, 180, 150, 212, 182));
    EXPECT_EQ(FacePath("bkimage.png"), layout.backgroundFile.GetString());
    EXPECT_TRUE(SameRect(layout.bannersRect, 10, 10, 390, 110));
    EXPECT_EQ(2500, layout.bannerInterval);
    ASSERT_EQ(2u, layout.banners.size());
    EXPECT_EQ(FacePath("banner1.png"), layout.banners[0].file.GetString());
    EXPECT_STREQ("http://127.0.0.1/a", layout.banners[0].link);
    // A banner without a link attribute gets an empty link rather than being dropped.
    EXPECT_STREQ("", layout.banners[1].link);
    ASSERT_EQ(2u, layout.buttons.size());
    EXPECT_EQ(FacePath("n2.png"), layout.buttons[1].normalFile.GetString());
    EXPECT_EQ(FacePath("o2.png"), layout.buttons[1].overFile.GetString());
    EXPECT_EQ(3, layout.buttons[1].tab);
    EXPECT_TRUE(SameRect(layout.buttons[1].rect, 140, 120, 240, 150));
}

TEST_F(SplashLayoutTest, BoldOnlyForExactlyTrue) {
    const struct {
        const char* attribute;
        BOOL bold;
    } cases[] = {{"ftbold=\"true\"", TRUE}, {"ftbold=\"TRUE\"", FALSE}, {"ftbold=\"1\"", FALSE}, {"", FALSE}};
    for (const auto& c : cases) {
        face.Write("splash\\config.xml", Xml(std::string("<tip_message text=\"t\" ") + c.attribute + "/>"));
        SplashLayout layout;
        // The status is ignored here, since these files have no animation or banners. Only the
        // bold flag is checked.
        ReadSplashLayout(folder, &layout);
        EXPECT_EQ(c.bold, layout.tipBold) << c.attribute;
    }
}

TEST_F(SplashLayoutTest, MissingValuesReadAsZeroAndMissingElementsKeepTheirStart) {
    // The elements are present but their values are empty or missing, so each field reads as zero
    // or an empty string and overwrites its starting value.
    face.Write("splash\\config.xml", Xml("<timeout></timeout><tip_message l=\"3\"/><banners><banner/></banners>"));
    SplashLayout layout;
    ReadSplashLayout(folder, &layout);
    EXPECT_EQ(0, layout.timeout);
    // Only l=3 is given, so t, w and h read 0. The rectangle becomes 3,0,3+0,0+0.
    EXPECT_TRUE(SameRect(layout.tipRect, 3, 0, 3, 0));
    EXPECT_EQ(0, layout.tipSize);
    EXPECT_STREQ("", layout.tipFontName);   // an empty face gives the default font
    EXPECT_EQ(0, layout.bannerInterval);
    EXPECT_STREQ("", layout.banners[0].link);

    // This file has only a client element, so every other field keeps the value the layout started
    // with.
    face.Write("splash\\config.xml", Xml("<client w=\"10\" h=\"10\"/>"));
    SplashLayout untouched;
    ReadSplashLayout(folder, &untouched);
    EXPECT_EQ(30000, untouched.timeout);
    EXPECT_STREQ("微软雅黑", untouched.tipFontName);
    EXPECT_EQ(14, untouched.tipSize);
    EXPECT_TRUE(untouched.tipBold);
    EXPECT_EQ(2000, untouched.bannerInterval);
}

TEST_F(SplashLayoutTest, TellsIncompleteAndUnreadableFiles) {
    const struct {
        const char* content;   // NULL: no file
        SplashLayoutStatus status;
    } cases[] = {
        {kFullLayout, SPLASH_LAYOUT_COMPLETE},
        {nullptr, SPLASH_LAYOUT_UNREADABLE},
        {"<splash><timeout>", SPLASH_LAYOUT_UNREADABLE},
        {"", SPLASH_LAYOUT_UNREADABLE},
        {"<?xml version=\"1.0\"?>", SPLASH_LAYOUT_UNREADABLE},
        {"<splash><loading_gif filename=\"\"/><banners><banner filename=\"b.png\"/></banners></splash>",
         SPLASH_LAYOUT_INCOMPLETE},
        {"<splash><loading_gif filename=\"a.gif\"/><banners/></splash>", SPLASH_LAYOUT_INCOMPLETE},
    };
    for (const auto& c : cases) {
        // The old file is removed on every pass, so the null case really has no file to read.
        DeleteFileA(FacePath("config.xml").c_str());
        if (c.content) face.Write("splash\\config.xml", c.content);
        SplashLayout layout;
        EXPECT_EQ(c.status, ReadSplashLayout(folder, &layout)) << (c.content ? c.content : "(no file)");
    }
}

TEST_F(SplashLayoutTest, UnusableFileFallsBackToTheBuiltInLayout) {
    face.Write("splash\\config.xml", "<splash><timeout>");
    // The status is preset to complete so the test can see LoadSplashLayout overwrite it through
    // the pointer.
    SplashLayoutStatus status = SPLASH_LAYOUT_COMPLETE;
    SplashLayout layout = LoadSplashLayout(folder, &status);
    EXPECT_EQ(SPLASH_LAYOUT_UNREADABLE, status);
    // An unreadable file gives the built-in 480 by 300 window at the origin, with the default
    // animation and background and no banners.
    EXPECT_TRUE(SameRect(layout.client, 0, 0, 480, 300));
    EXPECT_EQ(30000, layout.timeout);
    EXPECT_EQ(FacePath("loading.gif"), layout.animationFile.GetString());
    EXPECT_EQ(FacePath("bkimage.png"), layout.backgroundFile.GetString());
    EXPECT_TRUE(layout.banners.empty());

    // A window of no size would be no splash at all: it takes the built-in size where it stands.
    face.Write("splash\\config.xml", Xml("<client l=\"7\" t=\"8\" w=\"0\" h=\"90\"/>"));
    layout = LoadSplashLayout(folder, &status);
    EXPECT_EQ(SPLASH_LAYOUT_INCOMPLETE, status);
    // Width 0 makes the reader replace the whole size, height included, while keeping the
    // position. That gives 7+480=487 and 8+300=308, and the given height of 90 is ignored.
    EXPECT_TRUE(SameRect(layout.client, 7, 8, 487, 308));
}

}  // namespace
