// The image library stand-in: a PNG made here goes through load, resample, save and draw.
#include <windows.h>

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CxImage.h"
#include "testsupport/ScratchFolder.h"

namespace {

// The 4 x 2 test picture: opaque red, green, blue, white over half-transparent black, clear,
// opaque black, yellow.
const Gdiplus::ARGB kPixels[2][4] = {
    {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF},
    {0x80000000, 0x00000000, 0xFF000000, 0xFFFFFF00},
};

// Converts with the ANSI code page, the same one the library's char paths use. One byte never
// yields more than one UTF-16 unit, so text.size()+1 is enough room. The returned length counts
// the terminating zero, hence the -1; a failed conversion (0) gives an empty string.
std::wstring Wide(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(length > 0 ? length - 1 : 0);
    return wide;
}

// The first call gets the number of encoders and the total byte size. The ImageCodecInfo entries
// and the strings they point to share that one buffer, so it is allocated as bytes and cast.
// Returns false when there are no encoders or no PNG encoder.
bool PngEncoder(CLSID* encoder) {
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    std::vector<BYTE> storage(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
    if (size == 0 || Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (wcscmp(codecs[i].MimeType, L"image/png") == 0) {
            *encoder = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

// Writes the test picture as PNG with GDI+ itself, independently of the library under test.
std::string WriteTestPng(const testsupport::ScratchFolder& folder, const std::string& name) {
    // 32bpp ARGB keeps the alpha, so the half-transparent and clear pixels reach the file.
    Gdiplus::Bitmap bitmap(4, 2, PixelFormat32bppARGB);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) bitmap.SetPixel(x, y, Gdiplus::Color(kPixels[y][x]));
    CLSID encoder;
    std::string path = folder.Path() + name;
    // EXPECT, not ASSERT, because gtest's ASSERT macros only work in functions returning void.
    // After a failure the path is still returned, and the caller's Load then fails.
    EXPECT_TRUE(PngEncoder(&encoder));
    EXPECT_EQ(Gdiplus::Ok, bitmap.Save(Wide(path).c_str(), &encoder, nullptr));
    return path;
}

// Packs an RGBQUAD into the ARGB layout of kPixels, with rgbReserved as alpha; opaque red gives
// 0xFFFF0000.
DWORD Argb(const RGBQUAD& pixel) {
    return (DWORD(pixel.rgbReserved) << 24) | (DWORD(pixel.rgbRed) << 16) | (DWORD(pixel.rgbGreen) << 8) | pixel.rgbBlue;
}

// Fully transparent pixels carry no colour worth comparing.
DWORD Visible(DWORD argb) { return (argb >> 24) == 0 ? 0 : argb; }

// Nearest-neighbour doubling maps each target pixel (x,y) to source pixel (x/2,y/2). For example,
// (5,3) comes from (2,1), the opaque black.
void ExpectScaledTwice(const CxImage& image) {
    ASSERT_EQ(8u, image.GetWidth());
    ASSERT_EQ(4u, image.GetHeight());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(Visible(kPixels[y / 2][x / 2]), Visible(Argb(image.GetPixelColor(x, y)))) << x << "," << y;
}

// A white 32-bit DIB section to draw into, with its pixels readable.
class WhiteCanvas {
public:
    // A negative height makes row 0 the top row, so m_bits[y*m_width+x] is pixel (x,y). The fill
    // value 0xFFFFFF is white with a zero alpha byte.
    WhiteCanvas(int width, int height) : m_width(width) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;   // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        // The previous bitmap is kept so the destructor can select it back before deleting the
        // section. A bitmap that is still selected into a DC should not be deleted.
        m_previous = SelectObject(m_dc, m_bitmap);
        for (int i = 0; i < width * height; ++i) m_bits[i] = 0xFFFFFF;
    }
    ~WhiteCanvas() {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }
    DWORD Rgb(int x, int y) const {
        // GDI can batch drawing calls, so they are flushed before the bits are read. The alpha
        // byte is masked off.
        GdiFlush();
        return m_bits[y * m_width + x] & 0xFFFFFF;
    }

private:
    int m_width;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_previous;
    DWORD* m_bits = nullptr;
};

TEST(CxImageStandIn, LoadsPngWithItsSizeTypeAndPixels) {
    testsupport::ScratchFolder folder("cximage");
    CxImage image;
    // The file name is not ASCII, so the ANSI path must pass through Load intact.
    ASSERT_TRUE(image.Load(WriteTestPng(folder, "图片.png").c_str(), CXIMAGE_FORMAT_PNG));
    EXPECT_TRUE(image.IsValid());
    EXPECT_EQ(4u, image.GetWidth());
    EXPECT_EQ(2u, image.GetHeight());
    EXPECT_EQ(static_cast<DWORD>(CXIMAGE_FORMAT_PNG), image.GetType());
    EXPECT_EQ(0xFFFF0000u, Argb(image.GetPixelColor(0, 0)));
    // Pixel (0,1) is half-transparent black, and its alpha 0x80 must be kept.
    EXPECT_EQ(0x80u, image.GetPixelColor(0, 1).rgbReserved);
    // x = 4 is one past the width of 4, and it reads as all zero.
    EXPECT_EQ(0u, Argb(image.GetPixelColor(4, 0)));   // outside
}

TEST(CxImageStandIn, FailedLoadLeavesNoPicture) {
    testsupport::ScratchFolder folder("cximage");
    std::string png = WriteTestPng(folder, "a.png");
    struct Case {
        std::string path;
        DWORD type;
    } cases[] = {
        {png, CXIMAGE_FORMAT_BMP},                 // the file is not of the type asked for
        {folder.Path() + "missing.png", CXIMAGE_FORMAT_PNG},
        {"", CXIMAGE_FORMAT_PNG},
    };
    for (const Case& c : cases) {
        // Each case starts from a loaded picture, so a failed Load must also drop the picture that
        // was already held.
        CxImage image(png.c_str(), CXIMAGE_FORMAT_PNG);
        EXPECT_FALSE(image.Load(c.path.c_str(), c.type)) << c.path;
        EXPECT_FALSE(image.IsValid());
        EXPECT_EQ(0u, image.GetWidth());
        // GetDC(nullptr) is the screen DC; drawing with no picture must return 0.
        EXPECT_EQ(0, image.Draw(GetDC(nullptr), 0, 0));
    }
    CxImage any;
    // With no type given, the file is decoded as whatever format it holds.
    EXPECT_TRUE(any.Load(png.c_str()));   // any decodable type
}

TEST(CxImageStandIn, ResampledPictureSurvivesSaveAndLoad) {
    testsupport::ScratchFolder folder("cximage");
    CxImage image(WriteTestPng(folder, "a.png").c_str(), CXIMAGE_FORMAT_PNG);
    ASSERT_TRUE(image.Resample(8, 4, CXIMAGE_RESAMPLE_NEAREST));
    ExpectScaledTwice(image);

    std::string saved = folder.Path() + "a_ico.png";
    // PNG keeps the alpha, so the reloaded picture must show the same doubled pixels. The BMP
    // round trip below only checks the width.
    ASSERT_TRUE(image.Save(saved.c_str(), CXIMAGE_FORMAT_PNG));
    CxImage reloaded;
    ASSERT_TRUE(reloaded.Load(saved.c_str(), CXIMAGE_FORMAT_PNG));
    ExpectScaledTwice(reloaded);

    std::string bmp = folder.Path() + "a.bmp";
    ASSERT_TRUE(image.Save(bmp.c_str(), CXIMAGE_FORMAT_BMP));
    EXPECT_TRUE(reloaded.Load(bmp.c_str(), CXIMAGE_FORMAT_BMP));
    EXPECT_EQ(8u, reloaded.GetWidth());
}

TEST(CxImageStandIn, ResamplesIntoATargetOrRefusesEmptySizes) {
    testsupport::ScratchFolder folder("cximage");
    CxImage image(WriteTestPng(folder, "a.png").c_str(), CXIMAGE_FORMAT_PNG);
    CxImage icon;
    // With a target, the result goes into icon and the source keeps its 4 x 2 size. The 18 x 18
    // bilinear result is checked only for its size.
    ASSERT_TRUE(image.Resample(18, 18, CXIMAGE_RESAMPLE_BILINEAR, &icon));
    EXPECT_EQ(18u, icon.GetWidth());
    EXPECT_EQ(18u, icon.GetHeight());
    EXPECT_EQ(4u, image.GetWidth());   // the source stays

    // Zero or negative sizes are refused and leave the picture as it was.
    EXPECT_FALSE(image.Resample(0, 5));
    EXPECT_FALSE(image.Resample(5, -1));
    EXPECT_EQ(4u, image.GetWidth());
    CxImage empty;
    EXPECT_FALSE(empty.Resample(2, 2));
    // An empty picture cannot be resampled or saved, and saving into a folder that does not exist
    // fails.
    EXPECT_FALSE(empty.Save((folder.Path() + "none.png").c_str(), CXIMAGE_FORMAT_PNG));
    EXPECT_FALSE(image.Save((folder.Path() + "no\\such\\folder.png").c_str(), CXIMAGE_FORMAT_PNG));
}

TEST(CxImageStandIn, DrawsScaledAndBlendedIntoADeviceContext) {
    testsupport::ScratchFolder folder("cximage");
    CxImage image(WriteTestPng(folder, "a.png").c_str(), CXIMAGE_FORMAT_PNG);
    // The canvas is twice the picture's size, so each source pixel covers a 2x2 block. So (1,1) is
    // still red, (2,0) green, (3,3) the clear pixel and (4,2) opaque black.
    WhiteCanvas canvas(8, 4);
    RECT whole = {0, 0, 8, 4};
    ASSERT_NE(0, image.Draw(canvas.Dc(), whole));
    EXPECT_EQ(0xFF0000u, canvas.Rgb(0, 0));
    EXPECT_EQ(0xFF0000u, canvas.Rgb(1, 1));
    EXPECT_EQ(0x00FF00u, canvas.Rgb(2, 0));
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(3, 3));   // clear: the white shows
    EXPECT_EQ(0x000000u, canvas.Rgb(4, 2));
    // Black with alpha 0x80 over white gives about 255*(1-128/255) = 127 = 0x7F per channel. The
    // tolerance of 3 allows for rounding.
    DWORD half = canvas.Rgb(0, 2);            // half-transparent black over white
    EXPECT_NEAR(0x7F, static_cast<int>(half & 0xFF), 3);

    WhiteCanvas clipped(8, 4);
    RECT clip = {0, 0, 2, 2};
    // The clip limits drawing to the top-left 2x2 block, so (2,0), green when unclipped, stays
    // white.
    ASSERT_NE(0, image.Draw(clipped.Dc(), whole, &clip));
    EXPECT_EQ(0xFF0000u, clipped.Rgb(0, 0));
    EXPECT_EQ(0xFFFFFFu, clipped.Rgb(2, 0));   // outside the clip
}

}  // namespace
