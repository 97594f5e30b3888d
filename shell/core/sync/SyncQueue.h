// Sync messages posted from inside the process wait here with their parameters and texts. The
// window message carries only the item's ticket, so a message that another process posts to the
// sync window finds no item and does nothing, and no pointer ever travels in a message.
#pragma once

#include <windows.h>

#include <deque>
#include <mutex>

#include "fw/String.h"

struct SyncItem {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    CString text;  // copy of the text the caller pointed to (codes 4007, 4008, 4010)
};

class CSyncQueue {
public:
    // The numbered codes 4001 to 4018 travel with tickets; other messages are passed as they are.
    static bool IsSyncCode(UINT message) { return message >= 4001 && message <= 4018; }

    // Copies the caller's parameters (and the text its pointer names) and returns the item's ticket.
    LPARAM Put(UINT message, WPARAM wParam, LPARAM lParam);
    // Removes and hands out the item of that ticket when it was put for that message.
    bool Take(UINT message, LPARAM ticket, SyncItem* item);
    void Drop(LPARAM ticket);
    void Clear();

private:
    struct Entry {
        LPARAM ticket;
        SyncItem item;
    };

    std::mutex m_lock;
    std::deque<Entry> m_entries;
    LONG m_lastTicket = 0;
};
