// Pictures: PNG resources decoded into bitmaps the caller owns (premultiplied on request),
// bitmaps and cursors through LoadImage, and what a missing id gives.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LingvarFixture.h"
#include "LingvarIds.h"

namespace {

using lingvartest::Lingvar;

// Ids of the PNG resources. Every one must decode to a bitmap 16 pixels wide.
const UINT kPngIds[] = {3069, 3070, 3072, 3075, 3076, 3078, 3079, 3081, 3090, 3091, 3105,
                        3106, 3111, 3113, 3115, 3116, 3117, 3118, 3122, 3123, 3124, 3126,
                        3134, 3142, 3143, 3144, 3145, 3146, 3147, 3148, 3149};

// A decoded picture, deleted with the test.
class Picture {
public:
    // GetObjectA returns sizeof(DIBSECTION) only for a DIB section. Any other bitmap, or a failed
    // call, leaves m_section zeroed, so Valid() is false.
    explicit Picture(HBITMAP bitmap) : m_bitmap(bitmap) {
        if (m_bitmap && GetObjectA(m_bitmap, sizeof(m_section), &m_section) != sizeof(m_section)) m_section = {};
    }
    ~Picture() {
        if (m_bitmap) DeleteObject(m_bitmap);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Valid needs both a handle and a pixel pointer, which means a DIB section whose memory the
    // test can read.
    bool Valid() const { return m_bitmap && m_section.dsBm.bmBits; }
    int Width() const { return m_section.dsBm.bmWidth; }
    int Height() const { return m_section.dsBm.bmHeight; }
    int BitsPerPixel() const { return m_section.dsBm.bmBitsPixel; }
    // A positive biHeight means the rows are stored bottom row first; a negative one means top row
    // first.
    bool BottomUp() const { return m_section.dsBmih.biHeight > 0; }
    std::vector<BYTE> Bits() const {
        const BYTE* bits = static_cast<const BYTE*>(m_section.dsBm.bmBits);
        // bmWidthBytes includes the padding of each row to a 4-byte boundary, so the copy covers
        // every row's full stride.
        return std::vector<BYTE>(bits, bits + m_section.dsBm.bmWidthBytes * Height());
    }
    // B, G, R, A of the 32-bit pixel at (x, y), y counted from the top.
    std::vector<BYTE> Pixel(int x, int y) const {
        // Turns a y counted from the top into the stored row: in a 16-high bottom-up picture, y 0
        // is row 15. It reads four bytes at x * 4, so it only fits 32-bit pictures.
        int row = BottomUp() ? Height() - 1 - y : y;
        const BYTE* at = static_cast<const BYTE*>(m_section.dsBm.bmBits) + row * m_section.dsBm.bmWidthBytes + x * 4;
        return std::vector<BYTE>(at, at + 4);
    }

private:
    HBITMAP m_bitmap;
    DIBSECTION m_section = {};
};

typedef std::vector<BYTE> Bgra;

TEST(PicturesTest, PremultipliesColourBytesByAlpha) {
    ILangInterface* lingvar = Lingvar();
    ASSERT_NE(lingvar, nullptr);
    Picture plain(lingvar->GetPngBitmap(3069, FALSE));
    Picture premultiplied(lingvar->GetPngBitmap(3069, TRUE));
    ASSERT_TRUE(plain.Valid());
    ASSERT_TRUE(premultiplied.Valid());
    EXPECT_EQ(plain.BitsPerPixel(), 32);
    EXPECT_EQ(plain.Width(), 16);
    EXPECT_EQ(plain.Height(), 16);
    EXPECT_TRUE(plain.BottomUp());

    // The frame is half transparent, the upper face opaque in the picture's colour, the lower white.
    EXPECT_EQ(plain.Pixel(0, 0), (Bgra{200, 100, 50, 128}));
    // Premultiplying multiplies each colour by alpha / 255 with integer division: 200 * 128 / 255
    // = 100, 100 * 128 / 255 = 50 and 50 * 128 / 255 = 25. Alpha stays 128.
    EXPECT_EQ(premultiplied.Pixel(0, 0), (Bgra{100, 50, 25, 128}));
    EXPECT_EQ(plain.Pixel(8, 3), (Bgra{200, 100, 50, 255}));
    // An opaque pixel (alpha 255) comes through premultiplication unchanged.
    EXPECT_EQ(premultiplied.Pixel(8, 3), (Bgra{200, 100, 50, 255}));
    EXPECT_EQ(premultiplied.Pixel(8, 12), (Bgra{255, 255, 255, 255}));

    for (int y = 0; y < plain.Height(); ++y) {
        for (int x = 0; x < plain.Width(); ++x) {
            Bgra from = plain.Pixel(x, y);
            Bgra to = premultiplied.Pixel(x, y);
            // Every pixel is checked against the same truncating formula, with alpha left as it
            // was.
            for (int c = 0; c < 3; ++c) EXPECT_EQ(to[c], from[c] * from[3] / 255) << x << "," << y;
            EXPECT_EQ(to[3], from[3]);
        }
    }
}

TEST(PicturesTest, PicturesWithoutAlphaKeepTheirDepthAndPixels) {
    ILangInterface* lingvar = Lingvar();
    ASSERT_NE(lingvar, nullptr);
    struct Case {
        UINT id;
        int bitsPerPixel;
    };
    // A 24-bit and an 8-bit picture have no alpha, so asking for premultiplication must leave
    // their bits byte for byte the same.
    const Case cases[] = {{3070, 24}, {3072, 8}};
    for (const Case& c : cases) {
        Picture plain(lingvar->GetPngBitmap(c.id, FALSE));
        Picture premultiplied(lingvar->GetPngBitmap(c.id, TRUE));
        ASSERT_TRUE(plain.Valid()) << c.id;
        ASSERT_TRUE(premultiplied.Valid()) << c.id;
        EXPECT_EQ(plain.BitsPerPixel(), c.bitsPerPixel) << c.id;
        EXPECT_EQ(plain.Bits(), premultiplied.Bits()) << c.id;
    }
    // The 24-bit face: top-left frame pixel and the white lower half, rows bottom-up.
    Picture rgb(lingvar->GetPngBitmap(3070, FALSE));
    ASSERT_TRUE(rgb.Valid());
    std::vector<BYTE> bits = rgb.Bits();
    // Dividing the total bytes by the height gives the stride: 16 pixels * 3 bytes = 48, already a
    // multiple of 4.
    const int stride = static_cast<int>(bits.size()) / rgb.Height();
    // The rows are stored bottom-up, so the last stored row is the top of the picture and row 1 is
    // the second row from the bottom.
    const BYTE* top = bits.data() + (rgb.Height() - 1) * stride;
    const BYTE* bottomRowAboveFrame = bits.data() + 1 * stride;
    // Pixel 8 of the top row starts at byte 8 * 3 = 24 and must have the same blue, green and red
    // as pixel 0.
    EXPECT_EQ(Bgra(top + 8 * 3, top + 8 * 3 + 3), Bgra(top + 0, top + 3));  // frame and face share the colour
    // Bytes 24 to 26 of that row are pixel 8, which must be white.
    EXPECT_EQ(Bgra(bottomRowAboveFrame + 24, bottomRowAboveFrame + 27), (Bgra{255, 255, 255}));
}

TEST(PicturesTest, EveryPictureDecodes) {
    ILangInterface* lingvar = Lingvar();
    ASSERT_NE(lingvar, nullptr);
    for (UINT id : kPngIds) {
        Picture picture(lingvar->GetPngBitmap(id, TRUE));
        EXPECT_TRUE(picture.Valid()) << id;
        EXPECT_EQ(picture.Width(), 16) << id;
    }
}

TEST(PicturesTest, OnlyPngResourcesArePictures) {
    ILangInterface* lingvar = Lingvar();
    ASSERT_NE(lingvar, nullptr);
    // An XML document, a bitmap, a string, a nearby id and zero all give null, whichever
    // premultiply setting is asked for.
    const UINT others[] = {IDR_XML_COLOR, 3032, IDS_SELFBLOCK, 3071, 0};
    for (UINT id : others) {
        EXPECT_EQ(lingvar->GetPngBitmap(id, TRUE), nullptr) << id;
        EXPECT_EQ(lingvar->GetPngBitmap(id, FALSE), nullptr) << id;
    }
}

TEST(PicturesTest, BitmapsAndCursorsLoadThroughGetImage) {
    ILangInterface* lingvar = Lingvar();
    ASSERT_NE(lingvar, nullptr);
    const UINT bitmaps[] = {3032, 3033, 3034, 3035, 3036, 3037, 3050, 3053, 3054,
                            3055, 3056, 3057, 3058, 3126, 4000, 4001, 4010};
    for (UINT id : bitmaps) {
        // Bitmaps are released with DeleteObject and cursors with DestroyCursor, because the two
        // handle kinds are freed differently.
        HANDLE bitmap = lingvar->GetImage(id, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
        EXPECT_NE(bitmap, nullptr) << id;
        if (bitmap) DeleteObject(bitmap);
    }
    const UINT cursors[] = {106, 3045, 3046, 3047, 3048, 3049, 3060, 3061, 3065};
    for (UINT id : cursors) {
        HANDLE cursor = lingvar->GetImage(id, IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR);
        EXPECT_NE(cursor, nullptr) << id;
        if (cursor) DestroyCursor(static_cast<HCURSOR>(cursor));
    }
    // The form that names the module explicitly; bitmap 4000 must be a strip 128 pixels wide.
    HANDLE byModule = lingvar->GetImage(lingvartest::LingvarModule(), 4000, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
    ASSERT_NE(byModule, nullptr);
    BITMAP strip = {};
    GetObjectA(byModule, sizeof(strip), &strip);
    EXPECT_EQ(strip.bmWidth, 128);
    DeleteObject(byModule);

    // The image type must match the resource: a PNG asked for as a bitmap, and a bitmap asked for
    // as a cursor or an icon, give null.
    EXPECT_EQ(lingvar->GetImage(3069, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR), nullptr);
    EXPECT_EQ(lingvar->GetImage(3032, IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR), nullptr);
    EXPECT_EQ(lingvar->GetIcon(3032), nullptr);
}

}  // namespace
