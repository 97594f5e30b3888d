// CWnd: the window map entries, creation through the create hook, the window procedure and
// the default handlers.
#include "fw/Wnd.h"

#include "fw/Module.h"
#include "fw/Thread.h"
#include "CreateHook.h"
#include "Temporaries.h"
#include "WindowMap.h"

#include <cstdio>

namespace {

// The object that will be attached to the next window created on this thread. The hook sets it
// back to nullptr once it attaches.
thread_local CWnd* t_creating = nullptr;
// The innermost scope's hook while it waits; removed as soon as it has fired, so that the other
// windows created meanwhile (a dialog's controls) do not each pass through it.
thread_local HHOOK t_hook = nullptr;

// The message of the innermost window procedure running on this thread.
struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// All zeros while no window procedure of this framework is running on the thread.
thread_local CurrentMessage t_current = {0, 0, 0};

void ReleaseTemporary(void* wrapper) {
    CWnd* wnd = static_cast<CWnd*>(wrapper);
    // Clearing the handle first makes the destructor return at once. A wrapper never destroys or
    // detaches a window it did not create.
    wnd->m_hWnd = nullptr;
    delete wnd;
}

void ReadText(HWND handle, CString& text) {
    // The length may count more than the text holds; ReleaseBuffer finds the end.
    int length = ::GetWindowTextLengthA(handle);
    ::GetWindowTextA(handle, text.GetBuffer(length), length + 1);
    text.ReleaseBuffer();
}

void MapRect(HWND from, HWND to, LPRECT rect) {
    ::MapWindowPoints(from, to, reinterpret_cast<LPPOINT>(rect), 2);
}

}  // namespace

void FwReportException(const char* where, const char* what) {
    char line[512];
    // Truncated to 511 characters; a null what prints as "unknown".
    std::snprintf(line, sizeof line, "framework: exception caught in %s: %s\n", where, what ? what : "unknown");
    ::OutputDebugStringA(line);
}

// ---------------------------------------------------------------- current message

FwCurrentMessageScope::FwCurrentMessageScope(UINT message, WPARAM wParam, LPARAM lParam)
    : m_message(t_current.message), m_wParam(t_current.wParam), m_lParam(t_current.lParam) {
    // The outer message is saved in the members and the destructor puts it back. A message sent
    // from inside a handler therefore does not leave Default seeing the inner message afterwards.
    t_current = CurrentMessage{message, wParam, lParam};
}

FwCurrentMessageScope::~FwCurrentMessageScope() { t_current = CurrentMessage{m_message, m_wParam, m_lParam}; }

void FwCurrentMessageScope::Current(UINT* message, WPARAM* wParam, LPARAM* lParam) {
    *message = t_current.message;
    *wParam = t_current.wParam;
    *lParam = t_current.lParam;
}

// ---------------------------------------------------------------- create hook

FwCreateHookScope::FwCreateHookScope(CWnd* wnd) : m_outer(t_creating), m_outerHook(t_hook) {
    t_creating = wnd;
    // If the hook cannot be installed, m_hook is null and the object is never attached.
    m_hook = ::SetWindowsHookExA(WH_CBT, &CWnd::CreateHook, nullptr, ::GetCurrentThreadId());
    t_hook = m_hook;
}

FwCreateHookScope::~FwCreateHookScope() {
    // Unhooks only when the hook is still this scope's, which means it never fired. CreateHook has
    // already removed a hook that fired.
    if (m_hook && t_hook == m_hook) ::UnhookWindowsHookEx(m_hook);
    t_hook = m_outerHook;
    t_creating = m_outer;
}

bool FwCreateHookScope::Fired() const { return t_creating == nullptr; }

LRESULT CALLBACK CWnd::CreateHook(int code, WPARAM wParam, LPARAM lParam) {
    // Acts on the first window created after the scope began. The object is attached before the
    // window receives its creation messages, so those messages reach the object's procedure.
    if (code == HCBT_CREATEWND && t_creating) {
        CWnd* wnd = t_creating;
        t_creating = nullptr;
        wnd->AttachForCreate(reinterpret_cast<HWND>(wParam));
        if (t_hook) ::UnhookWindowsHookEx(t_hook);
        t_hook = nullptr;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void CWnd::AttachForCreate(HWND handle) {
    // A handle that already maps to another object leaves this object unattached.
    if (!FwMapWindow(handle, this)) return;
    m_hWnd = handle;
    // The class procedure is kept in m_superProc, which DefWindowProc passes unhandled messages
    // to.
    m_superProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::ProcedureEntry)));
}

