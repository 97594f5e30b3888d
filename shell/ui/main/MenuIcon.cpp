/*
 * Loads a PNG, scales it to 18×18 with bilinear resampling and saves it as a PNG at the copy path;
 * a failed step returns FALSE.
 */
#include "MenuIcon.h"

#include "CxImage.h"

namespace {
const long kMenuIconSize = 18;
}

BOOL WriteMenuIconCopy(const CString& iconPath, const CString& copyPath) {
    CxImage picture;
    if (!picture.Load(iconPath, CXIMAGE_FORMAT_PNG)) return FALSE;
    if (!picture.Resample(kMenuIconSize, kMenuIconSize, CXIMAGE_RESAMPLE_BILINEAR)) return FALSE;
    return picture.Save(copyPath, CXIMAGE_FORMAT_PNG) ? TRUE : FALSE;
}
