// What test fakes were asked, one text per call ("<object>.<call>(<arguments>)"), in the order
// the calls came, written from any thread.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

namespace shellfakes {

class CallRecord {
public:
    void Add(const std::string& call);
    std::vector<std::string> Calls() const;
    void Clear();
    // The calls that start with prefix, in order.
    std::vector<std::string> Starting(const std::string& prefix) const;
    bool Has(const std::string& call) const;
    bool HasStarting(const std::string& prefix) const { return !Starting(prefix).empty(); }
    int Count(const std::string& call) const;
    // Waits until a call starting with prefix is recorded (up to timeoutMs).
    bool WaitFor(const std::string& prefix, DWORD timeoutMs = 15000) const;

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_calls;
};

// The record of the test program, shared by its fakes.
CallRecord& Calls();

}  // namespace shellfakes
