// CDC and the window contexts.
#include "fw/Dc.h"

#include "fw/Wnd.h"
#include "Temporaries.h"

namespace {

// Release callback for wrappers made by FromHandle. Detaching first means the wrapper's destructor
// (DeleteDC) finds no handle, so the borrowed HDC survives.
void ReleaseTemporary(void* wrapper) {
    CDC* dc = static_cast<CDC*>(wrapper);
    dc->Detach();
    delete dc;
}

HDC SourceOf(CDC* dc) { return dc ? dc->m_hDC : nullptr; }

}  // namespace

CDC::~CDC() { DeleteDC(); }

// Returns the wrapper already kept for this handle, else creates one and keeps it with
// ReleaseTemporary, so repeated calls share one wrapper and none of them deletes the HDC; null in
// gives null out.
CDC* CDC::FromHandle(HDC handle) {
    if (!handle) return nullptr;
    if (void* known = FwFindTemporary(FwTempKind::DeviceContext, handle)) return static_cast<CDC*>(known);
    CDC* wrapper = new CDC;
    wrapper->m_hDC = handle;
    FwKeepTemporary(FwTempKind::DeviceContext, handle, wrapper, ReleaseTemporary);
    return wrapper;
}

// Refuses a second handle and a null one, so a failed GDI create call (which yields null) makes
// CreateCompatibleDC return FALSE.
BOOL CDC::Attach(HDC handle) {
    if (m_hDC || !handle) return FALSE;
    m_hDC = handle;
    return TRUE;
}

HDC CDC::Detach() {
    HDC handle = m_hDC;
    m_hDC = nullptr;
    return handle;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(SourceOf(dc))); }

// Detaches before deleting, so the object holds no handle afterwards whatever ::DeleteDC returns;
// with no handle it returns FALSE.
BOOL CDC::DeleteDC() {
    HDC handle = Detach();
    return handle ? ::DeleteDC(handle) : FALSE;
}

// Returns a temporary wrapper for the object that was selected before, built by
// CGdiObject::FromHandle with the class of its real GDI type; null when no object or no DC is
// given.
CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (!object || !m_hDC) return nullptr;
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject));
}

CFont* CDC::SelectObject(CFont* font) { return static_cast<CFont*>(SelectObject(static_cast<CGdiObject*>(font))); }

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return static_cast<CBitmap*>(SelectObject(static_cast<CGdiObject*>(bitmap)));
}

CBrush* CDC::SelectObject(CBrush* brush) {
    return static_cast<CBrush*>(SelectObject(static_cast<CGdiObject*>(brush)));
}

CPen* CDC::SelectObject(CPen* pen) { return static_cast<CPen*>(SelectObject(static_cast<CGdiObject*>(pen))); }

CGdiObject* CDC::SelectStockObject(int index) {
    return m_hDC ? CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index))) : nullptr;
}

CFont* CDC::GetCurrentFont() const {
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const {
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CPoint CDC::SetBrushOrg(int x, int y) {
    POINT previous = {0, 0};
    ::SetBrushOrgEx(m_hDC, x, y, &previous);
    return previous;
}

// ExtTextOut with ETO_OPAQUE and no text only paints the rectangle in the background colour, which
// stays set on the DC afterwards.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color) {
    RECT rect = {x, y, x + width, y + height};
    FillSolidRect(&rect, color);
}

// For a 10,10,50,30 rectangle (width 40, height 20), the top edge covers x 10 to 48 on row 10, and
// the left edge covers rows 10 to 28 on column 10; the negative sizes place the right and bottom
// edges against rect->right and rect->bottom.
void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    int x = rect->left, y = rect->top, width = rect->right - rect->left, height = rect->bottom - rect->top;
    FillSolidRect(x, y, width - 1, 1, topLeft);
    FillSolidRect(x, y, 1, height - 1, topLeft);
    FillSolidRect(x + width, y, -1, height, bottomRight);
    FillSolidRect(x, y + height, width, -1, bottomRight);
}

CPoint CDC::MoveTo(int x, int y) {
    POINT previous = {0, 0};
    ::MoveToEx(m_hDC, x, y, &previous);
    return previous;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, width, height, SourceOf(source), sourceX, sourceY, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, width, height, SourceOf(source), sourceX, sourceY, sourceWidth,
                        sourceHeight, rop);
}

// Returns a zero size for null or empty text without calling GDI.
CSize CDC::GetTextExtent(const char* text, int length) const {
    SIZE size = {0, 0};
    if (text && length > 0) ::GetTextExtentPoint32(m_hDC, text, length, &size);
    return size;
}

// ---------------------------------------------------------------- window contexts

CPaintDC::CPaintDC(CWnd* wnd) : m_ps(), m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    if (m_hWnd) Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
    if (m_hWnd) ::EndPaint(m_hWnd, &m_ps);
    // Detaches after EndPaint so that ~CDC's DeleteDC does not act on the handle from BeginPaint.
    Detach();
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }

// Detach hands the handle to ReleaseDC before ~CDC runs, so it is released, not deleted; with no
// window, GetDC(nullptr) had given the screen's context.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
