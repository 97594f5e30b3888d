// Font creation and the bitmap helpers, checked through the objects GDI gives back.
#include "shell/common/Fonts.h"
#include "shell/common/Pictures.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
// On a null font, the failure is recorded and an all-zero LOGFONTA is returned, so the caller's
// field checks fail instead of crashing.
LOGFONTA LogFontOf(CFont* font) {
    LOGFONTA logFont = {};
    EXPECT_NE(nullptr, font);
    if (font) font->GetLogFont(&logFont);
    return logFont;
}

COLORREF PixelOf(CBitmap* bitmap, int x, int y) {
    // A DC created from nullptr is compatible with the screen.
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    // The previous bitmap is put back before returning because GDI lets a bitmap be selected into
    // only one DC at a time, and later calls select this bitmap again.
    CBitmap* previous = memory.SelectObject(bitmap);
    COLORREF color = memory.GetPixel(x, y);
    memory.SelectObject(previous);
    return color;
}

// A screen-compatible bitmap: left half one colour, right half another.
void MakeHalves(CBitmap& bitmap, int width, int height, COLORREF left, COLORREF right) {
    CClientDC screen(nullptr);
    // The bitmap is made compatible with the screen DC, not the memory DC, because a bitmap
    // compatible with a fresh memory DC is monochrome and the colours would be lost. ASSERT_TRUE
    // here returns only from this helper; the calling test carries on.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, width, height));
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap* previous = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, width / 2, height, left);
    // An odd width gives the extra column to the right half: width 7 fills columns 0 to 2 on the
    // left and 3 to 6 on the right.
    memory.FillSolidRect(width / 2, 0, width - width / 2, height, right);
    memory.SelectObject(previous);
}
}  // namespace

TEST(FontsTest, CreatesFontsWithTheAskedStyle) {
    std::unique_ptr<CFont> styled(CreateStyledFont("Arial", 12, FONT_STYLE_BOLD | FONT_STYLE_UNDERLINE));
    LOGFONTA logFont = LogFontOf(styled.get());
    // The size is stored negated, which in LOGFONT asks for a character height rather than a cell
    // height. 700 and 400 are FW_BOLD and FW_NORMAL.
    EXPECT_EQ(-12, logFont.lfHeight);
    EXPECT_EQ(700, logFont.lfWeight);
    EXPECT_FALSE(logFont.lfItalic);
    EXPECT_TRUE(logFont.lfUnderline);
    EXPECT_EQ(DEFAULT_CHARSET, logFont.lfCharSet);
    EXPECT_STREQ("Arial", logFont.lfFaceName);

    std::unique_ptr<CFont> chinese(CreateChineseFont("黑体", 14, 2, TRUE));
    logFont = LogFontOf(chinese.get());
    EXPECT_EQ(-14, logFont.lfHeight);
    EXPECT_EQ(700, logFont.lfWeight);
    EXPECT_TRUE(logFont.lfItalic);
    EXPECT_EQ(GB2312_CHARSET, logFont.lfCharSet);
    EXPECT_STREQ("黑体", logFont.lfFaceName);
    std::unique_ptr<CFont> normal(CreateChineseFont("黑体", 14, 700, FALSE));
    EXPECT_EQ(400, LogFontOf(normal.get()).lfWeight);  // only 2 means bold

    // The last argument, 0, is ANSI_CHARSET, whose value is 0.
    std::unique_ptr<CFont> custom(CreateCustomFont("Tahoma", 9, 2, FALSE, OUT_TT_PRECIS, FIXED_PITCH | FF_MODERN, 0));
    logFont = LogFontOf(custom.get());
    EXPECT_EQ(OUT_TT_PRECIS, logFont.lfOutPrecision);
    EXPECT_EQ(FIXED_PITCH | FF_MODERN, logFont.lfPitchAndFamily);
    EXPECT_EQ(ANSI_CHARSET, logFont.lfCharSet);
}

TEST(FontsTest, AnEmptyFaceGivesTheDefaultFont) {
    // Null and empty face names all fall back to the same default font, and the requested size,
    // weight and italic are dropped along with the name.
    std::unique_ptr<CFont> fonts[] = {
        std::unique_ptr<CFont>(CreateStyledFont("", 30, FONT_STYLE_ITALIC)),
        std::unique_ptr<CFont>(CreateChineseFont(nullptr, 30, 2, TRUE)),
        std::unique_ptr<CFont>(CreateCustomFont("", 30, 2, TRUE, 0, 0, GB2312_CHARSET)),
    };
    for (auto& font : fonts) {
        LOGFONTA logFont = LogFontOf(font.get());
        EXPECT_STREQ("宋体", logFont.lfFaceName);
        EXPECT_EQ(-16, logFont.lfHeight);
        EXPECT_EQ(400, logFont.lfWeight);
        EXPECT_FALSE(logFont.lfItalic);
    }
}

TEST(FontsTest, CutsLongFaceNamesBetweenCharacters) {
    // 16 Chinese characters are 32 bytes: only 15 of them fit the 31-byte field.
    std::unique_ptr<CFont> font(CreateChineseFont("一二三四五六七八九十甲乙丙丁戊己", 12, 0, FALSE));
    // Fifteen characters take 30 of the 31 bytes. The one byte left could hold only the lead byte
    // of the sixteenth character, so it stays unused.
    EXPECT_STREQ("一二三四五六七八九十甲乙丙丁戊", LogFontOf(font.get()).lfFaceName);
}

TEST(PicturesTest, ImageListPictureBecomesABitmapOnMagenta) {
    CImageList list;
    ASSERT_TRUE(list.Create(8, 6, ILC_COLOR24 | ILC_MASK, 1, 1));
    CBitmap picture;
    // The left half is green, the mask colour passed to Add; the right half is blue.
    MakeHalves(picture, 8, 6, RGB(0, 255, 0), RGB(0, 0, 255));
    ASSERT_EQ(0, list.Add(&picture, RGB(0, 255, 0)));  // green is transparent

    CBitmap out;
    ImageListToBitmap(&list, &out, 0);
    ASSERT_NE(nullptr, out.GetSafeHandle());
    CSize size = out.GetSize();
    EXPECT_EQ(8, size.cx);
    EXPECT_EQ(6, size.cy);
    // Masked pixels come out magenta. (1, 1) lies in the green left half; (6, 4) in the blue right
    // half keeps its colour.
    EXPECT_EQ(RGB(255, 0, 255), PixelOf(&out, 1, 1));
    EXPECT_EQ(RGB(0, 0, 255), PixelOf(&out, 6, 4));

    CBitmap none;
    // Index 5 is past the list's only image, so the target gets no bitmap.
    ImageListToBitmap(&list, &none, 5);
    EXPECT_EQ(nullptr, none.GetSafeHandle());
}

TEST(PicturesTest, StretchesABitmapToTheAskedSize) {
    CBitmap source;
    // Both halves are red, so every pixel of the stretched result should be red whatever the
    // scaling does; (5, 3) lies near the middle of the 10 by 7 result.
    MakeHalves(source, 4, 4, RGB(255, 0, 0), RGB(255, 0, 0));
    CBitmap target;
    StretchBitmap(&source, &target, 10, 7);
    CSize size = target.GetSize();
    EXPECT_EQ(10, size.cx);
    EXPECT_EQ(7, size.cy);
    EXPECT_EQ(RGB(255, 0, 0), PixelOf(&target, 5, 3));
}
