/*
 * Keeps sync items under tickets: Put stores a copy and returns a fresh positive ticket that the
 * poster sends as lParam, and Take hands the item out once to the window that receives that ticket
 * with the same code. Drop and Clear discard items without handing them out.
 */
#include "SyncQueue.h"

#include "shell/SyncMessages.h"

LPARAM CSyncQueue::Put(UINT message, WPARAM wParam, LPARAM lParam) {
    SyncItem item;
    item.message = message;
    item.wParam = wParam;
    item.lParam = lParam;
    // These codes point at texts that the login state keeps; copy them while the caller holds them.
    if (message == WMU_SYNC_NO_FUND_ACCOUNT || message == WMU_SYNC_POPUP_PAGE)
        item.text = reinterpret_cast<const char*>(wParam);
    else if (message == WMU_SYNC_LOGIN_STATE)
        item.text = reinterpret_cast<const char*>(lParam);

    std::lock_guard<std::mutex> hold(m_lock);
    // Tickets start at 1 and restart at 1 when the counter turns non-positive, so 0 is never a
    // ticket.
    if (++m_lastTicket <= 0) m_lastTicket = 1;
    m_entries.push_back(Entry{m_lastTicket, item});
    return m_lastTicket;
}

bool CSyncQueue::Take(UINT message, LPARAM ticket, SyncItem* item) {
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->ticket != ticket) continue;
        // A ticket arriving with another message code fails and leaves its item queued.
        if (it->item.message != message) return false;
        *item = it->item;
        m_entries.erase(it);
        return true;
    }
    return false;
}

void CSyncQueue::Drop(LPARAM ticket) {
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->ticket == ticket) {
            m_entries.erase(it);
            return;
        }
    }
}

void CSyncQueue::Clear() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_entries.clear();
}
