/*
 * Connects a connection's link over Winsock, and StartWinsock must have succeeded before
 * ConnectWithin opens a socket. ConnectWithin resolves the host as IPv4 TCP and uses only the
 * first address found. It connects in non-blocking mode so that select can bound the wait.
 */
#include "link_socket.h"

#include <ws2tcpip.h>

#include <mutex>

#include "wire_socket.h"

namespace k9sdk {

bool StartWinsock() {
    static std::once_flag started;
    static bool ready = false;
    // call_once makes later and concurrent callers wait for the one WSAStartup and then reuse its
    // result, so a failed start is never retried.
    std::call_once(started, [] {
        WSADATA data;
        ready = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    });
    return ready;
}

SOCKET ConnectWithin(const ServerAddress& server, DWORD timeoutMs) {
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    std::string port = std::to_string(server.port);
    if (getaddrinfo(server.host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
        return INVALID_SOCKET;
    }
    SOCKET link = socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    if (link == INVALID_SOCKET) {
        freeaddrinfo(found);
        return INVALID_SOCKET;
    }
    // Room for a whole file chunk's answer, so that it arrives in one read.
    int receiveBuffer = 1 << 20;
    setsockopt(link, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receiveBuffer), sizeof receiveBuffer);
    // Non-blocking from the start: the time limit holds, and reads and writes go in steps.
    k9wire::MakeNonBlocking(link);
    bool connected = connect(link, found->ai_addr, static_cast<int>(found->ai_addrlen)) == 0;
    freeaddrinfo(found);
    if (!connected && WSAGetLastError() == WSAEWOULDBLOCK) {
        fd_set writable;
        fd_set failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(link, &writable);
        FD_SET(link, &failed);
        // Splits the limit into seconds and microseconds: 2500 ms gives 2 s and 500000 µs.
        timeval wait = {static_cast<long>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000) * 1000};
        // A failed connect marks the socket in the failed set rather than the writable one, so it
        // stays unconnected; SO_ERROR confirms that a writable socket really connected.
        if (select(0, nullptr, &writable, &failed, &wait) == 1 && FD_ISSET(link, &writable)) {
            int error = 0;
            int size = sizeof error;
            getsockopt(link, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
            connected = error == 0;
        }
    }
    if (!connected) {
        closesocket(link);
        return INVALID_SOCKET;
    }
    // Disables Nagle's algorithm so small frames go out at once.
    BOOL noDelay = TRUE;
    setsockopt(link, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
               sizeof noDelay);
    return link;
}

}  // namespace k9sdk
