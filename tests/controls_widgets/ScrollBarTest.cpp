// The skinned scroll bar: part geometry, hit testing, the kept scroll state, the notifications to
// its parent while arrows are held and the thumb is dragged, and the tiles it draws.
#include <gtest/gtest.h>

#include "WidgetsSupport.h"
#include "wexgrid/SkinScrollBar.h"

namespace {

const int kCell = 16;
const int kLength = 200;

// Each skin pixel tells where in the bitmap it lies.
COLORREF SkinPixel(int x, int y) { return RGB(x, y, 7); }

class ProbeBar : public CSkinScrollBar {
public:
    int ClickedPart() const { return m_nClickedPart; }
    int HotPart() const { return m_nHotPart; }
};

class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        skin = MakeBitmap(9 * kCell, 3 * kCell, &SkinPixel);
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(20, 10, 60, 10 + kLength), &parent, 1005));
        CRect placed = bar.SetBitmap(skin);
        EXPECT_EQ(CRect(20, 10, 20 + kCell, 10 + kLength), placed);
        bar.MoveWindow(&placed);
        SetInfo(0, 100, 10, 0);
    }
    void TearDown() override {
        bar.DestroyWindow();
        ::DeleteObject(skin);
    }
    void SetInfo(int minimum, int maximum, int page, int position) {
        SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, minimum, maximum, static_cast<UINT>(page), position, 0};
        bar.SetScrollInfo(&info, FALSE);
    }
    int Position() {
        SCROLLINFO info = {sizeof info, SIF_POS};
        bar.GetScrollInfo(&info);
        return info.nPos;
    }
    std::vector<Received> Scrolls() const { return parent.Of(WM_VSCROLL); }
    // The screen's pointer is put where the press is: the bar holds the capture and sees every
    // move of the pointer while a part is pressed.
    void PointerTo(int y) {
        POINT at = {5, y};
        bar.ClientToScreen(&at);
        ::SetCursorPos(at.x, at.y);
    }
    void Press(int y) {
        PointerTo(y);
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, y));
    }
    void Move(int y) {
        PointerTo(y);
        bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, y));
    }
    void Release(int y) { bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, y)); }

    HBITMAP skin = nullptr;
    RecordingParent parent;
    ProbeBar bar;
};

TEST_F(ScrollBarTest, PartsFollowThePositionAlongTheTrack) {
    // Track 168, thumb 10 * 168 / 100 = 16, range of positions 90.
    EXPECT_EQ(CRect(0, 0, kCell, 16), bar.GetRect(SB_LINEUP));
    EXPECT_EQ(CRect(0, 16, kCell, 32), bar.GetRect(SB_THUMBTRACK));
    EXPECT_EQ(CRect(0, 32, kCell, 184), bar.GetRect(SB_PAGEDOWN));
    EXPECT_EQ(CRect(0, 184, kCell, 200), bar.GetRect(SB_LINEDOWN));
    SetInfo(0, 100, 10, 45);
    EXPECT_EQ(CRect(0, 16, kCell, 92), bar.GetRect(SB_PAGEUP));
    EXPECT_EQ(CRect(0, 92, kCell, 108), bar.GetRect(SB_THUMBTRACK));

    struct Hit {
        int y;
        UINT part;
    } hits[] = {{-1, static_cast<UINT>(-1)}, {0, SB_LINEUP}, {15, SB_LINEUP}, {16, SB_PAGEUP}, {91, SB_PAGEUP},
                {92, SB_THUMBTRACK}, {107, SB_THUMBTRACK}, {108, SB_PAGEDOWN}, {183, SB_PAGEDOWN}, {184, SB_LINEDOWN}};
    for (const Hit& h : hits) EXPECT_EQ(h.part, bar.HitTest(CPoint(5, h.y))) << h.y;
}

TEST_F(ScrollBarTest, ShortBarsAndSmallPagesKeepTheirLimits) {
    SetInfo(0, 10000, 1, 0);
    EXPECT_EQ(6, bar.GetRect(SB_THUMBTRACK).Height());   // never shorter than 6
    bar.MoveWindow(20, 10, kCell, 20);                   // shorter than two cells
    EXPECT_EQ(CRect(0, 0, kCell, 10), bar.GetRect(SB_LINEUP));
    EXPECT_EQ(CRect(0, 10, kCell, 20), bar.GetRect(SB_LINEDOWN));
    EXPECT_EQ(0, bar.GetRect(SB_THUMBTRACK).Height());
    bar.MoveWindow(20, 10, kCell, 2 * kCell + 5);        // a track of 5 pixels has no thumb
    EXPECT_EQ(0, bar.GetRect(SB_THUMBTRACK).Height());
    bar.MoveWindow(20, 10, 3, 2 * kCell);                // the skin's width sets the thickness
    EXPECT_EQ(kCell, bar.GetRect(SB_LINEUP).Width());
}

