// The IPC link with the quote and trade client ("IIPCInterface"): each call builds one packet
// and sends it to the client; the client window handle is kept here.
#pragma once

#include <windows.h>

#include "fw/String.h"

// Every SendToClientByIPC_* builds one packet and sends it to the client at once, also while an
// earlier request is unanswered; the result is the IPC module's, negative when nothing was sent.
class IIPCInterface {
public:
    // Empty before the server has started.
    virtual CString GetServerName() = 0;
    virtual int SendToClientByIPC_1005(int businessType, CString account) = 0;
    virtual int SendToClientByIPC_1007() = 0;
    virtual int SendToClientByIPC_1014() = 0;
    virtual int SendToClientByIPC_1018() = 0;
    virtual int SendToClientByIPC_1015(int mode) = 0;
    virtual int SendToClientByIPC_1012(int businessType, CString account) = 0;
    virtual int SendToClientByIPC_1001() = 0;
    virtual int SendToClientByIPC_1017(int businessType, CString account, CString code, int direct,
                                       CString transcode, float balance) = 0;
    virtual int SendToClientByIPC_1011(int market, CString code, int direction, float price, int hands) = 0;
    // Keeps the client's top window and has the main window adopt it; a window that is not the
    // client's is refused. GetClientWindow: NULL once the window is gone.
    virtual void SetClientWindow(HWND window) = 0;
    virtual HWND GetClientWindow() = 0;
    virtual int SendToClientByIPC_Login(int functionId, int success, CString message, int businessType,
                                        CString account) = 0;
    virtual int SendToClientByIPC_1020(const BYTE* bytes, int count) = 0;
    virtual int SendToClientByIPC_SelfCode(CString list) = 0;
    virtual int SendToClientByIPC_1021(int window, int type) = 0;
    virtual int SendToClientByIPC_1019(const BYTE* bytes, int count) = 0;
    virtual int SendToClientByIPC_4005(int market, CString code) = 0;
    virtual int SendToClientByIPC_1024(int businessType, CString account, int market, CString code,
                                       int direction, float price, int hands) = 0;
    virtual int SendToClientByIPC_1026(CString params) = 0;
    virtual ~IIPCInterface() {}
    // 1017 with the balance as exact as the packet carries it: a float keeps about seven digits,
    // too few for fund amounts. Added after the slots above so that none of them moves; the float
    // slot stays for callers built against it and sends its value widened.
    virtual int SendToClientByIPC_1017Double(int businessType, CString account, CString code, int direct,
                                             CString transcode, double balance) = 0;
};

// What the application, which creates, starts, stops and deletes the adapter, calls on it.
class IIPCAdapterObject : public IIPCInterface {
public:
    // TRUE when the IPC server runs (or already ran).
    virtual BOOL InitIPCService() = 0;
    virtual void StopIPCService() = 0;
    // The id of the quote and trade client process the shell has just started (0: none). Any
    // local program can read the server's name from that client's command line, so only a peer
    // that reports a window of this process is taken as the client.
    virtual void SetClientProcessId(DWORD processId) { (void)processId; }
};
