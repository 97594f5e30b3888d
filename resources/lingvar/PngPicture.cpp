#include "PngPicture.h"

#include <objidl.h>

#include <cstring>
#include <vector>

#include <gdiplus.h>

namespace {

using namespace Gdiplus;
namespace flat = Gdiplus::DllExports;

// The depth and GDI+ format a decoded picture is copied in.
struct TargetFormat {
    int bitsPerPixel;
    PixelFormat format;
};

TargetFormat TargetFor(PixelFormat source) {
    if (IsAlphaPixelFormat(source)) return {32, PixelFormat32bppARGB};
    if (source & PixelFormatGDI) return {static_cast<int>(GetPixelFormatSize(source)), source};
    return {32, PixelFormat32bppRGB};
}

// The bytes of the resource in a movable-free global block behind a stream; both released by the
// destructor whatever happens in between.
class CResourceStream {
public:
    CResourceStream(const void* bytes, DWORD size) {
        m_block = GlobalAlloc(GMEM_FIXED, size);
        if (!m_block) return;
        memcpy(reinterpret_cast<void*>(m_block), bytes, size);
        if (CreateStreamOnHGlobal(m_block, FALSE, &m_stream) != S_OK) m_stream = nullptr;
    }
    ~CResourceStream() {
        if (m_stream) m_stream->Release();
        if (m_block) GlobalFree(m_block);
    }
    CResourceStream(const CResourceStream&) = delete;
    CResourceStream& operator=(const CResourceStream&) = delete;

    IStream* Stream() const { return m_stream; }

private:
    HGLOBAL m_block = nullptr;
    IStream* m_stream = nullptr;
};

class CGdiplusBitmap {
public:
    explicit CGdiplusBitmap(IStream* stream) {
        if (flat::GdipCreateBitmapFromStream(stream, &m_bitmap) != Ok) m_bitmap = nullptr;
    }
    ~CGdiplusBitmap() {
        if (m_bitmap) flat::GdipDisposeImage(m_bitmap);
    }
    CGdiplusBitmap(const CGdiplusBitmap&) = delete;
    CGdiplusBitmap& operator=(const CGdiplusBitmap&) = delete;

