// The info tip: its delay and placement by the pointer, its buttons, menu and copy, and its
// drawing in the quote configuration's colours.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "WidgetsSupport.h"
#include "testsupport/Bitmaps.h"
#include "fw/Menu.h"
#include "wexgrid/XInfoTip.h"

namespace {

class ProbeTip : public CXInfoTip {
public:
    // Sets the last pointer position that SetPosition places the tip around.
    void SetLast(int x, int y) { m_ptLast = CPoint(x, y); }
    void SetTitleHeight(int height) { m_rcTitle = CRect(0, 0, 0, height); }
    CRect TitleArea() const { return m_rcTitle; }
    CRect TextArea() const { return m_rcText; }
    CString Title() const { return m_strTitle; }
    int Pinned() const { return m_bTopMost; }
    int Selected() const { return m_bSelected; }
    HBITMAP PinPicture() const { return m_btnTopMost.GetImage(); }
    CImageButton& Pin() { return m_btnTopMost; }
    CImageButton& Close() { return m_btnClose; }
    // True only when both the colour and font configuration pointers are set.
    BOOL HasColours() const { return m_pColorCfg != nullptr && m_pFontCfg != nullptr; }
};

int PictureWidth(HBITMAP picture) {
    BITMAP info = {};
    // Gives 0 for a null handle or when GetObjectA fails, so callers compare widths without a
    // separate check.
    return picture && ::GetObjectA(picture, sizeof info, &info) ? info.bmWidth : 0;
}

class InfoTipTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The pictures are looked up from the current folder, as the program runs in its own.
        std::string folder = BesideTest("");
        ::SetCurrentDirectoryA(folder.c_str());
        ::CreateDirectoryA((folder + "face").c_str(), nullptr);
        ::CreateDirectoryA((folder + "face\\Tip").c_str(), nullptr);
        // Test pictures of different widths let the tests tell the two pin states apart: 10 wide
        // for pinned, 12 for unpinned.
        testsupport::WriteBitmapFile(folder + "face\\Tip\\TipTop.bmp", 10, 10, RGB(200, 0, 0));
        testsupport::WriteBitmapFile(folder + "face\\Tip\\TipNotTop.bmp", 12, 12, RGB(0, 200, 0));
    }
    void SetUp() override {
        // Configuration and fonts are faked as available before Create, so the tip picks up
        // colours. A 20 ms delay lets a 120 ms pump cover it.
        FakeConfigurationAvailable(TRUE);
        FakeFontsAvailable(TRUE);
        ASSERT_TRUE(tip.Create(&parent));
        tip.SetShowDelay(20);
    }
    // Shows the tip for a pointer resting at (x, y).
    void ShowAt(int x, int y, const char* title, const char* text) {
        ::SetCursorPos(x, y);
        tip.Show(title, text);
        // Waits well past the 20 ms show delay.
        PumpFor(120);
    }
    RecordingParent parent;
    ProbeTip tip;
};

TEST_F(InfoTipTest, ShowsAboveThePointerAfterTheDelay) {
    ASSERT_TRUE(tip.HasColours());
    ::SetCursorPos(400, 300);
    tip.Show("600000 浦发银行", "最新 10.50\n涨幅 1.20%");
    // The tip stays hidden until the delay passes.
    EXPECT_FALSE(tip.IsWindowVisible());
    PumpFor(120);
    ASSERT_TRUE(tip.IsWindowVisible());
    CRect window;
    tip.GetWindowRect(&window);
    CRect title = tip.TitleArea(), text = tip.TextArea();
    EXPECT_EQ(window.Height(), title.Height() + text.Height());
    EXPECT_EQ(window.bottom, 300);
    // The tip's bottom edge rests on the pointer row and the tip is centred on its x. The
    // tolerance of 1 covers integer halving.
    EXPECT_NEAR((window.left + window.right) / 2, 400, 1);
    EXPECT_EQ(title.bottom, text.top);
    EXPECT_EQ(window.Width(), text.Width());
    // The buttons sit at the ends of the title line.
    CRect pin, close;
    tip.Pin().GetWindowRect(&pin);
    tip.Close().GetWindowRect(&close);
    EXPECT_EQ(16, pin.Width());
    EXPECT_EQ(window.left, pin.left);
    EXPECT_EQ(window.right, close.right);
    EXPECT_STREQ("打开总是锁定", tip.Pin().GetTooltip().GetString());
    EXPECT_STREQ("关闭提示", tip.Close().GetTooltip().GetString());
    EXPECT_STREQ("×", tip.Close().GetWindowText().GetString());
}

