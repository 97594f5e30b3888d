// The 18 x 18 picture a menu item of the more-functions menu shows: a scaled PNG copy of a
// program's icon, written beside it.
#pragma once

#include "fw/String.h"

// Loads the PNG at iconPath, scales it to 18 x 18 pixels and saves it as PNG at copyPath;
// FALSE when the picture cannot be read or the copy cannot be written.
BOOL WriteMenuIconCopy(const CString& iconPath, const CString& copyPath);
