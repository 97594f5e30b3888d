// Docking windows of the quote and trade client: the catalogue of dockable windows and the
// user's dock groups (IQVInterfaceMng::GetDockMng). Written at unload. Slot order fixed.
#pragma once

#include <windows.h>

#include "fw/Collections.h"
#include "fw/String.h"

struct DockWndInfo {
    char name[32];        // terminated, at most 31 characters
    char panelName[32];
    int id;
    int ActiveGroup;
    char AccountKey[32];
};

// An empty group (slots 7 to 10) is the default group. Records stay the object's until the group
// is written with SetGroupWindows.
class IQvDockMng {
public:
    virtual int GetQuoteDockWnds(CStringArray* names, CStringArray* panelNames) = 0;   // 0
    virtual int GetTradeDockWnds(CStringArray* names, CStringArray* panelNames) = 0;   // 1
    virtual int GetDockGroupNames(CStringArray* out) = 0;                              // 2
    virtual CString GetDefaultGroup() = 0;                                             // 3
    virtual BOOL SetDefaultGroup(CString name) = 0;                                    // 4
    virtual int GetGroupWindows(const CString& group, CArray<DockWndInfo*>* out) = 0;  // 5
    virtual BOOL SetGroupWindows(const CString& group, const CArray<DockWndInfo*>* windows) = 0;  // 6
    virtual int GetActiveGroup(const int* id, CString group) = 0;                      // 7
    virtual BOOL SetActiveGroup(const int* id, const int* value, CString group) = 0;   // 8
    virtual CString GetAccountKey(const int* id, CString group) = 0;                   // 9
    virtual BOOL SetAccountKey(const int* id, CString key, CString group) = 0;         // 10

protected:
    ~IQvDockMng() {}
};
