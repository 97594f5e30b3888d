/*
 * Runs the shell's side of a packet link with the client. InitIPCService loads the module from the
 * program folder, starts one server and registers this object as its custom data, so the static
 * IPCCallBack can route module events back to the instance. Incoming packets pass through m_peers,
 * which holds them until their peer reports a window owned by the process id from
 * SetClientProcessId; ActOnArrivals then drains them in order into ActOnPacket, which dispatches
 * by function id. Outgoing packets are built by Send and queued on m_outbox, whose threads call
 * SendNow and report a peer that stops reading.
 */
#include "DatingIPCAdapter.h"

#include <climits>
#include <cmath>

#include "AccountInfoReader.h"
#include "CallbackGate.h"
#include "HostBinding.h"
#include "HqLoginRecord.h"
#include "IPCFieldMap.h"
#include "IPCLibrary.h"
#include "IPCPacket.h"
#include "IPCPacketReader.h"
#include "LogClient.h"
#include "shell/IMIVLoginInterface.h"
#include "shell/IMIVWinApp.h"
#include "shell/IMainDlg.h"
#include "shell/IToolInterfaces.h"
#include "shell/MainDlgMessages.h"
#include "shell/SyncMessages.h"
#include "shell/common/AppFolders.h"
#include "shell/common/StartupProgress.h"

namespace {

// How long shut-down waits for the client to take "CustomNotify": a hung client must not hang
// the shell's exit.
const UINT kCustomNotifyTimeoutMs = 2000;

template <class Interface>
Interface* Lookup(const char* name) {
    // Each caller tests the result for null before using it, so a missing registry object skips
    // that step instead of failing the whole call.
    return static_cast<Interface*>(HostGetObject(name, ""));
}

// The client numbers the two trading kinds 1 and 4; the shell numbers them 2 and 3.
int ClientBusinessType(int businessType) {
    // Worked: shell type 2 becomes 1 and 3 becomes 4; the reverse mapping is in the 1006 case of
    // ActOnPacket.
    if (businessType == 2) return 1;
    if (businessType == 3) return 4;
    // Any other value, such as 0, passes through unchanged.
    return businessType;
}

// Window handles travel as 32-bit integers; they are sign-extended back, as the system does.
int WindowToInt(HWND window) { return static_cast<int>(reinterpret_cast<INT_PTR>(window)); }
// Example: the int 0x00120A4C becomes the handle 0x120A4C, and -1 becomes an all-ones handle on
// 64-bit builds; WindowToInt keeps only the low 32 bits.
HWND IntToWindow(int value) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(value)); }

// The price toward zero; values outside int (and NaN) would be undefined, so they are clamped.
int TruncatedPrice(float price) {
    // NaN is tested first because every comparison with it is false, so it would otherwise reach
    // the cast. Worked: 12.99f gives 12 and -3.7f gives -3.
    if (std::isnan(price)) return 0;
    // The float literal rounds to 2147483648, so this test catches every value at or beyond 2^31,
    // none of which fits an int.
    if (price >= 2147483647.0f) return INT_MAX;
    // -2147483648 is exact in float and equals INT_MIN, so mapping it here loses nothing.
    if (price <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(price);
}

BOOL IsWindowOfProcess(HWND window, DWORD processId) {
    // A null or dead window, or a process id still 0 because SetClientProcessId has not run, gives
    // FALSE, so no window counts as the client's before the id is known.
    if (!window || !processId || !::IsWindow(window)) return FALSE;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner == processId;
}

CString ConfigFilePath(const CString& programFolder) { return programFolder + "config\\setting.xml"; }

}  // namespace

// The outbox receives two callbacks that capture this: the sender that calls SendNow for one peer
// and the cut-off handler; its threads must be joined, by StopIPCService or the destructor, before
// the adapter's members are released.
CDatingIPCAdapter::CDatingIPCAdapter(const CString& programFolder)
    : m_programFolder(programFolder),
      m_outbox([this](int peer, const std::string& packet) { SendNow(peer, packet); },
               [this](int peer) { OnPeerCutOff(peer); }) {}

