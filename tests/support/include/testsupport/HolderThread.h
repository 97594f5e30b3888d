// Another program that holds a file open from a thread of its own, sharing nothing, until it is
// told to let go, as a backup or sync tool may: every open of the file meanwhile is refused. The
// test waits for the holder, never for a time: the constructor returns once the file is held,
// LetGo once it is no longer.
#pragma once

#include <windows.h>

#include <string>
#include <thread>

namespace testsupport {

class HolderThread {
public:
    explicit HolderThread(const std::string& path)
        : m_letGo(CreateEventA(nullptr, TRUE, FALSE, nullptr)), m_held(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        m_thread = std::thread([this, path] { HoldUntilLetGo(path); });
        WaitForSingleObject(m_held, kWaitMs);
    }
    ~HolderThread() {
        LetGo();
        CloseHandle(m_letGo);
        CloseHandle(m_held);
    }
    HolderThread(const HolderThread&) = delete;
    HolderThread& operator=(const HolderThread&) = delete;

    // Whether the file was opened when the holder began.
    bool Holding() const { return m_holding; }
    // Closes the file on the holder's thread; returns when it is closed. From one thread at a time.
    void LetGo() {
        SetEvent(m_letGo);
        if (m_thread.joinable()) m_thread.join();
    }

private:
    static const DWORD kWaitMs = 30000;

    void HoldUntilLetGo(const std::string& path) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        m_holding = file != INVALID_HANDLE_VALUE;
        SetEvent(m_held);
        WaitForSingleObject(m_letGo, INFINITE);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }

    HANDLE m_letGo;
    HANDLE m_held;
    bool m_holding = false;
    std::thread m_thread;
};

}  // namespace testsupport
