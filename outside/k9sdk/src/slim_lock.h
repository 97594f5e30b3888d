// A mutex and a condition over the system's slim reader/writer lock and condition variable. The
// threads of a connection hand every answer over through them; the C++ library's own mutex and
// condition go through kernel objects here and cost many times more per hand-over.
#pragma once

#include <windows.h>

#include <chrono>
#include <mutex>

namespace k9sdk {

class SlimMutex {
public:
    SlimMutex() = default;
    SlimMutex(const SlimMutex&) = delete;
    SlimMutex& operator=(const SlimMutex&) = delete;

    void lock() { AcquireSRWLockExclusive(&m_lock); }
    void unlock() { ReleaseSRWLockExclusive(&m_lock); }
    bool try_lock() { return TryAcquireSRWLockExclusive(&m_lock) != 0; }
    SRWLOCK* native() { return &m_lock; }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
};

class SlimCondition {
public:
    SlimCondition() = default;
    SlimCondition(const SlimCondition&) = delete;
    SlimCondition& operator=(const SlimCondition&) = delete;

    void notify_all() { WakeAllConditionVariable(&m_condition); }

    template <typename Predicate>
    void wait(std::unique_lock<SlimMutex>& lock, Predicate ready) {
        while (!ready()) SleepConditionVariableSRW(&m_condition, lock.mutex()->native(), INFINITE, 0);
    }

    // The predicate's last value, once it holds or the time is up.
    template <typename Predicate>
    bool wait_for(std::unique_lock<SlimMutex>& lock, std::chrono::milliseconds limit, Predicate ready) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!ready()) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return ready();
            // Rounded up, so that the last wait does not end just before the limit.
            DWORD wait = left.count() >= INFINITE - 1 ? INFINITE - 1 : static_cast<DWORD>(left.count()) + 1;
            SleepConditionVariableSRW(&m_condition, lock.mutex()->native(), wait, 0);
        }
        return true;
    }

private:
    CONDITION_VARIABLE m_condition = CONDITION_VARIABLE_INIT;
};

}  // namespace k9sdk
