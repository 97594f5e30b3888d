// The one thread on which the events of a server (or of a client connection) reach its callback,
// one at a time in the order they were posted. Nothing is delivered once Halt has been called,
// and after Join no callback is running.
#pragma once

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Ipcorn.h"

namespace ipcorn {

class Dispatcher {
public:
    // owner: the handle passed as the callback's first argument.
    explicit Dispatcher(int owner);
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    void SetCallback(IPC_CALLBACK callback) { m_target->callback.store(callback); }
    void SetCustomData(void* customData) { m_target->customData.store(customData); }

    // Starts a fresh thread with an empty queue.
    void Start();
    // Queues an event; dropped when not started or halted. The bytes are copied.
    void Post(int event, int peer, std::string data = std::string());
    // Stops delivering and drops what waits; a callback in progress runs to its end.
    void Halt();
    // Waits for the thread to end; from inside a callback it lets the thread end by itself.
    void Join();

private:
    struct Target {
        std::atomic<IPC_CALLBACK> callback{nullptr};
        std::atomic<void*> customData{nullptr};
    };
    struct Event {
        int code;
        int peer;
        std::string data;
    };
    // One per started thread, shared with it, so a thread left to end by itself never touches
    // a dispatcher that is gone or restarted.
    struct Run {
        std::mutex lock;
        std::condition_variable wake;
        std::deque<Event> queue;
        bool halted = false;
    };
    static void Deliver(int owner, std::shared_ptr<Target> target, std::shared_ptr<Run> run);

    const int m_owner;
    std::shared_ptr<Target> m_target;
    std::mutex m_lock;  // guards m_run and m_thread
    std::shared_ptr<Run> m_run;
    std::thread m_thread;
};

}  // namespace ipcorn
