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

int ReceiveSome(SOCKET link, char* buffer, int size, const std::atomic<bool>& giveUp) {
    while (!giveUp) {
        if (!ReadyWithinStep(link, false)) continue;
        int received = recv(link, buffer, size, 0);
        if (received >= 0) return received;
        if (WSAGetLastError() != WSAEWOULDBLOCK) return -1;
    }
    return -1;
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
