/*
 * Runs the push-notice toast as a chain of 100 ms timers. Slide-in raises the visible part by 30
 * pixels a tick at the bottom-right corner. Hold waits six seconds by the settable clock while
 * keeping the toast on top, and slide-out lowers it until it is hidden. Showing and hiding also
 * mark the manager's interface busy or free, which the manager's worker waits on. Hovering
 * restarts the rise and the hold, and closing by any route only hides the window.
 */
#include "AutoPushMsgDlg.h"

#include <algorithm>

#include "AutoPushMsgMgr.h"
#include "HostBinding.h"
#include "PushResources.h"
#include "SkinEngine.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/IMainDlg.h"

namespace {

const int kStep = 30;
const DWORD kHoldMs = 6000;

bool IsShownKind(int bizType) {
    return bizType == 1 || bizType == 2 || bizType == 16 || bizType == 32 || bizType == 64 || bizType == 128;
}

}  // namespace

// The clock defaults to the system tick count; SetClock replaces it.
CAutoPushMsgDlg::CAutoPushMsgDlg(CAutoPushMsgMgr* manager)
    : CDialog(IDD_PUSH_TOAST),
      m_manager(manager),
      m_holdStart(0),
      m_tracking(false),
      m_shownHeight(0),
      m_record(nullptr),
      m_mainWindow(nullptr),
      m_foreground(nullptr),
      m_geometryFixed(false),
      m_right(0),
      m_bottom(0),
      m_width(0),
      m_height(0),
      m_now([] { return ::GetTickCount(); }) {}

BOOL CAutoPushMsgDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    // The caption passes through the global config's Replace when that object exists; otherwise
    // the template text stays.
    if (IMIVGLobalConfig* config = static_cast<IMIVGLobalConfig*>(HostGetObject("MIVGlobalConfig", "")))
        SetWindowText(config->Replace(GetWindowText()));
    m_holdStart = 0;
    m_tracking = false;
    m_shownHeight = 0;
    SkinSE_SubclassWindow(m_hWnd, "popup_dlg");
    SkinSE_SubclassWindow(::GetDlgItem(m_hWnd, IDC_PUSH_TITLE), "static");
    SkinSE_SubclassWindow(::GetDlgItem(m_hWnd, IDC_PUSH_TEXT), "pushmsgPage.static");
    // Only the OK button is skinned. The main button is hidden right after and stays hidden here,
    // though SetPushRecord still labels it.
    SkinSE_SubclassWindow(::GetDlgItem(m_hWnd, IDC_PUSH_BUTTON_OK), "pushmsgPage.button.cancel");
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_PUSH_BUTTON_MAIN), SW_HIDE);
    return TRUE;
}

void CAutoPushMsgDlg::SetPushRecord(PushRecord* record) {
    m_record = record;
    // A null record, or one of another business type, is still stored, but the controls keep their
    // earlier text.
    if (!record || !IsShownKind(record->biz_type)) return;
    SetDlgItemText(IDC_PUSH_TITLE, record->title);
    HWND text = ::GetDlgItem(m_hWnd, IDC_PUSH_TEXT);
    // The text is set for both the normal and the hover state of the skinned static, so it reads
    // the same under the mouse.
    SkinSE_DirectUI_SetSubItemValue(text, "static.normal", record->content, 0);
    SkinSE_DirectUI_SetSubItemValue(text, "static.over", record->content, 0);
    const char* mainButton = "确定";
    // Types 32 and 64 label the main button differently; every other shown type keeps the default
    // label.
    if (record->biz_type == 32) mainButton = "升级";
    if (record->biz_type == 64) mainButton = "切换";
    SetDlgItemText(IDC_PUSH_BUTTON_MAIN, mainButton);
    SetDlgItemText(IDC_PUSH_BUTTON_OK, "确定");
}

