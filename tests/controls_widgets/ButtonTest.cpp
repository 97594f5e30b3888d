// The owner-drawn button and the label, drawn into a memory context and probed pixel by pixel.
#include <gtest/gtest.h>

#include "WidgetsSupport.h"
#include "wexgrid/QVButton.h"

namespace {

// Exposes the flags a real pointer and focus would set.
class ProbeButton : public CQVButton {
public:
    // Sets the hover flag directly, with no pointer over the window.
    void SetHover(int hover) { m_bHover = hover; }
};

// Width of every drawn button and every canvas.
const int kWidth = 120;

// The draw request a parent would send: the rectangle from 0,0 to kWidth by height on the canvas's
// context, with the given state flags.
DRAWITEMSTRUCT ItemOn(DibCanvas& canvas, HWND button, int height, UINT state) {
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.hwndItem = button;
    item.hDC = canvas.dc()->m_hDC;
    item.itemState = state;
    ::SetRect(&item.rcItem, 0, 0, kWidth, height);
    return item;
}

// The item rectangle shrunk by the system edge sizes on each side; with edges of 2 a 30-high
// button has a face from row 2 to row 28, 26 rows high.
CRect FaceOf(int height) {
    CRect face(0, 0, kWidth, height);
    face.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
    return face;
}

class QVButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 10 + kWidth, 40), &parent, 1001));
    }
    RecordingParent parent;
    ProbeButton button;
};

// The colour of gradient step i, as the hover and highlight tints give it.
COLORREF Step(int i, bool hover, bool highlight) {
    // Hover fades red and green by i/4, otherwise by i/3; blue fades by i/3, i/4 or i/5 as chosen
    // here. Step 63 with neither tint gives 255-21 = 234 for red and green and 255-12 = 243 for
    // blue.
    int rg = hover ? 255 - i / 4 : 255 - i / 3;
    int blue = hover ? (highlight ? 255 - i / 3 : 255 - i / 5) : (highlight ? 255 - i / 4 : 255 - i / 5);
    return RGB(rg, rg, blue);
}

TEST_F(QVButtonTest, GradientRunsFromStepZeroAtTheTopToStep63OnTheBottomEdgeRow) {
    struct Case {
        int height;
        int hover;
        UINT state;
    } cases[] = {{30, 0, 0}, {30, 0, ODS_SELECTED}, {17, 0, ODS_DEFAULT}, {17, 1, 0}, {64, 1, ODS_DEFAULT}, {64, 0, 0}};
    for (const Case& c : cases) {
        // The canvas is 4 rows taller than the button, so the row under the face can be read
        // without going past the bitmap.
        DibCanvas canvas(kWidth, c.height + 4);
        button.SetHover(c.hover);
        button.SetWindowText("");
        DRAWITEMSTRUCT item = ItemOn(canvas, button.m_hWnd, c.height, c.state);
        button.DrawItem(&item);
        CRect face = FaceOf(c.height);
        int h = face.Height();
        // Either state flag, selected or default, counts as highlighted.
        bool highlight = c.state != 0;
        int x = face.left + 6;
        if (!c.hover) {   // no inner border over the first and the last row
            EXPECT_EQ(Step(0, false, highlight), canvas.Pixel(x, face.top)) << "height " << c.height;
            EXPECT_EQ(Step(63, false, highlight), canvas.Pixel(x, face.bottom)) << "height " << c.height;
        }
        // Inner rows map to step row*63/h; in a 26-row face row 3 gives step 7 and row 23 gives
        // step 55.
        for (int row : {3, h - 3})
            EXPECT_EQ(Step(row * 63 / h, c.hover != 0, highlight), canvas.Pixel(x, face.top + row))
                << "height " << c.height << " row " << row;
    }
}

// With hover and focus, the face's left column for rows 5 to 14 must be the hover border colour,
// with no dots of a focus rectangle over it.
TEST_F(QVButtonTest, HoveredAndFocusedUsesTheHoverBorderAndNoFocusRectangle) {
    DibCanvas canvas(kWidth, 40);
    button.SetHover(1);
    DRAWITEMSTRUCT item = ItemOn(canvas, button.m_hWnd, 30, ODS_FOCUS);
    button.DrawItem(&item);
    CRect face = FaceOf(30);
    // No dotted focus rectangle over the hover border's column.
    for (int y = face.top + 5; y < face.top + 15; ++y) EXPECT_EQ(RGB(250, 196, 88), canvas.Pixel(face.left, y)) << y;

    DibCanvas focused(kWidth, 40);
    button.SetHover(0);
    item = ItemOn(focused, button.m_hWnd, 30, ODS_FOCUS);
    button.DrawItem(&item);
    // Without hover, the inner border is one column in from the face edge, leaving the edge column
    // to the dotted focus rectangle.
    EXPECT_EQ(RGB(153, 198, 252), focused.Pixel(face.left + 1, face.top + 10));
    int dotted = 0;
    for (int y = face.top + 5; y < face.top + 15; ++y) dotted += focused.Pixel(face.left, y) != RGB(153, 198, 252);
    EXPECT_GT(dotted, 0);   // the focus rectangle
}

// Red is the fore colour; more than 10 red pixels when enabled and none at all when disabled.
TEST_F(QVButtonTest, CaptionIsDrawnInTheForeColourUnlessDisabled) {
    button.SetWindowText("WWWW");
    button.SetForeColor(RGB(255, 0, 0));
    CRect all(0, 0, kWidth, 30);

    DibCanvas enabled(kWidth, 30);
    DRAWITEMSTRUCT item = ItemOn(enabled, button.m_hWnd, 30, 0);
    button.DrawItem(&item);
    EXPECT_GT(enabled.Count(all, RGB(255, 0, 0)), 10);

    DibCanvas disabled(kWidth, 30);
    item = ItemOn(disabled, button.m_hWnd, 30, ODS_DISABLED);
    button.DrawItem(&item);
    EXPECT_EQ(0, disabled.Count(all, RGB(255, 0, 0)));
}

