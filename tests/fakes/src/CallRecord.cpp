/*
 * Fake calls are kept in a mutex-guarded vector that every accessor locks. Starting filters a copy
 * taken through Calls(), so the lock is not held while comparing. WaitFor polls that filter, and
 * Calls() gives one record per program, built on first use.
 */
#include "shellfakes/CallRecord.h"

namespace shellfakes {

void CallRecord::Add(const std::string& call) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_calls.push_back(call);
}

std::vector<std::string> CallRecord::Calls() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_calls;
}

void CallRecord::Clear() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_calls.clear();
}

std::vector<std::string> CallRecord::Starting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : Calls())
        if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    return found;
}

bool CallRecord::Has(const std::string& call) const { return Count(call) > 0; }

int CallRecord::Count(const std::string& call) const {
    std::lock_guard<std::mutex> hold(m_lock);
    int count = 0;
    for (const std::string& seen : m_calls)
        if (seen == call) ++count;
    return count;
}

bool CallRecord::WaitFor(const std::string& prefix, DWORD timeoutMs) const {
    const DWORD start = GetTickCount();
    for (;;) {
        if (HasStarting(prefix)) return true;
        // Unsigned subtraction keeps the elapsed time right even when GetTickCount wraps.
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(10);
    }
}

CallRecord& Calls() {
    static CallRecord record;
    return record;
}

}  // namespace shellfakes
