// Drawing of the windows bound to a skin item: the main frame's header band and body, push
// buttons and push-like radios by state, and static texts. Children draw the frame's background
// under themselves, so that pictures with transparent parts sit on the header as designed.
#pragma once
#include <windows.h>

#include <string>

#include "skin_look.h"

// What a paint needs besides the item: texts set through sub-items and the pointer state.
struct SkinPaintState {
    std::string title;   // "title.text" of a frame
    std::string status;  // "static.normal" of a static
    bool hover = false;
};

// The frame's background over its whole client area (header picture, body, border, title).
void PaintFrameBackground(HWND frame, HDC dc, const SkinItem& look, const std::string& title);

// The header band and the one-pixel border of a frame with a band, in window co-ordinates of a
// DC of the whole window.
void PaintFrameBand(HWND frame, HDC windowDc, const SkinItem& look, const std::string& title);

// A whole button or text window, double-buffered; parentLook is the parent's frame look (or null).
void PaintSkinnedChild(HWND window, HDC dc, const SkinItem& look, const SkinPaintState& state,
                       const SkinItem* parentLook, const std::string& parentTitle);
