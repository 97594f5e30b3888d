#include "WidgetsSupport.h"

#include <cstdint>
#include <cstdio>

#include <testsupport/Bitmaps.h>

RecordingParent::RecordingParent() {
    for (UINT message : {static_cast<UINT>(WM_COMMAND), static_cast<UINT>(WM_HSCROLL), static_cast<UINT>(WM_VSCROLL),
                         static_cast<UINT>(WM_CHAR)}) {
        HandleMessage(message, [this, message](WPARAM wParam, LPARAM lParam) -> LRESULT {
            received.push_back(Received{message, wParam, lParam});
            return 0;
        });
    }
}

std::vector<Received> RecordingParent::Of(UINT message) const {
    std::vector<Received> found;
    for (const Received& r : received)
        if (r.message == message) found.push_back(r);
    return found;
}

void PumpMessages() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

void PumpFor(DWORD milliseconds) {
    DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < milliseconds) {
        PumpMessages();
        ::Sleep(5);
    }
    PumpMessages();
}

bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
    DWORD start = ::GetTickCount();
    for (;;) {
        PumpMessages();
        if (done()) return true;
        if (::GetTickCount() - start >= milliseconds) return false;
        ::Sleep(5);
    }
}

HBITMAP MakeBitmap(int width, int height, COLORREF (*colour)(int x, int y)) {
    void* bits = nullptr;
    HBITMAP bitmap = testsupport::CreateTopDownDib(width, height, &bits);
    if (!bitmap) return nullptr;
    uint32_t* pixels = static_cast<uint32_t*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = colour(x, y);
            pixels[y * width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    return bitmap;
}

bool WriteBitmapFile(const std::string& path, int width, int height, COLORREF colour) {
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
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
        }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&header, sizeof header, 1, out) == 1 &&
              std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
    return std::fclose(out) == 0 && ok;
}
