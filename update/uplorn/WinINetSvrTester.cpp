#include "ServerTesters.h"

#include <wininet.h>
#include <process.h>

#include <stdlib.h>

#include <algorithm>

#include "BodyBounds.h"

struct CWinINetSvrTester::Shared {
    CRITICAL_SECTION lock;
    std::vector<UP_SERVER_CFG> candidates;
    UP_PROXY_CFG proxy;
    CString bestAddress;
    int bestPort = 0;
    bool decided = false;              // the first probe to end has decided
    bool abandoned = false;            // the test is over: later answers are ignored
    std::vector<HINTERNET> sessions;   // open sessions, closed to cut short a probe that hangs

    Shared() { InitializeCriticalSection(&lock); }
    ~Shared() { DeleteCriticalSection(&lock); }
};

namespace {

struct ProbeStart {
    std::shared_ptr<CWinINetSvrTester::Shared> shared;
};

// Removes a session from the open ones; false when the tester closed it already.
bool ForgetSession(CWinINetSvrTester::Shared& shared, HINTERNET session) {
    EnterCriticalSection(&shared.lock);
    auto found = std::find(shared.sessions.begin(), shared.sessions.end(), session);
    bool own = found != shared.sessions.end();
    if (own) shared.sessions.erase(found);
    LeaveCriticalSection(&shared.lock);
    return own;
}

// The first probe to end decides, whatever it found: its server when its flag file was valid,
// otherwise none.
void Finish(CWinINetSvrTester::Shared& shared, const UP_SERVER_CFG* found) {
    EnterCriticalSection(&shared.lock);
    if (!shared.abandoned && !shared.decided) {
        shared.decided = true;
        if (found) {
            shared.bestAddress = found->address;
            shared.bestPort = found->port;
        }
    }
    LeaveCriticalSection(&shared.lock);
}

// The answer to a request whole, within the flag file's bound. False for a longer one (refused by
// its announced length before any of it is read) and for a read that fails.
bool ReadFlagAnswer(HINTERNET request, std::string* text) {
    char length[32] = {};
    DWORD size = sizeof length;
    if (HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, length, &size, nullptr) &&
        _strtoui64(length, nullptr, 10) > static_cast<unsigned long long>(kFlagFileBytes))
        return false;
    char buffer[4096];
    DWORD read = 0;
    for (;;) {
        if (!InternetReadFile(request, buffer, sizeof buffer, &read)) return false;
        if (read == 0) return true;
        if (static_cast<long long>(read) > kFlagFileBytes - static_cast<long long>(text->size())) return false;
        text->append(buffer, read);
    }
}

// Whether the flag file of the candidate answers through the session. The proxy credentials go
// on the request, where the internet layer looks for them when the proxy asks.
bool FetchFlagFile(HINTERNET session, const UP_SERVER_CFG& candidate, const UP_PROXY_CFG* proxy) {
    std::string url = CWinINetSvrTester::ProbeUrl(candidate.address, candidate.port);
    char host[256] = {}, path[2048] = {};
    URL_COMPONENTSA parts = {};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof host;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = sizeof path;
    if (!InternetCrackUrlA(url.c_str(), 0, 0, &parts)) return false;
    HINTERNET connection = InternetConnectA(session, host, parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 1);
    if (!connection) return false;
    HINTERNET request = HttpOpenRequestA(connection, "GET", path, nullptr, nullptr, nullptr,
                                         INTERNET_FLAG_TRANSFER_ASCII | INTERNET_FLAG_NO_CACHE_WRITE |
                                             INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_RELOAD,
                                         1);
    std::string text;
    if (request) {
        if (proxy && !proxy->user.IsEmpty())
            InternetSetOptionA(request, INTERNET_OPTION_PROXY_USERNAME, const_cast<char*>(proxy->user.GetString()),
                               proxy->user.GetLength() + 1);
        if (proxy && !proxy->password.IsEmpty())
            InternetSetOptionA(request, INTERNET_OPTION_PROXY_PASSWORD,
                               const_cast<char*>(proxy->password.GetString()), proxy->password.GetLength() + 1);
        DWORD status = 0, size = sizeof status;
        // An error page is no flag file, whatever it says.
        if (HttpSendRequestA(request, nullptr, 0, nullptr, 0) &&
            HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) &&
            status == HTTP_STATUS_OK && !ReadFlagAnswer(request, &text))
            text.clear();
        InternetCloseHandle(request);
    }
    InternetCloseHandle(connection);
    return text.compare(0, 13, "<last_version") == 0;
}

