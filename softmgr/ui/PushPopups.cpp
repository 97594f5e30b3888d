/*
 * Queues push notices from any thread and shows them one at a time in a single sliding pop-up. A
 * background thread waits until a notice is queued and the pop-up is free, then posts a command so
 * that the UI thread calls ShowNext, which fills and shows the window. Two manual-reset events
 * carry the shared state: m_queued is set while the queue may hold records, and m_uiFree is
 * cleared from hand-over until the pop-up closes. The pop-up slides up on timers, stays a while,
 * slides down and then frees the manager for the next notice.
 */
#include "PushPopups.h"

#include <shellapi.h>

#include "ManagerLog.h"
#include "ManagerNames.h"
#include "SkinEngine.h"
#include "SoftwareManagerCore.h"

namespace {

const UINT IDD_PUSH_POPUP = 4014;
const int IDC_POPUP_OK = 1013;
const int IDC_POPUP_CANCEL = 1014;
const int IDC_POPUP_TEXT = 1015;
// Timer ids of the three phases: slide up, stay and slide down, each ticking every 100 ms.
const UINT_PTR kSlideUp = 1001, kStay = 2001, kSlideDown = 3001;

CSoftwareManagerCore* Core() { return CSoftwareManagerCore::GetInstance(0); }

void PostToMainWindow(int code, LPARAM argument) {
    if (CSoftwareManagerCore* core = Core()) core->PostCommand(code, argument);
}

}  // namespace

// Kind k maps to row k-1; for example kind 3 has neither text, so both buttons stay hidden, and
// kind 7 shows only Cancel.
bool ButtonsOfKind(int kind, PopupButtons* buttons) {
    static const PopupButtons kButtons[] = {
        {"确定", "取消"}, {"升级", "取消"}, {nullptr, nullptr}, {"马上安装", "知道了"},
        {"马上升级", "知道了"}, {"马上运行", "知道了"}, {nullptr, "知道了"}, {"浏览网站", "暂不升级"},
    };
    // Kind 0 and negatives are rejected here, so such a record gets no caption, text or buttons.
    if (kind < 1 || kind > 8) return false;
    *buttons = kButtons[kind - 1];
    return true;
}

// ---------------------------------------------------------------- manager

CAutoPushMsgMgr& CAutoPushMsgMgr::GetInstance() {
    static CAutoPushMsgMgr* manager = new CAutoPushMsgMgr();   // its thread runs until the process ends
    return *manager;
}

// The queue's thread and events exist from the first GetInstance call on.
CAutoPushMsgMgr::CAutoPushMsgMgr() { Start(); }

CAutoPushMsgMgr::~CAutoPushMsgMgr() { Close(); }

void CAutoPushMsgMgr::Start() {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_thread) return;
    // All three events are manual-reset, so a wait leaves them signalled; the pop-up starts free,
    // and m_queued follows whatever survived a Close.
    m_uiFree = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    m_queued = CreateEventA(nullptr, TRUE, m_queue.empty() ? FALSE : TRUE, nullptr);
    m_stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_thread = CreateThread(nullptr, 0, &ThreadProc, this, 0, nullptr);
}

// Any exception in the loop only ends the thread; the manager then hands nothing more over until
// Close and Start make a new thread.
DWORD WINAPI CAutoPushMsgMgr::ThreadProc(void* parameter) {
    try {
        static_cast<CAutoPushMsgMgr*>(parameter)->Run();
    } catch (...) {
    }
    return 0;
}

// A signalled stop event, or a failed wait, reads as "being closed".
bool CAutoPushMsgMgr::Pause(DWORD ms) { return WaitForSingleObject(m_stop, ms) == WAIT_TIMEOUT; }

// Each cycle waits 600 ms, then both events, then 400 ms more, so two hand-overs are at least a
// second apart.
void CAutoPushMsgMgr::Run() {
    HANDLE both[2] = {m_uiFree, m_queued};
    for (;;) {
        if (!Pause(600)) return;
        // Both the window free and a notice queued; the stop event is looked at in between.
        DWORD waited;
        while ((waited = WaitForMultipleObjects(2, both, TRUE, 200)) == WAIT_TIMEOUT) {
            if (!Pause(0)) return;
        }
        // Any other result, such as a failed wait, ends the thread as well.
        if (waited != WAIT_OBJECT_0 || !Pause(400)) return;
        HandOver();
    }
}

