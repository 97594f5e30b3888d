// Colour arithmetic for painting.
#pragma once

#include <windows.h>

// Moves each channel of from toward to by percent of the distance (integer steps), never past to.
COLORREF BlendColor(COLORREF from, COLORREF to, int percent);
