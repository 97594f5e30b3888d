/*
 * Builds plain test bitmaps: an in-memory 32-bit DIB section whose pixels the caller writes
 * through the returned bits pointer, and a one-colour 24-bit BMP file with standard headers.
 */
#include "testsupport/Bitmaps.h"

#include <cstdio>
#include <vector>

namespace testsupport {

HBITMAP CreateTopDownDib(int width, int height, void** bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // At 32 bits per pixel each row is width*4 bytes, so these rows need no padding.
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    *bits = nullptr;
    return ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

bool WriteBitmapFile(const std::string& path, int width, int height, COLORREF colour) {
    // BMP rows are padded to a multiple of four bytes: width 5 gives 15 bytes, rounded up to 16.
    int rowBytes = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biSizeImage = static_cast<DWORD>(rowBytes * height);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + header.biSizeImage;
    std::vector<unsigned char> pixels(header.biSizeImage, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[y * rowBytes + x * 3];
            // Each pixel is stored blue, green, red; the positive height makes rows run bottom-up,
            // which one colour makes irrelevant.
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
        }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&header, sizeof header, 1, out) == 1 &&
              std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
    // True only when every write and the close succeed.
    return std::fclose(out) == 0 && ok;
}

}  // namespace testsupport
