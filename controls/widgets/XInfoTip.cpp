/*
 * A topmost popup that shows a title and a text body near the cursor. Show stores the text and
 * cursor point and starts a one-shot show timer. When that timer fires, OnTimer measures the text,
 * places the window, creates the pin and close buttons and the context menu on first use, and
 * starts a watch timer. The watch timer and OnMouseMove hide the tip once the pointer leaves it,
 * unless it is pinned. Fonts and colours come from host configuration fetched in Create; without
 * them nothing is painted.
 */
#include "wexgrid/XInfoTip.h"

#include "HostBinding.h"
#include "corvane/IQVInterfaceMng.h"
#include "corvane/IQvColor.h"
#include "corvane/IQvFont.h"

#include <cstring>

namespace {
const char kTipClass[] = "WexgridXInfoTip";
const char kPinnedPicture[] = "face/Tip/TipTop.bmp";
const char kUnpinnedPicture[] = "face/Tip/TipNotTop.bmp";
const int kButtonWidth = 16;
const UINT kWatchInterval = 50;
}  // namespace

CXInfoTip::CXInfoTip()
    : m_nShowDelay(50), m_ptLast(0, 0), m_nTimerID(0), m_bTopMost(0), m_bButtonsCreated(0), m_bSelected(0),
      m_pFontCfg(nullptr), m_pColorCfg(nullptr) {
    // A class of its own with no style, cursor, background or icon.
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ::DefWindowProcA;
    windowClass.lpszClassName = kTipClass;
    AfxRegisterClass(&windowClass);
    // The copy is bounded by the buffer and always ends with a terminator.
    std::strncpy(m_szClassName, kTipClass, sizeof m_szClassName - 1);
    m_szClassName[sizeof m_szClassName - 1] = 0;
}

CXInfoTip::~CXInfoTip() {
    if (m_hWnd) DestroyWindow();
}

int CXInfoTip::Create(CWnd* parent) {
    BOOL created = CreateEx(0, m_szClassName, nullptr, WS_POPUP, 0, 0, 0, 0, parent ? parent->m_hWnd : nullptr, nullptr);
    if (!created) return 0;
    // The tool-window style keeps the tip off the taskbar, and SWP_NOACTIVATE leaves focus where
    // it was.
    ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);

    IQVInterfaceMng* config = static_cast<IQVInterfaceMng*>(HostGetObject("Corvane.QuoteConfig", ""));
    if (config) {
        // A font or colour source already set is kept; if the host object is missing, both stay
        // null.
        if (!m_pFontCfg) m_pFontCfg = config->GetFontCfg();
        if (!m_pColorCfg) m_pColorCfg = config->GetColorCfg();
    }
    return created;
}

int CXInfoTip::OnCreate(LPCREATESTRUCTA create) { return CWnd::OnCreate(create) == -1 ? -1 : 0; }

void CXInfoTip::Show(const char* title, const char* text) {
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    // A call with the cursor where it was last time does nothing, so the delay restarts only after
    // the pointer has moved.
    if (cursor.x == m_ptLast.x && cursor.y == m_ptLast.y) return;
    m_ptLast = CPoint(cursor.x, cursor.y);
    m_strTitle = title;
    m_strText = text;
    if (m_nTimerID) KillTimer(m_nTimerID);
    ShowWindow(SW_HIDE);
    // The tip appears m_nShowDelay milliseconds later, through OnTimer. For a window timer
    // SetTimer returns the id, which is kept so the timer can be killed later.
    m_nTimerID = static_cast<int>(SetTimer(TIMER_SHOW, static_cast<UINT>(m_nShowDelay)));
    m_bSelected = 0;
}

void CXInfoTip::Hide() { ShowWindow(SW_HIDE); }

int CXInfoTip::GetWindowSize(CDC* dc, CSize* size) {
    HGDIOBJ oldFont = nullptr;
    CFont* titleFont = m_pFontCfg ? m_pFontCfg->GetTipTitleFont() : nullptr;
    if (titleFont) oldFont = dc->SelectObject(titleFont->GetSafeHandle());
    // DT_CALCRECT only measures: the title on one line in the title font, then the body with its
    // line breaks in the body font. The font that was selected first is restored afterwards.
    dc->DrawText(m_strTitle, &m_rcTitle, DT_CALCRECT | DT_SINGLELINE);
    CFont* textFont = m_pFontCfg ? m_pFontCfg->GetTipTextFont() : nullptr;
    if (textFont) {
        HGDIOBJ previous = dc->SelectObject(textFont->GetSafeHandle());
        if (!oldFont) oldFont = previous;
    }
    dc->DrawText(m_strText, &m_rcText, DT_CALCRECT);
    if (oldFont) dc->SelectObject(oldFont);
    // The width comes from the body alone; SetPosition later stretches the title to the same
    // width.
    size->cx = m_rcText.Width();
    size->cy = m_rcTitle.Height() + m_rcText.Height();
    return 1;
}

