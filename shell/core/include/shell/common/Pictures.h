// Turning image-list pictures into bitmaps and resizing bitmaps, for controls that paint
// with plain bitmaps.
#pragma once

#include "fw/Gdi.h"

// out becomes a screen-compatible bitmap of the picture's size, magenta (255, 0, 255) where
// the picture is transparent. Nothing happens when the picture does not exist.
void ImageListToBitmap(CImageList* list, CBitmap* out, int index);
// target becomes a screen-compatible cx by cy bitmap holding all of source, halftone-stretched.
void StretchBitmap(CBitmap* source, CBitmap* target, int cx, int cy);
