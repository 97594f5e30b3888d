#include "PeerOutbox.h"

#include <system_error>

namespace {

// The largest packets the shell sends are a 64 KB account block and a self-selected list of a few
// thousand codes; a peer that leaves dozens of those unread is not reading at all.
const size_t kUnsentBytesBound = 4u << 20;
// Unsent packets exist only once the peer has left its pipe full; an honest client busy at
// start-up empties it within seconds, and one that has not for half a minute has hung.
const DWORD kOldestWaitMs = 30000;

}  // namespace

CPeerOutbox::Bounds CPeerOutbox::DefaultBounds() { return Bounds{kUnsentBytesBound, kOldestWaitMs}; }

CPeerOutbox::CPeerOutbox(SendFunction send, CutOffFunction cutOff)
    : m_send(std::move(send)), m_cutOff(std::move(cutOff)), m_bounds(DefaultBounds()) {}

CPeerOutbox::~CPeerOutbox() { Close(); }

void CPeerOutbox::SetBounds(const Bounds& bounds) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_bounds = bounds;
    m_watchWake.notify_one();
}

int CPeerOutbox::Post(int peer, const std::string& packet) {
    JoinRetired(false);
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_closed || m_cutPeers.count(peer)) return -1;
    try {
        if (!m_watch.joinable()) m_watch = std::thread(&CPeerOutbox::WatchLoop, this);
        std::shared_ptr<Line>& line = m_lines[peer];
        if (!line) {
            line = std::make_shared<Line>();
            line->sender = std::thread(&CPeerOutbox::SendLoop, this, line, peer);
        }
        const bool wasEmpty = line->packets.empty();
        line->packets.push_back(Packet{packet, Clock::now()});
        line->bytes += packet.size();
        if (line->bytes > m_bounds.unsentBytes) {
            CutOffLocked(peer);
            return -1;
        }
        line->wake.notify_one();
        // The watch sleeps until the oldest packet it knows of is due: this one may be due sooner.
        if (wasEmpty) m_watchWake.notify_one();
        return 0;
    } catch (const std::system_error&) {
        // No thread could be started: the packet is not sent, as when the module refuses it.
        auto line = m_lines.find(peer);
        if (line != m_lines.end() && !line->second->sender.joinable()) m_lines.erase(line);
        return -1;
    }
}

void CPeerOutbox::Forget(int peer) {
    {
        std::lock_guard<std::mutex> reporting(m_reportLock);
        std::lock_guard<std::mutex> hold(m_lock);
        m_cutPeers.erase(peer);
        for (auto it = m_toReport.begin(); it != m_toReport.end();)
            it = *it == peer ? m_toReport.erase(it) : it + 1;
        auto line = m_lines.find(peer);
        if (line != m_lines.end()) {
            DropLocked(line->second);
            m_lines.erase(line);
        }
    }
    JoinRetired(false);
}

void CPeerOutbox::Close() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_closed = true;
        for (auto& line : m_lines) DropLocked(line.second);
        m_lines.clear();
        m_toReport.clear();
        m_watchWake.notify_one();
    }
    if (m_watch.joinable()) m_watch.join();
    JoinRetired(true);
}

void CPeerOutbox::SendLoop(std::shared_ptr<Line> line, int peer) {
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        line->wake.wait(hold, [&] { return line->dropped || !line->packets.empty(); });
        if (line->dropped) break;
        // A copy: a cut-off may empty the line while the module holds this packet.
        const std::string bytes = line->packets.front().bytes;
        hold.unlock();
        try {
            m_send(peer, bytes);
        } catch (...) {
            // A packet the module refused is lost like one it failed to deliver.
        }
        hold.lock();
        if (line->dropped) break;
        line->bytes -= bytes.size();
        line->packets.pop_front();
    }
    line->ended = true;
}

void CPeerOutbox::WatchLoop() {
    std::unique_lock<std::mutex> hold(m_lock);
    while (!m_closed) {
        const Clock::time_point now = Clock::now();
        const Clock::duration wait = std::chrono::milliseconds(m_bounds.oldestWaitMs);
        Clock::time_point next = Clock::time_point::max();
        std::vector<int> late;
        for (const auto& line : m_lines) {
            if (line.second->packets.empty()) continue;
            const Clock::time_point due = line.second->packets.front().handedAt + wait;
            if (due <= now)
                late.push_back(line.first);
            else if (due < next)
                next = due;
        }
        for (int peer : late) CutOffLocked(peer);
        if (!m_toReport.empty()) {
            hold.unlock();
            ReportCutOffs();
            JoinRetired(false);
            hold.lock();
            continue;
        }
        if (next == Clock::time_point::max())
            m_watchWake.wait(hold);
        else
            m_watchWake.wait_until(hold, next);
    }
}

void CPeerOutbox::CutOffLocked(int peer) {
    auto line = m_lines.find(peer);
    if (line != m_lines.end()) {
        DropLocked(line->second);
        m_lines.erase(line);
    }
    m_cutPeers.insert(peer);
    m_toReport.push_back(peer);
    m_watchWake.notify_one();
}

void CPeerOutbox::ReportCutOffs() {
    for (;;) {
        std::lock_guard<std::mutex> reporting(m_reportLock);
        int peer = 0;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_closed || m_toReport.empty()) return;
            peer = m_toReport.front();
            m_toReport.pop_front();
        }
        try {
            m_cutOff(peer);
        } catch (...) {
            // The owner's failure must not end the watch.
        }
    }
}

void CPeerOutbox::DropLocked(const std::shared_ptr<Line>& line) {
    line->dropped = true;
    line->packets.clear();
    line->bytes = 0;
    line->wake.notify_one();
    m_retired.push_back(line);
}

void CPeerOutbox::JoinRetired(bool all) {
    std::vector<std::thread> ended;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (auto it = m_retired.begin(); it != m_retired.end();) {
            if (all || (*it)->ended) {
                ended.push_back(std::move((*it)->sender));
                it = m_retired.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (std::thread& thread : ended)
        if (thread.joinable()) thread.join();
}
