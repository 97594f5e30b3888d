// The quote client stand-in's link with the shell: connects to the shell's IPC server through
// the Ipcorn.dll beside the program, reports the client window (4001), answers the login
// requests (1014, 1005) as its options say, and writes one line per packet and event it sees to
// "ipc_received.txt" beside the program.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>

#include "ClientOptions.h"
#include "ClientPackets.h"
#include "Ipcorn.h"

namespace standin {

class ClientLink {
public:
    ClientLink(const std::string& programFolder, const ClientOptions& options);
    ~ClientLink();  // disconnects
    ClientLink(const ClientLink&) = delete;
    ClientLink& operator=(const ClientLink&) = delete;

    // Connects and reports window; false (and a "connect-failed" line) when there is no link.
    bool Connect(HWND window);
    void Disconnect();
    // Appends one line to the record.
    void Record(const std::string& line);
    // Records "server-gone" now if the server no longer listens under its name. The link's own
    // notice of that comes later, on another thread, and is dropped when the program leaves first:
    // a client told to leave checks here, so that what it saw before the notice is recorded before it.
    void NoteServerGone();

private:
    static int CALLBACK OnEvent(int connection, int event, IPC_EVENT_INFO* info);
    void OnPacket(const std::string& bytes);
    void Answer(const ClientPacket& request);
    int Send(const ClientPacket& packet);
    void RecordServerGone();  // once, whichever thread sees it first

    const std::string m_recordFile;
    const std::string m_modulePath;
    const ClientOptions m_options;
    HMODULE m_module = nullptr;
    PFN_IPC_C_Connect m_connect = nullptr;
    PFN_IPC_C_Disconnect m_disconnect = nullptr;
    PFN_IPC_SendData m_send = nullptr;
    std::atomic<int> m_connection{0};
    std::atomic<bool> m_loggedInAtStart{false};
    std::atomic<bool> m_serverGone{false};
    std::mutex m_recordLock;
};

}  // namespace standin
