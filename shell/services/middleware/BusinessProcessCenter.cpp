/*
 * Runs the process's single middleware connection. The constructor binds or loads the SDK, reads
 * the server entry and starts the heartbeat thread. BuildNet builds a configured connection under
 * m_netLock and starts the reconnect thread, which connects it each time the item's reconnect
 * event is set. Calls borrow the current connection through UseConnection and EndUse, which count
 * users under m_itemLock; a replaced connection waits in m_retired until that count is zero, so no
 * connection is released while a call still runs on it. The stop event ends both threads, and the
 * destructor joins them before it releases the connection, then the callback, then the SDK.
 */
#include "BusinessProcessCenter.h"

#include <cstring>

#include "HostBinding.h"
#include "LogClient.h"
#include "MIVCallback.h"
#include "shell/IToolInterfaces.h"
#include "shell/common/AppFolders.h"

namespace {

// Kept on the heap for the life of the process: callback threads of the SDK may still run
// while static objects are destroyed at exit.
std::mutex* g_instanceLock = new std::mutex;
// Created by GetInstance under g_instanceLock and never deleted.
CBusinessProcessCenter* g_instance = nullptr;
// Copied into the centre when GetInstance creates it and rewritten by SetProcessPushHooks, so
// hooks set before the first GetInstance still reach the centre.
MiddlewarePushHooks* g_processHooks = new MiddlewarePushHooks;

// Maps the tool object's proxy type to the SDK's proxy_type text, for example 3 to "socks5"; any
// other value gives NULL and proxy_type is left unset.
const char* ProxyTypeName(int type) {
    switch (type) {
    case 1: return "http";
    case 2: return "socks4";
    case 3: return "socks5";
    default: return nullptr;
    }
}

}  // namespace

CBusinessProcessCenter* CBusinessProcessCenter::GetInstance() {
    std::lock_guard<std::mutex> hold(*g_instanceLock);
    // Both the check and the creation run under the lock, so concurrent first calls all get the
    // same centre.
    if (!g_instance) g_instance = new CBusinessProcessCenter(CenterSettings(), *g_processHooks);
    return g_instance;
}

void CBusinessProcessCenter::SetProcessPushHooks(const MiddlewarePushHooks& hooks) {
    std::lock_guard<std::mutex> hold(*g_instanceLock);
    *g_processHooks = hooks;
    // Runs under the same lock as creation, so a centre made at the same moment gets these hooks
    // either at construction or from this call.
    if (g_instance) g_instance->SetPushHooks(hooks);
}

CBusinessProcessCenter::CBusinessProcessCenter(const CenterSettings& settings, const MiddlewarePushHooks& hooks)
    : m_settings(settings), m_hooks(hooks) {
    // Paths are formed by appending "config\\config.xml" and "k9sdk.dll" directly to this folder,
    // so it must end with a separator.
    m_appFolder = settings.appFolder.IsEmpty() ? GetAppFolder() : settings.appFolder;
    // Zeroed defaults come first, so a missing or partial config.xml still leaves a defined entry.
    ResetServerConfig(&m_server);
    // Without the SDK every later call reports its absence and no connection can be built.
    if (settings.sdk)
        m_sdk.Bind(*settings.sdk);
    else
        m_sdk.Initialize(m_appFolder);
    m_item.index = 0;
    // Auto-reset: each SetEvent wakes the reconnect thread for one connect round.
    m_item.reconnectEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // Auto-reset and created signalled, so the heartbeat thread's first wait returns at once and
    // the first heartbeat leaves heartbeatDelayMs after construction.
    m_heartbeatEvent = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    // Manual-reset: once set it stays signalled, so both threads and every later wait on it see
    // the stop.
    m_stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    InitConfig();
    // Started last, because the thread reads the events and settings made above.
    m_heartbeatThread = std::thread([this] { HeartbeatThread(); });
}

CBusinessProcessCenter::~CBusinessProcessCenter() {
    // The stop is signalled before the joins so both threads leave their waits and the joins
    // return.
    SetEvent(m_stopEvent);
    if (m_heartbeatThread.joinable()) m_heartbeatThread.join();
    if (m_reconnectThread.joinable()) m_reconnectThread.join();
    IK9Connection* connection = nullptr;
    {
        // The connection is taken out of the item first so no new UseConnection can get it, and
        // only then does the code wait for current users to finish.
        std::unique_lock<std::mutex> hold(m_itemLock);
        connection = m_item.connection;
        m_item.connection = nullptr;
        m_unused.wait(hold, [this] { return m_connectionUsers == 0; });
    }
    // Replaced connections are closed and released before the current one.
    ReleaseRetiredConnections();
    // Releasing the connection ends its callback thread; only then may the callback go.
    if (connection) connection->Release();
    // The callback is deleted only after every connection that calls it has been released.
    delete m_item.callback;
    m_item.callback = nullptr;
    // The SDK is unloaded only after all of its objects are gone.
    m_sdk.Uninitialize();
    CloseHandle(m_item.reconnectEvent);
    CloseHandle(m_heartbeatEvent);
    CloseHandle(m_stopEvent);
}

