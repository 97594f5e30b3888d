// CGdiObject and its kinds: thin owners of GDI handles.
#include "fw/GdiObject.h"

#include "fw/Dc.h"
#include "fw/Module.h"
#include "Temporaries.h"

#include <cstdlib>

namespace {

// Release callback for wrappers made by FromHandle. It detaches first because ~CGdiObject deletes
// any handle it still holds, and the handle here is only borrowed.
void ReleaseTemporary(void* wrapper) {
    CGdiObject* object = static_cast<CGdiObject*>(wrapper);
    object->Detach();
    delete object;
}

// Picks the wrapper class from the handle's GDI object type, so the casts in the typed FromHandle
// methods match the real object; both pen types become CPen, and any other type becomes a plain
// CGdiObject.
CGdiObject* MakeWrapperFor(HGDIOBJ handle) {
    switch (::GetObjectType(handle)) {
    case OBJ_FONT: return new CFont;
    case OBJ_BITMAP: return new CBitmap;
    case OBJ_BRUSH: return new CBrush;
    case OBJ_PEN:
    case OBJ_EXTPEN: return new CPen;
    default: return new CGdiObject;
    }
}

}  // namespace

// Owning wrapper: destroying it deletes its handle unless Detach was called first.
CGdiObject::~CGdiObject() { DeleteObject(); }

// Returns the wrapper already kept for this handle, else makes one and keeps it with
// ReleaseTemporary, so callers never own the result; null in gives null out.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
    if (!handle) return nullptr;
    if (void* known = FwFindTemporary(FwTempKind::GdiObject, handle)) return static_cast<CGdiObject*>(known);
    CGdiObject* wrapper = MakeWrapperFor(handle);
    wrapper->m_hObject = handle;
    FwKeepTemporary(FwTempKind::GdiObject, handle, wrapper, ReleaseTemporary);
    return wrapper;
}

// Refuses a second handle and a null one, so each Create method returns FALSE when its GDI call
// fails or the object already holds a handle.
BOOL CGdiObject::Attach(HGDIOBJ handle) {
    if (m_hObject || !handle) return FALSE;
    m_hObject = handle;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ handle = m_hObject;
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject() {
    HGDIOBJ handle = Detach();
    return handle ? ::DeleteObject(handle) : FALSE;
}

int CGdiObject::GetObject(int size, void* buffer) const {
    return m_hObject ? ::GetObject(m_hObject, size, buffer) : 0;
}

BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

// ---------------------------------------------------------------- CFont

CFont* CFont::FromHandle(HFONT handle) { return static_cast<CFont*>(CGdiObject::FromHandle(handle)); }

// A null LOGFONT gives FALSE without calling GDI.
BOOL CFont::CreateFontIndirect(const LOGFONTA* logFont) {
    return logFont ? Attach(::CreateFontIndirect(logFont)) : FALSE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, const char* faceName) {
    return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                               charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

// lfHeight carries pointSize in tenths of a point for CreatePointFontIndirect to scale. The face
// name is cut to LF_FACESIZE characters including the terminator, and every other field stays
// zero.
BOOL CFont::CreatePointFont(int pointSize, const char* faceName, CDC* dc) {
    LOGFONTA logFont = {};
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfHeight = pointSize;
    if (faceName) lstrcpynA(logFont.lfFaceName, faceName, LF_FACESIZE);
    return CreatePointFontIndirect(&logFont, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTA* logFont, CDC* dc) {
    if (!logFont) return FALSE;
    // Without a DC, the screen's context is borrowed and released once the height is measured.
    HDC hdc = dc ? dc->m_hDC : ::GetDC(nullptr);
    // Tenths of a point to device pixels: through the device's logical inch, as character height.
    LOGFONTA scaled = *logFont;
    // With 96 pixels per logical inch and 120 (12 pt), the height is 96 * 120 / 720 = 16 device
    // pixels.
    POINT size = {0, ::MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), logFont->lfHeight, 720)};
    POINT origin = {0, 0};
    ::DPtoLP(hdc, &size, 1);
    ::DPtoLP(hdc, &origin, 1);
    // Converting both points and taking the difference measures the height in logical units
    // whatever the mapping mode's origin and direction; the negative sign asks for character
    // height, e.g. -16.
    scaled.lfHeight = -abs(size.y - origin.y);
    if (!dc) ::ReleaseDC(nullptr, hdc);
    return CreateFontIndirect(&scaled);
}

int CFont::GetLogFont(LOGFONTA* logFont) const { return GetObject(sizeof(LOGFONTA), logFont); }

// ---------------------------------------------------------------- CBitmap

CBitmap* CBitmap::FromHandle(HBITMAP handle) { return static_cast<CBitmap*>(CGdiObject::FromHandle(handle)); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return dc ? Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height)) : FALSE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::LoadBitmap(UINT resourceId) { return LoadBitmap(MAKEINTRESOURCEA(resourceId)); }

BOOL CBitmap::LoadBitmap(const char* resourceName) {
    return Attach(::LoadBitmap(AfxGetResourceHandle(), resourceName));
}

int CBitmap::GetBitmap(BITMAP* info) const { return GetObject(sizeof(BITMAP), info); }

// Gives 0 by 0 when there is no handle or GetObject fails.
CSize CBitmap::GetSize() const {
    BITMAP info = {};
    return GetBitmap(&info) ? CSize(info.bmWidth, info.bmHeight) : CSize();
}

// ---------------------------------------------------------------- CBrush and CPen

CBrush* CBrush::FromHandle(HBRUSH handle) { return static_cast<CBrush*>(CGdiObject::FromHandle(handle)); }

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }

// A null bitmap gives FALSE without calling GDI.
BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    return bitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject))) : FALSE;
}

BOOL CBrush::CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }

CPen* CPen::FromHandle(HPEN handle) { return static_cast<CPen*>(CGdiObject::FromHandle(handle)); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
