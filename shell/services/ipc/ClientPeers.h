// Which peer of the IPC server is the quote client, and the packets waiting to be acted on. A
// connecting peer is only a candidate: what it sends is held (up to a bound) until its 4001
// reports a window of the client process, then acted on in the order it came; a candidate that
// leaves unproven goes with what it sent; a peer cut off is not heard again until it leaves. Safe
// from any thread; one caller at a time drains.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

class CClientPeers {
public:
    // TRUE for a window of the client process the shell started.
    typedef std::function<BOOL(HWND)> WindowCheck;

    // What to act on: a received packet of the client; or, when a peer has just proved to be the
    // client, the window its 4001 reported; or the client's departure.
    struct Arrival {
        int peer = 0;
        std::string packet;
        HWND provenWindow = nullptr;
        bool clientLeft = false;
    };

    // What a candidate may hold before its proof; later packets are dropped.
    static const size_t kHeldBytesPerPeer = 256 * 1024;

    // A packet that parsed, with the window when it is a 4001 that carries one. TRUE when there is
    // now something to act on: the client's packet, or a peer's proof with what it held before;
    // FALSE when the packet is held (a candidate's 4001 is kept as its claim, not as a packet) or
    // dropped.
    BOOL Admit(int peer, WORD functionId, const HWND* reportedWindow, const BYTE* data, int size,
               const WindowCheck& isClientWindow);
    // The client process became known: a candidate whose last 4001 named a window of it becomes
    // the client. TRUE when one did.
    BOOL ProveHeld(const WindowCheck& isClientWindow);
    // A peer left. TRUE when it was the client: its departure waits behind its packets.
    BOOL Disconnect(int peer);
    // The shell stopped talking to a peer that did not read: what it sends from now on is dropped
    // and it cannot prove itself again. TRUE when it was the client, which has then left.
    BOOL CutOff(int peer);
    // The client's peer handle; 0 when none.
    int ClientPeer();

    // Acting on arrivals: Drain runs act on each in order until none is left, unless another
    // caller already drains (it then takes these too).
    void Drain(const std::function<void(const Arrival&)>& act);

private:
    struct Candidate {
        HWND window = nullptr;  // the window of its last 4001
        std::deque<std::string> packets;
        size_t bytes = 0;
        bool overflowed = false;
    };
    // The candidate becomes the client; what it held goes in line, then its window. The caller
    // holds the lock.
    void PromoteLocked(std::map<int, Candidate>::iterator candidate);
    // The client is gone: its departure goes in line. The caller holds the lock.
    void ClientLeftLocked();

    std::mutex m_lock;  // guards all below; never held while acting
    std::map<int, Candidate> m_candidates;
    std::set<int> m_cutOff;  // until they leave
    std::deque<Arrival> m_waiting;
    int m_clientPeer = 0;
    bool m_draining = false;
};
