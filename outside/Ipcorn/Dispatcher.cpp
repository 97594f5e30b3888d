/*
 * Each Start makes a fresh Run (queue, condition variable, halted flag) and a thread running the
 * static Deliver. That thread holds the owner, the shared Target and its own Run, never the
 * Dispatcher. Post and Halt fetch the current Run under m_lock, then work under the Run's lock.
 * Join takes the thread and drops m_run, so Posts are ignored until the next Start.
 */
#include "Dispatcher.h"

namespace ipcorn {

Dispatcher::Dispatcher(int owner) : m_owner(owner), m_target(std::make_shared<Target>()) {}

Dispatcher::~Dispatcher() {
    Halt();
    Join();
}

void Dispatcher::Start() {
    // Any earlier thread is halted and joined first, so a dispatcher has at most one delivery
    // thread.
    Halt();
    Join();
    std::lock_guard<std::mutex> hold(m_lock);
    m_run = std::make_shared<Run>();
    m_thread = std::thread(&Dispatcher::Deliver, m_owner, m_target, m_run);
}

void Dispatcher::Post(int event, int peer, std::string data) {
    std::shared_ptr<Run> run;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        run = m_run;
    }
    if (!run) return;
    std::lock_guard<std::mutex> hold(run->lock);
    if (run->halted) return;
    run->queue.push_back(Event{event, peer, std::move(data)});
    run->wake.notify_one();
}

void Dispatcher::Halt() {
    std::shared_ptr<Run> run;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        run = m_run;
    }
    if (!run) return;
    std::lock_guard<std::mutex> hold(run->lock);
    run->halted = true;
    run->queue.clear();
    run->wake.notify_one();
}

void Dispatcher::Join() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        thread = std::move(m_thread);
        m_run.reset();
    }
    if (!thread.joinable()) return;
    // A thread cannot join itself. Called from inside a callback, the thread is detached and ends
    // by itself once the callback returns and it sees the flag set by Halt.
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();
    else
        thread.join();
}

void Dispatcher::Deliver(int owner, std::shared_ptr<Target> target, std::shared_ptr<Run> run) {
    for (;;) {
        Event event;
        {
            std::unique_lock<std::mutex> hold(run->lock);
            run->wake.wait(hold, [&] { return run->halted || !run->queue.empty(); });
            // Halted is checked before the queue, so nothing more is delivered after Halt even if
            // events remain.
            if (run->halted) return;
            event = std::move(run->queue.front());
            run->queue.pop_front();
        }
        // The callback and custom data are read afresh for each event and called outside the lock.
        // An event that arrives while no callback is set is discarded.
        IPC_CALLBACK callback = target->callback.load();
        if (!callback) continue;
        IPC_EVENT_INFO info = {};
        info.peer = event.peer;
        // Empty data reaches the callback as a null pointer with size 0.
        info.data = event.data.empty() ? nullptr : reinterpret_cast<const BYTE*>(event.data.data());
        info.size = static_cast<int>(event.data.size());
        info.customData = target->customData.load();
        callback(owner, event.code, &info);
    }
}

}  // namespace ipcorn
