/*
 * Hosts a window taken from elsewhere inside a plain child window. Attach records the window and
 * its former parent, Adopt moves it in or hands it back as the holder is shown or hidden, and
 * FitHosted and OnSize keep it filling the client area. While nothing is hosted, ShowWaitingPage
 * makes a browser child once, points it at the waiting page under the application folder and
 * stretches it over the client area. Attach may come before or after Create: OnCreate adopts a
 * window attached earlier and otherwise shows the waiting page. OnDestroy removes the browser
 * first and then gives the hosted window back.
 */
#include "ProcessWindowHolder.h"

#include "SkinEngine.h"
#include "WaitingBrowser.h"
#include "fw/Module.h"
#include "shell/common/AppFolders.h"

namespace {

// Every holder shares this one window class; RegisterHolderClass looks it up by this name before
// registering it.
const char kClassName[] = "ProcessWindowHolder";
// Child id of the waiting-page browser inside the holder.
const UINT kWaitingBrowserId = 1000;

// Registered once per process, only when the system does not know it yet.
BOOL RegisterHolderClass() {
    // When GetClassInfoA succeeds, an earlier holder has already registered the class, so the
    // second registration is skipped rather than made to fail.
    WNDCLASSA known;
    if (::GetClassInfoA(AfxGetInstanceHandle(), kClassName, &known)) return TRUE;
    WNDCLASSA windowClass = {};
    windowClass.style = CS_SAVEBITS;
    windowClass.lpfnWndProc = ::DefWindowProcA;
    windowClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = ::GetSysColorBrush(COLOR_INFOBK);
    windowClass.lpszClassName = kClassName;
    return AfxRegisterClass(&windowClass);
}

// Zero or negative width or height counts as empty; for example, left 10 and right 10 gives width
// 0.
bool IsEmpty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

}  // namespace

CProcessWindowHolder::CProcessWindowHolder() : m_hosted(nullptr), m_oldParent(nullptr), m_waiting(nullptr) {}

CProcessWindowHolder::~CProcessWindowHolder() {
    // Destroying the window here runs OnDestroy, which returns any hosted window to its old parent
    // before the object goes.
    if (m_hWnd) DestroyWindow();
}

BOOL CProcessWindowHolder::Create(CWnd* parent, UINT id, const RECT& rect, DWORD style) {
    // A second Create on a live holder is refused and leaves the members as they are.
    if (IsWindow()) return FALSE;
    if (!RegisterHolderClass()) return FALSE;
    return CreateEx(0, kClassName, "", style, rect, parent, id);
}

void CProcessWindowHolder::Attach(HWND window) {
    // Any window hosted so far goes back to its own old parent first, so the holder only ever
    // holds one client window.
    Detach();
    if (!window || !::IsWindow(window)) return;
    m_hosted = window;
    // The parent at attach time is kept so that Detach and Adopt(false) can hand the window back;
    // it may be NULL.
    m_oldParent = ::GetParent(window);
    if (m_waiting && m_waiting->IsWindow()) m_waiting->ShowWindow(SW_HIDE);
    // Before the holder's window exists, only the handles are stored; OnCreate adopts them later.
    if (IsWindow()) {
        Adopt(true);
        FitHosted();
    }
}

void CProcessWindowHolder::Detach() {
    if (!m_hosted) return;
    ::ShowWindow(m_hosted, SW_HIDE);
    ::SetParent(m_hosted, m_oldParent);
    m_hosted = nullptr;
    m_oldParent = nullptr;
}

void CProcessWindowHolder::Reset() {
    // Unlike Detach, this makes no calls on the old handles; the waiting page takes the place of
    // the vanished window.
    m_hosted = nullptr;
    m_oldParent = nullptr;
    ShowWaitingPage();
}

