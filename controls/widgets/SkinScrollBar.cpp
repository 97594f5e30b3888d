/*
 * A scroll bar drawn from one skin bitmap and driven by its own mouse handling. Its scroll state
 * lives in m_si, which WindowProc fills and reads for SBM_SETSCROLLINFO and SBM_GETSCROLLINFO
 * instead of the default control. Geometry, GetRect and HitTest turn that state into pixel spans
 * along m_nLength, and GetImageRect picks the bitmap cell for a part and state. The mouse handlers
 * keep the pressed part, thumb drag and hover state, repaint only what changed, and report to the
 * parent through Notify. All drawing needs m_hBmp and m_nArrowSize from SetBitmap and m_nLength
 * from OnSize.
 */
#include "wexgrid/SkinScrollBar.h"

#include <cstring>

namespace {
// HitTest returns this for points before the start of the bar, such as the (-1, -1) sent from
// OnMouseLeave.
const UINT kNoPart = static_cast<UINT>(-1);
const UINT_PTR kRepeatTimer = 100;   // every 100 ms while an arrow or page part is held
const UINT_PTR kDelayTimer = 200;    // 500 ms before the repeat starts
const int kThumbEnd = 3;             // pixels at each end of the thumb cell drawn unstretched
// A shorter thumb is lengthened to this many pixels, and a track shorter than this gets no thumb
// at all.
const int kShortestThumb = 6;

// The skin bitmap selected into a memory context for as long as this lives.
class BitmapContext {
public:
    BitmapContext(CDC* like, HBITMAP bitmap) {
        m_dc.CreateCompatibleDC(like);
        m_old = m_dc.SelectObject(bitmap);
    }
    // Putting the previous object back lets the memory context be destroyed without the skin
    // bitmap still selected in it.
    ~BitmapContext() { m_dc.SelectObject(m_old); }
    CDC* dc() { return &m_dc; }

private:
    CDC m_dc;
    HGDIOBJ m_old;
};
}  // namespace

IMPLEMENT_DYNAMIC(CSkinScrollBar, CScrollBar)

CSkinScrollBar::CSkinScrollBar()
    : m_hBmp(nullptr), m_nArrowSize(0), m_nLength(0), m_bDragging(0), m_nDragPos(0), m_nClickedPart(-1),
      m_bRepeating(0), m_nHotPart(-1), m_bPaused(0), m_bTracking(0) {
    std::memset(&m_si, 0, sizeof m_si);
    m_si.cbSize = sizeof m_si;
    // nTrackPos -1 means no drag is running; GetRect and HitTest then place the thumb by nPos.
    m_si.nTrackPos = -1;
}

CSkinScrollBar::~CSkinScrollBar() {}

CRect CSkinScrollBar::SetBitmap(HBITMAP bitmap) {
    m_hBmp = bitmap;
    BITMAP info = {};
    // Each cell is square, with a side a ninth of the bitmap width; that side is both the arrow
    // length and the bar's thickness. The rectangle returned, in parent client coordinates, is the
    // window narrowed to that thickness.
    if (bitmap && ::GetObjectA(bitmap, sizeof info, &info)) m_nArrowSize = info.bmWidth / 9;
    CRect rect;
    GetWindowRect(&rect);
    if (GetParent()) GetParent()->ScreenToClient(&rect);
    if (IsVertical())
        rect.right = rect.left + m_nArrowSize;
    else
        rect.bottom = rect.top + m_nArrowSize;
    return rect;
}

int CSkinScrollBar::IsVertical() const { return (GetStyle() & SBS_VERT) ? 1 : 0; }

// The number of steps the thumb can move, from nMin to nMax - nPage; for example 100 - 20 - 0 =
// 80.
int CSkinScrollBar::ScrollRange() const { return m_si.nMax - static_cast<int>(m_si.nPage) - m_si.nMin; }

// Example: length 200 and arrow 16 give a track of 168, and range 0..100 with page 20 gives a
// thumb of 20 * 168 / 100 = 33. When no track is left, the two arrows split the length in half.
void CSkinScrollBar::Geometry(int* track, int* thumb, int* arrow) const {
    int s = m_nArrowSize;
    int t = m_nLength - 2 * s;
    if (t < 0) t = 0;
    int range = m_si.nMax - m_si.nMin;
    int length = range > 0 ? static_cast<int>(m_si.nPage) * t / range : t;
    if (length < kShortestThumb) length = kShortestThumb;
    if (t < kShortestThumb) length = 0;
    *track = t;
    *thumb = length;
    *arrow = t == 0 ? m_nLength / 2 : s;
}

