// CTabCtrlMgr: the process-wide registry of hosted tabs, keyed by name. An item may own a window
// object and a process record; removing the item deletes both, which ends that process.
#pragma once

#include <windows.h>

#include <map>

#include "fw/String.h"

class CWnd;

// Owns a process handle; its destruction ends the process and closes the handle.
class TabProcess {
public:
    explicit TabProcess(HANDLE process) : m_process(process) {}
    ~TabProcess();
    TabProcess(const TabProcess&) = delete;
    TabProcess& operator=(const TabProcess&) = delete;

    HANDLE GetHandle() const { return m_process; }

private:
    HANDLE m_process;
};

struct TabItem {
    int kind = 0;                   // 1 for a hosted-process tab
    CString name;                   // display name
    CWnd* window = nullptr;         // owned, may be NULL
    TabProcess* process = nullptr;  // owned, may be NULL
};

class CTabCtrlMgr {
public:
    // Made on first use, never deleted.
    static CTabCtrlMgr& GetInstance();
    virtual ~CTabCtrlMgr();

    // Stores a new item under key, replacing (and deleting) the one stored there.
    void AddTab(int kind, const CString& key, CWnd* window, const CString& name, TabProcess* process);
    void Remove(const CString& key);
    // Removes the first hosted-process item whose process record holds that handle.
    void RemoveByProcess(HANDLE process);
    // Deletes every item in key order and empties the registry.
    void RemoveAll();

    // The item under key, NULL when none.
    const TabItem* Find(const CString& key) const;
    int GetCount() const { return static_cast<int>(m_items.size()); }

private:
    CTabCtrlMgr() = default;
    static void DeleteItem(TabItem* item);

    std::map<CString, TabItem*> m_items;
};