// ---------------------------------------------------------------- window procedure

LRESULT CALLBACK CWnd::ProcedureEntry(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = FwLookupWindow(handle);
    // Windows with no mapped object get the system default.
    if (!wnd) return ::DefWindowProcA(handle, message, wParam, lParam);
    LRESULT result = 0;
    // Exceptions are reported and kept inside, because this procedure is called by the system;
    // result then stays 0.
    try {
        result = wnd->GuardedWindowProc(message, wParam, lParam);
    } catch (const std::exception& e) {
        FwReportException("window procedure", e.what());
    } catch (...) {
        FwReportException("window procedure", nullptr);
    }
    // Runs after the handler, so the object is still mapped while it handles WM_NCDESTROY.
    if (message == WM_NCDESTROY) wnd->FinishNcDestroy(handle);
    return result;
}

void CWnd::FinishNcDestroy(HWND handle) {
    // The window is gone once this message returns: there is no procedure left to restore.
    m_superProc = nullptr;
    FwUnmapWindow(handle, this);
    // Cleared only if the object still holds this handle.
    if (m_hWnd == handle) m_hWnd = nullptr;
    CWinThread* thread = AfxGetThread();
    if (thread && thread->m_pMainWnd == this) {
        // The main window of a thread ends the thread's message loop, as it always did.
        thread->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // The last step, so nothing after it touches a deleted object.
    PostNcDestroy();   // may delete this
}

// ---------------------------------------------------------------- life

CWnd::CWnd() : m_hWnd(nullptr), m_superProc(nullptr) {}

CWnd::~CWnd() {
    if (!m_hWnd) return;
    // Only a window this object subclassed is destroyed, and only from its own thread. Destroying
    // it runs WM_NCDESTROY, which can clear m_hWnd, hence the second check.
    if (m_superProc && ::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId()) {
        ::DestroyWindow(m_hWnd);
    }
    if (m_hWnd) Detach();
}

CWnd* CWnd::FromHandle(HWND handle) {
    if (!handle) return nullptr;
    // A permanent object wins. Otherwise a wrapper kept for this thread is reused or made. The
    // pointer stays valid until the thread's temporaries are dropped.
    if (CWnd* wnd = FwLookupWindow(handle)) return wnd;
    if (void* known = FwFindTemporary(FwTempKind::Window, handle)) return static_cast<CWnd*>(known);
    CWnd* wrapper = new CWnd;
    // The wrapper is neither mapped nor subclassed, so its m_superProc stays null.
    wrapper->m_hWnd = handle;
    FwKeepTemporary(FwTempKind::Window, handle, wrapper, ReleaseTemporary);
    return wrapper;
}

CWnd* CWnd::FromHandlePermanent(HWND handle) { return handle ? FwLookupWindow(handle) : nullptr; }

BOOL CWnd::Attach(HWND handle) {
    // Maps the handle without subclassing, so messages keep going to the window's own procedure.
    // Fails when the object already has a window or the handle maps to another object.
    if (m_hWnd || !handle || !FwMapWindow(handle, this)) return FALSE;
    m_hWnd = handle;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND handle = m_hWnd;
    if (!handle) return nullptr;
    if (m_superProc) {
        // The saved procedure is put back only while the window still exists.
        if (::IsWindow(handle)) ::SetWindowLongPtrA(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
        m_superProc = nullptr;
    }
    FwUnmapWindow(handle, this);
    m_hWnd = nullptr;
    return handle;
}

BOOL CWnd::SubclassWindow(HWND handle) {
    // Like AttachForCreate, for a window that already exists.
    if (m_hWnd || !::IsWindow(handle) || !FwMapWindow(handle, this)) return FALSE;
    m_hWnd = handle;
    m_superProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::ProcedureEntry)));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    HWND control = parent ? ::GetDlgItem(parent->m_hWnd, id) : nullptr;
    // A null parent or a missing id gives FALSE.
    return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, LPVOID param) {
    if (m_hWnd) return FALSE;
    HWND created = nullptr;
    bool fired = false;
    {
        FwCreateHookScope hook(this);
        created = ::CreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent, menuOrId,
                                    AfxGetInstanceHandle(), param);
        // Read inside the block, because the scope's destructor restores the outer t_creating.
        fired = hook.Fired();
    }
    // A window that failed after it existed has had its PostNcDestroy already; one that never
    // existed gets it here, so a self-owning object goes away either way.
    if (!fired) PostNcDestroy();
    return created != nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id) {
    // Forces WS_CHILD and clears WS_POPUP.
    return CreateEx(0, className, windowName, (style & ~WS_POPUP) | WS_CHILD, rect, parent, id);
}

