// CBusinessProcessCenter: the main program's one connection to the middleware. It reads the
// server from config\config.xml, builds the connection through k9sdk.dll (with the proxy of the
// tool object), keeps it connected on a reconnect thread and the push subscription alive on a
// heartbeat thread, sends the program's requests and dispatches the answers and pushes.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "K9SDKWrapper.h"
#include "K9ServerConfig.h"
#include "fw/String.h"

struct PushRecord;
class CMIVCallback;

// Where pushes go. An empty addPushmsg hands the record to "IAUTOPUSH" (freed when that object
// is missing); an empty setPushmsgDetail drops the text.
struct MiddlewarePushHooks {
    std::function<void(PushRecord*)> addPushmsg;  // takes ownership of the record
    std::function<void(const CString&)> setPushmsgDetail;
};

// How a centre runs; the defaults are the program's.
struct CenterSettings {
    CString appFolder;                    // empty: the program folder
    const K9SdkFunctions* sdk = nullptr;  // exports to use instead of loading k9sdk.dll
    DWORD heartbeatDelayMs = 100000;      // from a heartbeat answer to the next heartbeat
    DWORD subscriptionTimeoutMs = 120000; // no answer that long: subscribe again
    DWORD connectTimeoutMs = 10000;
    DWORD retryPauseMs = 100;             // between two failed connects
};

// The connection and what keeps it up.
struct K9_CONNECTION_ITEM {
    int index = 0;
    HANDLE reconnectEvent = nullptr;      // auto-reset; set to (re)connect
    IK9Connection* connection = nullptr;  // one reference held
    CMIVCallback* callback = nullptr;     // owned, made once
};

class CBusinessProcessCenter {
public:
    // The process's centre, made on the first call and never destroyed.
    static CBusinessProcessCenter* GetInstance();
    // Push hooks of the process's centre, now or once it is made.
    static void SetProcessPushHooks(const MiddlewarePushHooks& hooks);

    // Loads the SDK, reads the configuration and starts the heartbeat thread.
    CBusinessProcessCenter(const CenterSettings& settings, const MiddlewarePushHooks& hooks);
    // The program never ends its centre; tests do: the threads stop, the connections go.
    ~CBusinessProcessCenter();
    CBusinessProcessCenter(const CBusinessProcessCenter&) = delete;
    CBusinessProcessCenter& operator=(const CBusinessProcessCenter&) = delete;

    void SetPushHooks(const MiddlewarePushHooks& hooks);

    // Reads config\config.xml into the server entry: 1 when read, else 0 (defaults stay).
    int InitConfig();
    // Creates the connection; the reconnect thread connects it. 0, or -1 when it cannot be made.
    int BuildNet();
    // A new configuration and connection; the one replaced is closed and released off this thread.
    int ReBuildNet();

    HANDLE GetConnectionEvent(int index);
    // The item's connection with a reference added for the caller (who releases it), or NULL.
    IK9Connection* GetConnection(int index);
    // Sends a finished request: the send handle, a negative SDK error, or -1 without connection.
    int SendBiz(int index, int function, IK9Packer* packer);

    void SetUserAccount(const CString& account);
    CString GetUserAccount();
    // A heartbeat answer came: the next heartbeat leaves after the delay.
    void SetHeartbeatEvent();

    // The requests; each returns what SendBiz returned, or -1 when no request could be packed.
    int SendPacket_LoginMIV(int businessType, CString account, CString password, CString wstgt, CString clientId);
    int SendPacket_HeartPacket(CString account, CString onlineId);
    int SendPacket_AutoPushRegister(CString account, CString onlineId, int userType);
    int SendPacket_62005(CString account, CString onlineId);
    int SendPacket_PushDetailQuery(int serialNo);
    int SendPacket_MinVersionQuery(int softId);

    // An answer or push (result 0) by its function number; nothing without a head.
    void DispatchPacketEx(IK9UnPacker* unpacker, const K9_BIZ_HEAD* head);
    // An answer that came as an error text.
    void DispatchErrorPacket(int function, const char* text);
    // An answer with any other result (a refusal with error rows, or a result this program does
    // not know); unpacker is the answer's for result 1, else NULL. Only a login answer counts.
    void DispatchRefusedPacket(int function, IK9UnPacker* unpacker);
    // The link closed: every login still waiting for its answer will get none.
    void OnLinkLost();
    // An answer to the login request sent with this handle came (whatever its result).
    void LoginAnswered(int sendHandle);

    // 1 when local is below minimum (an upgrade is required), else 0.
    static int CompareVersion(const char* local, const char* minimum);
    // Parts between '.' and tabs; empty parts dropped.
    static void SplitVersionText(const char* text, std::vector<CString>& parts);
    // UTF-8 to the ANSI code page in place; text that is not valid UTF-8 becomes empty.
    static void ConvertUtf8ToAnsi(CString& text);
    // "YYYY-MM-DD hh:mm:ss" from the login answer's date and time digits.
    static CString FormatLastLoginText(int date, int time);

    const K9_SERVER_CFG& GetServerConfig() const { return m_server; }
    CK9SDKWrapper& Sdk() { return m_sdk; }

private:
    struct RequestField;

    int NetConnect(const K9_SERVER_CFG& entry, K9_CONNECTION_ITEM& item, int index);
    void SetProxySettings(IK9Config* config);
    int SendRequest(int function, const std::vector<RequestField>& fields);

    void DispatchLoginAnswer(IK9UnPacker* unpacker);
    // Logins sent and not yet answered, by send handle, each answered to the quote client exactly
    // once: by the middleware's answer, or by the failure when none can come (link lost).
    // An answer may come before its send returns; such handles are kept a while.
    void LoginSent(int sendHandle);
    // The quote client's login dialog gets the failure with text; the records go.
    void ReportLoginFailure(const char* text);
    void DispatchMinVersion(IK9UnPacker* unpacker);
    void DispatchSubscription(IK9UnPacker* unpacker, int function);
    void DispatchPushDetail(IK9UnPacker* unpacker, int function);
    void DispatchPushes(IK9UnPacker* unpacker);
    void AddPushmsg(PushRecord* record);

    void ReconnectThread();
    void HeartbeatThread();
    void ReleaseRetiredConnections();
    // The item's connection for one call (no reference is taken), or NULL; EndUse afterwards.
    // A connection is released only once no call uses it, so that its last release never
    // happens on its own callback thread.
    IK9Connection* UseConnection();
    void EndUse();

    const CenterSettings m_settings;
    CString m_appFolder;
    CK9SDKWrapper m_sdk;
    K9_SERVER_CFG m_server;

    std::mutex m_netLock;   // one BuildNet at a time
    std::mutex m_itemLock;  // the item's connection, the connections replaced and their users
    std::condition_variable m_unused;
    K9_CONNECTION_ITEM m_item;
    std::vector<IK9Connection*> m_retired;
    int m_connectionUsers = 0;

    std::mutex m_loginsLock;
    std::deque<int> m_loginsWaiting;   // send handles
    std::deque<int> m_answeredEarly;   // answered before their send returned; the last few

    std::mutex m_accountLock;
    CString m_userAccount;

    std::mutex m_hooksLock;
    MiddlewarePushHooks m_hooks;

    HANDLE m_heartbeatEvent = nullptr;
    HANDLE m_stopEvent = nullptr;
    std::thread m_heartbeatThread;
    std::thread m_reconnectThread;
};