TEST_F(ScrollBarTest, KeepsTheScrollStateItIsGiven) {
    SetInfo(0, 100, 10, 200);
    EXPECT_EQ(90, Position());   // held at maximum - page
    SCROLLINFO info = {sizeof info, SIF_ALL};
    bar.GetScrollInfo(&info);
    EXPECT_EQ(100, info.nMax);
    EXPECT_EQ(10u, info.nPage);
    EXPECT_EQ(-1, info.nTrackPos);
}

TEST_F(ScrollBarTest, HeldArrowRepeatsUntilReleasedAndPausesOutside) {
    SetInfo(0, 100, 10, 50);
    Press(190);
    ASSERT_EQ(1u, Scrolls().size());
    EXPECT_EQ(static_cast<WPARAM>(SB_LINEDOWN), Scrolls()[0].wParam);
    EXPECT_EQ(reinterpret_cast<LPARAM>(bar.m_hWnd), Scrolls()[0].lParam);
    // After 500 ms, every 100 ms.
    EXPECT_TRUE(PumpUntil([&] { return Scrolls().size() >= 3; }));
    size_t held = Scrolls().size();
    Move(100);      // outside the arrow: paused
    PumpFor(300);
    EXPECT_LE(Scrolls().size(), held + 1);
    size_t paused = Scrolls().size();
    Release(100);
    PumpFor(300);
    EXPECT_EQ(paused, Scrolls().size());
    EXPECT_EQ(-1, bar.ClickedPart());
    for (const Received& r : Scrolls()) EXPECT_EQ(static_cast<WPARAM>(SB_LINEDOWN), r.wParam);
}

TEST_F(ScrollBarTest, UpArrowStopsAtTheMinimum) {
    SetInfo(0, 100, 10, 0);
    Press(5);
    PumpFor(800);
    Release(5);
    EXPECT_EQ(1u, Scrolls().size());   // the press itself, no repeat at the minimum
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsWithThePosition) {
    Press(20);
    EXPECT_TRUE(Scrolls().empty());
    Move(20 + 76);   // 76 pixels of 152 is half of 90
    ASSERT_EQ(1u, Scrolls().size());
    EXPECT_EQ(static_cast<WPARAM>(MAKEWPARAM(SB_THUMBTRACK, 45)), Scrolls()[0].wParam);
    Move(1000);
    Move(1200);      // held at 90: no second notice for the same position
    ASSERT_EQ(2u, Scrolls().size());
    EXPECT_EQ(static_cast<WPARAM>(MAKEWPARAM(SB_THUMBTRACK, 90)), Scrolls()[1].wParam);
    Move(-500);
    EXPECT_EQ(static_cast<WPARAM>(MAKEWPARAM(SB_THUMBTRACK, 0)), Scrolls().back().wParam);
    Release(-500);
    EXPECT_EQ(static_cast<WPARAM>(MAKEWPARAM(SB_THUMBPOSITION, 0)), Scrolls().back().wParam);
    SCROLLINFO info = {sizeof info, SIF_TRACKPOS};
    bar.GetScrollInfo(&info);
    EXPECT_EQ(-1, info.nTrackPos);
}

TEST_F(ScrollBarTest, ABarWithoutBitmapStillNotifies) {
    CSkinScrollBar plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 100, 300, 116), &parent, 1006));
    SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 0, 0};
    plain.SetScrollInfo(&info, TRUE);
    plain.UpdateWindow();
    plain.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 5));
    plain.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200, 5));
    ASSERT_EQ(1u, parent.Of(WM_HSCROLL).size());
    EXPECT_EQ(static_cast<WPARAM>(SB_PAGEDOWN), parent.Of(WM_HSCROLL)[0].wParam);
}

