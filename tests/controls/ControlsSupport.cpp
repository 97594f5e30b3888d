/*
 * Test helpers for controls. DibCanvas keeps a top-down 32-bit DIB selected into a memory DC, so
 * drawing can be checked pixel by pixel. TestParent is a visible popup window that hosts controls.
 * BesideTest finds files next to the test executable; it is used to load SkinSE.dll and
 * Corvane.dll, whose exports set fake colours, fonts and availability. MakeImageList builds solid
 * 16x16 images in the colours ImageColour gives, and PointIn picks a point inside a rectangle by
 * fractions.
 */
#include "ControlsSupport.h"

#include <cstring>

#include <testsupport/Bitmaps.h>

DibCanvas::DibCanvas(int width, int height) : m_width(width), m_height(height), m_bits(nullptr), m_bitmap(nullptr) {
    void* bits = nullptr;
    m_bitmap = testsupport::CreateTopDownDib(width, height, &bits);
    m_bits = static_cast<uint32_t*>(bits);
    m_dc.CreateCompatibleDC(nullptr);
    m_old = ::SelectObject(m_dc.m_hDC, m_bitmap);
    Fill(RGB(255, 255, 255));
}

DibCanvas::~DibCanvas() {
    ::SelectObject(m_dc.m_hDC, m_old);
    m_dc.DeleteDC();
    ::DeleteObject(m_bitmap);
}

void DibCanvas::Fill(COLORREF colour) {
    // GDI may batch drawing. The flush here, and the one in Pixel, make the DIB's memory current
    // before a test reads it.
    RECT all = {0, 0, m_width, m_height};
    m_dc.FillSolidRect(&all, colour);
    ::GdiFlush();
}

COLORREF DibCanvas::Pixel(int x, int y) const {
    ::GdiFlush();
    // Points outside the canvas give CLR_INVALID, which Count never matches and CountNot always
    // counts.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || !m_bits) return CLR_INVALID;
    // A pixel read as a 32-bit value is 0x00RRGGBB, so 0x00FF0000 becomes RGB(255, 0, 0).
    uint32_t value = m_bits[y * m_width + x];
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// The rectangle is half-open, with right and bottom excluded; an empty or inverted rectangle gives
// 0.
int DibCanvas::CountNot(const RECT& rect, COLORREF colour) const {
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (Pixel(x, y) != colour) ++count;
    return count;
}

int DibCanvas::Count(const RECT& rect, COLORREF colour) const {
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (Pixel(x, y) == colour) ++count;
    return count;
}

TestParent::TestParent(int width, int height) {
    const char* cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                          reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    CreateEx(0, cls, "controls test", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr);
}

TestParent::~TestParent() {
    if (m_hWnd) DestroyWindow();
}

std::string BesideTest(const char* name) {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    // If the path has no backslash, npos + 1 is 0, the whole path is erased, and only the name is
    // returned.
    folder.erase(folder.find_last_of('\\') + 1);
    return folder + name;
}

HMODULE LoadSkinEngine() {
    return ::LoadLibraryExA(BesideTest("SkinSE.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

std::string SkinEngineRecord() {
    typedef int(__stdcall * DumpProc)(char*, int);
    HMODULE skin = LoadSkinEngine();
    DumpProc dump = skin ? reinterpret_cast<DumpProc>(reinterpret_cast<void*>(::GetProcAddress(skin, "SkinSE_Test_Dump"))) : nullptr;
    if (!dump) return std::string();
    // The first call, with no buffer, returns the length; one more byte holds the terminator. The
    // resize drops the unused tail. A missing DLL or export gives an empty string.
    std::string text(static_cast<size_t>(dump(nullptr, 0)) + 1, '\0');
    dump(&text[0], static_cast<int>(text.size()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

namespace {
// An export of the fake quote configuration beside the test, loading it on first use.
template <class Proc>
Proc FakeCorvaneExport(const char* name) {
    HMODULE module = ::LoadLibraryExA(BesideTest("Corvane.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    return module ? reinterpret_cast<Proc>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}
}  // namespace

void FakeColours(COLORREF up, COLORREF down, COLORREF flat) {
    if (auto set = FakeCorvaneExport<void(__stdcall*)(COLORREF, COLORREF, COLORREF)>("FakeCorvaneSetColours"))
        set(up, down, flat);
}

void FakeConfigurationAvailable(BOOL available) {
    if (auto set = FakeCorvaneExport<void(__stdcall*)(BOOL)>("FakeCorvaneSetAvailable")) set(available);
}

void FakeTipColours(COLORREF titleBack, COLORREF text, COLORREF back) {
    if (auto set = FakeCorvaneExport<void(__stdcall*)(COLORREF, COLORREF, COLORREF)>("FakeCorvaneSetTipColours"))
        set(titleBack, text, back);
}

void FakeFontsAvailable(BOOL available) {
    if (auto set = FakeCorvaneExport<void(__stdcall*)(BOOL)>("FakeCorvaneSetFonts")) set(available);
}

// Index 0 gives RGB(10, 200, 40) and index 1 gives RGB(21, 193, 49). Each channel stays within
// 0..255 only up to index 22.
COLORREF ImageColour(int index) { return RGB(10 + index * 11, 200 - index * 7, 40 + index * 9); }

CImageList* MakeImageList(int count) {
    CImageList* list = new CImageList;
    list->Create(16, 16, ILC_COLOR32, count, 1);
    HDC screen = ::GetDC(nullptr);
    for (int i = 0; i < count; ++i) {
        CBitmap bitmap;
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = 16;
        info.bmiHeader.biHeight = 16;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP handle = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        COLORREF c = ImageColour(i);
        uint32_t pixel = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        for (int p = 0; p < 256; ++p) static_cast<uint32_t*>(bits)[p] = pixel;
        bitmap.Attach(handle);
        // The caller owns the returned list.
        list->Add(&bitmap, static_cast<CBitmap*>(nullptr));
    }
    ::ReleaseDC(nullptr, screen);
    return list;
}

POINT PointIn(const RECT& rect, double fx, double fy) {
    POINT point;
    // Fractions of the width and height are truncated. For rect {10, 20, 110, 60}, fx 0.5 and fy
    // 0.25 give (60, 30).
    point.x = rect.left + static_cast<int>((rect.right - rect.left) * fx);
    point.y = rect.top + static_cast<int>((rect.bottom - rect.top) * fy);
    return point;
}