BOOL CWnd::DestroyWindow() {
    HWND handle = m_hWnd;
    if (!handle) return FALSE;
    // Read before destroying, because PostNcDestroy may delete this object.
    bool ours = m_superProc != nullptr;
    BOOL destroyed = ::DestroyWindow(handle);
    // A window of ours left the map in WM_NCDESTROY (and this object may be gone); a window only
    // attached never passed through our procedure.
    if (destroyed && !ours && m_hWnd == handle) Detach();
    return destroyed;
}

void CWnd::PostNcDestroy() {}

// ---------------------------------------------------------------- window operations

void CWnd::ClientToScreen(LPRECT rect) const { MapRect(m_hWnd, nullptr, rect); }

void CWnd::ScreenToClient(LPRECT rect) const { MapRect(nullptr, m_hWnd, rect); }

void CWnd::CenterWindow(CWnd* alternateOwner) {
    HWND center = alternateOwner ? alternateOwner->m_hWnd : nullptr;
    // The reference is the alternate owner if given, otherwise the parent for a child or the owner
    // for a top-level window.
    if (!center) center = (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    RECT area;
    // A child is centred in its parent's client area, and a top-level window in a visible,
    // non-minimized owner's rect. Otherwise the work area is used.
    if (center && (GetStyle() & WS_CHILD)) {
        ::GetClientRect(center, &area);
    } else if (center && ::IsWindowVisible(center) && !::IsIconic(center)) {
        ::GetWindowRect(center, &area);
    } else {
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    }
    RECT own;
    GetWindowRect(&own);
    int width = own.right - own.left, height = own.bottom - own.top;
    // Area 0..800 by 0..600 with a 200 by 100 window gives x = (0 + 800 - 200) / 2 = 300 and y =
    // (0 + 600 - 100) / 2 = 250.
    int x = (area.left + area.right - width) / 2, y = (area.top + area.bottom - height) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
    DWORD style = GetStyle(), changed = (style & ~remove) | add;
    // Returns FALSE and writes nothing when no bit would change. A zero swpFlags skips the
    // SetWindowPos call.
    if (style == changed) return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, changed);
    if (swpFlags) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    }
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
    DWORD style = GetExStyle(), changed = (style & ~remove) | add;
    // Same as ModifyStyle, for the extended style.
    if (style == changed) return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, changed);
    if (swpFlags) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    }
    return TRUE;
}

void CWnd::GetWindowText(CString& text) const { ReadText(m_hWnd, text); }

CString CWnd::GetWindowText() const {
    CString text;
    GetWindowText(text);
    return text;
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    HWND control = ::GetDlgItem(m_hWnd, id);
    // Emptied first, so a missing control yields 0 and empty text.
    text.Empty();
    if (control) ReadText(control, text);
    return text.GetLength();
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    // A null font sends a null handle.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

// ---------------------------------------------------------------- message handling

void CWnd::SetMessageHandler(UINT message, FwMessageHandler handler) {
    // Holds at most one handler per message; a replacement keeps its place.
    for (auto& entry : m_handlers) {
        if (entry.first == message) {
            entry.second = std::move(handler);
            return;
        }
    }
    m_handlers.emplace_back(message, std::move(handler));
}

void CWnd::RemoveMessageHandler(UINT message) {
    // Does nothing when the message has no handler.
    for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
        if (it->first == message) {
            m_handlers.erase(it);
            return;
        }
    }
}

const FwMessageHandler* CWnd::FindMessageHandler(UINT message) const {
    for (const auto& entry : m_handlers) {
        if (entry.first == message) return &entry.second;
    }
    // nullptr when no handler is set for the message.
    return nullptr;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A subclassed window passes the message to its saved procedure; other windows get
    // DefWindowProcA.
    if (m_superProc) return ::CallWindowProcA(m_superProc, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Uses the innermost message being handled on this thread. Called outside a window procedure,
    // it passes message 0.
    FwCurrentMessageScope::Current(&message, &wParam, &lParam);
    return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// ---------------------------------------------------------------- default handlers

int CWnd::OnCreate(LPCREATESTRUCTA) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
// Returns FALSE, meaning not handled, without calling Default.
BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }
BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
