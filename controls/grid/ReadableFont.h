// A font a plug-in hands in with a cell update may be a pointer to an object it has already
// freed. This tells a usable one from a stale one without touching memory that cannot be read.
#pragma once

#include "fw/GdiObject.h"

#include <windows.h>

// The font handle of the object, or NULL when the pointer is NULL, its memory cannot be read, or
// it does not hold a live font.
HFONT ReadableFontHandle(const CFont* font);