void CBusinessProcessCenter::SetPushHooks(const MiddlewarePushHooks& hooks) {
    std::lock_guard<std::mutex> hold(m_hooksLock);
    m_hooks = hooks;
}

int CBusinessProcessCenter::InitConfig() {
    CString path;
    path.Format("%sconfig\\config.xml", m_appFolder.GetString());
    return ReadServerConfig(path, &m_server);
}

int CBusinessProcessCenter::BuildNet() {
    // NetConnect returns 0 once Create succeeds; the actual connect happens later on the reconnect
    // thread.
    if (NetConnect(m_server, m_item, 0) == 0) return 0;
    CString address;
    // The address is only for the log line. It is read through UseConnection so the connection
    // cannot be released meanwhile, and it stays empty when no connection was made.
    if (IK9Connection* connection = UseConnection()) {
        int port = 0;
        address = connection->GetServerAddress(&port);
        EndUse();
    }
    LogLine(LOG_ERROR, __LINE__, "CBusinessProcessCenter::BuildNet", "连接K9失败：ip=%s", address.GetString());
    return -1;
}

int CBusinessProcessCenter::ReBuildNet() { return BuildNet(); }

int CBusinessProcessCenter::NetConnect(const K9_SERVER_CFG& entry, K9_CONNECTION_ITEM& item, int index) {
    (void)index;
    // Concurrent BuildNet and ReBuildNet calls are serialized, so two new connections never race
    // for the item.
    std::lock_guard<std::mutex> building(m_netLock);
    IK9Config* config = m_sdk.NewConfig();
    if (!config) return -1;
    // The config holds this added reference only while the connection is built, and releases it
    // right after NewConnection.
    config->AddRef();
    config->SetString("k9sdk", "servers", entry.servers);
    config->SetInt("k9sdk", "send_queue_size", entry.send_queue_size);
    config->SetInt("k9sdk", "if_error_log", 1);
    SetProxySettings(config);

    IK9Connection* connection = m_sdk.NewConnection(config);
    config->Release();
    if (!connection) return -1;
    // The item owns this one added reference; it is dropped through m_retired or by the
    // destructor.
    connection->AddRef();
    {
        std::lock_guard<std::mutex> hold(m_itemLock);
        // The connection replaced is released by the reconnect thread: its release waits for
        // its callback thread, which may be waiting on the UI thread that runs this.
        if (item.connection) m_retired.push_back(item.connection);
        item.connection = connection;
    }
    // The callback is made once and reused for every later connection.
    if (!item.callback) item.callback = new CMIVCallback(*this);

    // On failure the new connection stays in the item and the reconnect event is not set, so the
    // next BuildNet retires it.
    int created = connection->Create(item.callback);
    if (created != 0) {
        LogLine(LOG_ERROR, __LINE__, "CBusinessProcessCenter::NetConnect", "建立连接失败!");
        return created;
    }
    // The first successful Create starts the reconnect thread; later calls only set its event.
    if (!m_reconnectThread.joinable()) m_reconnectThread = std::thread([this] { ReconnectThread(); });
    SetEvent(item.reconnectEvent);
    return 0;
}

void CBusinessProcessCenter::SetProxySettings(IK9Config* config) {
    // Without the tool object the config gets no proxy section.
    IOtherInterface* other = static_cast<IOtherInterface*>(HostGetObject("IOTHERINTERFACE", ""));
    if (!other) return;
    ProxyConfig proxy;
    // Zeroed first, so any field GetProxy leaves unfilled reads as empty or 0.
    memset(&proxy, 0, sizeof proxy);
    // Proxy settings are written only when GetProxy succeeds and enable is non-zero.
    if (other->GetProxy(&proxy) && proxy.enable) {
        if (const char* type = ProxyTypeName(proxy.type)) config->SetString("proxy", "proxy_type", type);
        config->SetString("proxy", "ip", proxy.ip);
        config->SetInt("proxy", "port", proxy.port);
        config->SetString("proxy", "user_name", proxy.user_name);
        config->SetString("proxy", "password", proxy.user_pswd);
    }
    // The password stays in this copy no longer than needed.
    SecureZeroMemory(&proxy, sizeof proxy);
}

// Only index 0 exists; any other index gives NULL.
HANDLE CBusinessProcessCenter::GetConnectionEvent(int index) { return index == 0 ? m_item.reconnectEvent : nullptr; }

