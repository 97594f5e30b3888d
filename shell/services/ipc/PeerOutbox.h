// What the shell has handed over for each peer of the IPC server and not yet sent. The UI thread
// and the callback threads only queue a packet and return; each peer's packets go out in order on
// a sender thread of that peer's own, which alone calls into the module for it, so a peer that
// does not read holds nothing but its own sender. A peer that leaves too many bytes, or too old a
// packet, unsent is cut off: what waits for it is dropped and the owner is told on the watch thread.
#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class CPeerOutbox {
public:
    // Hands one packet to the module; may block as long as the module likes.
    typedef std::function<void(int peer, const std::string& packet)> SendFunction;
    // A peer was cut off; called on the outbox's watch thread with no lock held.
    typedef std::function<void(int peer)> CutOffFunction;

    struct Bounds {
        size_t unsentBytes;  // a peer whose unsent packets pass this many bytes is cut off
        DWORD oldestWaitMs;  // so is one whose oldest unsent packet has waited longer
    };
    static Bounds DefaultBounds();

    CPeerOutbox(SendFunction send, CutOffFunction cutOff);
    // Closes.
    ~CPeerOutbox();
    CPeerOutbox(const CPeerOutbox&) = delete;
    CPeerOutbox& operator=(const CPeerOutbox&) = delete;

    // The bounds from now on (tests shorten them).
    void SetBounds(const Bounds& bounds);
    // Queues a copy of the packet behind the peer's earlier ones: 0; -1 when the peer has been cut
    // off (until it is forgotten) or the outbox is closed.
    int Post(int peer, const std::string& packet);
    // The peer left: what waits for it is dropped; its handle may name a new peer later.
    void Forget(int peer);
    // Drops what waits, stops the watch and joins every thread. A sender still inside the module
    // is waited for: close after the module has been told to stop, which ends its sends.
    void Close();

private:
    typedef std::chrono::steady_clock Clock;
    struct Packet {
        std::string bytes;
        Clock::time_point handedAt;
    };
    // One peer's line; its sender thread keeps it alive until the thread ends.
    struct Line {
        std::deque<Packet> packets;  // the front one is in the module while sending
        size_t bytes = 0;
        bool dropped = false;        // cut off, forgotten or closed: the sender ends
        bool ended = false;          // the sender has left its loop
        std::condition_variable wake;
        std::thread sender;
    };

    void SendLoop(std::shared_ptr<Line> line, int peer);
    void WatchLoop();
    // Drops what the line holds and retires its thread. The caller holds the lock.
    void DropLocked(const std::shared_ptr<Line>& line);
    // Cuts the peer off: dropped, refused from now on, to be reported. The caller holds the lock.
    void CutOffLocked(int peer);
    // Tells the owner of each peer cut off, unless it has been forgotten meanwhile.
    void ReportCutOffs();
    // Joins the retired senders that have ended (all of them when closing). Not under the lock.
    void JoinRetired(bool all);

    const SendFunction m_send;
    const CutOffFunction m_cutOff;
    // Held while the owner is told of a cut-off, so that a peer forgotten first is never reported
    // after; taken before m_lock.
    std::mutex m_reportLock;
    std::mutex m_lock;  // guards all below; never held while calling the module or the owner
    Bounds m_bounds;
    bool m_closed = false;
    std::map<int, std::shared_ptr<Line>> m_lines;
    std::set<int> m_cutPeers;          // refused until forgotten
    std::deque<int> m_toReport;        // cut off, not yet reported to the owner
    std::vector<std::shared_ptr<Line>> m_retired;  // dropped lines whose sender may still run
    std::condition_variable m_watchWake;
    std::thread m_watch;  // started with the first packet
};
