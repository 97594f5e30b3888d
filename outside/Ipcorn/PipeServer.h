// A named server: a message-mode pipe on this machine that accepts any number of peers, each
// announced before its data and reported when it leaves, all through one dispatcher.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Dispatcher.h"
#include "PipeLink.h"

namespace ipcorn {

class PipeServer {
public:
    PipeServer(int handle, const std::string& name);
    ~PipeServer();
    PipeServer(const PipeServer&) = delete;
    PipeServer& operator=(const PipeServer&) = delete;

    int Handle() const { return m_handle; }
    const std::string& Name() const { return m_name; }
    Dispatcher& Events() { return m_events; }

    // 0 when accepting (also when it already was); -2 when the pipe cannot be made.
    int Start();
    // Stops accepting, drops every peer and ends the callbacks: after it returns (unless it was
    // called from a callback) none runs and none follows.
    void Stop();
    // Sends to every peer; the number it reached.
    int Broadcast(const void* data, int count);

private:
    HANDLE MakeInstance(bool first) const;
    void Accept(HANDLE instance);
    void Adopt(HANDLE pipe);

    const int m_handle;
    const std::string m_name;
    Dispatcher m_events;
    HANDLE m_stopEvent;
    std::mutex m_controlLock;  // Start and Stop, never held by the server's own threads
    bool m_running = false;
    std::thread m_acceptor;
    std::mutex m_linksLock;
    std::vector<std::shared_ptr<PipeLink>> m_links;
};

}  // namespace ipcorn
