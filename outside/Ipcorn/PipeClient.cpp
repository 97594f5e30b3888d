/*
 * A client connects to a server's named pipe and routes that connection's events through its own
 * dispatcher. Connect opens the pipe, switches it to message reads, starts the dispatcher, then
 * registers a PipeLink in the link table and starts its reader. Disconnect halts the dispatcher
 * first so nothing more is delivered, then removes and stops the link, then joins.
 */
#include "PipeClient.h"

#include "LinkTable.h"

namespace ipcorn {

namespace {

const DWORD kBusyWaitMs = 5000;

}  // namespace

PipeClient::PipeClient(int handle) : m_handle(handle), m_events(handle) {}

PipeClient::~PipeClient() { Disconnect(); }

int PipeClient::Connect(const std::string& serverName, IPC_CALLBACK callback, void* customData) {
    std::string path = "\\\\.\\pipe\\" + serverName;
    DWORD start = GetTickCount();
    HANDLE pipe = INVALID_HANDLE_VALUE;
    for (;;) {
        // Identification only: the server may learn who connects but cannot act as this user.
        pipe = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        if (pipe != INVALID_HANDLE_VALUE) break;
        // Only a busy pipe is retried, in waits of up to 200 ms, until 5 s have passed. The
        // unsigned tick subtraction stays correct across counter wraparound.
        if (GetLastError() != ERROR_PIPE_BUSY || GetTickCount() - start > kBusyWaitMs) return -2;
        WaitNamedPipeA(path.c_str(), 200);
    }
    DWORD mode = PIPE_READMODE_MESSAGE;
    if (!SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr)) {
        CloseHandle(pipe);
        return -2;
    }
    m_events.SetCallback(callback);
    m_events.SetCustomData(customData);
    // The dispatcher starts before the reader, since Post drops events while it is not started.
    m_events.Start();
    m_link = std::make_shared<PipeLink>(m_handle, pipe, m_events);
    AddLink(m_link);
    m_link->StartReading();
    return 0;
}

void PipeClient::Disconnect() {
    m_events.Halt();
    // m_link is null when never connected or already disconnected, so Disconnect may run twice, as
    // the destructor does.
    if (m_link) {
        RemoveLink(m_handle);
        m_link->Stop();
        m_link.reset();
    }
    m_events.Join();
}

}  // namespace ipcorn
