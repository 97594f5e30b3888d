// Reading and writing a non-blocking link socket in steps of at most 100 ms, so that a thread
// blocked on a link notices when its owner gives the link up (a shutdown alone does not wake
// a blocked receive everywhere).
#pragma once

#include <winsock2.h>

#include <atomic>
#include <string>

namespace k9wire {

// Makes the socket non-blocking; false when it cannot.
bool MakeNonBlocking(SOCKET link);
// Receives from one link. A receive is left waiting in the system (overlapped, with an event of
// the receiver's own) rather than polled for readiness and then read: under the emulation layer
// the tests run on, a readiness poll and the read after it cost twice the round trips to its
// server that one waiting receive does, on every answer.
class LinkReceiver {
public:
    explicit LinkReceiver(SOCKET link);
    ~LinkReceiver();
    LinkReceiver(const LinkReceiver&) = delete;
    LinkReceiver& operator=(const LinkReceiver&) = delete;

    // Bytes received (above 0), 0 when the peer closed, -1 on failure or once giveUp is set.
    int ReceiveSome(char* buffer, int size, const std::atomic<bool>& giveUp);

private:
    SOCKET m_link;
    WSAEVENT m_arrived;
};
// One send without waiting: the bytes the system took (0 when it would have to wait), or -1
// when the link failed.
int SendWithoutWaiting(SOCKET link, const char* bytes, size_t length);
// Sends every byte; false when the link fails or giveUp is set first.
bool SendWhole(SOCKET link, const std::string& bytes, const std::atomic<bool>& giveUp);

}  // namespace k9wire