void CXInfoTip::SetPosition(CSize size) {
    // The tip is centred over the cursor with its bottom at the cursor, then pushed inside the
    // screen. Cursor (100, 5) with size 200 x 60 gives x 0 and y -55, which is clamped to 0.
    int x = m_ptLast.x - size.cx / 2;
    int y = m_ptLast.y - size.cy;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    if (x + size.cx > screenWidth) x = screenWidth - size.cx;
    if (y + size.cy > screenHeight) y = screenHeight - size.cy;
    SetWindowPos(HWND_TOP, x, y, size.cx, size.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);

    CRect client;
    GetClientRect(&client);
    int titleHeight = m_rcTitle.Height();
    // The title keeps its measured height across the full client width, and the body fills the
    // rest below it.
    m_rcTitle = CRect(client.left, client.top, client.right, client.top + titleHeight);
    m_rcText = CRect(client.left, m_rcTitle.bottom, client.right, client.bottom);
}

void CXInfoTip::SetButtonInfo(int pinned) {
    m_btnTopMost.SetImageFile(pinned ? kPinnedPicture : kUnpinnedPicture);
    m_btnTopMost.Invalidate(FALSE);
}

void CXInfoTip::HideAndUnpin() {
    Hide();
    m_bTopMost = 0;
    if (m_btnTopMost.m_hWnd) {
        m_btnTopMost.SetImageFile(kUnpinnedPicture);
        m_btnTopMost.Invalidate(TRUE);
    }
}

void CXInfoTip::OnTimer(UINT_PTR id) {
    if (id == TIMER_SHOW) {
        KillTimer(TIMER_SHOW);
        m_nTimerID = 0;
        CSize size;
        {
            CClientDC dc(this);
            GetWindowSize(&dc, &size);
        }
        // The buttons are placed once the title area spans the tip, so that the close button
        // sits at the tip's right end even when the title is wider than the body.
        SetPosition(size);
        CRect pin(m_rcTitle.left, m_rcTitle.top, m_rcTitle.left + kButtonWidth, m_rcTitle.bottom);
        CRect close(m_rcTitle.right - kButtonWidth, m_rcTitle.top, m_rcTitle.right, m_rcTitle.bottom);
        // On later shows the existing buttons are only moved.
        if (m_bButtonsCreated) {
            m_btnTopMost.MoveWindow(&pin);
            m_btnClose.MoveWindow(&close);
        } else {
            m_btnTopMost.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, pin, this, IDC_TOPMOST);
            m_btnClose.Create("×", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, close, this, IDC_CLOSE);
            m_btnTopMost.SetTooltip("打开总是锁定");
            m_btnClose.SetTooltip("关闭提示");
            m_btnTopMost.SetNoTheme(TRUE);
            m_btnClose.SetNoTheme(TRUE);
            m_btnTopMost.SetImageFile(kUnpinnedPicture);
            m_menu.CreatePopupMenu();
            m_menu.AppendMenu(MF_STRING, ID_UNDO_SELECT, "撤销(&U)");
            m_menu.AppendMenu(MF_SEPARATOR);
            m_menu.AppendMenu(MF_STRING, ID_COPY, "复制(&C)");
            m_menu.AppendMenu(MF_STRING, ID_SELECT_ALL, "全选(&A)");
            m_bButtonsCreated = 1;
        }
        m_nTimerID = static_cast<int>(SetTimer(TIMER_WATCH, kWatchInterval));
        return;
    }
    if (id != TIMER_WATCH) return;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    // While the cursor stays where Show last saw it, the tip is left alone.
    if (cursor.x == m_ptLast.x && cursor.y == m_ptLast.y) return;
    ScreenToClient(&cursor);
    // A tip under the pointer, or a pinned tip, stays up.
    if (m_rcTitle.PtInRect(cursor) || m_rcText.PtInRect(cursor) || m_bTopMost) return;
    KillTimer(TIMER_WATCH);
    m_nTimerID = 0;
    HideAndUnpin();
}

void CXInfoTip::OnMouseMove(UINT, CPoint point) {
    if (m_rcText.PtInRect(point) || m_rcTitle.PtInRect(point)) return;
    HideAndUnpin();
}

void CXInfoTip::OnBtnTopMostClicked() {
    m_bTopMost = m_bTopMost == 1 ? 0 : 1;
    SetButtonInfo(m_bTopMost);
}

void CXInfoTip::OnBtnCloseClicked() { HideAndUnpin(); }

LRESULT CXInfoTip::OnNcHitTest(CPoint) {
    // Held down, the whole tip is a caption, so that it can be dragged.
    if (::GetKeyState(VK_LBUTTON) < 0) return HTCAPTION;
    return Default();
}