CRect CSkinScrollBar::GetRect(UINT part) {
    int t, th, a;
    Geometry(&t, &th, &a);
    int r = ScrollRange();
    // During a drag the thumb follows nTrackPos rather than nPos.
    int p = m_si.nTrackPos != -1 ? m_si.nTrackPos : m_si.nPos;
    if (r == 0) th = t;
    // Thumb offset into the track: with track 168, thumb 33, range 80 and position 40, (168 - 33)
    // * 40 / 80 = 67, so the thumb spans 83 to 116 after the 16-pixel arrow. With nothing to
    // scroll, the thumb fills the track.
    int o = r == 0 ? 0 : static_cast<int>(static_cast<unsigned>((t - th) * p) / static_cast<unsigned>(r));
    int from, to;
    switch (part) {
    case SB_LINEUP: from = 0; to = a; break;
    case SB_PAGEUP: from = a; to = a + o; break;
    case SB_THUMBTRACK: from = a + o; to = a + o + th; break;
    case SB_PAGEDOWN: from = a + o + th; to = m_nLength - a; break;
    // The default covers SB_LINEDOWN and any other value.
    default: from = m_nLength - a; to = m_nLength; break;
    }
    int s = m_nArrowSize;
    return IsVertical() ? CRect(0, from, s, to) : CRect(from, 0, to, s);
}

// Walks the spans in order arrow, page, thumb, page, arrow; any point past them is the bottom or
// right arrow.
UINT CSkinScrollBar::HitTest(CPoint point) {
    int along = IsVertical() ? point.y : point.x;
    if (along < 0) return kNoPart;
    int t, th, a;
    Geometry(&t, &th, &a);
    int r = ScrollRange();
    int p = m_si.nTrackPos != -1 ? m_si.nTrackPos : m_si.nPos;
    // With no range, the thumb is taken as centred in the track.
    int o = r == 0 ? (t - th) / 2 : (t - th) * p / r;
    if (along < a) return SB_LINEUP;
    if (along < a + o) return SB_PAGEUP;
    if (along < a + o + th) return SB_THUMBTRACK;
    if (along < m_nLength - a) return SB_PAGEDOWN;
    return SB_LINEDOWN;
}

// Columns 0 to 3 hold the up arrow, down arrow, thumb and track cells, and the horizontal set sits
// four columns further on. The row is the state, which callers pass as 0 normal, 1 under the
// pointer and 2 pressed.
CRect CSkinScrollBar::GetImageRect(UINT part, int state) {
    int column;
    switch (part) {
    case SB_LINEDOWN: column = 1; break;
    case SB_THUMBTRACK: column = 2; break;
    case SB_PAGEUP:
    case SB_PAGEDOWN: column = 3; break;
    default: column = 0; break;
    }
    if (!IsVertical()) column += 4;
    int s = m_nArrowSize;
    return CRect(column * s, state * s, (column + 1) * s, (state + 1) * s);
}

// Copies the cell repeatedly across the target, cutting the last tiles at the edge; a 10-pixel
// cell over 25 pixels gives copies of 10, 10 and 5.
void CSkinScrollBar::TileBlt(CDC* target, CRect targetRect, CDC* bitmapDC, CRect cellRect) {
    int cellWidth = cellRect.Width();
    int cellHeight = cellRect.Height();
    // A cell without size (no bitmap, or a thumb cell no longer than its two ends) tiles nothing.
    if (cellWidth <= 0 || cellHeight <= 0) return;
    for (int y = targetRect.top; y < targetRect.bottom; y += cellHeight) {
        int height = targetRect.bottom - y < cellHeight ? targetRect.bottom - y : cellHeight;
        for (int x = targetRect.left; x < targetRect.right; x += cellWidth) {
            int width = targetRect.right - x < cellWidth ? targetRect.right - x : cellWidth;
            target->BitBlt(x, y, width, height, bitmapDC, cellRect.left, cellRect.top, SRCCOPY);
        }
    }
}

