// CMenu and the menu tracking road: a hook when one is set, else TrackPopupMenu.
#include "fw/Menu.h"

#include <mutex>

namespace {
// Guards the process-wide hook only while it is swapped or copied, never while a hook runs, so a
// hook may itself call FwSetTrackMenuHook.
std::mutex g_lock;
FwTrackMenuHook& Hook() {
    static FwTrackMenuHook hook;
    return hook;
}
}  // namespace

// Returns the hook it replaced so the caller can put it back; setting an empty hook restores plain
// TrackPopupMenu.
FwTrackMenuHook FwSetTrackMenuHook(FwTrackMenuHook hook) {
    std::lock_guard<std::mutex> lock(g_lock);
    FwTrackMenuHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

CMenu::CMenu() : m_hMenu(nullptr) {}

CMenu::~CMenu() { DestroyMenu(); }

BOOL CMenu::CreatePopupMenu() {
    // Fails rather than lose the handle of a menu already held.
    if (m_hMenu) return FALSE;
    m_hMenu = ::CreatePopupMenu();
    return m_hMenu != nullptr;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idNewItem, const char* text) {
    return ::AppendMenuA(m_hMenu, flags, idNewItem, text);
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    BOOL destroyed = ::DestroyMenu(m_hMenu);
    // Cleared even if DestroyMenu fails, so the destructor never tries the same handle again.
    m_hMenu = nullptr;
    return destroyed;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
    // The first call, with no buffer, yields the length in characters without the NUL; the second
    // writes into a buffer of that capacity, whose block has one more byte for the NUL, so length
    // + 1 fits. For "Open" the length is 4, and ReleaseBuffer then finds the NUL at 4.
    int length = ::GetMenuStringA(m_hMenu, item, nullptr, 0, flags);
    if (length <= 0) {
        text.Empty();
        return 0;
    }
    ::GetMenuStringA(m_hMenu, item, text.GetBuffer(length), length + 1, flags);
    text.ReleaseBuffer();
    return text.GetLength();
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
    HWND ownerWindow = owner ? owner->GetSafeHwnd() : nullptr;
    FwTrackMenuHook hook;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        hook = Hook();   // a copy: the hook may be replaced while a menu is up
    }
    if (!hook) return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, ownerWindow, rect);
    UINT chosen = hook(m_hMenu, flags, x, y, ownerWindow);
    // With TPM_RETURNCMD the hook's chosen id is the result, 0 meaning nothing chosen; otherwise a
    // choice is posted to the owner as WM_COMMAND, and TRUE is returned even when nothing was
    // chosen.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen && ownerWindow) ::PostMessageA(ownerWindow, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}
