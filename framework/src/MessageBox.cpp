// The message box road: a hook when one is set, else MessageBoxA.
#include "fw/MessageBox.h"

#include "fw/App.h"
#include "fw/Module.h"
#include "fw/Wnd.h"

#include <mutex>

namespace {
std::mutex g_lock;
FwMessageBoxHook& Hook() {
    static FwMessageBoxHook hook;
    return hook;
}

HWND DefaultOwner() {
    HWND active = ::GetActiveWindow();
    if (active) return active;
    CWnd* main = AfxGetMainWnd();
    return main && ::IsWindow(main->m_hWnd) ? main->m_hWnd : nullptr;
}
}  // namespace

FwMessageBoxHook FwSetMessageBoxHook(FwMessageBoxHook hook) {
    std::lock_guard<std::mutex> lock(g_lock);
    FwMessageBoxHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

int FwMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    CString appName;
    if (!caption) {
        CWinApp* app = AfxGetApp();
        appName = app ? app->m_strAppName : CString();
        caption = appName;
    }
    if (!text) text = "";
    FwMessageBoxHook hook;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        hook = Hook();   // a copy: the hook may be replaced while a box is up
    }
    if (hook) return hook(owner, text, caption, type);
    return ::MessageBoxA(owner, text, caption, type);
}

int AfxMessageBox(const char* text, UINT type, UINT) { return FwMessageBox(DefaultOwner(), text, nullptr, type); }

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
    CString text;
    text.LoadString(textId);
    return AfxMessageBox(text, type, helpId);
}
