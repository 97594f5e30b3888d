// CPictureEx over GDI+: the frames are copied out of the file when it is loaded, so painting
// never goes back to the decoder and the file is not held open.
#include "PictureEx.h"

#include <gdiplus.h>

#include <string>

#include "shell/common/TextFunctions.h"

namespace {

const UINT_PTR kFrameTimer = 1;
// Delays below this are what picture makers write for "as fast as possible"; browsers slow
// them down to 100 ms as well.
const UINT kShortestDelayMs = 20;
// Used for frames whose file gives no delay and for delays under 20 ms.
const UINT kDefaultDelayMs = 100;

// Delay of each frame in milliseconds from the picture's frame-delay property (hundredths).
std::vector<UINT> FrameDelays(Gdiplus::Image& image, UINT frames) {
    // Delays are stored in hundredths of a second. A value of 5 gives 50 ms; 1 gives 10 ms, which
    // is too short and becomes 100; 0 or a negative value also gives 100. Frames past the
    // property's count keep 100 ms.
    std::vector<UINT> delays(frames, kDefaultDelayMs);
    UINT size = image.GetPropertyItemSize(PropertyTagFrameDelay);
    if (size < sizeof(Gdiplus::PropertyItem)) return delays;
    std::vector<BYTE> storage(size);
    auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(storage.data());
    if (image.GetPropertyItem(PropertyTagFrameDelay, size, item) != Gdiplus::Ok || !item->value) return delays;
    // The property holds one LONG per frame, and their count comes from the byte length.
    UINT count = item->length / sizeof(LONG);
    const LONG* values = static_cast<const LONG*>(item->value);
    for (UINT i = 0; i < frames && i < count; ++i) {
        UINT delay = values[i] > 0 ? static_cast<UINT>(values[i]) * 10 : 0;
        delays[i] = delay < kShortestDelayMs ? kDefaultDelayMs : delay;
    }
    return delays;
}

}  // namespace

CPictureEx::CPictureEx() : m_current(0), m_playing(FALSE), m_background(RGB(255, 255, 255)) {}

CPictureEx::~CPictureEx() {
    // The window first: its timer and paint use the frames.
    if (m_hWnd) DestroyWindow();
    UnLoad();
}

BOOL CPictureEx::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    const char* windowClass = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW));
    if (!windowClass) return FALSE;
    return CWnd::Create(windowClass, text, style, rect, parent, id);
}

BOOL CPictureEx::Load(const char* fileName) {
    // Unloading first means a failed load leaves the control empty.
    UnLoad();
    try {
        std::wstring path = AnsiToWide(fileName);
        if (path.empty()) return FALSE;
        Gdiplus::Image image(path.c_str());
        if (image.GetLastStatus() != Gdiplus::Ok || image.GetWidth() == 0 || image.GetHeight() == 0) return FALSE;
        INT width = static_cast<INT>(image.GetWidth()), height = static_cast<INT>(image.GetHeight());

        GUID dimension = Gdiplus::FrameDimensionTime;
        UINT frames = 1;
        UINT dimensions = image.GetFrameDimensionsCount();
        if (dimensions > 0) {
            std::vector<GUID> list(dimensions);
            if (image.GetFrameDimensionsList(list.data(), dimensions) == Gdiplus::Ok) {
                // Frames are counted along the first dimension the file lists; the time dimension
                // is only the default when the file lists none.
                dimension = list[0];
                frames = image.GetFrameCount(&dimension);
                if (frames == 0) frames = 1;
            }
        }
        std::vector<UINT> delays = FrameDelays(image, frames);
        for (UINT i = 0; i < frames; ++i) {
            if (frames > 1 && image.SelectActiveFrame(&dimension, i) != Gdiplus::Ok) break;
            auto* copy = new Gdiplus::Bitmap(width, height, PixelFormat32bppARGB);
            bool drawn = false;
            if (copy->GetLastStatus() == Gdiplus::Ok) {
                Gdiplus::Graphics graphics(copy);
                // Source copy writes the frame's alpha as it is instead of blending it over the
                // new bitmap.
                graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
                drawn = graphics.DrawImage(&image, 0, 0, width, height) == Gdiplus::Ok;
            }
            // The first frame that cannot be selected or drawn ends the loop but keeps the frames
            // before it, so a 10-frame file that fails at frame 4 loads frames 0 to 3.
            if (!drawn) {
                delete copy;
                break;
            }
            m_frames.push_back(Frame{copy, delays[i]});
        }
        if (m_frames.empty()) return FALSE;
        m_size = CSize(width, height);
        m_current = 0;
        if (m_hWnd) Invalidate(FALSE);
        return TRUE;
    } catch (...) {
        UnLoad();
        return FALSE;
    }
}

BOOL CPictureEx::Draw() {
    if (m_frames.empty() || !m_hWnd) return FALSE;
    // Playback starts only when there is more than one frame; a single frame is just painted.
    m_playing = m_frames.size() > 1;
    ShowFrame(m_current);
    return TRUE;
}

void CPictureEx::Stop() {
    m_playing = FALSE;
    if (m_hWnd) KillTimer(kFrameTimer);
}

void CPictureEx::UnLoad() {
    // The timer stops before the frames are freed, so no tick can paint a deleted bitmap.
    Stop();
    for (Frame& frame : m_frames) delete frame.picture;
    m_frames.clear();
    m_size = CSize();
    m_current = 0;
    if (m_hWnd) Invalidate(FALSE);
}

void CPictureEx::SetBkColor(COLORREF colour) {
    m_background = colour;
    if (m_hWnd) Invalidate(FALSE);
}

void CPictureEx::ShowFrame(int index) {
    m_current = index;
    Invalidate(FALSE);
    // OnTimer kills the timer and this call sets it again with the new frame's own delay, so each
    // frame keeps its own delay.
    if (m_playing) SetTimer(kFrameTimer, m_frames[index].delayMs);
}

void CPictureEx::OnTimer(UINT_PTR id) {
    if (id != kFrameTimer) {
        CWnd::OnTimer(id);
        return;
    }
    KillTimer(kFrameTimer);
    if (!m_playing || m_frames.empty()) return;
    // With 3 frames, frame 2 wraps to 0.
    ShowFrame((m_current + 1) % static_cast<int>(m_frames.size()));
}

// Erasing is skipped because OnPaint fills the whole client area itself.
BOOL CPictureEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CPictureEx::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    // Drawn off screen first, so that a frame never shows half painted.
    CDC buffer;
    CBitmap bitmap;
    if (!buffer.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) return;
    CBitmap* previous = buffer.SelectObject(&bitmap);
    buffer.FillSolidRect(&client, m_background);
    // After UnLoad, m_current is 0 and there are no frames, so only the background is painted.
    // Frames are drawn at the picture's own size, not scaled to the client area.
    if (m_current < static_cast<int>(m_frames.size())) {
        Gdiplus::Graphics graphics(buffer.GetSafeHdc());
        graphics.DrawImage(m_frames[m_current].picture, 0, 0, m_size.cx, m_size.cy);
    }
    dc.BitBlt(0, 0, client.Width(), client.Height(), &buffer, 0, 0, SRCCOPY);
    buffer.SelectObject(previous);
}

void CPictureEx::OnDestroy() {
    Stop();
    CWnd::OnDestroy();
}