void CSkinScrollBar::DrawThumb(CDC* target, CRect targetRect, CDC* bitmapDC, CRect cellRect) {
    // kThumbEnd pixels at each end are copied unchanged and only the middle of the cell is tiled,
    // so the thumb's caps keep their shape at any length.
    if (targetRect.IsRectEmpty()) return;
    int s = m_nArrowSize;
    if (IsVertical()) {
        target->BitBlt(targetRect.left, targetRect.top, s, kThumbEnd, bitmapDC, cellRect.left, cellRect.top, SRCCOPY);
        target->BitBlt(targetRect.left, targetRect.bottom - kThumbEnd, s, kThumbEnd, bitmapDC, cellRect.left,
                       cellRect.bottom - kThumbEnd, SRCCOPY);
        TileBlt(target, CRect(targetRect.left, targetRect.top + kThumbEnd, targetRect.right, targetRect.bottom - kThumbEnd),
                bitmapDC, CRect(cellRect.left, cellRect.top + kThumbEnd, cellRect.right, cellRect.bottom - kThumbEnd));
    } else {
        target->BitBlt(targetRect.left, targetRect.top, kThumbEnd, s, bitmapDC, cellRect.left, cellRect.top, SRCCOPY);
        target->BitBlt(targetRect.right - kThumbEnd, targetRect.top, kThumbEnd, s, bitmapDC, cellRect.right - kThumbEnd,
                       cellRect.top, SRCCOPY);
        TileBlt(target, CRect(targetRect.left + kThumbEnd, targetRect.top, targetRect.right - kThumbEnd, targetRect.bottom),
                bitmapDC, CRect(cellRect.left + kThumbEnd, cellRect.top, cellRect.right - kThumbEnd, cellRect.bottom));
    }
}

void CSkinScrollBar::DrawArrow(UINT part, int state) {
    if (!m_hBmp) return;
    CClientDC dc(this);
    BitmapContext bitmap(&dc, m_hBmp);
    CRect rect = GetRect(part);
    CRect image = GetImageRect(part, state);
    // An arrow of exactly one cell is copied; an arrow squeezed after the track has gone is
    // stretched.
    if (rect.Width() == m_nArrowSize && rect.Height() == m_nArrowSize)
        dc.BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), bitmap.dc(), image.left, image.top, SRCCOPY);
    else
        dc.StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), bitmap.dc(), image.left, image.top,
                      image.Width(), image.Height(), SRCCOPY);
}

void CSkinScrollBar::DrawThumbState(int state) {
    if (!m_hBmp) return;
    CClientDC dc(this);
    BitmapContext bitmap(&dc, m_hBmp);
    DrawThumb(&dc, GetRect(SB_THUMBTRACK), bitmap.dc(), GetImageRect(SB_THUMBTRACK, state));
}

void CSkinScrollBar::TilePart(CDC* target, CDC* bitmapDC, UINT part, CRect rect) {
    TileBlt(target, rect, bitmapDC, GetImageRect(part, 0));
}

void CSkinScrollBar::Notify(UINT code, int position) {
    CWnd* parent = GetParent();
    if (!parent) return;
    // The code goes in the low word of wParam and the position in the high word; lParam carries
    // this bar's handle, as for a standard scroll bar control.
    parent->SendMessage(IsVertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position),
                        reinterpret_cast<LPARAM>(m_hWnd));
}

void CSkinScrollBar::OnSize(UINT type, int width, int height) {
    CScrollBar::OnSize(type, width, height);
    // m_nLength is the extent along the bar's direction, and every geometry method measures from
    // it.
    m_nLength = IsVertical() ? height : width;
}

void CSkinScrollBar::OnPaint() {
    CPaintDC dc(this);
    if (!m_hBmp) return;
    BitmapContext bitmap(&dc, m_hBmp);
    for (UINT arrow : {static_cast<UINT>(SB_LINEUP), static_cast<UINT>(SB_LINEDOWN)}) {
        CRect rect = GetRect(arrow);
        CRect image = GetImageRect(arrow, 0);
        if (rect.Width() == m_nArrowSize && rect.Height() == m_nArrowSize)
            dc.BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), bitmap.dc(), image.left, image.top, SRCCOPY);
        else
            dc.StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), bitmap.dc(), image.left, image.top,
                          image.Width(), image.Height(), SRCCOPY);
    }
    DrawThumb(&dc, GetRect(SB_THUMBTRACK), bitmap.dc(), GetImageRect(SB_THUMBTRACK, 0));
    TilePart(&dc, bitmap.dc(), SB_PAGEUP, GetRect(SB_PAGEUP));
    TilePart(&dc, bitmap.dc(), SB_PAGEDOWN, GetRect(SB_PAGEDOWN));
}

