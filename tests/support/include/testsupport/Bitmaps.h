// Bitmaps the test programs and benchmarks draw into and read back.
#pragma once

#include <windows.h>

namespace testsupport {

// A 32-bit DIB section of width x height with its rows from the top (pixels 0x00RRGGBB); its
// pixels in *bits. NULL when it cannot be made.
HBITMAP CreateTopDownDib(int width, int height, void** bits);

}  // namespace testsupport
