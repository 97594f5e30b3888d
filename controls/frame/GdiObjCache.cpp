/*
 * Implements the lookup-or-create cache: each Get walks its list for an entry with an equal key
 * and returns its stored handle, otherwise it creates the object and pushes it at the front.
 * TrimList drops entries from the back, deleting their objects, for SetCapacity and the
 * destructor.
 */
#include "GdiObjCache.h"

#include <cstring>

namespace {
// Face names are compared as strings so bytes after the terminator do not matter; every other
// LOGFONTA field must match exactly.
bool SameFont(const LOGFONTA& a, const LOGFONTA& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

template <class Entry>
void TrimList(std::list<Entry>& list, int n) {
    // A negative count trims to zero, emptying the list; with capacity 10 and 12 pens, the two at
    // the back, made earliest, go.
    while (static_cast<int>(list.size()) > (n < 0 ? 0 : n)) {
        // NULL handles from failed creations are popped without a delete call.
        if (list.back().handle) ::DeleteObject(list.back().handle);
        list.pop_back();
    }
}
}  // namespace

CGdiObjCache::CGdiObjCache() : m_nCapacity(10) {}

CGdiObjCache::~CGdiObjCache() {
    TrimList(m_listPen, 0);
    TrimList(m_listBrush, 0);
    TrimList(m_listFont, 0);
}

HPEN CGdiObjCache::GetPen(COLORREF colour, int style, int width) {
    for (const PenEntry& entry : m_listPen)
        if (entry.colour == colour && entry.style == style && entry.width == width) return entry.handle;
    HPEN pen = ::CreatePen(style, width, colour);
    m_listPen.push_front(PenEntry{colour, style, width, pen});
    return pen;
}

HBRUSH CGdiObjCache::GetBrush(COLORREF colour) {
    for (const BrushEntry& entry : m_listBrush)
        if (entry.colour == colour) return entry.handle;
    HBRUSH brush = ::CreateSolidBrush(colour);
    m_listBrush.push_front(BrushEntry{colour, brush});
    return brush;
}

HFONT CGdiObjCache::GetFont(LOGFONTA description) {
    for (const FontEntry& entry : m_listFont)
        if (SameFont(entry.description, description)) return entry.handle;
    HFONT font = ::CreateFontIndirectA(&description);
    m_listFont.push_front(FontEntry{description, font});
    return font;
}

void CGdiObjCache::SetCapacity(int n) {
    m_nCapacity = n;
    TrimList(m_listPen, n);
    TrimList(m_listBrush, n);
    TrimList(m_listFont, n);
}
