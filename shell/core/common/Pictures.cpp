// Image-list pictures to bitmaps and stretched copies of bitmaps, drawn through memory
// contexts compatible with the screen.
#include "shell/common/Pictures.h"

#include <cstdlib>

void ImageListToBitmap(CImageList* list, CBitmap* out, int index) {
    if (!list || !out) return;
    IMAGEINFO info = {};
    if (!list->GetImageInfo(index, &info)) return;
    int width = std::abs(info.rcImage.right - info.rcImage.left);
    int height = std::abs(info.rcImage.bottom - info.rcImage.top);

    CClientDC screen(nullptr);
    // The old bitmap is released first; if creation then fails, out is left with no bitmap.
    out->DeleteObject();
    if (!out->CreateCompatibleBitmap(&screen, width, height)) return;
    CDC memory;
    if (!memory.CreateCompatibleDC(&screen)) return;
    CBitmap* previous = memory.SelectObject(out);
    // Magenta is the background: pixels the image leaves transparent keep that colour in the
    // bitmap.
    memory.FillSolidRect(0, 0, width, height, RGB(255, 0, 255));
    list->Draw(&memory, index, POINT{0, 0}, ILD_NORMAL);
    // Deselecting before the context is destroyed leaves out free to be selected into other
    // contexts.
    memory.SelectObject(previous);
}

void StretchBitmap(CBitmap* source, CBitmap* target, int cx, int cy) {
    if (!source || !target) return;
    BITMAP info = {};
    if (!source->GetBitmap(&info)) return;

    CClientDC screen(nullptr);
    target->DeleteObject();
    if (!target->CreateCompatibleBitmap(&screen, cx, cy)) return;
    CDC from, to;
    if (!from.CreateCompatibleDC(&screen) || !to.CreateCompatibleDC(&screen)) return;
    CBitmap* previousFrom = from.SelectObject(source);
    CBitmap* previousTo = to.SelectObject(target);
    // Halftone averages source pixels into each target pixel instead of dropping rows and columns.
    to.SetStretchBltMode(HALFTONE);
    to.SetBrushOrg(0, 0);  // required after choosing halftone stretching
    // The whole source is scaled to cx by cy, whatever its aspect ratio.
    to.StretchBlt(0, 0, cx, cy, &from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    to.SelectObject(previousTo);
    from.SelectObject(previousFrom);
}