void Probe(CWinINetSvrTester::Shared& shared) {
    UP_SERVER_CFG candidate;
    UP_PROXY_CFG proxy;
    EnterCriticalSection(&shared.lock);
    bool any = !shared.candidates.empty() && !shared.abandoned;
    if (any) {
        candidate = shared.candidates.front();
        shared.candidates.erase(shared.candidates.begin());
        proxy = shared.proxy;
    }
    LeaveCriticalSection(&shared.lock);
    if (!any) return Finish(shared, nullptr);

    bool viaProxy = proxy.kind == 0 && !proxy.address.IsEmpty();
    CString proxyName;
    if (viaProxy) proxyName.Format("%s:%d", proxy.address.GetString(), proxy.port);
    HINTERNET session = InternetOpenA("TavlenUpdate", viaProxy ? INTERNET_OPEN_TYPE_PROXY : INTERNET_OPEN_TYPE_DIRECT,
                                      viaProxy ? proxyName.GetString() : nullptr, nullptr, 0);
    if (!session) return Finish(shared, nullptr);
    EnterCriticalSection(&shared.lock);
    bool late = shared.abandoned;
    if (!late) shared.sessions.push_back(session);
    LeaveCriticalSection(&shared.lock);
    if (late) {
        InternetCloseHandle(session);
        return;
    }
    bool valid = FetchFlagFile(session, candidate, viaProxy ? &proxy : nullptr);
    if (!ForgetSession(shared, session)) return;   // the tester closed it and gave up on us
    InternetCloseHandle(session);
    Finish(shared, valid ? &candidate : nullptr);
}

unsigned __stdcall ProbeThread(void* start) {
    std::unique_ptr<ProbeStart> owned(static_cast<ProbeStart*>(start));
    try {
        Probe(*owned->shared);
    } catch (...) {
        // A failed probe chooses nothing.
    }
    return 0;
}

}  // namespace

CWinINetSvrTester::CWinINetSvrTester() : m_probeLimit(10), m_bestPort(0), m_shared(std::make_shared<Shared>()) {}

CWinINetSvrTester::~CWinINetSvrTester() {}

void CWinINetSvrTester::SetProxy(const UP_PROXY_CFG& proxy) { m_proxy = proxy; }
void CWinINetSvrTester::SetServers(const std::vector<UP_SERVER_CFG>& servers) { m_servers = servers; }

std::string CWinINetSvrTester::ProbeUrl(const char* address, int port) {
    std::string url = std::string(address ? address : "") + "/update_flag.xml";
    for (char& ch : url)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (url.compare(0, 7, "http://") != 0) url = "http://" + url;
    size_t third = url.find('/', 7);
    if (third != std::string::npos) url.insert(third, ":" + std::to_string(port));
    return url;
}

void CWinINetSvrTester::Test(int seconds) {
    m_bestAddress.Empty();
    m_bestPort = 0;
    // Every test has its own shared state, so a probe left over from an earlier one changes nothing.
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    shared->candidates = m_servers;
    shared->proxy = m_proxy;
    m_shared = shared;
    m_servers.clear();

    // Each probe takes one candidate, so only the first ten are ever probed.
    int count = std::min(m_probeLimit, static_cast<int>(shared->candidates.size()));
    std::vector<HANDLE> threads;
    for (int at = 0; at < count; ++at) {
        ProbeStart* start = new ProbeStart{shared};
        HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &ProbeThread, start, 0, nullptr));
        if (thread)
            threads.push_back(thread);
        else
            delete start;
    }
    DWORD waited = WAIT_TIMEOUT;
    if (!threads.empty())
        waited = WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), FALSE,
                                        static_cast<DWORD>(seconds) * 1000);
    bool timedOut = waited == WAIT_TIMEOUT || waited == WAIT_FAILED;

    // Stop the probes still running: from now on their answers count for nothing, and closing
    // their sessions ends a read or a connect that hangs.
    std::vector<HINTERNET> sessions;
    EnterCriticalSection(&shared->lock);
    shared->abandoned = true;
    sessions.swap(shared->sessions);
    if (!timedOut) {
        m_bestAddress = shared->bestAddress;
        m_bestPort = shared->bestPort;
    }
    LeaveCriticalSection(&shared->lock);
    for (HINTERNET session : sessions) InternetCloseHandle(session);
    for (HANDLE thread : threads) CloseHandle(thread);
}

UP_SERVER_CFG CWinINetSvrTester::GetBest() {
    UP_SERVER_CFG best;
    best.address = m_bestAddress;
    best.port = m_bestPort;
    return best;
}
