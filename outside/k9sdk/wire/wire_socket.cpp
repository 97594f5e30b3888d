#include "wire_socket.h"

namespace k9wire {

namespace {

const long kStepMs = 100;

// True when the socket is ready within one step.
bool ReadyWithinStep(SOCKET link, bool forWriting) {
    fd_set ready;
    fd_set failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(link, &ready);
    FD_SET(link, &failed);
    timeval step = {0, kStepMs * 1000};
    int count = forWriting ? select(0, nullptr, &ready, &failed, &step)
                           : select(0, &ready, nullptr, &failed, &step);
    return count > 0;
}

}  // namespace

bool MakeNonBlocking(SOCKET link) {
    u_long nonBlocking = 1;
    return ioctlsocket(link, FIONBIO, &nonBlocking) == 0;
}

LinkReceiver::LinkReceiver(SOCKET link) : m_link(link), m_arrived(WSACreateEvent()) {}

LinkReceiver::~LinkReceiver() {
    if (m_arrived != WSA_INVALID_EVENT) WSACloseEvent(m_arrived);
}

int LinkReceiver::ReceiveSome(char* buffer, int size, const std::atomic<bool>& giveUp) {
    if (m_arrived == WSA_INVALID_EVENT) {
        // Without an event: wait for readiness in steps, then read.
        while (!giveUp) {
            if (!ReadyWithinStep(m_link, false)) continue;
            int received = recv(m_link, buffer, size, 0);
            if (received >= 0) return received;
            if (WSAGetLastError() != WSAEWOULDBLOCK) return -1;
        }
        return -1;
    }
    if (giveUp) return -1;
    WSABUF room = {static_cast<u_long>(size), buffer};
    WSAOVERLAPPED pending = {};
    pending.hEvent = m_arrived;
    DWORD received = 0;
    DWORD flags = 0;
    if (WSARecv(m_link, &room, 1, &received, &flags, &pending, nullptr) != 0) {
        if (WSAGetLastError() != WSA_IO_PENDING) return -1;
        // The receive stays with the system; each step looks whether the owner gave the link up.
        while (WSAWaitForMultipleEvents(1, &m_arrived, FALSE, kStepMs, FALSE) == WSA_WAIT_TIMEOUT) {
            if (giveUp) {
                CancelIo(reinterpret_cast<HANDLE>(m_link));
                WSAGetOverlappedResult(m_link, &pending, &received, TRUE, &flags);
                return -1;
            }
        }
    }
    // Also after a receive that completed at once: its result is read the same way.
    if (!WSAGetOverlappedResult(m_link, &pending, &received, TRUE, &flags)) return -1;
    return static_cast<int>(received);
}

int SendWithoutWaiting(SOCKET link, const char* bytes, size_t length) {
    if (length > (1u << 20)) length = 1u << 20;
    int written = send(link, bytes, static_cast<int>(length), 0);
    if (written >= 0) return written;
    return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
}

bool SendWhole(SOCKET link, const std::string& bytes, const std::atomic<bool>& giveUp) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        if (giveUp) return false;
        size_t chunk = bytes.size() - sent;
        if (chunk > (1u << 20)) chunk = 1u << 20;
        int written = send(link, bytes.data() + sent, static_cast<int>(chunk), 0);
        if (written > 0) {
            sent += static_cast<size_t>(written);
        } else if (written < 0 && WSAGetLastError() == WSAEWOULDBLOCK) {
            ReadyWithinStep(link, true);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace k9wire
