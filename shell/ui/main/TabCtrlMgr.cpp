/*
 * Keeps tab items in a map from key to heap item. Every path that drops an item goes through
 * DeleteItem, which deletes the window, then the process record (ending the process), then the
 * item itself.
 */
#include "TabCtrlMgr.h"

#include "fw/Wnd.h"

TabProcess::~TabProcess() {
    // A record made from a NULL handle owns nothing, so nothing is ended or closed.
    if (!m_process) return;
    ::TerminateProcess(m_process, 0);
    ::CloseHandle(m_process);
}

CTabCtrlMgr& CTabCtrlMgr::GetInstance() {
    // Allocated once and never freed; the constructor is private, so hosted processes end only
    // through explicit removal.
    static CTabCtrlMgr* instance = new CTabCtrlMgr;
    return *instance;
}

CTabCtrlMgr::~CTabCtrlMgr() { RemoveAll(); }

void CTabCtrlMgr::DeleteItem(TabItem* item) {
    if (!item) return;
    delete item->window;
    delete item->process;
    delete item;
}

void CTabCtrlMgr::AddTab(int kind, const CString& key, CWnd* window, const CString& name, TabProcess* process) {
    TabItem* item = new TabItem;
    item->kind = kind;
    item->name = name;
    item->window = window;
    item->process = process;
    // operator[] inserts a NULL slot for a new key, and DeleteItem ignores NULL.
    TabItem*& slot = m_items[key];
    // The replaced item owned its window and process as well.
    DeleteItem(slot);
    slot = item;
}

void CTabCtrlMgr::Remove(const CString& key) {
    auto it = m_items.find(key);
    if (it == m_items.end()) return;
    DeleteItem(it->second);
    m_items.erase(it);
}

void CTabCtrlMgr::RemoveByProcess(HANDLE process) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        TabItem* item = it->second;
        if (item && item->kind == 1 && item->process && item->process->GetHandle() == process) {
            DeleteItem(item);
            // Returning right after erase means the invalidated iterator is never advanced; only
            // the first match is removed.
            m_items.erase(it);
            return;
        }
    }
}

void CTabCtrlMgr::RemoveAll() {
    for (auto& entry : m_items) DeleteItem(entry.second);
    m_items.clear();
}

const TabItem* CTabCtrlMgr::Find(const CString& key) const {
    auto it = m_items.find(key);
    return it == m_items.end() ? nullptr : it->second;
}