TEST_F(ScrollBarTest, TilesRepeatTheCellAndStopOnAnEmptyCell) {
    DibCanvas canvas(40, 40);
    CDC bitmapDC;
    bitmapDC.CreateCompatibleDC(nullptr);
    HGDIOBJ old = bitmapDC.SelectObject(skin);
    CRect cell = bar.GetImageRect(SB_PAGEDOWN, 1);   // column 3, hot row
    EXPECT_EQ(CRect(3 * kCell, kCell, 4 * kCell, 2 * kCell), cell);
    bar.TileBlt(canvas.dc(), CRect(0, 0, 40, 20), &bitmapDC, cell);
    EXPECT_EQ(SkinPixel(cell.left + 3, cell.top + 5), canvas.Pixel(kCell + 3, 5));
    EXPECT_EQ(SkinPixel(cell.left + 7, cell.top + 3), canvas.Pixel(2 * kCell + 7, kCell + 3));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(5, 25));

    canvas.Fill(RGB(255, 255, 255));
    bar.TileBlt(canvas.dc(), CRect(0, 0, 40, 40), &bitmapDC, CRect(0, 0, 0, kCell));
    bar.TileBlt(canvas.dc(), CRect(0, 0, 40, 40), &bitmapDC, CRect(0, 5, kCell, 5));
    EXPECT_EQ(0, canvas.CountNot(CRect(0, 0, 40, 40), RGB(255, 255, 255)));

    // The thumb keeps its cell's three end rows and tiles the middle.
    CRect thumbCell = bar.GetImageRect(SB_THUMBTRACK, 0);
    bar.DrawThumb(canvas.dc(), CRect(0, 0, kCell, 30), &bitmapDC, thumbCell);
    EXPECT_EQ(SkinPixel(thumbCell.left + 4, 1), canvas.Pixel(4, 1));
    EXPECT_EQ(SkinPixel(thumbCell.left + 4, kCell - 1), canvas.Pixel(4, 29));
    EXPECT_EQ(SkinPixel(thumbCell.left + 4, 3), canvas.Pixel(4, 3));
    EXPECT_EQ(SkinPixel(thumbCell.left + 4, 3), canvas.Pixel(4, 3 + 10));   // the middle rows repeat
    // A cell too small for its two ends draws its ends and no middle, and does not hang.
    bar.DrawThumb(canvas.dc(), CRect(0, 0, kCell, 30), &bitmapDC, CRect(thumbCell.left, 0, thumbCell.right, 6));
    bitmapDC.SelectObject(old);
}

TEST_F(ScrollBarTest, PaintsItsPartsFromTheSkinAndTheHotPartFromRowOne) {
    bar.Invalidate(TRUE);
    bar.UpdateWindow();
    HDC dc = ::GetDC(bar.m_hWnd);
    EXPECT_EQ(SkinPixel(5, 5), ::GetPixel(dc, 5, 5));                          // up arrow
    EXPECT_EQ(SkinPixel(kCell + 4, 6), ::GetPixel(dc, 4, 190));                // down arrow
    EXPECT_EQ(SkinPixel(2 * kCell + 4, 1), ::GetPixel(dc, 4, 17));             // thumb's top end
    EXPECT_EQ(SkinPixel(3 * kCell + 4, (40 - 32) % kCell), ::GetPixel(dc, 4, 40));   // track, tiled
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(4, 190));
    EXPECT_EQ(SB_LINEDOWN, bar.HotPart());
    EXPECT_EQ(SkinPixel(kCell + 4, kCell + 6), ::GetPixel(dc, 4, 190));        // hot
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(4, 100));                      // pages are never hot
    EXPECT_EQ(SkinPixel(kCell + 4, 6), ::GetPixel(dc, 4, 190));
    EXPECT_EQ(SkinPixel(3 * kCell + 4, (100 - 32) % kCell), ::GetPixel(dc, 4, 100));
    ::ReleaseDC(bar.m_hWnd, dc);
}

TEST_F(ScrollBarTest, ImageCellsOfAHorizontalBarLieInTheRightHalf) {
    CSkinScrollBar across;
    ASSERT_TRUE(across.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 100, 300, 140), &parent, 1007));
    CRect placed = across.SetBitmap(skin);
    EXPECT_EQ(CRect(0, 100, 300, 100 + kCell), placed);
    EXPECT_EQ(CRect(4 * kCell, 2 * kCell, 5 * kCell, 3 * kCell), across.GetImageRect(SB_LINEUP, 2));
    EXPECT_EQ(CRect(7 * kCell, 0, 8 * kCell, kCell), across.GetImageRect(SB_PAGEUP, 0));
}

}  // namespace
