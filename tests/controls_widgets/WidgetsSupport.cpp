/*
 * Implements the shared helpers for the small controls' tests. RecordingParent registers one
 * handler for each of the four recorded messages, and each handler appends what arrived to
 * received. The pump functions drain the thread's queue, sleeping 5 ms between passes until a time
 * limit or a condition is met. MakeBitmap fills a top-down DIB pixel by pixel from a callback.
 */
#include "WidgetsSupport.h"

#include <cstdint>

#include <testsupport/Bitmaps.h>

RecordingParent::RecordingParent() {
    // Each lambda captures its own message value, so every stored Received records which of the
    // four messages arrived.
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
    // Subtracting unsigned tick counts keeps the elapsed time right even when GetTickCount wraps
    // past zero.
    while (::GetTickCount() - start < milliseconds) {
        PumpMessages();
        ::Sleep(5);
    }
    // A last pass dispatches whatever was posted during the final sleep.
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
            // COLORREF keeps red in its low byte, but a 32-bit DIB pixel read as a uint32_t is
            // 0x00RRGGBB. For example, red 0x12, green 0x34 and blue 0x56 is stored as 0x00123456.
            // Rows of 32-bit pixels need no padding, so y * width + x addresses each pixel.
            pixels[y * width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    return bitmap;
}
