// CGdiObjCache: the library's one cache of pens, brushes and fonts, keyed by what they were made
// from. Callers select a handle, draw, select the old object back and never delete it; a handle
// stays valid until the next trim. Lists keep the newest first; finding an entry does not move it,
// so a trim removes the objects made earliest. UI thread only.
#pragma once

#include <windows.h>

#include <list>

class CGdiObjCache {
public:
    struct PenEntry {
        COLORREF colour;
        int style;
        int width;
        HPEN handle;
    };
    struct BrushEntry {
        COLORREF colour;
        HBRUSH handle;
    };
    struct FontEntry {
        LOGFONTA description;
        HFONT handle;
    };

    CGdiObjCache();
    virtual ~CGdiObjCache();   // deletes every object it holds
    CGdiObjCache(const CGdiObjCache&) = delete;
    CGdiObjCache& operator=(const CGdiObjCache&) = delete;

    // A failed creation is kept (and returned) as NULL until trimmed away.
    HPEN GetPen(COLORREF colour, int style, int width);
    HBRUSH GetBrush(COLORREF colour);
    HFONT GetFont(LOGFONTA description);
    // Keeps at most n entries per list, deleting the oldest.
    void SetCapacity(int n);
    void Trim() { SetCapacity(m_nCapacity); }

    int GetCapacity() const { return m_nCapacity; }
    size_t PenCount() const { return m_listPen.size(); }
    size_t BrushCount() const { return m_listBrush.size(); }
    size_t FontCount() const { return m_listFont.size(); }

private:
    int m_nCapacity;
    std::list<PenEntry> m_listPen;
    std::list<BrushEntry> m_listBrush;
    std::list<FontEntry> m_listFont;
};

extern CGdiObjCache g_GdiObjCache;
