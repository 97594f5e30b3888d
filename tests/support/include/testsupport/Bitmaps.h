// Bitmaps the test programs and benchmarks draw into and read back.
#pragma once

#include <windows.h>

#include <string>

namespace testsupport {

// A 32-bit DIB section of width x height with its rows from the top (pixels 0x00RRGGBB); its
// pixels in *bits. NULL when it cannot be made.
HBITMAP CreateTopDownDib(int width, int height, void** bits);

// Writes a 24-bit bitmap file of width x height in one colour; false when it cannot be written.
bool WriteBitmapFile(const std::string& path, int width, int height, COLORREF colour);

}  // namespace testsupport