void CAutoPushMsgDlg::StartTimer(UINT_PTR id) {
    // All three timers run at 100 ms. Setting a running id again only restarts its interval, and
    // the set records which ids are on, for IsTimerRunning.
    SetTimer(id, 100);
    m_timers.insert(id);
}

void CAutoPushMsgDlg::StopTimer(UINT_PTR id) {
    KillTimer(id);
    m_timers.erase(id);
}

void CAutoPushMsgDlg::ShowToast() {
    // Marking the manager busy keeps its worker from posting the next notice until HideToast frees
    // it.
    if (m_manager) m_manager->SetUIBusy(true);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The hold clock starts here, but it is set again when slide-in ends, and that later value is
    // what the hold measures.
    m_holdStart = m_now();
    StartTimer(TIMER_PUSH_SLIDE_IN);
}

void CAutoPushMsgDlg::HideToast() {
    // All three timers stop and the height returns to 0, so a later ShowToast rises from nothing.
    if (m_manager) m_manager->SetUIBusy(false);
    ShowWindow(SW_HIDE);
    StopTimer(TIMER_PUSH_SLIDE_IN);
    StopTimer(TIMER_PUSH_HOLD);
    StopTimer(TIMER_PUSH_SLIDE_OUT);
    m_holdStart = 0;
    m_tracking = false;
    m_shownHeight = 0;
}

// Places the right edge at m_right and the top m_shownHeight pixels above m_bottom. For example, a
// bottom of 1040 with 60 shown puts the top at 980, and the rest of the window hangs below that
// line.
void CAutoPushMsgDlg::Place() {
    // The corner and the size are computed once, on the first placing, and reused for every later
    // move.
    if (!m_geometryFixed) {
        OSVERSIONINFOA version = {sizeof(version)};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        ::GetVersionExA(&version);
#pragma GCC diagnostic pop
        // A major version above 5 leaves 16 pixels from the screen's edges; older systems leave 8.
        int margin = version.dwMajorVersion > 5 ? 16 : 8;
        m_right = ::GetSystemMetrics(SM_CXMAXIMIZED) - margin;
        m_bottom = ::GetSystemMetrics(SM_CYMAXIMIZED) - margin;
        // A maximised window's size counts its frame (and on some systems its caption) beyond the
        // work area: the corner stays within the work area, so that the toast shows whole.
        RECT work = {0, 0, 0, 0};
        if (::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0) && work.right > work.left && work.bottom > work.top) {
            m_right = std::min(m_right, static_cast<int>(work.right));
            m_bottom = std::min(m_bottom, static_cast<int>(work.bottom));
        }
        RECT window;
        GetWindowRect(&window);
        m_width = window.right - window.left;
        m_height = window.bottom - window.top;
        m_geometryFixed = true;
    }
    ::MoveWindow(m_hWnd, m_right - m_width, m_bottom - m_shownHeight, m_width, m_height, TRUE);
}

// Some window systems stack the window that becomes active above every other, topmost or not:
// whenever the active window changes while the toast is up, the toast takes its place on top
// again (leaving the topmost band and entering it anew is what moves it there).
void CAutoPushMsgDlg::KeepOnTop() {
    HWND foreground = ::GetForegroundWindow();
    // The restacking runs once per change of the foreground window, not on every hold tick.
    if (foreground == m_foreground) return;
    m_foreground = foreground;
    // When the toast itself becomes active, or the toast is hidden, the new foreground is
    // remembered but the toast is not restacked.
    if (foreground == m_hWnd || !IsWindowVisible()) return;
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, flags);
}

