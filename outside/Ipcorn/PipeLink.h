// One connected end of a message-mode pipe: a reader thread that posts each message as a data
// event and the pipe's end as a leave event, and a send that any thread may call at any time. A
// peer that leaves a message untaken for a minute is cut off and reported as gone.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "Dispatcher.h"

namespace ipcorn {

class PipeLink {
public:
    // Takes over the pipe (opened for overlapped I/O, reading messages); events go to events,
    // which must outlive the reading.
    PipeLink(int handle, HANDLE pipe, Dispatcher& events);
    ~PipeLink();
    PipeLink(const PipeLink&) = delete;
    PipeLink& operator=(const PipeLink&) = delete;

    int Handle() const { return m_handle; }
    void StartReading();
    // Sends one message (the bytes copied first), waiting while the peer's pipe is full: 0; -2
    // when the link is stopped or gone, or the peer left it untaken past the bound (the link is
    // then cut); -3 when the pipe refused it.
    int Send(const void* data, int count);
    // Ends reading without a leave event, cuts short a waiting send, and joins the reader.
    void Stop();
    // TRUE once the reader has ended because the other end went away.
    bool Finished() const { return m_finished.load(); }

private:
    void Read();
    // Ends the link as if the peer had gone: no more sends, and a leave event.
    void Cut();

    const int m_handle;
    HANDLE m_pipe;
    Dispatcher& m_events;
    HANDLE m_stopEvent;
    HANDLE m_readEvent;
    HANDLE m_writeEvent;
    std::mutex m_writeLock;  // one message at a time; guards m_writeEvent
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_cut{false};
    std::thread m_reader;
};

}  // namespace ipcorn
