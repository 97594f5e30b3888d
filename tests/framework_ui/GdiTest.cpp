// Drawing wrappers: memory contexts and bitmaps, solid fills and stretching, fonts from a
// LOGFONT, image lists, and wrappers for handles nobody here owns.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// RGB packs red in the low byte, so these match GetPixel results exactly.
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

// A memory context holding a bitmap compatible with the screen.
struct Canvas {
    // The screen context is only a model for the compatible context and bitmap; it is released
    // when the constructor returns.
    Canvas(int width, int height) {
        CClientDC screen(nullptr);
        dc.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, width, height);
        // The context's own bitmap, put back in the destructor so that bitmap is not destroyed
        // while selected.
        previous = dc.SelectObject(&bitmap);
    }
    ~Canvas() {
        // Null when a test has already put the original back itself.
        if (previous) dc.SelectObject(previous);
    }

    CDC dc;
    CBitmap bitmap;
    CBitmap* previous = nullptr;
};

}  // namespace

TEST(Gdi, SolidFillsAndStretchingPaintMemoryBitmaps) {
    Canvas small(4, 4), large(8, 8);
    ASSERT_NE(nullptr, small.previous) << "selecting gives back the bitmap it replaced";
    EXPECT_EQ(CSize(4, 4), small.bitmap.GetSize());

    small.dc.FillSolidRect(0, 0, 4, 4, kRed);
    small.dc.FillSolidRect(CRect(2, 2, 4, 4), kBlue);
    EXPECT_EQ(kRed, small.dc.GetPixel(0, 0));
    EXPECT_EQ(kBlue, small.dc.GetPixel(3, 3));
    // The test expects FillSolidRect to leave the background colour at its last fill colour, here
    // blue.
    EXPECT_EQ(kBlue, small.dc.GetBkColor()) << "a solid fill leaves its colour as the background";

    // COLORONCOLOR drops pixels instead of blending them, so stretched pixels keep exactly red or
    // blue.
    large.dc.SetStretchBltMode(COLORONCOLOR);
    EXPECT_EQ(COLORONCOLOR, large.dc.GetStretchBltMode());
    // Doubling 4 to 8: pixel (1,1) comes from source (0,0), red; (7,7) from source (3,3), blue.
    ASSERT_TRUE(large.dc.StretchBlt(0, 0, 8, 8, &small.dc, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(kRed, large.dc.GetPixel(1, 1));
    EXPECT_EQ(kBlue, large.dc.GetPixel(7, 7));
    // Copies the blue 2x2 corner of the source, from (2,2), over the red at (0,0).
    ASSERT_TRUE(large.dc.BitBlt(0, 0, 2, 2, &small.dc, 2, 2, SRCCOPY));
    EXPECT_EQ(kBlue, large.dc.GetPixel(0, 0));
}

TEST(Gdi, FontMadeFromALogFontReadsItBack) {
    LOGFONTA wanted = {};
    // A negative height asks for a character height of 16 units rather than a cell height.
    wanted.lfHeight = -16;
    wanted.lfWeight = FW_BOLD;
    wanted.lfCharSet = GB2312_CHARSET;
    std::strcpy(wanted.lfFaceName, "宋体");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&wanted));
    LOGFONTA read = {};
    // GetLogFont is expected to return the number of bytes it filled, the whole LOGFONTA.
    ASSERT_EQ(static_cast<int>(sizeof read), font.GetLogFont(&read));
    EXPECT_EQ(-16, read.lfHeight);
    EXPECT_EQ(FW_BOLD, read.lfWeight);
    EXPECT_STREQ("宋体", read.lfFaceName);

    CFont pointFont;
    // The size is in tenths of a point: 90 means 9 points.
    ASSERT_TRUE(pointFont.CreatePointFont(90, "宋体"));
    ASSERT_TRUE(pointFont.GetLogFont(&read));
    EXPECT_LT(read.lfHeight, 0) << "points become a character height";

    Canvas canvas(4, 4);
    CFont* old = canvas.dc.SelectObject(&font);
    ASSERT_NE(nullptr, old);
    EXPECT_GT(canvas.dc.GetTextExtent(CString("中文")).cx, 0);
    CFont* back = canvas.dc.SelectObject(old);
    ASSERT_NE(nullptr, back);
    // Selecting the old font back hands out the wrapper of the font it replaced, the same handle.
    EXPECT_EQ(font.m_hObject, back->m_hObject);
}

TEST(Gdi, ImageListHoldsPicturesAndDrawsThem) {
    CBitmap picture;
    {
        Canvas canvas(4, 4);
        canvas.dc.FillSolidRect(0, 0, 4, 4, kBlue);
        canvas.dc.SelectObject(canvas.previous);   // a bitmap goes into a list unselected
        canvas.previous = nullptr;
        // The handle moves to picture; canvas.bitmap is then empty, so leaving the block frees
        // nothing picture needs.
        picture.Attach(canvas.bitmap.Detach());
    }

    CImageList images;
    // Starts with room for 0 images and grows by 1.
    ASSERT_TRUE(images.Create(4, 4, ILC_COLOR24 | ILC_MASK, 0, 1));
    // Magenta is the mask colour; the picture holds none, so it stays wholly opaque and becomes
    // image 0.
    EXPECT_EQ(0, images.Add(&picture, RGB(255, 0, 255)));
    EXPECT_EQ(1, images.GetImageCount());
    IMAGEINFO info = {};
    ASSERT_TRUE(images.GetImageInfo(0, &info));
    EXPECT_EQ(4, info.rcImage.right - info.rcImage.left);
    EXPECT_EQ(4, info.rcImage.bottom - info.rcImage.top);

    Canvas target(4, 4);
    target.dc.FillSolidRect(0, 0, 4, 4, kRed);
    ASSERT_TRUE(images.Draw(&target.dc, 0, CPoint(0, 0), ILD_NORMAL));
    // The blue picture drawn over the red fill shows that Draw painted it.
    EXPECT_EQ(kBlue, target.dc.GetPixel(2, 2));
}

TEST(Gdi, ForeignHandleGetsOneWrapperOfItsKind) {
    HGDIOBJ stockFont = ::GetStockObject(DEFAULT_GUI_FONT);
    // The stock font is owned by nobody here; the test expects a wrapper of the matching kind, the
    // same one again from CFont::FromHandle, and null for a null handle.
    CGdiObject* wrapper = CGdiObject::FromHandle(stockFont);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_NE(nullptr, dynamic_cast<CFont*>(wrapper));
    EXPECT_EQ(wrapper, CFont::FromHandle(static_cast<HFONT>(stockFont)));
    EXPECT_NE(nullptr, dynamic_cast<CBrush*>(CGdiObject::FromHandle(::GetStockObject(WHITE_BRUSH))));
    EXPECT_EQ(nullptr, CGdiObject::FromHandle(nullptr));
}