// The long caption must be clipped to the face: blue pixels inside it, none to its right.
TEST_F(QVButtonTest, ALongCaptionStaysOnOneLineInsideTheFace) {
    button.SetWindowText("a caption far wider than the face of this button can hold");
    button.SetForeColor(RGB(0, 0, 255));
    DibCanvas canvas(kWidth, 60);
    DRAWITEMSTRUCT item = ItemOn(canvas, button.m_hWnd, 60, 0);
    button.DrawItem(&item);
    CRect face = FaceOf(60);
    EXPECT_GT(canvas.Count(face, RGB(0, 0, 255)), 10);
    EXPECT_EQ(0, canvas.Count(CRect(face.right, 0, kWidth, 60), RGB(0, 0, 255)));
    // One line, centred: nothing near the top of a tall face.
    EXPECT_EQ(0, canvas.Count(CRect(0, 0, kWidth, face.top + 5), RGB(0, 0, 255)));
}

// At height 4 the edges leave no face rows, yet the black outline must still be drawn.
TEST_F(QVButtonTest, AFourPixelButtonDrawsWithoutAFace) {
    DibCanvas canvas(kWidth, 4);
    DRAWITEMSTRUCT item = ItemOn(canvas, button.m_hWnd, 4, ODS_FOCUS);
    button.DrawItem(&item);
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(kWidth / 2, 0));   // the outline was drawn
}

// A plain default push button from the system class, taken over by the class afterwards.
TEST(QVButtonOnADialog, ASubclassedDefaultButtonIsDrawnByTheClass) {
    RecordingParent parent;
    HWND plain = ::CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 10, 10, kWidth, 30,
                                   parent.m_hWnd, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    ASSERT_NE(nullptr, plain);
    CQVButton button;
    ASSERT_TRUE(button.SubclassWindow(plain));
    button.SendMessage(WM_GETDLGCODE);   // its first message makes it owner-drawn
    EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), button.GetStyle() & BS_TYPEMASK);

    // The parent's WM_DRAWITEM about the button reaches the class's drawing.
    DibCanvas canvas(kWidth, 30);
    DRAWITEMSTRUCT item = ItemOn(canvas, plain, 30, 0);
    // The parent's WM_DRAWITEM for control id 1 must reach the class's own gradient drawing.
    EXPECT_TRUE(parent.SendMessage(WM_DRAWITEM, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(Step(0, false, false), canvas.Pixel(20, FaceOf(30).top));
    EXPECT_EQ(Step(63, false, false), canvas.Pixel(20, FaceOf(30).bottom));
}

}  // namespace

namespace {

// Pixels of colour in the window's client area, read back from its own context.
int CountInWindow(CWnd& window, COLORREF colour) {
    // Reads each client pixel from the window's own device context with GetPixel.
    CRect client;
    window.GetClientRect(&client);
    HDC dc = ::GetDC(window.m_hWnd);
    int count = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (::GetPixel(dc, x, y) == colour) ++count;
    ::ReleaseDC(window.m_hWnd, dc);
    return count;
}

class QVStaticTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 60), &parent, 1010));
        label.SetTextColor(RGB(255, 0, 0));
    }
    // Invalidates and repaints synchronously, so the count reflects the latest caption, colours
    // and font.
    int Red() {
        label.Invalidate(TRUE);
        label.UpdateWindow();
        return CountInWindow(label, RGB(255, 0, 0));
    }
    RecordingParent parent;
    CQVStatic label;
};

TEST_F(QVStaticTest, TakesItsCaptionFromTheWindowTextOnlyOnce) {
    EXPECT_EQ(0, Red());   // nothing to draw yet
    label.SetWindowText("W");
    int one = Red();
    EXPECT_GT(one, 5);
    label.SetWindowText("WWWWWW");
    // Once a caption has been taken from the window text, later window texts leave the count
    // unchanged; only SetTextCaption replaces it.
    EXPECT_EQ(one, Red());   // later window texts are not shown
    label.SetTextCaption("WWWWWW");
    EXPECT_GT(Red(), 3 * one);
}

// With the second argument 0 no background is painted; with 1 only the cells behind the text are
// filled, fewer than half of the 290 by 50 client area.
TEST_F(QVStaticTest, FillsOnlyTheTextCellsWhenOpaque) {
    label.SetTextCaption("WWW");
    label.SetBackColor(RGB(0, 255, 0), 0);
    Red();
    EXPECT_EQ(0, CountInWindow(label, RGB(0, 255, 0)));
    label.SetBackColor(RGB(0, 255, 0), 1);
    Red();
    int green = CountInWindow(label, RGB(0, 255, 0));
    EXPECT_GT(green, 20);
    EXPECT_LT(green, 290 * 50 / 2);
}

// The third argument decides the font: 0 keeps the parent's font, so the count is unchanged, while
// 1 draws with the given font and more than doubles it.
TEST_F(QVStaticTest, DrawsWithItsOwnFontOnlyWhenAskedTo) {
    label.SetTextCaption("WW");
    int parentFont = Red();
    label.SetFontStyle(280, "SimSun", 0);
    EXPECT_EQ(parentFont, Red());
    label.SetFontStyle(280, "SimSun", 1);
    EXPECT_GT(Red(), 2 * parentFont);
}

}  // namespace