void CAutoPushMsgMgr::HandOver() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // The event said queued but nothing is left, so it is cleared until AddPushmsg sets it
        // again.
        if (m_queue.empty()) {
            ResetEvent(m_queued);
            return;
        }
        if (!m_window) {
            // Taken while no pop-up window exists: dropped.
            m_queue.erase(m_queue.begin());
            return;
        }
    }
    // The window belongs to the UI thread: the notice is shown there. A hand-over that does not
    // reach it leaves the notice queued and the pop-ups free, to be tried again; its command is
    // taken back, or a later drain would show one notice more than was handed over.
    SetUIBusy(true);
    CSoftwareManagerCore* core = Core();
    if (!core || !core->PostCommandOrTakeBack(SMC_NEXT_PUSH_MSG, 0)) SetUIBusy(false);
}

// After Close the event handle is null; the record still waits and Start signals m_queued from the
// queue.
void CAutoPushMsgMgr::AddPushmsg(const PopupRecord& record) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_queue.push_back(record);
    if (m_queued) SetEvent(m_queued);
}

// Busy clears m_uiFree, which blocks Run's wait; it is a no-op between Close and the next Start.
void CAutoPushMsgMgr::SetUIBusy(bool busy) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_uiFree) return;
    if (busy) ResetEvent(m_uiFree);
    else SetEvent(m_uiFree);
}

// Start runs first, so a SetOwner after Close brings the thread back; the window is made only once
// and stays bound to its first owner.
void CAutoPushMsgMgr::SetOwner(CWnd* owner) {
    Start();
    m_owner = owner;
    if (m_window || !owner) return;
    CAutoPushMsgDlg* window = new CAutoPushMsgDlg(owner);
    // A pop-up whose window cannot be made has deleted itself (PostNcDestroy).
    if (!window->Create(IDD_PUSH_POPUP, owner)) return;
    std::lock_guard<std::mutex> hold(m_lock);
    m_window = window;
}

void CAutoPushMsgMgr::ClosePopupOf(int id) {
    // Only a visible pop-up whose current notice names that program closes, and with false, so no
    // forced-upgrade exit is posted.
    if (m_window && ::IsWindowVisible(m_window->m_hWnd) && m_window->HasRecord() && m_window->ProgramId() == id)
        m_window->ClosePopup(false);
}

// Runs after HandOver marked the pop-up busy; every path either frees it again or shows a notice,
// which frees it when it closes.
void CAutoPushMsgMgr::ShowNext() {
    PopupRecord record{0, "", "", 0, 0};
    bool taken = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_queue.empty()) {
            record = m_queue.front();
            m_queue.erase(m_queue.begin());
            taken = true;
        } else if (m_queued) {
            ResetEvent(m_queued);
        }
    }
    if (!taken) {
        SetUIBusy(false);
        return;
    }
    // The kind is recorded even when no window can show it.
    m_shownKind = record.kind;
    if (!m_window) {
        SetUIBusy(false);
        return;
    }
    m_window->SetMessage(record);
    m_window->Show(record.staySeconds);
}

// Signalling stop under the lock makes Run's next Pause return false within its current wait, at
// most about 600 ms.
void CAutoPushMsgMgr::Close() {
    HANDLE thread = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_queue.clear();
        thread = m_thread;
        m_thread = nullptr;
        if (m_stop) SetEvent(m_stop);
    }
    // The thread waits on the events: it ends before they are closed.
    if (thread) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    std::lock_guard<std::mutex> hold(m_lock);
    // Handles become null so Start sees them missing and makes new ones.
    for (HANDLE* event : {&m_uiFree, &m_queued, &m_stop}) {
        if (*event) CloseHandle(*event);
        *event = nullptr;
    }
}

std::vector<PopupRecord> CAutoPushMsgMgr::TakeQueued() {
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<PopupRecord> queued;
    queued.swap(m_queue);
    return queued;
}

// ---------------------------------------------------------------- window

CAutoPushMsgDlg::CAutoPushMsgDlg(CWnd* owner) : CDialog(IDD_PUSH_POPUP, owner) {}