CDatingIPCAdapter::~CDatingIPCAdapter() {
    // StopIPCService comes first because the stopped server ends the module's pending sends,
    // letting the outbox join its senders; the explicit Close covers the case where the server
    // never started and StopIPCService returned early.
    StopIPCService();
    m_outbox.Close();
    // The module is uninitialised only once Close has joined the sender threads that call SendData
    // on it.
    if (m_library) m_library->Uninitialize();
    m_library.reset();
    // exchange takes the handle and clears it in one step, so GetClientWindow returns null from
    // here on.
    HWND window = m_clientWindow.exchange(nullptr);
    if (IsClientProcessWindow(window)) {
        DWORD_PTR answer = 0;
        // With SMTO_ABORTIFHUNG a hung client makes the call return at once instead of using up
        // the whole timeout; the answer is not read.
        SendMessageTimeoutA(window, CustomNotifyMessage(), 1, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                            kCustomNotifyTimeoutMs, &answer);
    }
}

BOOL CDatingIPCAdapter::InitIPCService() {
    static const char kLabel[] = "CDatingIPCAdapter::InitIPCService";
    // A second call finds the library held and returns TRUE without loading the module again.
    if (m_library) return TRUE;
    std::unique_ptr<CIPCLibrary> library(new CIPCLibrary);
    int server = 0;
    char name[128] = {};
    int code = 0;
    CString path;
    // The file name is appended directly, so m_programFolder must end in a backslash.
    path.Format("%sIpcorn.dll", m_programFolder.GetString());
    // The else-if chain stops at the first step that returns a negative value and records its
    // number; for example a failing CreateServer leaves code -3 and skips the remaining four
    // steps. The custom data and callback are installed before StartServer.
    if (library->Load(path) < 0)
        code = -1;
    else if (library->Initialize(GetCurrentProcessId(), 8) < 0)
        code = -2;
    else if (library->CreateServer(&server) < 0)
        code = -3;
    else if (library->SetCustomData(server, this) < 0)
        code = -4;
    else if (library->GetServerName(server, name, sizeof name) < 0)
        code = -5;
    else if (library->SetIPCCallBack(server, &CDatingIPCAdapter::IPCCallBack) < 0)
        code = -6;
    else if (library->StartServer(server) < 0)
        code = -7;
    // On failure m_library stays null, so Send keeps returning -1 and a later InitIPCService tries
    // every step again.
    if (code != 0) {
        LogLine(LOG_ERROR, __LINE__, kLabel, "创建IPC对象时出现[%d]错误！", code);
        return FALSE;  // the library object goes, uninitialising and unloading the module
    }
    // Forces a terminator in case the module filled all 128 bytes without one.
    name[sizeof name - 1] = '\0';
    m_serverName = name;
    m_server = server;
    // m_library is set last, only after all seven steps succeeded, because both this method and
    // Send treat it as the sign that the server runs.
    m_library = std::move(library);
    return TRUE;
}

void CDatingIPCAdapter::StopIPCService() {
    // Returns at once when the server never started or was already stopped; zeroing m_server below
    // is what makes a second call do nothing.
    if (!m_library || !m_server) return;
    m_library->StopServer(m_server);
    m_library->DestroyServer(m_server);
    m_server = 0;
    // The stopped server ends the sends still in the module, so the senders can be joined.
    m_outbox.Close();
}

void CDatingIPCAdapter::SetClientProcessId(DWORD processId) {
    // The id is stored before ProveHeld so that the check the lambda runs compares against it.
    m_clientProcessId = processId;
    // The client may have reported its window, and asked for more, before the shell knew its
    // process: what it sent is acted on now.
    if (m_peers.ProveHeld([this](HWND window) { return IsClientProcessWindow(window); })) ActOnArrivals();
}

BOOL CDatingIPCAdapter::IsClientProcessWindow(HWND window) const {
    return IsWindowOfProcess(window, m_clientProcessId);
}

