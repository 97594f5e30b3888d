// The two server testers. CServerTester probes every candidate in turn through the transfer
// library and keeps the fastest (used with a SOCKS proxy); CWinINetSvrTester probes up to ten at
// once through the platform's internet layer and takes the first answer (used otherwise).
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "update/UpdateTypes.h"

class CServerTester : public IServerTester {
public:
    CServerTester();
    ~CServerTester() override;
    void SetProxy(const UP_PROXY_CFG& proxy) override;
    void SetServers(const std::vector<UP_SERVER_CFG>& servers) override;
    void Test(int seconds) override;
    UP_SERVER_CFG GetBest() override;

private:
    static unsigned __stdcall ProbeThread(void* self);
    void Probe();

    int m_threadCount;
    std::vector<HANDLE> m_threads;
    UP_PROXY_CFG m_proxy;
    std::vector<UP_SERVER_CFG> m_servers;
    DWORD m_bestMs;
    CString m_bestAddress;
    int m_bestPort;
    CRITICAL_SECTION m_lock;
};

class CWinINetSvrTester : public IServerTester {
public:
    CWinINetSvrTester();
    ~CWinINetSvrTester() override;
    void SetProxy(const UP_PROXY_CFG& proxy) override;
    void SetServers(const std::vector<UP_SERVER_CFG>& servers) override;
    void Test(int seconds) override;
    UP_SERVER_CFG GetBest() override;

    // The URL a probe opens: lower-cased, "http://" in front, ":port" before the path.
    static std::string ProbeUrl(const char* address, int port);

    struct Shared;   // what the probes share with the tester; outlives a tester that gave up on them

private:
    int m_probeLimit;
    UP_PROXY_CFG m_proxy;
    std::vector<UP_SERVER_CFG> m_servers;
    CString m_bestAddress;
    int m_bestPort;
    std::shared_ptr<Shared> m_shared;   // holds the lock, the candidates and the best server
};