TEST_F(InfoTipTest, ASecondRequestWithoutAPointerMoveIsIgnored) {
    ShowAt(300, 300, "first", "body");
    tip.Show("second", "other body");
    EXPECT_STREQ("first", tip.Title().GetString());
    ::SetCursorPos(301, 300);
    // A 1-pixel pointer move is enough for the new request to be accepted.
    tip.Show("second", "other body");
    EXPECT_STREQ("second", tip.Title().GetString());
}

TEST_F(InfoTipTest, StaysOnTheScreenNearItsEdges) {
    int screenWidth = ::GetSystemMetrics(SM_CXSCREEN), screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        int x, y;
        int left, top;
    } cases[] = {
        {screenWidth - 5, 300, screenWidth - 200, 200},
        {10, 10, 0, 0},
        {500, screenHeight + 50, 400, screenHeight - 100},
    };
    for (const Case& c : cases) {
        tip.SetLast(c.x, c.y);
        // Places a 200 by 100 tip at each pointer position. At the right edge it is pulled inside,
        // near the top-left corner it is clamped to 0,0, and below the screen its bottom is held
        // at the screen edge.
        tip.SetPosition(CSize(200, 100));
        CRect window;
        tip.GetWindowRect(&window);
        EXPECT_EQ(c.left, window.left) << c.x << "," << c.y;
        EXPECT_EQ(c.top, window.top) << c.x << "," << c.y;
    }
}

TEST_F(InfoTipTest, MenuOffersSelectOrCopyAndCopiesTheBodyAlone) {
    ShowAt(350, 350, "title", "line one\nline two");
    std::vector<UINT> enabled;
    // The hook stands in for showing the menu. It records which of commands 200, 202 and 201 are
    // enabled and returns 0, so no command is picked.
    FwTrackMenuHook previous = FwSetTrackMenuHook([&](HMENU menu, UINT, int, int, HWND) -> UINT {
        enabled.clear();
        for (UINT id : {200u, 202u, 201u})
            if (!(::GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED)) enabled.push_back(id);
        return 0;
    });
    tip.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    // Before selection only 201 (select) is offered. After it, 200 and 202 are offered.
    EXPECT_EQ((std::vector<UINT>{201u}), enabled);
    tip.SendMessage(WM_COMMAND, 201);
    EXPECT_EQ(1, tip.Selected());
    tip.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ((std::vector<UINT>{200u, 202u}), enabled);
    // The previous hook is restored, so later tests get normal menus.
    FwSetTrackMenuHook(previous);

    tip.SendMessage(WM_COMMAND, 202);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE data = ::GetClipboardData(CF_TEXT);
    std::string copied = data ? static_cast<const char*>(::GlobalLock(data)) : "";
    if (data) ::GlobalUnlock(data);
    ::CloseClipboard();
    // The copy holds the body alone, without the title.
    EXPECT_EQ("line one\nline two", copied);
    tip.SendMessage(WM_COMMAND, 200);
    EXPECT_EQ(0, tip.Selected());
}

TEST_F(InfoTipTest, PinKeepsTheTipAndClosingUnpins) {
    ShowAt(300, 300, "title", "body");
    EXPECT_EQ(12, PictureWidth(tip.PinPicture()));
    // Control 100 is the pin button. Pinning switches to the 10-wide picture.
    tip.SendMessage(WM_COMMAND, MAKEWPARAM(100, BN_CLICKED));
    EXPECT_EQ(1, tip.Pinned());
    EXPECT_EQ(10, PictureWidth(tip.PinPicture()));
    ::SetCursorPos(20, 20);   // away from the tip
    PumpFor(150);
    EXPECT_TRUE(tip.IsWindowVisible());
    // Control 101 closes the tip, which also unpins it and restores the 12-wide picture.
    tip.SendMessage(WM_COMMAND, MAKEWPARAM(101, BN_CLICKED));
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_EQ(0, tip.Pinned());
    EXPECT_EQ(12, PictureWidth(tip.PinPicture()));
}

TEST_F(InfoTipTest, HidesWhenThePointerLeavesUnlessPinned) {
    ShowAt(300, 300, "title", "body");
    ASSERT_TRUE(tip.IsWindowVisible());
    ::SetCursorPos(20, 20);
    PumpFor(150);
    EXPECT_FALSE(tip.IsWindowVisible());
}

