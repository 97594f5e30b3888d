// CPictureEx: a child control that shows a picture file in its rectangle and plays it when the
// file holds several frames (an animated GIF), each frame for its own delay. Needs GDI+ started.
#pragma once

#include <windows.h>

#include <vector>

#include "fw/Wnd.h"

namespace Gdiplus {
class Bitmap;
}

class CPictureEx : public CWnd {
public:
    CPictureEx();
    ~CPictureEx() override;

    // The control window, a child of parent at rect with that id.
    using CWnd::Create;
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Reads every frame of the file (an ANSI path); FALSE leaves the control empty.
    BOOL Load(const char* fileName);
    // Starts showing the picture: plays the frames in turn when there are several. FALSE when
    // nothing is loaded or the control has no window.
    BOOL Draw();
    void Stop();     // holds the frame shown
    void UnLoad();   // stops and forgets the picture

    BOOL IsPlaying() const { return m_playing; }
    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
    int GetCurrentFrame() const { return m_current; }
    CSize GetSize() const { return m_size; }
    // Colour behind the picture where it is transparent and outside it; white at first.
    void SetBkColor(COLORREF colour);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

private:
    struct Frame {
        Gdiplus::Bitmap* picture;
        UINT delayMs;
    };

    void ShowFrame(int index);

    std::vector<Frame> m_frames;
    CSize m_size;
    int m_current;
    BOOL m_playing;
    COLORREF m_background;
};
