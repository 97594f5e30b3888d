/*
 * Picks the fastest of a list of update servers by timing a fetch of each one's update_flag.xml.
 * Test starts worker threads that take candidates from the shared list under the lock, erasing
 * each as it is taken, and blocks until all of them end; GetBest then reads the winner. SetProxy
 * and SetServers must come before Test, and a second Test needs the list set again.
 */
#include "ServerTesters.h"

#include <process.h>

#include "BodyBounds.h"
#include "Connection.h"

CServerTester::CServerTester() : m_threadCount(1), m_bestMs(0), m_bestPort(0) {
    InitializeCriticalSection(&m_lock);
}

CServerTester::~CServerTester() { DeleteCriticalSection(&m_lock); }

void CServerTester::SetProxy(const UP_PROXY_CFG& proxy) { m_proxy = proxy; }
void CServerTester::SetServers(const std::vector<UP_SERVER_CFG>& servers) { m_servers = servers; }

void CServerTester::Test(int seconds) {
    // The best time starts at the limit, so only a server faster than it is chosen; when none is,
    // GetBest gives an empty address and port 0.
    m_bestMs = static_cast<DWORD>(seconds) * 1000;
    m_bestAddress.Empty();
    m_bestPort = 0;
    for (int at = 0; at < m_threadCount; ++at) {
        HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &ProbeThread, this, 0, nullptr));
        if (thread) m_threads.push_back(thread);
    }
    if (!m_threads.empty())
        WaitForMultipleObjects(static_cast<DWORD>(m_threads.size()), m_threads.data(), TRUE, INFINITE);
    for (HANDLE thread : m_threads) CloseHandle(thread);
    m_threads.clear();
}

UP_SERVER_CFG CServerTester::GetBest() {
    UP_SERVER_CFG best;
    EnterCriticalSection(&m_lock);
    best.address = m_bestAddress;
    best.port = m_bestPort;
    LeaveCriticalSection(&m_lock);
    return best;
}

unsigned __stdcall CServerTester::ProbeThread(void* self) {
    try {
        static_cast<CServerTester*>(self)->Probe();
    } catch (...) {
        // A failed probe chooses nothing.
    }
    return 0;
}

void CServerTester::Probe() {
    CConnection connection;
    connection.SetProxy(m_proxy);
    for (;;) {
        UP_SERVER_CFG candidate;
        DWORD limitMs = 0;
        EnterCriticalSection(&m_lock);
        bool any = !m_servers.empty();
        if (any) {
            candidate = m_servers.front();
            m_servers.erase(m_servers.begin());
            limitMs = m_bestMs;
        }
        LeaveCriticalSection(&m_lock);
        if (!any) return;

        CString url = candidate.address + "/update_flag.xml";
        // A limit of 0 would mean no limit at all to the transfer library: never below a second.
        int seconds = static_cast<int>((limitMs + 999) / 1000);
        if (seconds < 1) seconds = 1;
        DWORD started = GetTickCount();
        // A body longer than any flag file is no answer, however fast it comes.
        if (!connection.Transfer(url, candidate.port, seconds, kFlagFileBytes, nullptr)) continue;
        // Unsigned subtraction keeps the difference right across the tick counter's wrap.
        DWORD elapsed = GetTickCount() - started;
        EnterCriticalSection(&m_lock);
        if (elapsed < m_bestMs) {
            m_bestMs = elapsed;
            m_bestAddress = candidate.address;
            m_bestPort = candidate.port;
        }
        LeaveCriticalSection(&m_lock);
    }
}