TEST_F(InfoTipTest, DraggingWithTheLeftButtonHeldAnswersAsCaption) {
    ShowAt(300, 300, "title", "body");
    BYTE keys[256], saved[256];
    ::GetKeyboardState(saved);
    std::memcpy(keys, saved, sizeof keys);
    // Setting the high bit of VK_LBUTTON makes the left button read as held, so hit-testing
    // answers as a caption and the tip can be dragged.
    keys[VK_LBUTTON] = 0x80;
    ::SetKeyboardState(keys);
    EXPECT_EQ(HTCAPTION, tip.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(300, 290)));
    ::SetKeyboardState(saved);
    // With the saved state restored, the same point is no longer a caption.
    EXPECT_NE(HTCAPTION, tip.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(300, 290)));
}

TEST_F(InfoTipTest, PaintsTitleAndBodyInTheConfiguredColours) {
    FakeTipColours(RGB(50, 51, 58), RGB(255, 255, 255), RGB(250, 250, 240));
    ShowAt(300, 300, "标题", "正文 body text");
    tip.Invalidate(TRUE);
    tip.UpdateWindow();
    CRect title = tip.TitleArea(), text = tip.TextArea();
    HDC dc = ::GetDC(tip.m_hWnd);
    // One pixel into the title band has the first colour, and the body corner the third.
    EXPECT_EQ(RGB(50, 51, 58), ::GetPixel(dc, title.left + 20, title.top + 1));
    EXPECT_EQ(RGB(250, 250, 240), ::GetPixel(dc, text.right - 2, text.bottom - 2));
    int white = 0, selected = 0;
    for (int y = text.top; y < text.bottom; ++y)
        for (int x = text.left; x < text.right; ++x) white += ::GetPixel(dc, x, y) == RGB(255, 255, 255);
    EXPECT_GT(white, 5);   // body text in the text colour
    // Selecting redraws the body on the selection colour.
    tip.SendMessage(WM_COMMAND, 201);
    tip.UpdateWindow();
    for (int y = text.top; y < text.bottom; ++y)
        for (int x = text.left; x < text.right; ++x) selected += ::GetPixel(dc, x, y) == RGB(40, 70, 236);
    EXPECT_GT(selected, 20);   // selected: drawn on the selection colour
    ::ReleaseDC(tip.m_hWnd, dc);
}

TEST(InfoTipWithoutConfiguration, ShowsAnEmptyWindow) {
    FakeConfigurationAvailable(FALSE);
    RecordingParent parent;
    ProbeTip tip;
    ASSERT_TRUE(tip.Create(&parent));
    // Without configuration the colour pointers stay null, but the tip still shows.
    EXPECT_FALSE(tip.HasColours());
    tip.SetShowDelay(10);
    ::SetCursorPos(222, 222);
    tip.Show("title", "body");
    PumpFor(80);
    tip.UpdateWindow();
    EXPECT_TRUE(tip.IsWindowVisible());
    // The fake is process-wide, so it is switched back for later tests.
    FakeConfigurationAvailable(TRUE);
}

// The pictures the program folder ships (face\Tip beside the built programs): both load as
// device-independent bitmaps the pin button's size, and they differ.
TEST(InfoTipPictures, TheShippedPinPicturesLoadAtTheButtonsSize) {
    // The shipped pictures sit one folder up from the test, not in the folder SetUpTestSuite
    // writes to.
    std::string folder = BesideTest("..\\face\\Tip\\");
    std::vector<std::vector<char>> bits;
    for (const char* name : {"TipTop.bmp", "TipNotTop.bmp"}) {
        HBITMAP picture = static_cast<HBITMAP>(::LoadImageA(nullptr, (folder + name).c_str(), IMAGE_BITMAP, 0, 0,
                                                            LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        ASSERT_NE(nullptr, picture) << name;
        DIBSECTION section = {};
        ASSERT_EQ(static_cast<int>(sizeof section), ::GetObjectA(picture, sizeof section, &section)) << name;
        EXPECT_EQ(16, section.dsBm.bmWidth) << name;
        EXPECT_EQ(16, section.dsBm.bmHeight) << name;
        const char* data = static_cast<const char*>(section.dsBm.bmBits);
        // The pixel rows are copied before DeleteObject frees the section, so the two pictures can
        // be compared afterwards.
        bits.emplace_back(data, data + section.dsBm.bmWidthBytes * section.dsBm.bmHeight);
        ::DeleteObject(picture);
    }
    EXPECT_NE(bits[0], bits[1]);
}

}  // namespace
