/*
 * A single process-wide core owns the settings, the software catalogue and one connection to the
 * middleware. It sends the requests (heartbeat, push registration, program list, download count,
 * resources, a single program) and dispatches each successful answer by its function number.
 * Commands meant for the main dialog are queued under a lock and announced by a message that
 * carries nothing, and the dialog drains them with TakeCommands. Connecting creates the connection
 * and a reconnect thread that sleeps on an auto-reset event and retries while the connection's
 * status is 0. DestroyInstance raises closing and wakes that thread before the core, and with it
 * the connection, is deleted.
 */
#include "SoftwareManagerCore.h"

#include <cstdio>
#include <iterator>

#include "ManagerCallback.h"
#include "ManagerLog.h"
#include "ManagerNames.h"
#include "SoftwareListManager.h"
#include "files/path_parts.h"

namespace {

// The one instance: set by the constructor and cleared by DestroyInstance before the delete.
CSoftwareManagerCore* g_core = nullptr;
// Read only by the constructor, so it affects only cores made after it is set; while empty, the
// module's own folder is used.
std::string g_programFolderForNewCores;

// The connection index travels as the pointer's value. GetInstance(0) never creates, so a thread
// that finds no core returns at once.
DWORD WINAPI ReconnectThread(void* parameter) {
    const int index = static_cast<int>(reinterpret_cast<INT_PTR>(parameter));
    if (CSoftwareManagerCore* core = CSoftwareManagerCore::GetInstance(0)) core->RunReconnect(index);
    return 0;
}

}  // namespace

// Only a non-zero create makes a core; GetInstance(0) just looks.
CSoftwareManagerCore* CSoftwareManagerCore::GetInstance(int create) {
    if (!g_core && create) g_core = new CSoftwareManagerCore();
    return g_core;
}

void CSoftwareManagerCore::DestroyInstance() {
    CSoftwareManagerCore* core = g_core;
    if (!core) return;
    core->closing = true;
    if (core->m_reconnectEvent) SetEvent(core->m_reconnectEvent);
    // The reconnect thread has to be out of its loop before the channel goes.
    for (int waited = 0; (core->m_reconnectRunning || core->workerRunning) && waited < 200; ++waited) {
        if (core->m_reconnectEvent) SetEvent(core->m_reconnectEvent);
        Sleep(50);
    }
    g_core = nullptr;
    delete core;
}

void CSoftwareManagerCore::SetProgramFolderForNewCores(const std::string& folder) { g_programFolderForNewCores = folder; }

CSoftwareManagerCore::CSoftwareManagerCore()
    : m_programFolder(g_programFolderForNewCores.empty() ? files::ModuleFolder(nullptr) : g_programFolderForNewCores),
      m_config(m_programFolder) {
    // The catalogue's entries reach the core through GetInstance(0) while it is being made.
    g_core = this;
    m_catalogue = new CSoftwareListManager(m_programFolder + "config\\software.xml", true);
    CManagerLog::GetInstance();
    std::lock_guard<std::recursive_mutex> hold(m_coreLock);
    // An auto-reset event that starts unsignalled: each SetEvent releases one wait of the
    // reconnect thread.
    m_reconnectEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // The settings are loaded before any channel can be created from them.
    m_config.LoadConfig();
}

// The event and the connection go first, so the reconnect thread, which DestroyInstance has
// already asked to stop, finds no connection to use.
CSoftwareManagerCore::~CSoftwareManagerCore() {
    {
        std::lock_guard<std::recursive_mutex> hold(m_coreLock);
        if (m_reconnectEvent) CloseHandle(m_reconnectEvent);
        m_reconnectEvent = nullptr;
        if (m_connection) m_connection->Release();
        m_connection = nullptr;
        delete m_callback;
        m_callback = nullptr;
        CManagerLog::DestroyInstance();
        delete m_catalogue;
        m_catalogue = nullptr;
    }
}

// A null text is stored as "".
void CSoftwareManagerCore::SetVersion(const char* text) {
    m_version = text ? text : "";
    ManagerLog(MLOG_INFO, "软件管家版本 %s.", m_version.c_str());
}

// ---------------------------------------------------------------- commands to the main dialog

void CSoftwareManagerCore::QueueCommand(int code, LPARAM argument) {
    // Also called from other threads; the queue is guarded by its own mutex, separate from the
    // core lock.
    std::lock_guard<std::mutex> hold(m_commandLock);
    m_commands.emplace_back(code, argument);
}