BOOL CAutoPushMsgDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    m_startTick = 0;
    m_alpha = 0;
    m_slide = 0;
    // -1 matches no mode, so the following call always applies the skin for mode 0.
    m_buttonMode = -1;
    SetButtonMode(0);
    return TRUE;
}

// The manager must drop its pointer before the object is deleted, or HandOver and ShowNext would
// use a freed window.
void CAutoPushMsgDlg::PostNcDestroy() {
    CAutoPushMsgMgr::GetInstance().ForgetWindow(this);
    delete this;
}

void CAutoPushMsgDlg::SetButtonMode(int mode) {
    if (mode == m_buttonMode) return;
    m_buttonMode = mode;
    // Only modes 0 and 1 reskin; other kinds are stored, so a later change back to 0 or 1 still
    // applies.
    if (mode != 0 && mode != 1) return;
    SkinSE_SubclassWindow(m_hWnd, mode == 0 ? "popup_nobutton_dlg" : "popup_dlg");
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_POPUP_OK), mode == 0 ? SW_HIDE : SW_SHOW);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_POPUP_CANCEL), mode == 0 ? SW_HIDE : SW_SHOW);
    SkinSE_SubclassWindow(::GetDlgItem(m_hWnd, IDC_POPUP_TEXT), "pushmsgPage.static");
    SkinSE_SubclassWindow(::GetDlgItem(m_hWnd, IDC_POPUP_OK), "pushmsgPage.button.ok");
    SkinSE_SubclassWindow(::GetDlgItem(m_hWnd, IDC_POPUP_CANCEL), "pushmsgPage.button.cancel");
}

void CAutoPushMsgDlg::SetMessage(const PopupRecord& record) {
    m_record = record;
    m_hasRecord = true;
    // Both buttons are hidden first; only those with text for the kind reappear below.
    HWND ok = ::GetDlgItem(m_hWnd, IDC_POPUP_OK);
    HWND cancel = ::GetDlgItem(m_hWnd, IDC_POPUP_CANCEL);
    ::ShowWindow(ok, SW_HIDE);
    ::ShowWindow(cancel, SW_HIDE);
    SetButtonMode(record.kind);
    m_programId = record.id;
    PopupButtons buttons;
    if (!ButtonsOfKind(record.kind, &buttons)) return;
    SetWindowText(record.caption.c_str());
    HWND text = ::GetDlgItem(m_hWnd, IDC_POPUP_TEXT);
    ::SetWindowTextA(text, record.text.c_str());
    SkinSE_DirectUI_SetSubItemValue(text, "static.normal", record.text.c_str(), 0);
    SkinSE_DirectUI_SetSubItemValue(text, "static.over", record.text.c_str(), 0);
    if (buttons.ok) {
        ::SetWindowTextA(ok, buttons.ok);
        ::ShowWindow(ok, SW_SHOW);
    }
    if (buttons.cancel) {
        ::SetWindowTextA(cancel, buttons.cancel);
        ::ShowWindow(cancel, SW_SHOW);
    }
}

