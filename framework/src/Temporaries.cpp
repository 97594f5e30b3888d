// The per-thread store of temporary wrappers behind FromHandle.
#include "Temporaries.h"

#include <windows.h>

#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace {

// Orders keys by kind, then thread, then handle. The same handle can therefore hold one wrapper
// per kind on each thread, and a lookup made on one thread never returns another thread's wrapper.
struct Key {
    FwTempKind kind;
    DWORD thread;
    const void* handle;
    bool operator<(const Key& other) const {
        return std::tie(kind, thread, handle) < std::tie(other.kind, other.thread, other.handle);
    }
};

struct Entry {
    void* wrapper;
    // The store never frees a wrapper itself. This function, supplied by the caller, frees it when
    // the owning thread's entries are dropped.
    void (*release)(void*);
};

std::mutex g_lock;
std::map<Key, Entry>& Store() {
    static std::map<Key, Entry> store;
    return store;
}

}  // namespace

void* FwFindTemporary(FwTempKind kind, const void* handle) {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = Store().find(Key{kind, GetCurrentThreadId(), handle});
    return it == Store().end() ? nullptr : it->second.wrapper;
}

void FwKeepTemporary(FwTempKind kind, const void* handle, void* wrapper, void (*release)(void*)) {
    std::lock_guard<std::mutex> lock(g_lock);
    // Replaces any entry that already has the same key, without releasing the old one. Callers
    // look up first, as CWnd::FromHandle does.
    Store()[Key{kind, GetCurrentThreadId(), handle}] = Entry{wrapper, release};
}

void FwDropTemporaries() {
    // The entries are collected and erased while the lock is held, then released once it is free.
    std::vector<Entry> dropped;
    {
        DWORD thread = GetCurrentThreadId();
        std::lock_guard<std::mutex> lock(g_lock);
        for (auto it = Store().begin(); it != Store().end();) {
            if (it->first.thread == thread) {
                dropped.push_back(it->second);
                // erase returns the next iterator, so the loop advances only in the else branch.
                it = Store().erase(it);
            } else {
                ++it;
            }
        }
    }
    // Released outside the lock: a wrapper's destructor may come back here.
    for (const Entry& entry : dropped) entry.release(entry.wrapper);
}
