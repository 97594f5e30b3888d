#include "PipeServer.h"

#include "LinkTable.h"

namespace ipcorn {

namespace {

const DWORD kPipeBufferSize = 64 * 1024;

}  // namespace

PipeServer::PipeServer(int handle, const std::string& name)
    : m_handle(handle), m_name(name), m_events(handle), m_stopEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

PipeServer::~PipeServer() {
    Stop();
    CloseHandle(m_stopEvent);
}

HANDLE PipeServer::MakeInstance(bool first) const {
    std::string path = "\\\\.\\pipe\\" + m_name;
    // The first instance claims the name, so that no other process can have made it already;
    // peers on other machines are refused.
    DWORD openMode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
    DWORD pipeMode = PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT;
    HANDLE pipe = CreateNamedPipeA(path.c_str(), openMode, pipeMode | PIPE_REJECT_REMOTE_CLIENTS,
                                   PIPE_UNLIMITED_INSTANCES, kPipeBufferSize, kPipeBufferSize, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER)
        pipe = CreateNamedPipeA(path.c_str(), openMode, pipeMode, PIPE_UNLIMITED_INSTANCES, kPipeBufferSize,
                                kPipeBufferSize, 0, nullptr);
    return pipe;
}

int PipeServer::Start() {
    std::lock_guard<std::mutex> control(m_controlLock);
    if (m_running) return 0;
    HANDLE first = MakeInstance(true);
    if (first == INVALID_HANDLE_VALUE) return -2;
    ResetEvent(m_stopEvent);
    m_events.Start();
    m_events.Post(IPC_EVENT_SERVER_STARTED, 0);
    m_acceptor = std::thread(&PipeServer::Accept, this, first);
    m_running = true;
    return 0;
}

void PipeServer::Stop() {
    std::lock_guard<std::mutex> control(m_controlLock);
    if (!m_running) return;
    m_running = false;
    m_events.Halt();
    SetEvent(m_stopEvent);
    if (m_acceptor.joinable()) m_acceptor.join();
    std::vector<std::shared_ptr<PipeLink>> links;
    {
        std::lock_guard<std::mutex> hold(m_linksLock);
        links.swap(m_links);
    }
    // Stopping the links also frees a callback that waits in a send, so the join below can end.
    for (const auto& link : links) {
        RemoveLink(link->Handle());
        link->Stop();
    }
    links.clear();
    m_events.Join();
}

int PipeServer::Broadcast(const void* data, int count) {
    std::vector<std::shared_ptr<PipeLink>> links;
    {
        std::lock_guard<std::mutex> hold(m_linksLock);
        links = m_links;
    }
    int reached = 0;
    for (const auto& link : links)
        if (link->Send(data, count) == 0) ++reached;
    return reached;
}

void PipeServer::Accept(HANDLE instance) {
    HANDLE connectEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    for (;;) {
        if (instance == INVALID_HANDLE_VALUE) {
            instance = MakeInstance(false);
            if (instance == INVALID_HANDLE_VALUE) {
                if (WaitForSingleObject(m_stopEvent, 100) == WAIT_OBJECT_0) break;
                continue;
            }
        }
        OVERLAPPED overlapped = {};
        overlapped.hEvent = connectEvent;
        BOOL done = ConnectNamedPipe(instance, &overlapped);
        DWORD error = done ? ERROR_SUCCESS : GetLastError();
        // A peer that wrote and closed before the connect was asked for still has its packets
        // waiting in the pipe: it is taken like any other and leaves once they are read.
        bool connected = done || error == ERROR_PIPE_CONNECTED || error == ERROR_NO_DATA;
        if (error == ERROR_IO_PENDING) {
            HANDLE waits[2] = {connectEvent, m_stopEvent};
            DWORD unused = 0;
            if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
                CancelIo(instance);
                GetOverlappedResult(instance, &overlapped, &unused, TRUE);
                break;
            }
            connected = GetOverlappedResult(instance, &overlapped, &unused, FALSE) != FALSE;
        }
        if (connected) {
            Adopt(instance);
            instance = INVALID_HANDLE_VALUE;
        } else {
            // The instance failed: offer a fresh one, without spinning on a lasting fault.
            CloseHandle(instance);
            instance = INVALID_HANDLE_VALUE;
            if (WaitForSingleObject(m_stopEvent, 50) == WAIT_OBJECT_0) break;
        }
        if (WaitForSingleObject(m_stopEvent, 0) == WAIT_OBJECT_0) break;
    }
    if (instance != INVALID_HANDLE_VALUE) CloseHandle(instance);
    CloseHandle(connectEvent);
}

void PipeServer::Adopt(HANDLE pipe) {
    auto link = std::make_shared<PipeLink>(NewHandle(), pipe, m_events);
    std::vector<std::shared_ptr<PipeLink>> gone;
    {
        std::lock_guard<std::mutex> hold(m_linksLock);
        for (auto it = m_links.begin(); it != m_links.end();) {
            if ((*it)->Finished()) {
                gone.push_back(*it);
                it = m_links.erase(it);
            } else {
                ++it;
            }
        }
        m_links.push_back(link);
    }
    for (const auto& finished : gone) {
        RemoveLink(finished->Handle());
        finished->Stop();
    }
    AddLink(link);
    // The peer is announced before its reader can post any of its data.
    m_events.Post(IPC_EVENT_CLIENT_CONNECTED, link->Handle());
    link->StartReading();
}

}  // namespace ipcorn
