// A client's connection to a named server: its own pipe end and dispatcher, so that a program
// that plays the server's peer gets the server's packets on one thread as well.
#pragma once

#include <memory>
#include <string>

#include "Dispatcher.h"
#include "PipeLink.h"

namespace ipcorn {

class PipeClient {
public:
    explicit PipeClient(int handle);
    ~PipeClient();
    PipeClient(const PipeClient&) = delete;
    PipeClient& operator=(const PipeClient&) = delete;

    // Opens the server's pipe, waiting up to a few seconds while it is busy: 0; -2 when there is
    // no such server or it cannot be reached.
    int Connect(const std::string& serverName, IPC_CALLBACK callback, void* customData);
    // Closes the connection; no callback follows (unless called from one, which then ends).
    void Disconnect();

private:
    const int m_handle;
    Dispatcher m_events;
    std::shared_ptr<PipeLink> m_link;
};

}  // namespace ipcorn
