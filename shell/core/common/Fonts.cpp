// Fonts from a face, a pixel height and a style, made with CreateFontIndirect.
#include "shell/common/Fonts.h"

#include <cstring>

namespace {

// This face and height are used whenever the caller's face is null or empty, and the caller's
// style, weight and italic are then dropped as well.
const char kDefaultFace[] = "宋体";
const int kDefaultHeight = 16;

// The face field holds 31 characters; the cut never leaves half of a GBK character.
void CopyFace(LOGFONTA& font, const char* face) {
    size_t length = 0;
    const size_t room = sizeof font.lfFaceName - 1;
    while (face[length] && length < room) {
        // A lead byte counts with its trail byte as one two-byte character, and a lead byte that
        // ends the string counts alone. With 30 bytes kept and a two-byte character next, 30 + 2
        // is more than 31, so the cut is made at 30.
        size_t size = (IsDBCSLeadByte(static_cast<BYTE>(face[length])) && face[length + 1]) ? 2 : 1;
        if (length + size > room) break;
        length += size;
    }
    std::memcpy(font.lfFaceName, face, length);
    font.lfFaceName[length] = 0;
}

CFont* Create(const char* face, int height, int weight, bool italic, bool underline, int charset,
              int outPrecision = OUT_DEFAULT_PRECIS, int pitchAndFamily = DEFAULT_PITCH) {
    LOGFONTA logFont = {};
    logFont.lfHeight = -height;  // character height, not cell height
    logFont.lfWeight = weight;
    logFont.lfItalic = italic ? TRUE : FALSE;
    logFont.lfUnderline = underline ? TRUE : FALSE;
    logFont.lfCharSet = static_cast<BYTE>(charset);
    logFont.lfOutPrecision = static_cast<BYTE>(outPrecision);
    logFont.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    CopyFace(logFont, face);
    // The caller owns the returned font. When CreateFontIndirect fails, the font is freed and
    // nullptr is returned.
    CFont* font = new CFont;
    if (!font->CreateFontIndirect(&logFont)) {
        delete font;
        return nullptr;
    }
    return font;
}

// Only 2 means bold. Every other weight, FW_BOLD itself included, gives FW_NORMAL.
int WeightOf(int weight) { return weight == 2 ? FW_BOLD : FW_NORMAL; }

}  // namespace

CFont* CreateStyledFont(const char* face, int height, UINT style) {
    if (!face || !*face) {
        face = kDefaultFace;
        height = kDefaultHeight;
        style = 0;
    }
    // Only the bold, italic and underline flags are read from style.
    return Create(face, height, (style & FONT_STYLE_BOLD) ? FW_BOLD : FW_NORMAL, (style & FONT_STYLE_ITALIC) != 0,
                  (style & FONT_STYLE_UNDERLINE) != 0, DEFAULT_CHARSET);
}

CFont* CreateChineseFont(const char* face, int height, int weight, BOOL italic) {
    if (!face || !*face) {
        face = kDefaultFace;
        height = kDefaultHeight;
        weight = 0;
        italic = FALSE;
    }
    // The font is always GB2312 and never underlined, unlike the DEFAULT_CHARSET of
    // CreateStyledFont.
    return Create(face, height, WeightOf(weight), italic != FALSE, false, GB2312_CHARSET);
}

CFont* CreateCustomFont(const char* face, int height, int weight, BOOL italic, int outPrecision, int pitchAndFamily,
                        int charset) {
    if (!face || !*face) {
        face = kDefaultFace;
        height = kDefaultHeight;
        weight = 0;
        italic = FALSE;
    }
    // The precision, pitch and charset are each cut to a byte in Create.
    return Create(face, height, WeightOf(weight), italic != FALSE, false, charset, outPrecision, pitchAndFamily);
}
