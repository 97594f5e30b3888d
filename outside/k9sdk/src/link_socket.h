// Thin Winsock helpers for a connection's link: starting Winsock and connecting within a time.
#pragma once

#include <winsock2.h>

#include <string>

#include "server_list.h"

namespace k9sdk {

// Starts Winsock once for the process; false when it cannot start.
bool StartWinsock();
// A connected non-blocking TCP socket, or INVALID_SOCKET when the server cannot be reached
// within the time.
SOCKET ConnectWithin(const ServerAddress& server, DWORD timeoutMs);

}  // namespace k9sdk
