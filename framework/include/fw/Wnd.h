// CWnd: one object owning one HWND, and a CObject, so that plug-ins can ask a window its class
// with IsKindOf. A process-wide map leads from a handle to its object; the window procedure hands
// each message to WindowProc, which routes the common ones to handlers.
#pragma once

#include "fw/Dc.h"
#include "fw/GdiObject.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"

#include <windows.h>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

typedef std::function<LRESULT(WPARAM, LPARAM)> FwMessageHandler;

// Notes an exception that a window procedure or thread caught (written to the debugger output).
void FwReportException(const char* where, const char* what);

// The message the calling thread's innermost window procedure is handling, which Default passes
// on; set for the life of the scope, then the one further out is current again.
class FwCurrentMessageScope {
public:
    FwCurrentMessageScope(UINT message, WPARAM wParam, LPARAM lParam);
    ~FwCurrentMessageScope();
    FwCurrentMessageScope(const FwCurrentMessageScope&) = delete;
    FwCurrentMessageScope& operator=(const FwCurrentMessageScope&) = delete;

    static void Current(UINT* message, WPARAM* wParam, LPARAM* lParam);

private:
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
};

class CWnd : public CObject {
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd();
    // A window still held is destroyed when this object made or subclassed it, else let go.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd;

    // ---- the window map (one for the process)
    // The permanent object of the handle, else a temporary one that belongs to the calling
    // thread and lives until the thread's message loop next goes idle. NULL for NULL.
    static CWnd* FromHandle(HWND handle);
    static CWnd* FromHandlePermanent(HWND handle);   // NULL when no object owns the handle
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    // Maps the handle to this object; its messages keep going to their own procedure.
    BOOL Attach(HWND handle);
    // Unmaps the handle (giving a subclassed window its own procedure back) and returns it.
    HWND Detach();
    // Maps the handle and sends its messages through WindowProc, the old procedure being the default.
    BOOL SubclassWindow(HWND handle);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // ---- creation and destruction
    // The class is a registered name (AfxRegisterWndClass) or a system class; the object is in the
    // map before the window's first message. FALSE when this object already has a window.
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU menuOrId, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id);
    virtual BOOL DestroyWindow();
    // The last call for a window of this object, after it left the map. Objects that own
    // themselves delete themselves here. Must not throw.
    virtual void PostNcDestroy();

    // ---- window state
    BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
        ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE) {
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    }
    // insertAfter is a window or HWND_TOP, HWND_TOPMOST, HWND_NOTOPMOST, HWND_BOTTOM (or NULL).
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int width, int height, UINT flags) {
        return ::SetWindowPos(m_hWnd, insertAfter, x, y, width, height, flags);
    }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
    void ScreenToClient(LPRECT rect) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* SetParent(CWnd* parent) { return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr)); }
    CWnd* GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    HICON SetIcon(HICON icon, BOOL big) {
        return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
    }

    // ---- text and font
    void SetWindowText(const char* text) { ::SetWindowText(m_hWnd, text); }
    int GetWindowText(char* buffer, int size) const { return ::GetWindowText(m_hWnd, buffer, size); }
    void GetWindowText(CString& text) const;
    CString GetWindowText() const;
    int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;   // a temporary wrapper, NULL when the window uses the system font

    // ---- dialog controls (any window's children by id)
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    void SetDlgItemText(int id, const char* text) { ::SetDlgItemText(m_hWnd, id, text); }
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const {
        return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
    }
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void CheckRadioButton(int first, int last, int checked) { ::CheckRadioButton(m_hWnd, first, last, checked); }

    // ---- messages, timers and painting
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessage(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessage(m_hWnd, message, wParam, lParam);
    }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) {
        return ::SetTimer(m_hWnd, id, elapse, proc);
    }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }

    // ---- message handling
    // Handles one message id (a registered message, WM_USER + n, or any other) with a function
    // LRESULT(WPARAM, LPARAM), ahead of the routing in WindowProc; the last one set for an id wins.
    // The handler's exceptions are caught in the module that sets it. Set handlers on the window's thread.
    template <class Handler>
    void HandleMessage(UINT message, Handler handler) {
        SetMessageHandler(message, [handler](WPARAM wParam, LPARAM lParam) -> LRESULT {
            try {
                return handler(wParam, lParam);
            } catch (const std::exception& e) {
                FwReportException("message handler", e.what());
            } catch (...) {
                FwReportException("message handler", nullptr);
            }
            return 0;
        });
    }
    void RemoveMessageHandler(UINT message);

    // Where every message of the window arrives: a handler set for its id, else the handler
    // named for the message (the list below), else DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The procedure the window had before (a control's own, or a dialog's), else ::DefWindowProc.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // DefWindowProc for the message being handled, with its original parameters.
    LRESULT Default();
    // Looks at a message before it is dispatched; TRUE when it was used up. Must not throw.
    virtual BOOL PreTranslateMessage(MSG* msg);

    // The window procedure's entry. Defined here so that it is compiled into the module of each
    // window class: an exception from that module's handlers is caught in that module, as no
    // exception can unwind through another module's frames.
    // The message being handled is kept by the thread, not by this object: a handler may
    // destroy the window and so delete the object before its procedure returns.
    virtual LRESULT GuardedWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
        FwCurrentMessageScope current(message, wParam, lParam);
        try {
            return WindowProc(message, wParam, lParam);
        } catch (const std::exception& e) {
            FwReportException("window procedure", e.what());
        } catch (...) {
            FwReportException("window procedure", nullptr);
        }
        return 0;
    }

    // ---- handlers named for their messages; each default passes the message on (Default)
    virtual int OnCreate(LPCREATESTRUCTA create);        // WM_CREATE: 0 goes on, -1 fails the creation
    virtual void OnDestroy();                            // WM_DESTROY
    virtual void OnClose();                              // WM_CLOSE
    virtual void OnTimer(UINT_PTR id);                   // WM_TIMER
    virtual void OnPaint();                              // WM_PAINT
    virtual BOOL OnEraseBkgnd(CDC* dc);                  // WM_ERASEBKGND
    virtual void OnSize(UINT type, int width, int height);   // WM_SIZE
    virtual void OnMove(int x, int y);                   // WM_MOVE
    virtual void OnShowWindow(BOOL show, UINT status);   // WM_SHOWWINDOW
    virtual void OnWindowPosChanging(WINDOWPOS* pos);    // WM_WINDOWPOSCHANGING
    virtual void OnActivate(UINT state, CWnd* other, BOOL minimized);   // WM_ACTIVATE
    virtual void OnSetFocus(CWnd* previous);             // WM_SETFOCUS
    virtual void OnKillFocus(CWnd* next);                // WM_KILLFOCUS
    // WM_COMMAND from menus, accelerators and controls: LOWORD(wParam) is the id. TRUE when handled;
    // else the message goes on to DefWindowProc.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: TRUE when handled, with *result as the answer.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void OnSysCommand(UINT id, LPARAM lParam);   // WM_SYSCOMMAND
    virtual HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);   // WM_CTLCOLOR*, kind CTLCOLOR_*
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual void OnMouseHover(UINT flags, CPoint point);
    virtual void OnMouseLeave();

