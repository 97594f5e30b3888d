// The message box road: a hook when one is set, else MessageBoxA.
#include "fw/MessageBox.h"

#include "fw/App.h"
#include "fw/Module.h"
#include "fw/Wnd.h"

#include <mutex>
#include <string>

namespace {
std::mutex g_lock;
FwMessageBoxHook& Hook() {
    static FwMessageBoxHook hook;
    return hook;
}

// A program started headless by a test (environment FW_HEADLESS_BOXES naming a file) shows no
// box: each one is appended to that file as "caption<TAB>text" and answered as if dismissed.
int AnswerHeadless(const char* file, const char* text, const char* caption, UINT type) {
    HANDLE out = ::CreateFileA(file, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out != INVALID_HANDLE_VALUE) {
        std::string line = std::string(caption) + "\t" + text + "\n";
        DWORD written = 0;
        ::WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        ::CloseHandle(out);
    }
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default:
        return IDOK;
    }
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
    char headless[MAX_PATH] = {};
    DWORD length = ::GetEnvironmentVariableA("FW_HEADLESS_BOXES", headless, MAX_PATH);
    if (length > 0 && length < MAX_PATH) return AnswerHeadless(headless, text, caption, type);
    return ::MessageBoxA(owner, text, caption, type);
}

int AfxMessageBox(const char* text, UINT type, UINT) { return FwMessageBox(DefaultOwner(), text, nullptr, type); }

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
    CString text;
    text.LoadString(textId);
    return AfxMessageBox(text, type, helpId);
}
