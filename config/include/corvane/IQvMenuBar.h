// The quote window's main menu, menu buttons and caption buttons (IQVInterfaceMng::GetMenuBar).
// Built once; everything handed out stays the object's. Slot order fixed.
#pragma once

#include <windows.h>

#include "corvane/ICfgBase.h"
#include "fw/Collections.h"
#include "fw/String.h"

// One menu entry. action "Module.Command" gives target "Module" and command "Command".
struct CMenuItem {
    WORD id;        // from 1 in build order, never reused
    BOOL enabled;   // FALSE only for enable="false"
    CString caption;
    CString target;
    CString command;
};

// One menu of the bar with its popup and every item below it by id.
struct CMenuTopButton {
    CString caption;    // "系统(&F)"
    CString accessKey;  // the byte after the first '&'
    HMENU hMenu;
    CMapWordToPtr items;  // WORD id -> CMenuItem*
};

struct CMenuPopupInfo {
    int id;
    CString caption;
    CString img;
    CString imgOver;
    CString imgDown;
};

// A caption button: 1 close, 2 maximise or restore, 3 minimise.
struct CaptionButtonInfo {
    int type;
    CString text;  // not filled here
    CString normal;
    CString over;
    CString down;
};

class IQvMenuBar : public INotify, public ICfgBase {
public:
    // 0 Save (ICfgBase): the menu is never written; TRUE.
    virtual int GetMainMenu(CPtrArray* out) = 0;     // 1: CMenuTopButton*; out's size
    virtual int GetMenuButtons(CPtrArray* out) = 0;  // 2: CMenuPopupInfo*; out's size
    virtual CaptionButtonInfo* GetCloseButton() = 0;    // 3
    virtual CaptionButtonInfo* GetMaxButton() = 0;      // 4
    virtual CaptionButtonInfo* GetRestoreButton() = 0;  // 5
    virtual CaptionButtonInfo* GetMinButton() = 0;      // 6

protected:
    ~IQvMenuBar() {}
};