void CAutoPushMsgDlg::OnTimer(UINT_PTR id) {
    switch (id) {
    case TIMER_PUSH_SLIDE_IN:
        // The geometry must exist before the first rise, since m_height decides when the rise
        // ends.
        if (!m_geometryFixed) Place();
        if (m_shownHeight < m_height) {
            // Each tick rises 30 pixels, capped at full height. A 100-pixel toast shows 30, 60,
            // 90, then 100, and the next tick starts the hold.
            m_shownHeight = std::min(m_shownHeight + kStep, m_height);
            Place();
            ShowWindow(SW_SHOWNORMAL);
            ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            Invalidate();
        } else {
            StopTimer(TIMER_PUSH_SLIDE_IN);
            m_holdStart = m_now();
            StartTimer(TIMER_PUSH_HOLD);
        }
        break;
    case TIMER_PUSH_HOLD:
        KeepOnTop();
        // The DWORD subtraction stays right across a wrap of the tick count.
        if (m_now() - m_holdStart >= kHoldMs) {
            m_holdStart = 0;
            StopTimer(TIMER_PUSH_HOLD);
            StartTimer(TIMER_PUSH_SLIDE_OUT);
        }
        break;
    case TIMER_PUSH_SLIDE_OUT:
        // The toast sinks 30 pixels a tick until the height goes below 0. From 100 it shows 70, 40
        // and 10, then reaches -20, and that same tick hides the toast.
        if (m_shownHeight >= 0) {
            m_shownHeight -= kStep;
            Place();
            StopTimer(TIMER_PUSH_HOLD);
            ShowWindow(SW_SHOWNORMAL);
        }
        if (m_shownHeight < 0) {
            StopTimer(TIMER_PUSH_SLIDE_OUT);
            HideToast();
        }
        break;
    default:
        CDialog::OnTimer(id);
        break;
    }
}

void CAutoPushMsgDlg::OnMouseMove(UINT flags, CPoint point) {
    if (!m_tracking) {
        // Asks for one hover report after 10 ms at rest and one leave report. m_tracking stops
        // later moves from asking again until the leave clears it.
        TRACKMOUSEEVENT track = {sizeof(track), TME_HOVER | TME_LEAVE, m_hWnd, 10};
        ::TrackMouseEvent(&track);
        m_tracking = true;
    }
    CDialog::OnMouseMove(flags, point);
}

void CAutoPushMsgDlg::OnMouseHover(UINT, CPoint) {
    // Hover cancels the hold and the slide-out and restarts the slide-in. At full height the next
    // tick ends the rise at once and starts a fresh hold.
    StopTimer(TIMER_PUSH_HOLD);
    m_holdStart = 0;
    StartTimer(TIMER_PUSH_SLIDE_IN);
    StopTimer(TIMER_PUSH_SLIDE_OUT);
}

void CAutoPushMsgDlg::OnMouseLeave() {
    m_holdStart = m_now();
    StartTimer(TIMER_PUSH_HOLD);
    m_tracking = false;
}

void CAutoPushMsgDlg::RequestDetail() {
    if (m_manager && m_record) m_manager->RequestDetail(m_record);
    HideToast();
}

BOOL CAutoPushMsgDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_PUSH_BUTTON_MAIN:
    case IDC_PUSH_BUTTON_OK:
        HideToast();
        return TRUE;
    case IDC_PUSH_TEXT:
        // Only a click notification on the text asks for the detail; other notifications from the
        // text are swallowed.
        if (HIWORD(wParam) == STN_CLICKED) RequestDetail();
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CAutoPushMsgDlg::OnSysCommand(UINT id, LPARAM lParam) {
    // The system uses the low four bits of a system command, so they are masked before comparing.
    // Close hides the toast instead of destroying it.
    if ((id & 0xFFF0) == SC_CLOSE) {
        HideToast();
        return;
    }
    CDialog::OnSysCommand(id, lParam);
}

void CAutoPushMsgDlg::OnDestroy() {
    // The main window is raised back to the top of the non-topmost order, when the host still has
    // it.
    if (IMainDlg* main = static_cast<IMainDlg*>(HostGetObject("MainDlgObj", ""))) {
        if (HWND window = main->GetHwnd())
            ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Hiding here also frees the manager's busy flag, so its worker is not left waiting on a toast
    // that is gone.
    HideToast();
    CDialog::OnDestroy();
}
