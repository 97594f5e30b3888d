#include "PipeLink.h"

#include <string>
#include <vector>

namespace ipcorn {

namespace {

// A peer that sends more than this in one message is cut off rather than fed without bound.
const size_t kLargestMessage = 64u << 20;
// A peer that has left a message untaken this long is cut off: a sender never waits on it longer.
const DWORD kUntakenWriteMs = 60000;

}  // namespace

PipeLink::PipeLink(int handle, HANDLE pipe, Dispatcher& events)
    : m_handle(handle),
      m_pipe(pipe),
      m_events(events),
      m_stopEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_readEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_writeEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

PipeLink::~PipeLink() {
    Stop();
    CloseHandle(m_pipe);
    CloseHandle(m_stopEvent);
    CloseHandle(m_readEvent);
    CloseHandle(m_writeEvent);
}

void PipeLink::StartReading() { m_reader = std::thread(&PipeLink::Read, this); }

void PipeLink::Stop() {
    m_stopped.store(true);
    SetEvent(m_stopEvent);
    if (m_reader.joinable() && m_reader.get_id() != std::this_thread::get_id()) m_reader.join();
}

int PipeLink::Send(const void* data, int count) {
    std::string copy(static_cast<const char*>(data), static_cast<size_t>(count));
    std::lock_guard<std::mutex> hold(m_writeLock);
    if (m_stopped.load() || m_finished.load() || m_cut.load()) return -2;
    OVERLAPPED overlapped = {};
    overlapped.hEvent = m_writeEvent;
    DWORD waited = WAIT_OBJECT_0;
    if (!WriteFile(m_pipe, copy.data(), static_cast<DWORD>(copy.size()), nullptr, &overlapped)) {
        DWORD error = GetLastError();
        if (error != ERROR_IO_PENDING) return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ? -2 : -3;
        HANDLE waits[2] = {m_writeEvent, m_stopEvent};
        // A peer that stops reading holds a sender no longer than the link's stop or the bound.
        waited = WaitForMultipleObjects(2, waits, FALSE, kUntakenWriteMs);
        if (waited != WAIT_OBJECT_0) CancelIo(m_pipe);
    }
    DWORD written = 0;
    if (GetOverlappedResult(m_pipe, &overlapped, &written, TRUE)) return written == copy.size() ? 0 : -3;
    if (m_stopped.load()) return -2;
    if (waited == WAIT_TIMEOUT) {
        // Part of the message may have gone: the peer could never read the link right again.
        Cut();
        return -2;
    }
    return -3;
}

void PipeLink::Cut() {
    m_cut.store(true);
    SetEvent(m_stopEvent);
}

void PipeLink::Read() {
    std::vector<char> chunk(64 * 1024);
    std::string message;
    for (;;) {
        if (WaitForSingleObject(m_stopEvent, 0) == WAIT_OBJECT_0) {
            if (m_cut.load() && !m_stopped.load()) break;
            return;
        }
        OVERLAPPED overlapped = {};
        overlapped.hEvent = m_readEvent;
        BOOL done = ReadFile(m_pipe, chunk.data(), static_cast<DWORD>(chunk.size()), nullptr, &overlapped);
        DWORD error = done ? ERROR_SUCCESS : GetLastError();
        if (error == ERROR_IO_PENDING) {
            HANDLE waits[2] = {m_readEvent, m_stopEvent};
            if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
                CancelIo(m_pipe);
                DWORD ignored;
                GetOverlappedResult(m_pipe, &overlapped, &ignored, TRUE);
                if (m_cut.load() && !m_stopped.load()) break;  // the peer is reported gone
                return;
            }
        } else if (!done && error != ERROR_MORE_DATA) {
            break;  // the other end closed or the pipe failed
        }
        DWORD got = 0;
        BOOL whole = GetOverlappedResult(m_pipe, &overlapped, &got, FALSE);
        error = whole ? ERROR_SUCCESS : GetLastError();
        if (whole || error == ERROR_MORE_DATA) {
            message.append(chunk.data(), got);
            if (message.size() > kLargestMessage) break;
            if (whole) {
                if (!message.empty()) m_events.Post(IPC_EVENT_DATA, m_handle, std::move(message));
                message.clear();
            }
            continue;
        }
        break;  // the other end closed or the pipe failed
    }
    m_finished.store(true);
    m_events.Post(IPC_EVENT_CLIENT_DISCONNECTED, m_handle);
}

}  // namespace ipcorn
