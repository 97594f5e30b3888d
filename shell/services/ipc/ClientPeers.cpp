/*
 * Decides which IPC peer is the quote client and queues what is to be acted on: packets of the
 * proven client go straight into the waiting line, a candidate's packets are held until a window
 * check proves it, and departures are queued behind the packets. Each public method takes the one
 * lock; Drain releases it while acting, so act may call back into this class.
 */
#include "ClientPeers.h"

BOOL CClientPeers::Admit(int peer, WORD functionId, const HWND* reportedWindow, const BYTE* data, int size,
                         const WindowCheck& isClientWindow) {
    if (peer == 0 || !data || size <= 0) return FALSE;
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_cutOff.count(peer)) return FALSE;
    if (peer == m_clientPeer) {
        Arrival arrival;
        arrival.peer = peer;
        arrival.packet.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
        m_waiting.push_back(std::move(arrival));
        return TRUE;
    }
    auto candidate = m_candidates.emplace(peer, Candidate()).first;
    if (functionId == 4001 && reportedWindow) {
        candidate->second.window = *reportedWindow;
        // The window stays stored even when it fails the check, so ProveHeld can promote this peer
        // once the client process becomes known.
        if (!isClientWindow(*reportedWindow)) return FALSE;
        PromoteLocked(candidate);
        return TRUE;
    }
    Candidate& held = candidate->second;
    // Once overflowed, a candidate holds nothing more, not even packets that would still fit.
    if (held.overflowed || held.bytes + static_cast<size_t>(size) > kHeldBytesPerPeer) {
        // Past the bound nothing more is held, so that what is acted on later has no gap.
        held.overflowed = true;
        return FALSE;
    }
    held.packets.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
    held.bytes += static_cast<size_t>(size);
    return FALSE;
}

BOOL CClientPeers::ProveHeld(const WindowCheck& isClientWindow) {
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto it = m_candidates.begin(); it != m_candidates.end(); ++it) {
        // Candidates are tried in ascending peer order and only the first whose window passes is
        // promoted.
        if (it->second.window && isClientWindow(it->second.window)) {
            PromoteLocked(it);
            return TRUE;
        }
    }
    return FALSE;
}

void CClientPeers::PromoteLocked(std::map<int, Candidate>::iterator candidate) {
    const int peer = candidate->first;
    for (std::string& packet : candidate->second.packets) {
        Arrival arrival;
        arrival.peer = peer;
        arrival.packet.swap(packet);
        m_waiting.push_back(std::move(arrival));
    }
    Arrival proof;
    proof.peer = peer;
    proof.provenWindow = candidate->second.window;
    m_waiting.push_back(std::move(proof));
    m_candidates.erase(candidate);
    m_clientPeer = peer;
}

BOOL CClientPeers::Disconnect(int peer) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_candidates.erase(peer);
    // Leaving ends a cut-off, so a later peer with the same handle is heard again; a departing
    // candidate's held packets are discarded.
    m_cutOff.erase(peer);
    if (peer == 0 || peer != m_clientPeer) return FALSE;
    ClientLeftLocked();
    return TRUE;
}

BOOL CClientPeers::CutOff(int peer) {
    if (peer == 0) return FALSE;
    std::lock_guard<std::mutex> hold(m_lock);
    m_candidates.erase(peer);
    m_cutOff.insert(peer);
    if (peer != m_clientPeer) return FALSE;
    ClientLeftLocked();
    return TRUE;
}

void CClientPeers::ClientLeftLocked() {
    Arrival left;
    left.peer = m_clientPeer;
    left.clientLeft = true;
    m_clientPeer = 0;
    m_waiting.push_back(std::move(left));
}

int CClientPeers::ClientPeer() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_clientPeer;
}

void CClientPeers::Drain(const std::function<void(const Arrival&)>& act) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // A nested or concurrent call returns at once; the running loop picks up whatever it
        // queued.
        if (m_draining) return;
        m_draining = true;
    }
    for (;;) {
        Arrival next;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_waiting.empty()) {
                m_draining = false;
                return;
            }
            next = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        try {
            // Runs without the lock, so act can admit or disconnect peers and the new arrivals
            // join this same loop.
            act(next);
        } catch (...) {
            // One packet's failure must not stop the ones behind it.
        }
    }
}
