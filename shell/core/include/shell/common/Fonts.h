// Font creation for the modules' painting; the default face is "宋体". Each function returns
// a new CFont that the caller deletes, or NULL when the font cannot be made.
#pragma once

#include "fw/Gdi.h"

// Style bits of CreateStyledFont.
enum FontStyleBits : UINT {
    FONT_STYLE_BOLD = 0x2,
    FONT_STYLE_ITALIC = 0x4,
    FONT_STYLE_UNDERLINE = 0x8,
};

// height is the character height in pixels. An empty or NULL face gives "宋体" at 16 plain.
CFont* CreateStyledFont(const char* face, int height, UINT style);
// GB2312 character set; weight 2 is bold (700), anything else normal (400).
CFont* CreateChineseFont(const char* face, int height, int weight, BOOL italic);
// As CreateChineseFont with the output precision, pitch and family and character set given.
CFont* CreateCustomFont(const char* face, int height, int weight, BOOL italic, int outPrecision, int pitchAndFamily,
                        int charset);
