// CDialog: dialogs from templates of the resource module, with the framework's own modal loop
// (so that a dialog can run modally and still stay hidden).
#include "fw/Dialog.h"

#include "fw/Module.h"
#include "fw/Thread.h"
#include "CreateHook.h"
#include "MessageLoop.h"

namespace {

// Every message reaches the dialog through its subclassed window procedure (CDialog::WindowProc),
// so the dialog procedure leaves all of them to the system's dialog handling.
INT_PTR CALLBACK DialogProcedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Carries PostEndDialog to the dialog's thread.
UINT PostedEndMessage() {
    static const UINT message = ::RegisterWindowMessageA("FwDialog.PostedEnd");
    return message;
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDTemplate(templateId), m_pParentWnd(parent), m_inModalRun(false), m_continueModal(false),
      m_modalResult(-1), m_endPosted(false), m_postedResult(0) {}

CDialog::Creation CDialog::CreateFromTemplate(HWND owner) {
    // Set before the window exists: its initialisation may already start threads that end it.
    HandleMessage(PostedEndMessage(), [this](WPARAM, LPARAM) { return OnPostedEnd(); });
    m_endPosted = false;
    FwCreateHookScope hook(this);
    HWND made = ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), owner, DialogProcedure, 0);
    // A window destroyed by its own initialisation may still come back as a handle: only a window
    // that stands counts. Either way this object is not touched here: it may have gone with it.
    return Creation{hook.Fired(), made != nullptr, made != nullptr && ::IsWindow(made) != FALSE};
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    if (m_hWnd) return FALSE;
    m_nIDTemplate = templateId;
    if (parent) m_pParentWnd = parent;
    CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    Creation creation = CreateFromTemplate(owner ? owner->m_hWnd : nullptr);
    // As for CreateEx: a window that failed after it existed has had its PostNcDestroy already;
    // one that never existed gets it here, so a dialog that owns itself goes away either way.
    if (!creation.taken) PostNcDestroy();
    return creation.standing;
}

INT_PTR CDialog::DoModal() { return RunModal(true); }

INT_PTR CDialog::RunModal(bool showWhenIdle) {
    if (m_hWnd || m_inModalRun) return -1;
    // Owned by the parent, else by the thread's main window; by the popup last active over it,
    // so that a dialog opened from another modal dialog stays above that one.
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        if (main && main != this) owner = main->m_hWnd;
    }
    if (owner && ::IsWindow(owner)) {
        owner = ::GetLastActivePopup(::GetAncestor(owner, GA_ROOT));
    } else {
        owner = nullptr;
    }

    m_inModalRun = true;
    m_continueModal = true;
    m_modalResult = -1;
    if (!CreateFromTemplate(owner).answered) {
        m_inModalRun = false;
        return -1;
    }
    bool ownerDisabled = false;
    if (m_continueModal && owner && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);
        ownerDisabled = true;
    }
    if (m_continueModal && m_hWnd) RunModalLoop(owner, showWhenIdle);

    int result = m_modalResult;
    m_inModalRun = false;
    // Hidden before the owner comes back, so that activation goes straight to the owner.
    if (m_hWnd) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    if (ownerDisabled) ::EnableWindow(owner, TRUE);
    if (owner && m_hWnd && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
    if (m_hWnd) DestroyWindow();   // this object may be gone after this
    return result;
}

void CDialog::RunModalLoop(HWND owner, bool showWhenIdle) {
    FwMessageLoopScope loop;
    bool showPending = showWhenIdle && !(GetStyle() & WS_VISIBLE);
    bool tellOwner = owner && !(GetStyle() & DS_NOIDLEMSG);
    bool idle = true;
    MSG msg;
    while (m_continueModal && m_hWnd) {
        if (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (showPending) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                showPending = false;
            }
            if (tellOwner) ::SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
            FwMessageLoopScope::Idle();
            idle = false;
            continue;   // the idle work may have ended the dialog
        }
        if (::GetMessageA(&msg, nullptr, 0, 0) <= 0) {
            // The quit message belongs to the loop further out: post it again for that one.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            m_modalResult = -1;
            return;
        }
        if (!FwPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (FwStartsIdleTime(msg)) idle = true;
    }
}

void CDialog::EndDialog(int result) {
    m_modalResult = result;
    if (m_inModalRun) m_continueModal = false;
    if (m_hWnd) ::EndDialog(m_hWnd, result);   // hides the window and wakes the loop
}

BOOL CDialog::PostEndDialog(int result) {
    HWND window = m_hWnd;
    if (!window) return FALSE;
    m_postedResult = result;
    m_endPosted = true;
    return ::PostMessageA(window, PostedEndMessage(), 0, 0);
}

LRESULT CDialog::OnPostedEnd() {
    if (m_endPosted.exchange(false)) EndDialog(m_postedResult);
    return 0;
}

BOOL CDialog::OnInitDialog() { return TRUE; }

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (!m_hWnd) return FALSE;
    bool input = (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) ||
                 (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST);
    if (!input || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))) return FALSE;
    return ::IsDialogMessageA(m_hWnd, msg);
}
