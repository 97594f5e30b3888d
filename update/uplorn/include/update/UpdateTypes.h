// Records that the update client's parts hand each other: the proxy, a file-list entry, the
// server tester's contract and the progress target of a transfer.
#pragma once

#include <windows.h>

#include <vector>

#include "fw/String.h"
#include "update/UpdateHelper.h"

// The proxy of every transfer. Kind 0 is an HTTP proxy, or none when the address is empty;
// 1 SOCKS4, 2 SOCKS4A, 3 SOCKS5.
struct UP_PROXY_CFG {
    int kind = 0;
    CString address;
    int port = 80;
    CString user;
    CString password;
};

// One entry of a file list (update.xml, config_update.xml).
struct UP_FILE_ITEM {
    CString name;
    CString path;
    CString checksum;
    int size = 0;
    CString servername;
    CString serverpath;
    int compressed = 0;
};

// Picks the update server: the candidates are probed once by Test, and GetBest answers after it.
class IServerTester {
public:
    virtual ~IServerTester() {}
    virtual void SetProxy(const UP_PROXY_CFG& proxy) = 0;
    virtual void SetServers(const std::vector<UP_SERVER_CFG>& servers) = 0;
    virtual void Test(int seconds) = 0;
    virtual UP_SERVER_CFG GetBest() = 0;
};

// Told about one transfer as the transfer library reports it.
class IDownloadProgressNotify {
public:
    virtual void OnDownloadBegin(void* transfer, double total) = 0;
    virtual void OnDownloadProgress(void* transfer, double now, double total) = 0;
    virtual void OnDownloadEnd(void* transfer, double total) = 0;
    virtual ~IDownloadProgressNotify() {}
};