// Without a main window, nothing is queued and 0 is returned. A failed post leaves the command
// queued for the next drain.
BOOL CSoftwareManagerCore::PostCommand(int code, LPARAM argument) {
    if (!MainWindowExists()) return 0;
    QueueCommand(code, argument);
    return PostMessageA(m_mainWindow, WMU_SOFTWARE_MANAGER_QUEUED, 0, 0);
}

// Like PostCommand, but a failed post removes the command it queued, so the caller can tell that
// it will not run.
BOOL CSoftwareManagerCore::PostCommandOrTakeBack(int code, LPARAM argument) {
    if (!MainWindowExists()) return FALSE;
    QueueCommand(code, argument);
    if (PostMessageA(m_mainWindow, WMU_SOFTWARE_MANAGER_QUEUED, 0, 0)) return TRUE;
    // Equal commands are alike: taking back the newest one undoes this post.
    std::lock_guard<std::mutex> hold(m_commandLock);
    // The search goes from the newest entry, since an equal command queued earlier belongs to
    // another post.
    for (auto queued = m_commands.rbegin(); queued != m_commands.rend(); ++queued) {
        if (queued->first == code && queued->second == argument) {
            // std::next(queued).base() is the forward iterator of the element that queued points
            // at.
            m_commands.erase(std::next(queued).base());
            return FALSE;
        }
    }
    // Not finding the command means a drain already took it, so it will still run.
    return TRUE;   // the main dialog took it with the commands of another post
}

// Blocks until the main window has handled the message, and returns what it returned; 0 when no
// main window exists.
LRESULT CSoftwareManagerCore::SendCommand(int code, LPARAM argument) {
    if (!MainWindowExists()) return 0;
    QueueCommand(code, argument);
    return SendMessageA(m_mainWindow, WMU_SOFTWARE_MANAGER_QUEUED, 0, 0);
}

// The queue is copied out and emptied in one locked step, so a command queued during the drain
// waits for the next message.
std::vector<std::pair<int, LPARAM>> CSoftwareManagerCore::TakeCommands() {
    std::lock_guard<std::mutex> hold(m_commandLock);
    std::vector<std::pair<int, LPARAM>> commands(m_commands.begin(), m_commands.end());
    m_commands.clear();
    return commands;
}

// Unlike the commands, this is posted straight to the window and does not check MainWindowExists.
void CSoftwareManagerCore::NotifyUpgradeCount(int count) {
    if (m_mainWindow) PostMessageA(m_mainWindow, WMU_SOFTWARE_UPDATE_MSG, SMM_UPGRADE_COUNT, count);
}

// ---------------------------------------------------------------- file transfer library

int CSoftwareManagerCore::LoadFtsLibrary() { return m_catalogue->FtsLib().Load(m_programFolder, "Ferrix.dll"); }

// The result is 1 only when the library's function is loaded and returns 0; otherwise it is 0,
// with *crc left at 0 unless the call wrote it.
int CSoftwareManagerCore::CalcFileCrc32(const char* path, uint32_t* crc) {
    *crc = 0;
    CFtsLibLoader& fts = m_catalogue->FtsLib();
    return fts.CalcCrc32 && fts.CalcCrc32(path, crc) == 0 ? 1 : 0;
}

// ---------------------------------------------------------------- channel

int CSoftwareManagerCore::ConnectAll() {
    // The recursive core lock is held throughout, so CreateChannel and the reconnect thread cannot
    // overlap.
    std::lock_guard<std::recursive_mutex> hold(m_coreLock);
    const ManagerSettings& s = Settings();
    ManagerLog(MLOG_INFO, "开始进行[%s %s]连接...", s.channelDescribe.c_str(), s.channelServers.c_str());
    int result = CreateChannel(0);
    int port = 0;
    const char* address = m_connection ? m_connection->GetServerAddress(&port) : "";
    if (!address) address = "";
    if (result != 0) {
        ManagerLog(MLOG_WARN, "连接[%s %s:%d]失败!", s.channelDescribe.c_str(), address, port);
        return -1;
    }
    ManagerLog(MLOG_INFO, "创建连接[%s %s:%d]成功!", s.channelDescribe.c_str(), address, port);
    return 0;
}

