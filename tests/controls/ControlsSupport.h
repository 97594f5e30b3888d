// What the controls tests share: a 32-bit DIB section selected into a memory context to draw
// on and read back, a visible top-level window to hold grids, the skin engine stand-in's record
// and the fake quote configuration's switches.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "fw/Afx.h"
#include "fw/Gdi.h"

class DibCanvas {
public:
    DibCanvas(int width, int height);
    ~DibCanvas();
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    CDC* dc() { return &m_dc; }
    void Fill(COLORREF colour);
    COLORREF Pixel(int x, int y) const;
    // Pixels inside rect that differ from colour.
    int CountNot(const RECT& rect, COLORREF colour) const;
    // Pixels inside rect equal to colour.
    int Count(const RECT& rect, COLORREF colour) const;

private:
    int m_width;
    int m_height;
    uint32_t* m_bits;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    CDC m_dc;
};

// A shown top-level window that owns the grids of a test.
class TestParent : public CWnd {
public:
    TestParent(int width = 900, int height = 700);
    ~TestParent() override;
};

// Full path of a file beside the test program.
std::string BesideTest(const char* name);

// The skin engine stand-in's record (its calls), loading it from beside the test first.
std::string SkinEngineRecord();
HMODULE LoadSkinEngine();

// The fake quote configuration beside the test (loaded on first use).
void FakeColours(COLORREF up, COLORREF down, COLORREF flat);
void FakeConfigurationAvailable(BOOL available);
void FakeTipColours(COLORREF titleBack, COLORREF text, COLORREF back);
void FakeFontsAvailable(BOOL available);

// An image list of count 16 x 16 pictures, picture i filled with ImageColour(i).
CImageList* MakeImageList(int count);
COLORREF ImageColour(int index);

// Client point at the middle of a rectangle (or a point inside it by fractions).
POINT PointIn(const RECT& rect, double fx = 0.5, double fy = 0.5);