void CXInfoTip::OnRButtonDown(UINT, CPoint point) {
    if (!m_menu.m_hMenu || m_menu.GetMenuItemCount() <= 0) return;
    // With a selection, undo and copy are enabled and select all is greyed; without one it is the
    // reverse.
    UINT selected = m_bSelected ? MF_ENABLED : MF_GRAYED;
    UINT unselected = m_bSelected ? MF_GRAYED : MF_ENABLED;
    ::EnableMenuItem(m_menu.m_hMenu, ID_UNDO_SELECT, MF_BYCOMMAND | selected);
    ::EnableMenuItem(m_menu.m_hMenu, ID_COPY, MF_BYCOMMAND | selected);
    ::EnableMenuItem(m_menu.m_hMenu, ID_SELECT_ALL, MF_BYCOMMAND | unselected);
    ClientToScreen(&point);
    m_menu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CXInfoTip::OnSelect() {
    m_bSelected = 1;
    Invalidate(FALSE);
}

void CXInfoTip::OnCallBack() {
    m_bSelected = 0;
    Invalidate(FALSE);
}

void CXInfoTip::OnCopy() {
    if (!::OpenClipboard(m_hWnd)) return;
    ::EmptyClipboard();
    // The length plus the terminator, so the byte copy includes the terminator for CF_TEXT.
    SIZE_T bytes = static_cast<SIZE_T>(m_strText.GetLength()) + 1;
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory) {
        void* target = ::GlobalLock(memory);
        if (target) {
            std::memcpy(target, m_strText.GetString(), bytes);
            ::GlobalUnlock(memory);
            // The clipboard owns the block only once SetClipboardData succeeds; otherwise it is
            // freed here.
            if (!::SetClipboardData(CF_TEXT, memory)) ::GlobalFree(memory);
        } else {
            ::GlobalFree(memory);
        }
    }
    ::CloseClipboard();
}

BOOL CXInfoTip::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_TOPMOST: OnBtnTopMostClicked(); return TRUE;
    case IDC_CLOSE: OnBtnCloseClicked(); return TRUE;
    case ID_UNDO_SELECT: OnCallBack(); return TRUE;
    case ID_COPY: OnCopy(); return TRUE;
    case ID_SELECT_ALL: OnSelect(); return TRUE;
    default: return CWnd::OnCommand(wParam, lParam);
    }
}

LRESULT CXInfoTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The hit-test point is unpacked from the screen coordinates in lParam.
    if (message == WM_NCHITTEST) return OnNcHitTest(CPoint(static_cast<DWORD>(lParam)));
    return CWnd::WindowProc(message, wParam, lParam);
}

void CXInfoTip::OnPaint() {
    CPaintDC dc(this);
    // Nothing is drawn until the tip has been measured and placed and both configuration sources
    // are present.
    if (m_rcTitle.IsRectEmpty() || m_rcText.IsRectEmpty() || !m_pColorCfg || !m_pFontCfg) return;
    CBrush titleBrush(m_pColorCfg->GetTipTitleBkColor());
    CBrush textBrush(m_pColorCfg->GetTipBkColor());
    dc.FillRect(&m_rcTitle, &titleBrush);
    dc.FillRect(&m_rcText, &textBrush);

    int oldMode = dc.SetBkMode(TRANSPARENT);
    COLORREF oldColour = dc.SetTextColor(m_pColorCfg->GetTipTextColor());
    HGDIOBJ oldFont = nullptr;
    if (CFont* titleFont = m_pFontCfg->GetTipTitleFont()) oldFont = dc.SelectObject(titleFont->GetSafeHandle());
    CRect title(m_rcTitle);
    dc.DrawText(m_strTitle, &title, DT_CENTER | DT_TOP | DT_SINGLELINE);

    if (CFont* textFont = m_pFontCfg->GetTipTextFont()) {
        HGDIOBJ previous = dc.SelectObject(textFont->GetSafeHandle());
        if (!oldFont) oldFont = previous;
    }
    // Select all shows the body as white text on an opaque blue background.
    if (m_bSelected) {
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(RGB(40, 70, 236));
        dc.SetTextColor(RGB(255, 255, 255));
    }
    CRect body(m_rcText);
    dc.DrawText(m_strText, &body, DT_LEFT | DT_TOP);

    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
    if (oldFont) dc.SelectObject(oldFont);
}

void CXInfoTip::OnDestroy() {
    // Stops whichever timer is running, whether show or watch.
    if (m_nTimerID) KillTimer(m_nTimerID);
    m_nTimerID = 0;
    if (m_btnTopMost.m_hWnd) m_btnTopMost.DestroyWindow();
    if (m_btnClose.m_hWnd) m_btnClose.DestroyWindow();
    m_menu.DestroyMenu();
    m_bButtonsCreated = 0;
    CWnd::OnDestroy();
}
