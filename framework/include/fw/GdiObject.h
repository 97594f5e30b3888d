// GDI objects: CGdiObject owns one HGDIOBJ and deletes it; CFont, CBitmap, CBrush and CPen add
// the creation calls of their kind. Resources are read from the current resource module.
#pragma once

#include "fw/Types.h"

#include <windows.h>

class CDC;

class CGdiObject {
public:
    CGdiObject() : m_hObject(nullptr) {}
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // A wrapper for a handle nobody here owns; it belongs to the calling thread and lives until
    // the thread's message loop next goes idle. The wrapper's class follows the handle's kind.
    static CGdiObject* FromHandle(HGDIOBJ handle);

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    BOOL Attach(HGDIOBJ handle);   // FALSE when this object already holds one
    HGDIOBJ Detach();
    BOOL DeleteObject();           // FALSE when there is nothing to delete
    int GetObject(int size, void* buffer) const;
    BOOL CreateStockObject(int index);   // stock objects are never deleted by the system anyway

    HGDIOBJ m_hObject;
};

class CFont : public CGdiObject {
public:
    static CFont* FromHandle(HFONT handle);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }

    BOOL CreateFontIndirect(const LOGFONTA* logFont);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, const char* faceName);
    // pointSize in tenths of a point, converted for the given device (the screen when NULL).
    BOOL CreatePointFont(int pointSize, const char* faceName, CDC* dc = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONTA* logFont, CDC* dc = nullptr);   // lfHeight in tenths of a point
    int GetLogFont(LOGFONTA* logFont) const;
};

class CBitmap : public CGdiObject {
public:
    static CBitmap* FromHandle(HBITMAP handle);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL LoadBitmap(UINT resourceId);           // from AfxGetResourceHandle()
    BOOL LoadBitmap(const char* resourceName);
    int GetBitmap(BITMAP* info) const;
    CSize GetSize() const;                      // 0 x 0 without a bitmap
};

class CBrush : public CGdiObject {
public:
    CBrush() {}
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    static CBrush* FromHandle(HBRUSH handle);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }

    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreatePatternBrush(CBitmap* bitmap);
    BOOL CreateSysColorBrush(int index);
};

class CPen : public CGdiObject {
public:
    CPen() {}
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    static CPen* FromHandle(HPEN handle);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }

    BOOL CreatePen(int style, int width, COLORREF color);
};