void CProcessWindowHolder::ShowWaitingPage() {
    if (!IsWindow()) return;   // no page before the holder's window: its background shows
    RECT client;
    GetClientRect(&client);
    if (!m_waiting) {
        // The browser is made only once; later calls reuse it and only resize and show it.
        CWaitingBrowser* waiting = new CWaitingBrowser;
        // A browser whose window cannot be made is deleted by its own PostNcDestroy.
        if (!waiting->CreateBrowser(WS_CHILD, client, this, kWaitingBrowserId)) return;
        // The pointer is stored only after creation succeeds, so a failure leaves m_waiting NULL
        // and the next call tries again.
        m_waiting = waiting;
        CString page;
        // The application folder text is used as a prefix with no separator added.
        page.Format("%swebpage\\loadpage\\loadpage.html", GetAppFolder().GetString());
        m_waiting->Navigate2(page);
    }
    // The browser is resized on every call, so a page made earlier still covers the current client
    // area.
    m_waiting->MoveWindow(&client);
    m_waiting->ShowWindow(SW_SHOW);
}

void CProcessWindowHolder::Adopt(bool show) {
    // The show path changes the parent before showing and focusing; the hide path hides before
    // changing the parent, so the window is never visible while its parent changes.
    if (show) {
        ::SetParent(m_hosted, m_hWnd);
        ::SendMessageA(m_hosted, WM_UPDATEUISTATE, 0, 0);
        ::SendMessageA(m_hosted, WM_CHANGEUISTATE, 0, 0);
        ::ShowWindow(m_hosted, SW_SHOW);
        ::SetFocus(m_hosted);
    } else {
        ::ShowWindow(m_hosted, SW_HIDE);
        ::SetParent(m_hosted, m_oldParent);
        ::SendMessageA(m_hosted, WM_UPDATEUISTATE, 0, 0);
        ::SendMessageA(m_hosted, WM_CHANGEUISTATE, 0, 0);
    }
}

void CProcessWindowHolder::FitHosted() {
    RECT client;
    GetClientRect(&client);
    // A zero-sized client area would shrink the hosted window to nothing, so in that case it keeps
    // its old size.
    if (IsEmpty(client)) return;
    ::SetWindowPos(m_hosted, nullptr, 0, 0, client.right - client.left, client.bottom - client.top, SWP_SHOWWINDOW);
}

int CProcessWindowHolder::OnCreate(LPCREATESTRUCTA create) {
    int result = CWnd::OnCreate(create);
    SkinSE_SubclassWindow(m_hWnd, "mainframe.dlg.item");
    // A window attached before Create is adopted now; if that window has closed in the meantime,
    // the waiting page shows instead.
    if (m_hosted && ::IsWindow(m_hosted))
        Adopt(true);
    else
        ShowWaitingPage();
    return result;
}

void CProcessWindowHolder::OnShowWindow(BOOL show, UINT status) {
    CWnd::OnShowWindow(show, status);
    // The client window belongs to the holder only while the quote or trade tab is on screen.
    if (m_hosted) Adopt(show != FALSE);
}

void CProcessWindowHolder::OnSize(UINT type, int width, int height) {
    CWnd::OnSize(type, width, height);
    // The hosted window comes first; the waiting browser is resized only while nothing is hosted,
    // and it may still be hidden.
    if (m_hosted) {
        FitHosted();
    } else if (m_waiting && m_waiting->IsWindow()) {
        RECT client;
        GetClientRect(&client);
        m_waiting->MoveWindow(&client);
    }
}

void CProcessWindowHolder::OnSetFocus(CWnd* previous) {
    CWnd::OnSetFocus(previous);
    // Focus is passed on so that keyboard input reaches the hosted client window rather than the
    // empty holder.
    if (m_hosted && ::IsWindow(m_hosted)) ::SetFocus(m_hosted);
}

// No background is erased; the client area is left for the child windows to paint.
BOOL CProcessWindowHolder::OnEraseBkgnd(CDC*) { return TRUE; }

void CProcessWindowHolder::OnDestroy() {
    // The pointer is cleared before DestroyWindow because the browser deletes itself in
    // PostNcDestroy, and OnSize or ShowWaitingPage must not reach the freed object.
    CWaitingBrowser* waiting = m_waiting;
    m_waiting = nullptr;
    if (waiting && waiting->IsWindow()) waiting->DestroyWindow();   // takes its object along
    CWnd::OnDestroy();
    // Detach runs last, while the hosted window is still a child, so it is hidden and handed back
    // to its old parent rather than destroyed along with the holder's children.
    Detach();
}