LRESULT CSkinScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Double clicks are swallowed so that the default control does not act on them.
    case WM_LBUTTONDBLCLK: return 0;
    // Only the fields named in fMask are taken, and the default control never sees them;
    // SBM_GETSCROLLINFO below answers from m_si.
    case SBM_SETSCROLLINFO: {
        const SCROLLINFO* info = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (!info) return 0;
        if (info->fMask & SIF_PAGE) m_si.nPage = info->nPage;
        if (info->fMask & SIF_POS) m_si.nPos = info->nPos;
        if (info->fMask & SIF_RANGE) {
            m_si.nMin = info->nMin;
            m_si.nMax = info->nMax;
        }
        // nPos is capped at the last full page; with nMax 100 and page 20, a position of 95
        // becomes 80.
        int last = m_si.nMax - static_cast<int>(m_si.nPage);
        if (m_si.nPos > last) m_si.nPos = last;
        // wParam is the redraw flag. Only the track and thumb are repainted, since the arrows do
        // not depend on position.
        if (wParam && m_hBmp) {
            CClientDC dc(this);
            BitmapContext bitmap(&dc, m_hBmp);
            TilePart(&dc, bitmap.dc(), SB_PAGEUP, GetRect(SB_PAGEUP));
            DrawThumb(&dc, GetRect(SB_THUMBTRACK), bitmap.dc(), GetImageRect(SB_THUMBTRACK, 0));
            TilePart(&dc, bitmap.dc(), SB_PAGEDOWN, GetRect(SB_PAGEDOWN));
        }
        return 1;
    }
    case SBM_GETSCROLLINFO: {
        SCROLLINFO* info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!info) return 0;
        if (info->fMask & SIF_PAGE) info->nPage = m_si.nPage;
        if (info->fMask & SIF_POS) info->nPos = m_si.nPos;
        // nTrackPos reads as -1 whenever no drag is running.
        if (info->fMask & SIF_TRACKPOS) info->nTrackPos = m_si.nTrackPos;
        if (info->fMask & SIF_RANGE) {
            info->nMin = m_si.nMin;
            info->nMax = m_si.nMax;
        }
        return 1;
    }
    default: return CScrollBar::WindowProc(message, wParam, lParam);
    }
}

void CSkinScrollBar::OnLButtonDown(UINT, CPoint point) {
    ::SetCapture(m_hWnd);
    UINT part = HitTest(point);
    // A press on the thumb starts a drag, keeping the press point and nPos so that later moves are
    // measured from them.
    if (part == SB_THUMBTRACK) {
        m_bDragging = 1;
        m_ptDrag = point;
        m_si.nTrackPos = m_si.nPos;
        m_nDragPos = m_si.nPos;
        return;
    }
    m_nClickedPart = static_cast<int>(part);
    // Any other part scrolls one step at once, then repeats through OnTimer after the 500 ms
    // delay.
    Notify(part, 0);
    SetTimer(kDelayTimer, 500);
    m_bPaused = 0;
    if (part == SB_LINEUP || part == SB_LINEDOWN) DrawArrow(part, 2);
}

void CSkinScrollBar::OnTimer(UINT_PTR id) {
    // When the delay ends, the repeat timer takes over and control falls through to make the first
    // repeated step.
    if (id == kDelayTimer) {
        m_bRepeating = 1;
        KillTimer(kDelayTimer);
        SetTimer(kRepeatTimer, 100);
    } else if (id != kRepeatTimer) {
        return;
    }
    // Nothing happens while the pointer is off the pressed part; only parts 0 to 3 (line up, line
    // down, page up, page down) repeat.
    if (m_bPaused || m_nClickedPart < 0 || m_nClickedPart > 3) return;
    bool reached = false;
    switch (m_nClickedPart) {
    case SB_LINEUP: reached = m_si.nPos == m_si.nMin; break;
    case SB_LINEDOWN: reached = m_si.nPos == m_si.nMax; break;
    default: {
        // A page part repeats until the thumb has come under the pointer.
        POINT cursor = {};
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        reached = GetRect(SB_THUMBTRACK).PtInRect(cursor) != FALSE;
        break;
    }
    }
    if (reached) {
        KillTimer(kRepeatTimer);
        m_bRepeating = 0;
        return;
    }
    Notify(static_cast<UINT>(m_nClickedPart), 0);
}