// Configures the SDK from the settings, replacing any previous connection, and ties it to the
// callback. It starts the reconnect thread and makes the first connect attempt. It returns 0 or
// the SDK's error.
int CSoftwareManagerCore::CreateChannel(int index) {
    IK9Config* config = NewConfig();
    if (!config) return -1;
    config->AddRef();
    const ManagerSettings& s = Settings();
    config->SetString("k9sdk", "servers", s.channelServers.c_str());
    config->SetInt("k9sdk", "send_queue_size", static_cast<int>(s.sendQueueSize));
    // The proxy fields, including the password, go to the SDK only when the proxy is enabled.
    if (s.proxyEnabled) {
        config->SetString("proxy", "proxy_type", m_config.GetProxyTypeName().c_str());
        config->SetString("proxy", "ip", s.proxyAddress.c_str());
        config->SetInt("proxy", "port", s.proxyPort);
        config->SetString("proxy", "user_name", s.proxyUser.c_str());
        config->SetString("proxy", "password", s.proxyPassword.c_str());
    }
    IK9Connection* connection = NewConnection(config);
    if (!connection) {
        config->Release();
        return -1;
    }
    connection->AddRef();
    if (m_connection) m_connection->Release();
    m_connection = connection;
    // The callback is made once and only for index 0; any other index fails while none exists yet.
    if (!m_callback) {
        if (index != 0) {
            ManagerLog(MLOG_ERROR, "连接类型无法识别，建立连接失败!");
            config->Release();
            return -1;
        }
        m_callback = new CManagerCallback(this);
    }
    int result = connection->Create(m_callback);
    if (result != 0) {
        ManagerLog(MLOG_WARN, "%s", connection->GetErrorText(result));
        config->Release();
        return result;
    }
    // Set before the thread starts, so DestroyInstance waits even for a thread that has not run
    // yet; cleared again when no thread could be made.
    m_reconnectRunning = true;
    HANDLE thread = CreateThread(nullptr, 0, &ReconnectThread, reinterpret_cast<void*>(static_cast<INT_PTR>(index)), 0, nullptr);
    if (thread) CloseHandle(thread);
    else m_reconnectRunning = false;
    // Wakes the new thread. Under ConnectAll the core lock is held, so that thread cannot act
    // until this first Connect is over.
    SetEvent(m_reconnectEvent);
    result = connection->Connect(10000);
    if (result != 0) ManagerLog(MLOG_WARN, "%s", connection->GetErrorText(result));
    config->Release();
    return result;
}

// Each wake-up retries, holding the core lock and pausing 100 ms between attempts, until a connect
// succeeds, the status becomes non-zero, the connection is gone or closing is raised. A missing
// event is polled once a second.
void CSoftwareManagerCore::RunReconnect(int index) {
    while (!closing) {
        HANDLE event = GetReconnectEvent(index);
        if (!event) {
            Sleep(1000);
            continue;
        }
        WaitForSingleObject(event, INFINITE);
        for (;;) {
            if (closing) break;
            std::lock_guard<std::recursive_mutex> hold(m_coreLock);
            if (!m_connection || m_connection->GetStatus() != 0) break;
            int result = m_connection->Connect(5000);
            if (result == 0 || closing) break;
            int port = 0;
            const char* address = m_connection->GetServerAddress(&port);
            ManagerLog(MLOG_WARN, "[%s:%d]重连失败:%s", address ? address : "", port, m_connection->GetErrorText(result));
            Sleep(100);
        }
    }
    m_reconnectRunning = false;
}

// Sends only over a connection whose status has the registered bit. It returns -1 otherwise, or
// else the SDK's result: a positive send handle on success.
int CSoftwareManagerCore::SendRequest(int index, int function, IK9Packer* packer, int flag) {
    IK9Connection* connection = GetConnection(index);
    if (!connection || !(connection->GetStatus() & K9_STATUS_REGISTERED)) {
        ManagerLog(MLOG_INFO, "未找到 %d 连接或连接失败，发送请求[%d]功能失败！", index, function);
        return -1;
    }
    int result = connection->SendBizMsg(function, packer, 0, flag, 0, 1, 0, 0);
    ManagerLog(MLOG_INFO, "发送[K9接入连接] 功能号:%d 数据:", function);
    // The dump reads an unpacked copy of the request, leaving the packer as it was.
    if (IK9UnPacker* copy = packer->UnPack()) DumpDataset(copy);
    else ManagerLog(MLOG_WARN, "无法解释打包数据");
    if (result > 0) ManagerLog(MLOG_INFO, "发送成功,发送句柄:%d", result);
    else ManagerLog(MLOG_INFO, "发送失败，错误原因:[%d]%s", result, connection->GetErrorText(result));
    return result;
}

// All field names are declared first, the texts followed by the optional integer field, and then
// the values are added in that same order. It returns 0 whatever the send gives, and also 0 when
// no packer can be made.
int CSoftwareManagerCore::SendFields(int function, const std::vector<std::pair<std::string, std::string>>& texts,
                                     const char* intName, int intValue) {
    IK9Packer* packer = NewPacker(2);
    if (!packer) return 0;
    packer->AddRef();
    packer->BeginPack();
    for (const auto& field : texts) packer->AddField(field.first.c_str(), 'S', 255, 4);
    if (intName) packer->AddField(intName, 'S', 255, 4);
    for (const auto& field : texts) packer->AddStr(field.second.c_str());
    if (intName) packer->AddInt(intValue);
    packer->EndPack();
    SendRequest(0, function, packer, 1);
    packer->FreeMem(packer->GetPackBuf());
    packer->Release();
    return 0;
}