int CALLBACK CDatingIPCAdapter::IPCCallBack(int server, int event, IPC_EVENT_INFO* info) {
    static const char kLabel[] = "CDatingIPCAdapter::IPCCallBack";
    // -1 for missing event info and -2 for missing custom data; every other path returns 0,
    // including the one where shut-down has closed the gate.
    if (!info) return -1;
    // customData is the adapter pointer that InitIPCService registered with SetCustomData.
    CDatingIPCAdapter* adapter = static_cast<CDatingIPCAdapter*>(info->customData);
    if (!adapter) return -2;
    try {
        // The shell's objects are reached only while shut-down has not closed the gate.
        CCallbackScope scope;
        if (!scope.Entered()) return 0;
        switch (event) {
        case IPC_EVENT_SERVER_STARTED:
            LogLine(LOG_INFO, __LINE__, kLabel, "服务器 [%d] 开始启动服务", server);
            break;
        case IPC_EVENT_CLIENT_CONNECTED:
            adapter->OnClientConnected(info->peer);
            break;
        case IPC_EVENT_CLIENT_DISCONNECTED:
            adapter->OnPeerDisconnected(info->peer);
            break;
        case IPC_EVENT_DATA:
            adapter->OnIPCDataReceive(info);
            break;
        default:
            break;
        }
    } catch (...) {
        // Nothing may escape into the IPC module's thread.
    }
    return 0;
}

void CDatingIPCAdapter::OnClientConnected(int peer) {
    // The peer is only a candidate: it becomes the client once it reports a window of the client
    // process (packet 4001), so a later connect from another program replaces nothing.
    LogLine(LOG_INFO, __LINE__, "CDatingIPCAdapter::IPCCallBack", "客户端 [%d] 与本服务器进行连接", peer);
}

void CDatingIPCAdapter::OnPeerDisconnected(int peer) {
    // Forgotten by the outbox first, so that a cut-off it has not yet reported never follows.
    m_outbox.Forget(peer);
    // TRUE only when the leaving peer was the proven client.
    const BOOL wasClient = m_peers.Disconnect(peer);
    LogLine(LOG_INFO, __LINE__, "CDatingIPCAdapter::IPCCallBack", "客户端 [%d] 断开与服务端的连接\n", peer);
    // Another peer leaving changes nothing; the client's departure comes after its last packet.
    if (wasClient) ActOnArrivals();
}

void CDatingIPCAdapter::OnPeerCutOff(int peer) {
    // Runs on the outbox's watch thread rather than the module's, so it opens its own gate scope
    // as IPCCallBack does.
    try {
        CCallbackScope scope;
        if (!scope.Entered()) return;
        LogLine(LOG_ERROR, __LINE__, "CDatingIPCAdapter::OnPeerCutOff", "客户端 [%d] 未读取发给它的数据，不再向它发送", peer);
        // A client that does not read is taken as gone: the main window ends it before starting
        // a new one, so there are never two.
        if (m_peers.CutOff(peer)) ActOnArrivals();
    } catch (...) {
        // Nothing may escape into the outbox's thread.
    }
}

void CDatingIPCAdapter::OnClientLeft() {
    // Logout runs first, then the two notices are posted in this order, so the main window gets
    // the client-closed command before the logged-out one.
    OnClientDisconnected();
    if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) {
        main->PostMessage(WMU_MAINDLG_CMD, MDC_CLIENT_CLOSED, 0);
        main->PostMessage(WMU_MAINDLG_CMD, MDC_LOGGED_OUT, 0);
    } else {
        LogLine(LOG_INFO, __LINE__, "CDatingIPCAdapter::IPCCallBack", "无法找到主窗口的窗口对象接口。");
    }
}

