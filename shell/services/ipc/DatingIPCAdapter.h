// The shell's end of the IPC link with the quote and trade client (registry object
// "IIPCInterface"): it runs the named IPC server, sends packets to the one client and dispatches
// the packets that client sends. Only a peer that has reported a window of the client process the
// shell started is the client: what another peer sends is held until it proves that (ClientPeers.h).
// No caller waits on a peer: packets are handed to the outbox, whose threads alone call the module
// to send (PeerOutbox.h); a client that stops reading is cut off and taken as gone.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

#include "ClientPeers.h"
#include "Ipcorn.h"
#include "PeerOutbox.h"
#include "fw/String.h"
#include "shell/IIPCInterface.h"

class CIPCFieldMap;
class CIPCLibrary;

class CDatingIPCAdapter : public IIPCAdapterObject {
public:
    // programFolder: the folder (with its trailing backslash) of Ipcorn.dll and of config\setting.xml.
    explicit CDatingIPCAdapter(const CString& programFolder);
    // Stops the server, releases the module and tells a client window still there to leave
    // ("CustomNotify", with a time limit).
    ~CDatingIPCAdapter() override;
    CDatingIPCAdapter(const CDatingIPCAdapter&) = delete;
    CDatingIPCAdapter& operator=(const CDatingIPCAdapter&) = delete;

    CString GetServerName() override;
    int SendToClientByIPC_1005(int businessType, CString account) override;
    int SendToClientByIPC_1007() override;
    int SendToClientByIPC_1014() override;
    int SendToClientByIPC_1018() override;
    int SendToClientByIPC_1015(int mode) override;
    int SendToClientByIPC_1012(int businessType, CString account) override;
    int SendToClientByIPC_1001() override;
    int SendToClientByIPC_1017(int businessType, CString account, CString code, int direct, CString transcode,
                               float balance) override;
    int SendToClientByIPC_1011(int market, CString code, int direction, float price, int hands) override;
    void SetClientWindow(HWND window) override;
    HWND GetClientWindow() override;
    int SendToClientByIPC_Login(int functionId, int success, CString message, int businessType,
                                CString account) override;
    int SendToClientByIPC_1020(const BYTE* bytes, int count) override;
    int SendToClientByIPC_SelfCode(CString list) override;
    int SendToClientByIPC_1021(int window, int type) override;
    int SendToClientByIPC_1019(const BYTE* bytes, int count) override;
    int SendToClientByIPC_4005(int market, CString code) override;
    int SendToClientByIPC_1024(int businessType, CString account, int market, CString code, int direction,
                               float price, int hands) override;
    int SendToClientByIPC_1026(CString params) override;
    int SendToClientByIPC_1017Double(int businessType, CString account, CString code, int direct, CString transcode,
                                     double balance) override;

    // Starts the server: TRUE when it runs (or already ran); FALSE after the error log of the
    // failed step (-1 load, -2 initialise, -3 create, -4 custom data, -5 name, -6 callback, -7 start).
    BOOL InitIPCService() override;
    // Stops and destroys the server, then drops what was not sent and ends the sending threads; a
    // second call does nothing.
    void StopIPCService() override;
    // A peer that reported a window of this process before the id was known becomes the client now;
    // what it sent meanwhile is acted on.
    void SetClientProcessId(DWORD processId) override;

    // The callback given to the IPC module; runs on the module's thread.
    static int CALLBACK IPCCallBack(int server, int event, IPC_EVENT_INFO* info);
    // One received packet: acted on when it comes from the client (or proves its peer to be the
    // client), else held for the peer's proof.
    void OnIPCDataReceive(IPC_EVENT_INFO* info);
    // The client left: its logins end.
    void OnClientDisconnected();

    // How long and how much a peer may leave unread before it is cut off (tests shorten them).
    void SetSendBounds(const CPeerOutbox::Bounds& bounds) { m_outbox.SetBounds(bounds); }

private:
    void OnClientConnected(int peer);
    void OnPeerDisconnected(int peer);
    // The outbox gave up on a peer that did not read; on its watch thread.
    void OnPeerCutOff(int peer);
    // The client's departure, after its last packet: its logins end, the main window is told.
    void OnClientLeft();
    // Acts on what waits, in the order it came (unless another thread already does).
    void ActOnArrivals();
    // Dispatch of one of the client's packets by its function id.
    void ActOnPacket(int peer, const std::string& packet);
    // TRUE for a window of the client process the shell started.
    BOOL IsClientProcessWindow(HWND window) const;
    void SetClientWindowThroughRegistry(HWND window);
    // Builds the packet and hands it over for the client (peer 0: the client); 0 when queued,
    // negative when there is no such peer, it has been cut off or the packet does not build.
    int Send(WORD functionId, const CIPCFieldMap& fields, int peer = 0);
    // On the outbox's sender of that peer: the one place the module is asked to send.
    void SendNow(int peer, const std::string& packet);

    const CString m_programFolder;
    std::unique_ptr<CIPCLibrary> m_library;  // held from a successful start to the destructor
    int m_server = 0;
    CString m_serverName;
    CClientPeers m_peers;
    CPeerOutbox m_outbox;  // its threads are joined by StopIPCService and the destructor
    std::atomic<HWND> m_clientWindow{nullptr};
    std::atomic<DWORD> m_clientProcessId{0};
};

// The adapter of the main program, over its own folder.
IIPCAdapterObject* CreateDatingIPCAdapter();