int CSoftwareManagerCore::SendPacket_HeartPacket() {
    return SendFields(62003, {{"user_account", "10010007"}, {"user_onlineid", "1"}});
}

int CSoftwareManagerCore::SendPacket_AutoPushRegister() {
    IK9Packer* packer = NewPacker(2);
    if (!packer) return 0;
    packer->AddRef();
    packer->BeginPack();
    packer->AddField("user_account", 'S', 255, 4);
    packer->AddField("user_onlineid", 'S', 255, 4);
    packer->AddField("user_type", 'I', 255, 4);
    packer->AddStr("10010007");
    packer->AddStr("1");
    packer->AddInt(4);
    packer->EndPack();
    SendRequest(0, 62004, packer, 1);
    packer->FreeMem(packer->GetPackBuf());
    packer->Release();
    return 0;
}

// With the list already held, no request is sent, and the new-process check that the 790000 answer
// would trigger runs at once.
int CSoftwareManagerCore::RequestSoftwareList() {
    if (m_catalogue->IsListed()) {
        ManagerLog(MLOG_INFO, "已经请求790000软件列表信息，无需再请求");
        CheckNewProcess(0);
        return 0;
    }
    return SendFields(790000, {{"start", "0"}, {"limit", "0"}});
}

int CSoftwareManagerCore::RequestDownloadCount(int id) { return SendFields(790003, {}, "soft_id", id); }

int CSoftwareManagerCore::RequestResources(int id, const char* installedVersion) {
    IK9Packer* packer = NewPacker(2);
    if (!packer) return 0;
    packer->AddRef();
    packer->BeginPack();
    for (const char* name : {"start", "limit", "soft_id", "soft_version"}) packer->AddField(name, 'S', 255, 4);
    packer->AddStr("0");
    packer->AddStr("0");
    packer->AddInt(id);
    packer->AddStr(installedVersion ? installedVersion : "");
    packer->EndPack();
    SendRequest(0, 790004, packer, 1);
    packer->FreeMem(packer->GetPackBuf());
    packer->Release();
    return 0;
}

int CSoftwareManagerCore::RequestSoftware(int id) { return SendFields(790005, {{"start", "0"}, {"limit", "0"}}, "soft_id", id); }

// ---------------------------------------------------------------- answers

void CSoftwareManagerCore::OnRegister() {
    // A pendingProgramId other than 0 fetches the whole list and registers for pushes; 0 asks only
    // for program 0.
    if (pendingProgramId != 0) {
        RequestSoftwareList();
        SendPacket_AutoPushRegister();
    } else {
        RequestSoftware(0);
    }
}

// Logs each answer by its result. 0 is a business success, 1 a business failure, 2 an error text,
// and anything else an unpack failure. Only a result of 0 is dispatched.
void CSoftwareManagerCore::OnReceivedBizEx(int sendHandle, const K9_BIZ_HEAD* head, void* unpackerOrText, int result) {
    if (!head) return;
    const int function = head->nFunction;
    const char* describe = Settings().channelDescribe.c_str();
    switch (result) {
    case 0:
        ManagerLog(MLOG_INFO, "接收[%s]数据包成功,业务操作成功 发送句柄:%d[%d] 收包结果:%d 数据:", describe, sendHandle, function, result);
        break;
    case 1:
        ManagerLog(MLOG_INFO, "接收[%s]数据包成功,业务操作失败 发送句柄:%d[%d] 收包结果:%d 数据:", describe, sendHandle, function, result);
        break;
    case 2:
        ManagerLog(MLOG_INFO, "接收[%s]非业务错误信息 发送句柄:%d[%d] 收包结果:%d 数据:%s", describe, sendHandle, function, result,
                   unpackerOrText ? static_cast<const char*>(unpackerOrText) : "");
        break;
    default:
        ManagerLog(MLOG_INFO, "接收[%s]业务解包失败 发送句柄:%d[%d] 收包结果:%d", describe, sendHandle, function, result);
        break;
    }
    // For results 0 and 1, the argument is an unpacker; for 2, it is a text; otherwise it is not
    // read.
    IK9UnPacker* unpacker = (result == 0 || result == 1) ? static_cast<IK9UnPacker*>(unpackerOrText) : nullptr;
    if (unpacker) {
        // The dump reads a copy, so the dispatch still finds the answer on its first row.
        if (IK9UnPacker* copy = NewUnPacker(unpacker->GetPackBuf(), unpacker->GetPackLen())) {
            copy->AddRef();
            DumpDataset(copy);
            copy->Release();
        }
    }
    if (result == 0 && unpacker) OnReceivedBiz(unpacker, function);
}