void CDatingIPCAdapter::OnClientDisconnected() {
    if (IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface")) login->Logout();
}

void CDatingIPCAdapter::OnIPCDataReceive(IPC_EVENT_INFO* info) {
    // Null or empty data is dropped before parsing; a packet that fails to parse is dropped too,
    // without a log line.
    if (!info || !info->data || info->size <= 0) return;
    CIPCFieldMap fields;
    CIPCPacketReader reader;
    if (reader.Parse(info->data, static_cast<UINT>(info->size), fields) != 0) return;
    const WORD functionId = reader.GetFunctionId();
    int value = 0;
    HWND window = nullptr;
    // Only a 4001 packet carrying an int hwnd field counts as a window report; every other packet
    // reaches Admit with no window.
    const BOOL reportsWindow = functionId == 4001 && fields.GetInt("hwnd", value) == 0;
    if (reportsWindow) window = IntToWindow(value);
    // Admit keeps the raw bytes rather than the parsed fields, which is why ActOnPacket parses
    // them again; ActOnArrivals runs only when Admit returns TRUE.
    if (m_peers.Admit(info->peer, functionId, reportsWindow ? &window : nullptr, info->data, info->size,
                      [this](HWND candidate) { return IsClientProcessWindow(candidate); }))
        ActOnArrivals();
}

void CDatingIPCAdapter::ActOnArrivals() {
    // Each arrival is one of three kinds, tested in this order: the client's departure, a window
    // that proved its peer, or a packet for dispatch.
    m_peers.Drain([this](const CClientPeers::Arrival& arrival) {
        if (arrival.clientLeft)
            OnClientLeft();
        else if (arrival.provenWindow)
            SetClientWindowThroughRegistry(arrival.provenWindow);
        else
            ActOnPacket(arrival.peer, arrival.packet);
    });
}

void CDatingIPCAdapter::ActOnPacket(int peer, const std::string& packet) {
    static const char kLabel[] = "CDatingIPCAdapter::OnIPCDataReceive";
    CIPCFieldMap fields;
    CIPCPacketReader reader;
    // Works on the copy held by m_peers, so the packet is parsed a second time; a copy that does
    // not parse is dropped.
    if (reader.Parse(reinterpret_cast<const BYTE*>(packet.data()), static_cast<UINT>(packet.size()), fields) != 0)
        return;
    const WORD functionId = reader.GetFunctionId();
    LogLine(LOG_INFO, __LINE__, kLabel, "Recv Client Handle[%d] FunctionID[%d]", peer, functionId);

    switch (functionId) {
    case 1004: {
        IMainDlg* main = nullptr;
        // A 1004 request needs a string field app_file, whose value is not read, and a main
        // dialog; otherwise it gets no answer.
        if (fields.GetFieldType("app_file") != IPC_FIELD_STRING || !(main = Lookup<IMainDlg>("MainDlgObj"))) break;
        CIPCFieldMap answer;
        answer.AddInt("hwnd", WindowToInt(main->GetHwnd()));
        answer.AddString("config_file", ConfigFilePath(m_programFolder));
        // The answer goes to the peer that asked, named explicitly, rather than to the peer Send
        // would take from m_peers.ClientPeer().
        Send(1004, answer, peer);
        break;
    }
    case 1006: {
        LogLine(LOG_INFO, __LINE__, kLabel, "交易登录成功：返回相关信息");
        HqLoginRecord record;
        if (!ReadHqLoginRecord(fields, record)) break;
        // The inverse of ClientBusinessType: login type 1 becomes 2, 4 becomes 3, and any other
        // type gives 0, so the record is ignored.
        int businessType = record.loginType == 1 ? 2 : record.loginType == 4 ? 3 : 0;
        if (!businessType) break;
        if (IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface"))
            login->OnLoginEx(businessType, record.account, record.extra, record.password, record.clientId);
        // Only login type 1 also asks the sync object to process a pending login.
        if (record.loginType == 1) {
            if (IMIVMessageSync* sync = Lookup<IMIVMessageSync>("MIVMessageSync"))
                sync->PostSyncMessage(WMU_SYNC_PROCESS_PENDING_LOGIN, 0, 0);
        }
        break;
    }
    case 1008: {
        LogLine(LOG_INFO, __LINE__, kLabel, "由Lumora登录框返回用户名密码相关信息");
        CString account, password;
        // Both account and password must be present as strings; business type 1 is then passed
        // with empty extra and client id.
        if (fields.GetString("account", account) != 0 || fields.GetString("password", password) != 0) break;
        if (IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface"))
            login->OnLoginEx(1, account, CString(), password, CString());
        break;
    }
    case 1016: {
        int value = 0;
        if (fields.GetInt("hwnd", value) != 0) break;
        // Only the client's own window is raised.
        HWND window = IntToWindow(value);
        // The window is checked against the client process before the main dialog is given it, as
        // SetClientWindow also does.
        if (!IsClientProcessWindow(window)) break;
        if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) {
            // The main dialog stores the window first, then a raise message is posted to its own
            // window handle.
            main->SetClientWindow(window);
            ::PostMessageA(main->GetHwnd(), WMU_RAISE_CLIENT, 0, 0);
        }
        break;
    }
    case 1020: {
        // A sizing call: with no destination GetBytes returns the stored length, or a negative
        // code when the field is missing or not bytes, and either that or an empty field ends the
        // case. Example: a 300-byte field gives 300, then the second call fills exactly 300 bytes
        // and returns 0.
        int length = fields.GetBytes("hall_account_info", nullptr, 0);
        if (length <= 0) break;
        std::unique_ptr<BYTE[]> block(new BYTE[length]);
        if (fields.GetBytes("hall_account_info", block.get(), length) != 0) break;
        AccountInfoReader accounts;
        ACCOUNT_INFO_RECORD first = {};
        // Only the first account record is used; a block that does not parse or has no record 0
        // ends the case.
        if (accounts.Parse(block.get(), length) != 0 || accounts.GetRecord(0, first) != 0) break;
        if (IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface"))
            login->OnHallAccountInfo(GetAccountInfoAccount(first));
        break;
    }
    case 1022: {
        CString list;
        if (fields.GetString("self_block", list) != 0) break;
        // The list is handed to SaveMycode as received, and the log line is written whether or not
        // the object was found.
        if (IOtherInterface* other = Lookup<IOtherInterface>("IOTHERINTERFACE")) other->SaveMycode(list, TRUE);
        LogLine(LOG_INFO, __LINE__, kLabel, "收到行情客户端发起自选股同步操作。");
        break;
    }
    case 1023: {
        int type = 0;
        if (fields.GetInt("type", type) != 0) break;
        // The integer type is forwarded unchanged as the message's third argument.
        if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj"))
            main->PostMessage(WMU_MAINDLG_CMD, MDC_REGISTER, type);
        else
            LogLine(LOG_ERROR, __LINE__, kLabel, "无法获取到程序运行主窗口！");
        break;
    }
    case 4001: {
        int value = 0;
        // A 4001 reaching here came from the proven client and, like a proven window, goes through
        // the registry object rather than straight to SetClientWindow.
        if (fields.GetInt("hwnd", value) == 0) SetClientWindowThroughRegistry(IntToWindow(value));
        break;
    }
    default:
        break;  // 1013 and ids the shell does not know need no action
    }
}

void CDatingIPCAdapter::SetClientWindowThroughRegistry(HWND window) {
    // The call lands on whatever object is registered under IIPCInterface; nothing happens when
    // none is.
    if (IIPCInterface* ipc = Lookup<IIPCInterface>("IIPCInterface")) ipc->SetClientWindow(window);
}

void CDatingIPCAdapter::SetClientWindow(HWND window) {
    // The main window re-parents what it is given: only the client's own window is taken.
    if (!IsClientProcessWindow(window)) return;
    // Stored before the attach so that GetClientWindow already returns it while the main window
    // attaches.
    m_clientWindow = window;
    if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) main->AttachProcessWindow(window);
    // The splash waits for the client's window: it need not wait for its next check.
    NotifyStartupProgress();
}

HWND CDatingIPCAdapter::GetClientWindow() {
    // A window handle outlives its window and may name another program's window later.
    HWND window = m_clientWindow;
    // The ownership check runs on each read, so a handle whose window closed, or now names another
    // process's window, yields null.
    return IsClientProcessWindow(window) ? window : nullptr;
}

// Empty until InitIPCService succeeds.
CString CDatingIPCAdapter::GetServerName() { return m_serverName; }

int CDatingIPCAdapter::Send(WORD functionId, const CIPCFieldMap& fields, int peer) {
    // -1 before the server runs.
    if (!m_library) return -1;
    // Peer 0 asks m_peers for the proven client's peer.
    if (!peer) peer = m_peers.ClientPeer();
    // Nothing goes to a peer that has not shown itself to be the client.
    if (!peer) return -1;
    CIPCPacket packet;
    packet.SetFunctionId(functionId);
    if (packet.Build(fields) != 0) return -1;
    // The built bytes are copied into a string so the packet object can go out of scope; the
    // result is whatever Post returns, 0 when queued.
    return m_outbox.Post(peer, std::string(reinterpret_cast<const char*>(packet.GetBuffer()),
                                           static_cast<size_t>(packet.GetLength())));
}

// Runs on the outbox's sender thread for that peer and sends the bytes exactly as Send built them.
void CDatingIPCAdapter::SendNow(int peer, const std::string& packet) {
    // The result is not read: a peer that fails to take a packet is dealt with by its departure.
    if (m_library) m_library->SendData(peer, packet.data(), static_cast<int>(packet.size()));
}

// Any id other than 1005, 1007, 1009 and 1014 sends nothing and returns -1; both log lines are
// written in every case.
int CDatingIPCAdapter::SendToClientByIPC_Login(int functionId, int success, CString message, int businessType,
                                               CString account) {
    static const char kLabel[] = "CDatingIPCAdapter::SendToClientByIPC_Login";
    LogLine(LOG_INFO, __LINE__, kLabel, "调用2.5登录模块，type=%d, bSucessed=%d Begin..", functionId, success);
    IMainDlg* main = Lookup<IMainDlg>("MainDlgObj");
    const int clientType = ClientBusinessType(businessType);
    CIPCFieldMap fields;
    int result = -1;
    switch (functionId) {
    case 1005:
        // Without a main dialog the packet goes without its hwnd field.
        if (main) fields.AddInt("hwnd", WindowToInt(main->GetHwnd()));
        fields.AddInt("business_type", clientType);
        fields.AddString("func_account", account);
        result = Send(1005, fields);
        break;
    case 1007:
    case 1014:
        if (main) fields.AddInt("hwnd", WindowToInt(main->GetHwnd()));
        result = Send(static_cast<WORD>(functionId), fields);
        break;
    case 1009:
        // A nonzero success is sent as error code 0, zero as 1, with the message text in every
        // case.
        fields.AddInt("error_code", success ? 0 : 1);
        fields.AddString("error_message", message);
        result = Send(1009, fields);
        break;
    default:
        break;
    }
    LogLine(LOG_INFO, __LINE__, kLabel, "调用2.5登录模块，type=%d, bSucessed=%d End..", functionId, success);
    return result;
}

int CDatingIPCAdapter::SendToClientByIPC_1005(int businessType, CString account) {
    return SendToClientByIPC_Login(1005, 1, CString(), businessType, account);
}

int CDatingIPCAdapter::SendToClientByIPC_1007() { return SendToClientByIPC_Login(1007, 1, CString(), 0, CString()); }

int CDatingIPCAdapter::SendToClientByIPC_1014() { return SendToClientByIPC_Login(1014, 1, CString(), 0, CString()); }

int CDatingIPCAdapter::SendToClientByIPC_1018() {
    CIPCFieldMap fields;
    fields.AddString("config_file", ConfigFilePath(m_programFolder));
    return Send(1018, fields);
}

int CDatingIPCAdapter::SendToClientByIPC_1015(int mode) {
    CIPCFieldMap fields;
    fields.AddInt("mode", mode);
    return Send(1015, fields);
}

int CDatingIPCAdapter::SendToClientByIPC_1012(int businessType, CString account) {
    // The login object gets the shell's numbering while the packet carries the client's: type 2 is
    // stored as 2 but sent as 1.
    if (IMIVLoginInterface* login = Lookup<IMIVLoginInterface>("ILoginInterface")) login->SetCurrentType(businessType);
    CIPCFieldMap fields;
    fields.AddInt("business_type", ClientBusinessType(businessType));
    fields.AddString("func_account", account);
    return Send(1012, fields);
}

int CDatingIPCAdapter::SendToClientByIPC_1001() {
    CIPCFieldMap fields;
    fields.AddInt("mode", 1);
    return Send(1001, fields);
}

int CDatingIPCAdapter::SendToClientByIPC_1017(int businessType, CString account, CString code, int direct,
                                              CString transcode, float balance) {
    // Widening float to double is exact, so both entry points send the same balance field.
    return SendToClientByIPC_1017Double(businessType, account, code, direct, transcode, static_cast<double>(balance));
}

int CDatingIPCAdapter::SendToClientByIPC_1017Double(int businessType, CString account, CString code, int direct,
                                                    CString transcode, double balance) {
    CIPCFieldMap fields;
    fields.AddInt("business_type", ClientBusinessType(businessType));
    fields.AddString("func_account", account);
    fields.AddString("code", code);
    fields.AddInt("direct", direct);
    fields.AddString("transcode", transcode);
    fields.AddDouble("balance", balance);
    return Send(1017, fields);
}

int CDatingIPCAdapter::SendToClientByIPC_1011(int market, CString code, int direction, float price, int hands) {
    CIPCFieldMap fields;
    fields.AddInt("market", market);
    fields.AddString("code", code);
    fields.AddInt("direction", direction);
    // Packet 1011 carries the price as a double, whereas 1024 sends it truncated to an int: 10.75f
    // goes as 10.75 here and as 10 there.
    fields.AddDouble("price", static_cast<double>(price));
    fields.AddInt("hands", hands);
    return Send(1011, fields);
}

int CDatingIPCAdapter::SendToClientByIPC_1020(const BYTE* bytes, int count) {
    CIPCFieldMap fields;
    fields.AddBytes("hall_account_info", bytes, count);
    return Send(1020, fields);
}

int CDatingIPCAdapter::SendToClientByIPC_SelfCode(CString list) {
    CIPCFieldMap fields;
    fields.AddString("self_block", list);
    // The log line is written after the send, whatever its result.
    int result = Send(1022, fields);
    LogLine(LOG_INFO, __LINE__, "CDatingIPCAdapter::SendToClientByIPC_SelfCode", "向行情客户端发起自选股同步操作。");
    return result;
}

int CDatingIPCAdapter::SendToClientByIPC_1021(int window, int type) {
    CIPCFieldMap fields;
    fields.AddInt("hwnd", window);
    fields.AddInt("type", type);
    return Send(1021, fields);
}

int CDatingIPCAdapter::SendToClientByIPC_1019(const BYTE* bytes, int count) {
    CIPCFieldMap fields;
    fields.AddBytes("hall_account_info", bytes, count);
    return Send(1019, fields);
}

int CDatingIPCAdapter::SendToClientByIPC_4005(int market, CString code) {
    // The quote tab is shown before sending, even if the send then fails.
    if (IMainDlg* main = Lookup<IMainDlg>("MainDlgObj")) main->ShowTabPage(MAINTAB_QUOTE);
    CIPCFieldMap fields;
    fields.AddInt("market", market);
    fields.AddString("code", code);
    return Send(4005, fields);
}

int CDatingIPCAdapter::SendToClientByIPC_1024(int businessType, CString account, int market, CString code,
                                              int direction, float price, int hands) {
    CIPCFieldMap fields;
    fields.AddInt("business_type", ClientBusinessType(businessType));
    fields.AddString("func_account", account);
    fields.AddInt("market", market);
    fields.AddString("code", code);
    fields.AddInt("direction", direction);
    // TruncatedPrice turns NaN into 0 and clamps out-of-range values to the int limits.
    fields.AddInt("price", TruncatedPrice(price));
    fields.AddInt("hands", hands);
    return Send(1024, fields);
}

int CDatingIPCAdapter::SendToClientByIPC_1026(CString params) {
    CIPCFieldMap fields;
    fields.AddInt("method", 107);
    fields.AddString("params", params);
    int result = Send(1026, fields);
    LogLine(LOG_INFO, __LINE__, "CDatingIPCAdapter::SendToClientByIPC_1026", "向行情客户端发起多金融代销操作。");
    return result;
}

IIPCAdapterObject* CreateDatingIPCAdapter() { return new CDatingIPCAdapter(GetAppFolder()); }
