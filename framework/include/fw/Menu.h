// CMenu: one menu handle built item by item, and the one road by which a pop-up menu is
// tracked, which tests take over (FwSetTrackMenuHook) as they take message boxes.
#pragma once

#include "fw/String.h"
#include "fw/Wnd.h"

#include <windows.h>
#include <functional>

class CMenu {
public:
    CMenu();
    // A menu still held is destroyed.
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu;
    HMENU GetSafeHmenu() const { return m_hMenu; }

    BOOL CreatePopupMenu();
    BOOL AppendMenu(UINT flags, UINT_PTR idNewItem = 0, const char* text = nullptr);
    BOOL DestroyMenu();

    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
    // The item's text (flags MF_BYCOMMAND or MF_BYPOSITION); its length.
    int GetMenuString(UINT item, CString& text, UINT flags) const;

    // Shows the menu at (x, y) for owner and returns when it closes. With TPM_RETURNCMD the
    // chosen command (0 for none); otherwise non-zero, the command being posted to the owner as
    // WM_COMMAND, as the system does.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
};

// Answers in place of the menu: the command the user would have chosen, 0 for none. It runs on
// the thread that tracks the menu, with the menu still complete, and must not throw.
typedef std::function<UINT(HMENU menu, UINT flags, int x, int y, HWND owner)> FwTrackMenuHook;

// Installs the hook (an empty one restores real menus) and returns the one it replaces.
FwTrackMenuHook FwSetTrackMenuHook(FwTrackMenuHook hook);