void CAutoPushMsgDlg::Show(int staySeconds) {
    CAutoPushMsgMgr::GetInstance().SetUIBusy(true);
    // The stay starts only after the slide up ends, so, for example, 5 seconds keeps a fully
    // raised pop-up for 5000 ms.
    m_stayMs = staySeconds * 1000;
    ShowWindow(SW_HIDE);
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, ::GetWindowLongA(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    typedef BOOL(WINAPI * SetLayered)(HWND, COLORREF, BYTE, DWORD);
    if (HMODULE user = GetModuleHandleA("User32.Dll")) {
        if (SetLayered set = reinterpret_cast<SetLayered>(reinterpret_cast<void*>(GetProcAddress(user, "SetLayeredWindowAttributes"))))
            set(m_hWnd, 0, 255, LWA_ALPHA);
    }
    m_alpha = 255;
    m_startTick = GetTickCount();
    SetTimer(kSlideUp, 100);
}

void CAutoPushMsgDlg::Place() {
    // Anchored 16 pixels in from the maximised area's lower right; for example, with a height of
    // 1000 and m_slide 30, y is 954, so the window rises as m_slide grows.
    const int x = GetSystemMetrics(SM_CXMAXIMIZED) - 16 - m_width;
    const int y = GetSystemMetrics(SM_CYMAXIMIZED) - 16 - m_slide;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, m_width, m_height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

int CAutoPushMsgDlg::ClosePopup(bool cancelAction) {
    // Only a user-side cancel of a kind-8 notice posts the exit.
    if (cancelAction && m_hasRecord && m_record.kind == 8) {
        ManagerLog(MLOG_INFO, "用户操作[暂不升级]，取消强制升级.");
        PostToMainWindow(SMC_EXIT, 1);
    }
    // Moving the window to the work area's corner before hiding means it starts off-screen for the
    // next slide up.
    RECT work = {0, 0, 0, 0};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    ::SetWindowPos(m_hWnd, nullptr, work.right, work.bottom, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    // Freeing the pop-up here lets Run hand over the next notice.
    CAutoPushMsgMgr::GetInstance().SetUIBusy(false);
    KillTimer(kSlideUp);
    KillTimer(kStay);
    KillTimer(kSlideDown);
    m_startTick = 0;
    m_alpha = 0;
    m_slide = 0;
    ShowWindow(SW_HIDE);
    return 0;
}

void CAutoPushMsgDlg::OnOK() {
    // Kind 8 exits whether or not the address opened.
    if (m_hasRecord && m_record.kind == 8) {
        CSoftwareManagerCore* core = Core();
        const std::string address = core ? core->Settings().errorUrl : std::string();
        // Only a web address: the setting must not start a program.
        if (address.compare(0, 7, "http://") == 0 || address.compare(0, 8, "https://") == 0)
            ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        ManagerLog(MLOG_INFO, "用户操作[浏览网站]，进行强制升级.");
        PostToMainWindow(SMC_EXIT, 1);
    } else if (m_programId != 0) {
        ManagerLog(MLOG_INFO, "用户点击浮动窗体确定按钮，开始任务操作.");
        if (CSoftwareManagerCore* core = Core()) {
            core->GetSoftwareList()->Operate(m_programId, 1, 1);
            core->GetSoftwareList()->FocusSoft(m_programId);
        }
    } else {
        PostToMainWindow(SMC_RUN_OR_UPGRADE, 0);
    }
    ClosePopup(false);
}

void CAutoPushMsgDlg::OnCancel() { ClosePopup(true); }

LRESULT CAutoPushMsgDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        // Size is taken on the first tick, after the dialog has its final layout, and reused for
        // every later notice.
        if (m_width == 0) {
            RECT rect;
            ::GetWindowRect(m_hWnd, &rect);
            m_width = rect.right - rect.left;
            m_height = rect.bottom - rect.top;
        }
        if (wParam == kSlideUp) {
            if (m_slide < m_height) {
                // Steps of 30 clamp at the height; for a height of 130 the slide goes 30, 60, 90,
                // 120, 130, then the stay begins.
                m_slide = m_slide + 30 > m_height ? m_height : m_slide + 30;
                Place();
                ::InvalidateRect(m_hWnd, nullptr, TRUE);
            } else {
                KillTimer(kSlideUp);
                m_startTick = GetTickCount();
                SetTimer(kStay, 100);
            }
        } else if (wParam == kStay) {
            // Unsigned subtraction keeps the elapsed time right across a tick-count wrap.
            if (GetTickCount() - m_startTick >= static_cast<DWORD>(m_stayMs)) {
                m_startTick = 0;
                KillTimer(kStay);
                SetTimer(kSlideDown, 100);
            }
        } else if (wParam == kSlideDown) {
            // From 130 the slide goes 100, 70, 40, 10, -20; the tick after it reaches below zero
            // closes the pop-up as a user cancel.
            if (m_slide < 0) {
                KillTimer(kSlideDown);
                ClosePopup(true);
            } else {
                m_slide -= 30;
                Place();
            }
        }
        return 0;
    case WM_CLOSE:
        ClosePopup(true);
        return 0;
    case WM_SYSCOMMAND:
        // The close box hides and frees the pop-up without ClosePopup, so no forced-upgrade exit
        // is posted; the message then still reaches the dialog.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            CAutoPushMsgMgr::GetInstance().SetUIBusy(false);
            ShowWindow(SW_HIDE);
            KillTimer(kSlideUp);
            KillTimer(kStay);
            KillTimer(kSlideDown);
        }
        break;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