void CSkinScrollBar::OnMouseMove(UINT flags, CPoint point) {
    // Flags of -1 mark the call from OnMouseLeave, which must not arm leave tracking again.
    if (!m_bTracking && flags != static_cast<UINT>(-1)) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 1};
        m_bTracking = ::TrackMouseEvent(&track) ? 1 : 0;
    }
    if (m_bDragging) {
        int t, th, a;
        Geometry(&t, &th, &a);
        int r = ScrollRange();
        int distance = IsVertical() ? point.y - m_ptDrag.y : point.x - m_ptDrag.x;
        // Turns pointer travel into steps: with range 80 and free track 168 - 33 = 135, a 27-pixel
        // move gives 27 * 80 / 135 = 16 steps. The result is then clamped to nMin..range.
        int position = m_nDragPos + (t == th ? 0 : distance * r / (t - th));
        if (position < m_si.nMin) position = m_si.nMin;
        if (position > r) position = r;
        // An unchanged position causes no repaint and no notification.
        if (position == m_si.nTrackPos) return;
        CRect oldThumb = GetRect(SB_THUMBTRACK);
        m_si.nTrackPos = position;
        CRect newThumb = GetRect(SB_THUMBTRACK);
        if (m_hBmp) {
            CClientDC dc(this);
            BitmapContext bitmap(&dc, m_hBmp);
            CRect band;
            // The union of the old and new thumb rectangles is first filled with track cells, so
            // no trace of the old thumb remains; then the thumb is drawn pressed.
            band.UnionRect(&oldThumb, &newThumb);
            TilePart(&dc, bitmap.dc(), SB_PAGEUP, band);
            DrawThumb(&dc, newThumb, bitmap.dc(), GetImageRect(SB_THUMBTRACK, 2));
        }
        Notify(SB_THUMBTRACK, position);
        return;
    }
    // With no part pressed, moves only change hover: the old hot part is drawn normal again and
    // the new one in state 1.
    if (m_nClickedPart == -1) {
        UINT part = HitTest(point);
        if (static_cast<int>(part) == m_nHotPart) return;
        if (m_nHotPart == SB_LINEUP || m_nHotPart == SB_LINEDOWN) DrawArrow(static_cast<UINT>(m_nHotPart), 0);
        if (m_nHotPart == SB_THUMBTRACK) DrawThumbState(0);
        if (part == SB_LINEUP || part == SB_LINEDOWN) DrawArrow(part, 1);
        if (part == SB_THUMBTRACK) DrawThumbState(1);
        m_nHotPart = static_cast<int>(part);
        return;
    }
    UINT pressed = static_cast<UINT>(m_nClickedPart);
    // With a part held, leaving it pauses repetition and draws a held arrow as released; coming
    // back resumes both.
    BOOL inside = GetRect(pressed).PtInRect(point);
    m_bPaused = inside ? 0 : 1;
    if (pressed == SB_LINEUP || pressed == SB_LINEDOWN) DrawArrow(pressed, inside ? 2 : 0);
}

void CSkinScrollBar::OnMouseLeave() {
    m_bTracking = 0;
    // Point (-1, -1) hit-tests as kNoPart, so the hot part is drawn back to normal.
    OnMouseMove(static_cast<UINT>(-1), CPoint(-1, -1));
}

void CSkinScrollBar::OnLButtonUp(UINT, CPoint point) {
    ::ReleaseCapture();
    if (!m_bDragging) {
        if (m_nClickedPart == -1) return;
        // Only one of the two timers runs at a time, and m_bRepeating tells which.
        if (m_bRepeating) {
            KillTimer(kRepeatTimer);
            m_bRepeating = 0;
        } else {
            KillTimer(kDelayTimer);
        }
        if (m_nClickedPart == SB_LINEUP || m_nClickedPart == SB_LINEDOWN) DrawArrow(static_cast<UINT>(m_nClickedPart), 0);
        m_nClickedPart = -1;
        return;
    }
    m_bDragging = 0;
    // SendMessage returns after the parent has handled the position. The thumb is then cleared at
    // its tracked place and redrawn at m_si.nPos as it stands now.
    Notify(SB_THUMBPOSITION, m_si.nTrackPos);
    if (m_hBmp && m_si.nTrackPos != m_si.nPos) {
        CClientDC dc(this);
        BitmapContext bitmap(&dc, m_hBmp);
        TilePart(&dc, bitmap.dc(), SB_PAGEUP, GetRect(SB_THUMBTRACK));
    }
    m_si.nTrackPos = -1;
    // The thumb stays hot if the button was released over it.
    DrawThumbState(GetRect(SB_THUMBTRACK).PtInRect(point) ? 1 : 0);
}