void CSoftwareManagerCore::OnReceivedBiz(IK9UnPacker* unpacker, int function) {
    switch (function) {
    case 62002:
        OnPushMessage(unpacker);
        break;
    case 790000:
        // An answer below 1 does nothing more.
        if (m_catalogue->OnSoftwareListAnswer(unpacker) < 1) break;
        CheckNewProcess(0);
        if (MainWindowExists()) PostCommand(SMC_SHOW_PAGE, 0);
        break;
    case 790004: {
        int result = m_catalogue->OnResourceAnswer(unpacker);
        if (result < 0) {
            ManagerLog(MLOG_INFO, "没有资源下载...");
        } else if (MainWindowExists()) {
            ManagerLog(MLOG_INFO, "开始资源下载...");
            // The resource answer's value is passed on as the command's argument.
            PostCommand(SMC_UPDATE_RESOURCES, result);
        }
        break;
    }
    case 790005: {
        int forced = 0;
        int id = m_catalogue->OnSoftwareAnswer(unpacker, &forced);
        // Only a forced upgrade reaches the main dialog; other single-program answers stay in the
        // catalogue.
        if (forced) PostCommand(SMC_FORCE_UPGRADE, id);
        break;
    }
    default:
        break;
    }
}

// Logs a header of column names, then one line per row, and consumes the rows through Next, so it
// must be given a copy when the rows are still needed.
void CSoftwareManagerCore::DumpDataset(IK9UnPacker* unpacker) {
    const int kLine = 1024;
    const int columns = unpacker->GetColCount();
    char line[kLine];
    // Writes only while the position lies inside the 1024-byte line; snprintf cuts anything past
    // its end.
    auto put = [&](int& position, const char* format, auto value) {
        if (position < kLine - 1) snprintf(line + position, kLine - position, format, value);
    };
    int position = 0;
    line[0] = '\0';
    for (int column = 0; column < columns; ++column) {
        put(position, "%-20.20s", unpacker->GetColName(column));
        // Columns start 19 characters apart, so each one writes over the last padding character of
        // the one before.
        position += 19;
    }
    ManagerLog(MLOG_INFO, "%s", line);
    while (!unpacker->IsEOF()) {
        position = 0;
        line[0] = '\0';
        for (int column = 0; column < columns; ++column) {
            switch (unpacker->GetColType(column)) {
            case 'C': put(position, "%-20c", unpacker->GetCharByIndex(column)); position += 19; break;
            case 'F': put(position, "%-20f", unpacker->GetDoubleByIndex(column)); position += 19; break;
            case 'I': put(position, "%-20d", unpacker->GetIntByIndex(column)); position += 19; break;
            case 'S': put(position, "%-20s", unpacker->GetStrByIndex(column)); position += 19; break;
            case 'R': {
                int length = 0;
                const char* raw = static_cast<const char*>(unpacker->GetRawByIndex(column, &length));
                std::string text(raw ? raw : "", raw && length > 0 ? length : 0);
                put(position, "%-20s", text.c_str());
                // A raw column advances by its own length rather than by 19.
                position += length > 0 ? length : 0;
                break;
            }
            default: put(position, "%-20s", "未知数据类型。"); position += 19; break;
            }
        }
        ManagerLog(MLOG_INFO, "%s", line);
        unpacker->Next();
    }
}

// Converts UTF-8 to UTF-16, then to the ANSI code page. A null or empty input, or a failed
// conversion, gives "".
std::string CSoftwareManagerCore::Utf8ToAnsi(const char* text) {
    if (!text || !*text) return std::string();
    int wide = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (wide <= 0) return std::string();
    std::wstring buffer(wide, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, &buffer[0], wide);
    int narrow = WideCharToMultiByte(CP_ACP, 0, buffer.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (narrow <= 0) return std::string();
    std::string result(narrow, '\0');
    WideCharToMultiByte(CP_ACP, 0, buffer.c_str(), -1, &result[0], narrow, nullptr, nullptr);
    // Both counts include the terminator because the input length was -1: "ab" gives 3 wide and 3
    // narrow characters, and dropping one leaves "ab".
    result.resize(narrow - 1);
    return result;
}