    GpBitmap* Get() const { return m_bitmap; }

private:
    GpBitmap* m_bitmap = nullptr;
};

// The picture's palette as DIB colour-table entries (empty when it has none).
std::vector<RGBQUAD> PaletteOf(GpBitmap* bitmap) {
    std::vector<RGBQUAD> table;
    INT bytes = 0;
    if (flat::GdipGetImagePaletteSize(bitmap, &bytes) != Ok || bytes < static_cast<INT>(sizeof(ColorPalette)))
        return table;
    std::vector<BYTE> storage(bytes);
    ColorPalette* palette = reinterpret_cast<ColorPalette*>(storage.data());
    if (flat::GdipGetImagePalette(bitmap, palette, bytes) != Ok) return table;
    for (UINT i = 0; i < palette->Count; ++i) {
        ARGB colour = palette->Entries[i];
        RGBQUAD entry = {};
        entry.rgbBlue = static_cast<BYTE>(colour);
        entry.rgbGreen = static_cast<BYTE>(colour >> 8);
        entry.rgbRed = static_cast<BYTE>(colour >> 16);
        table.push_back(entry);
    }
    return table;
}

// Copies the decoded picture into a new bottom-up DIB section of the target format.
HBITMAP CopyToDibSection(GpBitmap* bitmap) {
    UINT width = 0, height = 0;
    PixelFormat source = 0;
    if (flat::GdipGetImageWidth(bitmap, &width) != Ok || flat::GdipGetImageHeight(bitmap, &height) != Ok ||
        flat::GdipGetImagePixelFormat(bitmap, &source) != Ok || width == 0 || height == 0)
        return nullptr;
    TargetFormat target = TargetFor(source);

    std::vector<RGBQUAD> palette;
    if (target.bitsPerPixel <= 8) {
        palette = PaletteOf(bitmap);
        if (palette.empty()) return nullptr;
    }
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + palette.size() * sizeof(RGBQUAD));
    BITMAPINFO* header = reinterpret_cast<BITMAPINFO*>(info.data());
    header->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header->bmiHeader.biWidth = static_cast<LONG>(width);
    header->bmiHeader.biHeight = static_cast<LONG>(height);  // positive: rows run bottom-up
    header->bmiHeader.biPlanes = 1;
    header->bmiHeader.biBitCount = static_cast<WORD>(target.bitsPerPixel);
    header->bmiHeader.biCompression = BI_RGB;
    header->bmiHeader.biClrUsed = static_cast<DWORD>(palette.size());
    if (!palette.empty()) memcpy(header->bmiColors, palette.data(), palette.size() * sizeof(RGBQUAD));
    if (target.bitsPerPixel == 16) {
        // GDI's 16-bit BI_RGB is 5-5-5; a 5-6-5 picture is read in that form.
        target.format = PixelFormat16bppRGB555;
    }

    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, header, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib || !bits) {
        if (dib) DeleteObject(dib);
        return nullptr;
    }

    Rect whole(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    BitmapData locked = {};
    if (flat::GdipBitmapLockBits(bitmap, &whole, ImageLockModeRead, target.format, &locked) != Ok) {
        DeleteObject(dib);
        return nullptr;
    }
    const int dibPitch = ((static_cast<int>(width) * target.bitsPerPixel + 31) / 32) * 4;
    const int rowBytes = (static_cast<int>(width) * target.bitsPerPixel + 7) / 8;
    for (UINT y = 0; y < height; ++y) {
        const BYTE* from = static_cast<const BYTE*>(locked.Scan0) + static_cast<INT_PTR>(y) * locked.Stride;
        BYTE* to = static_cast<BYTE*>(bits) + static_cast<INT_PTR>(height - 1 - y) * dibPitch;
        memcpy(to, from, rowBytes);
    }
    flat::GdipBitmapUnlockBits(bitmap, &locked);
    GdiFlush();
    return dib;
}

}  // namespace

void PremultiplyPixels(BYTE* topRow, int width, int height, int pitch) {
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            BYTE* pixel = topRow + static_cast<INT_PTR>(y) * pitch + x * 4;
            const int alpha = pixel[3];
            pixel[0] = static_cast<BYTE>(pixel[0] * alpha / 255);
            pixel[1] = static_cast<BYTE>(pixel[1] * alpha / 255);
            pixel[2] = static_cast<BYTE>(pixel[2] * alpha / 255);
        }
    }
}

HBITMAP LoadPngPicture(HINSTANCE module, UINT id, BOOL premultiply) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(LOWORD(id)), "PNG");
    if (!found) return nullptr;
    DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes || size == 0) return nullptr;

    HBITMAP dib = nullptr;
    {
        CResourceStream stream(bytes, size);
        if (!stream.Stream()) return nullptr;
        CGdiplusBitmap picture(stream.Stream());
        if (!picture.Get()) return nullptr;
        dib = CopyToDibSection(picture.Get());
    }
    if (!dib) return nullptr;

    if (premultiply) {
        DIBSECTION section = {};
        if (GetObjectA(dib, sizeof(section), &section) == sizeof(section) && section.dsBm.bmBitsPixel == 32 &&
            section.dsBm.bmBits) {
            // Bottom-up: the top row is the last one in memory and rows step backwards.
            const int pitch = section.dsBm.bmWidthBytes;
            BYTE* top = static_cast<BYTE*>(section.dsBm.bmBits) +
                        static_cast<INT_PTR>(section.dsBm.bmHeight - 1) * pitch;
            PremultiplyPixels(top, section.dsBm.bmWidth, section.dsBm.bmHeight, -pitch);
        }
    }
    return dib;
}
