// Decoding a "PNG" resource into a bitmap the caller owns, with the colour bytes optionally
// premultiplied by alpha (the form AlphaBlend draws).
#pragma once

#include <windows.h>

// The PNG resource id of module decoded by GDI+ (which the caller has started) into a bottom-up
// DIB section: 32 bits per pixel (B, G, R, A) for pictures with alpha, the picture's own depth
// for 1, 4, 8, 16, 24 and 32-bit pictures without, 32 bits for every other format. With
// premultiply a 32-bit picture's blue, green and red bytes become c * A / 255. NULL when the
// resource is missing or does not decode.
HBITMAP LoadPngPicture(HINSTANCE module, UINT id, BOOL premultiply);

// Scales the colour bytes of every 32-bit pixel by its alpha byte; pitch is the distance from one
// row to the next (negative when rows run bottom-up from top).
void PremultiplyPixels(BYTE* topRow, int width, int height, int pitch);