IK9Connection* CBusinessProcessCenter::GetConnection(int index) {
    if (index != 0) return nullptr;
    std::lock_guard<std::mutex> hold(m_itemLock);
    // The reference is added under the lock, so the connection cannot be replaced and released
    // between the read and the AddRef.
    if (m_item.connection) m_item.connection->AddRef();
    return m_item.connection;
}

IK9Connection* CBusinessProcessCenter::UseConnection() {
    std::lock_guard<std::mutex> hold(m_itemLock);
    if (!m_item.connection) return nullptr;
    // No reference is taken. The nonzero count keeps ReleaseRetiredConnections and the destructor
    // from releasing anything until every UseConnection that returned a connection is matched by
    // an EndUse.
    ++m_connectionUsers;
    return m_item.connection;
}

void CBusinessProcessCenter::EndUse() {
    std::lock_guard<std::mutex> hold(m_itemLock);
    // Wakes ReleaseRetiredConnections or the destructor, which wait for the count to reach zero.
    if (--m_connectionUsers == 0) m_unused.notify_all();
}

int CBusinessProcessCenter::SendBiz(int index, int function, IK9Packer* packer) {
    if (index != 0) return -1;
    IK9Connection* connection = UseConnection();
    if (!connection) return -1;
    int result = connection->SendBizMsg(function, packer, 0, 1, 0, 1, 0, 0);
    EndUse();
    return result;
}

void CBusinessProcessCenter::ReleaseRetiredConnections() {
    std::vector<IK9Connection*> retired;
    {
        // Calls that took a replaced connection before it was replaced finish first.
        std::unique_lock<std::mutex> hold(m_itemLock);
        // With nothing retired, the function returns at once without waiting for users.
        if (m_retired.empty()) return;
        // The count is shared across connections, so this also waits for calls still using the
        // current connection.
        m_unused.wait(hold, [this] { return m_connectionUsers == 0; });
        // Swapped out so that Close and Release run outside m_itemLock, since a release waits for
        // that connection's callback thread.
        retired.swap(m_retired);
    }
    for (IK9Connection* connection : retired) {
        connection->Close();
        connection->Release();
    }
}

void CBusinessProcessCenter::SetUserAccount(const CString& account) {
    std::lock_guard<std::mutex> hold(m_accountLock);
    m_userAccount = account;
}

CString CBusinessProcessCenter::GetUserAccount() {
    std::lock_guard<std::mutex> hold(m_accountLock);
    return m_userAccount;
}

void CBusinessProcessCenter::SetHeartbeatEvent() { SetEvent(m_heartbeatEvent); }

void CBusinessProcessCenter::ReconnectThread() {
    HANDLE waits[2] = {m_item.reconnectEvent, m_stopEvent};
    for (;;) {
        // Anything other than the reconnect event, whether the stop event or a failed wait, ends
        // the thread.
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) return;
        // Retries until Connect returns 0, no connection is left or stop is set. Retired
        // connections are freed on each round because NetConnect may have replaced the connection
        // since the last one.
        for (;;) {
            ReleaseRetiredConnections();
            IK9Connection* connection = UseConnection();
            if (!connection) break;
            int result = connection->Connect(m_settings.connectTimeoutMs);
            EndUse();
            if (result == 0) break;
            // With the defaults, a failed round takes up to about 10 s of connect timeout plus 100
            // ms of pause.
            if (WaitForSingleObject(m_stopEvent, m_settings.retryPauseMs) == WAIT_OBJECT_0) return;
        }
    }
}

void CBusinessProcessCenter::HeartbeatThread() {
    HANDLE waits[2] = {m_heartbeatEvent, m_stopEvent};
    for (;;) {
        // The timeout restarts on each wait. While heartbeat answers keep coming, a heartbeat
        // leaves about every 100 s plus the round trip; with no answer for 120 s, the account
        // subscribes again.
        DWORD woken = WaitForMultipleObjects(2, waits, FALSE, m_settings.subscriptionTimeoutMs);
        if (woken == WAIT_OBJECT_0) {
            // The delay is a wait on the stop event, so the destructor does not block for the full
            // delay.
            if (WaitForSingleObject(m_stopEvent, m_settings.heartbeatDelayMs) == WAIT_OBJECT_0) return;
            SendPacket_HeartPacket(GetUserAccount(), "");
        } else if (woken == WAIT_TIMEOUT) {
            SendPacket_AutoPushRegister(GetUserAccount(), "", 4);
        } else if (woken == WAIT_OBJECT_0 + 1) {
            return;
        } else {
            Sleep(100);  // a failed wait is not retried at full speed
        }
    }
}