private:
    void SetMessageHandler(UINT message, FwMessageHandler handler);
    const FwMessageHandler* FindMessageHandler(UINT message) const;
    void AttachForCreate(HWND handle);
    void FinishNcDestroy(HWND handle);

    static LRESULT CALLBACK ProcedureEntry(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CreateHook(int code, WPARAM wParam, LPARAM lParam);
    friend class FwCreateHookScope;

    WNDPROC m_superProc;
    std::vector<std::pair<UINT, FwMessageHandler>> m_handlers;
};

// Registers (once) a window class with the framework's procedure for these attributes and returns
// its name, good for the life of the process.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                HICON icon = nullptr);
// Registers a class of a given name; an empty hInstance becomes AfxGetInstanceHandle(), where
// CreateEx looks classes up. TRUE when it is registered (before or now). Use ::DefWindowProcA as
// lpfnWndProc: CreateEx puts the framework's procedure in front.
BOOL AfxRegisterClass(WNDCLASSA* windowClass);

// ---------------------------------------------------------------- routing

inline LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const FwMessageHandler* handler = FindMessageHandler(message)) return (*handler)(wParam, lParam);

    CPoint point(static_cast<DWORD>(lParam));
    switch (message) {
    case WM_CREATE: return OnCreate(reinterpret_cast<LPCREATESTRUCTA>(lParam));
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    case WM_SIZE: OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_MOVE: OnMove(point.x, point.y); return 0;
    case WM_SHOWWINDOW: OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); return 0;
    case WM_WINDOWPOSCHANGING: OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam)); return 0;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam) != 0);
        return 0;
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    case WM_COMMAND: return OnCommand(wParam, lParam) ? 0 : Default();
    case WM_NOTIFY: {
        LRESULT result = 0;
        return OnNotify(wParam, lParam, &result) ? result : Default();
    }
    case WM_SYSCOMMAND: OnSysCommand(static_cast<UINT>(wParam), lParam); return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                    FromHandle(reinterpret_cast<HWND>(lParam)),
                                                    message - WM_CTLCOLORMSGBOX));
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wParam), point); return 0;
    case WM_LBUTTONUP: OnLButtonUp(static_cast<UINT>(wParam), point); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(static_cast<UINT>(wParam), point); return 0;
    case WM_RBUTTONDOWN: OnRButtonDown(static_cast<UINT>(wParam), point); return 0;
    case WM_RBUTTONUP: OnRButtonUp(static_cast<UINT>(wParam), point); return 0;
    case WM_MOUSEMOVE: OnMouseMove(static_cast<UINT>(wParam), point); return 0;
    case WM_MOUSEHOVER: OnMouseHover(static_cast<UINT>(wParam), point); return 0;
    case WM_MOUSELEAVE: OnMouseLeave(); return 0;
    default: return DefWindowProc(message, wParam, lParam);
    }
}
