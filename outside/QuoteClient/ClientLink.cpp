/*
 * Loads the IPC module that sits beside the program, binds its connect, disconnect and send entry
 * points, and connects under the configured server name, passing this object as the callback's
 * custom data. Once connected it sends packet 4001 carrying the window handle. Each incoming
 * packet goes through OnEvent to OnPacket, which records it and may answer through Answer and
 * Send. Every step appends a line to the record file under m_recordLock, because events can arrive
 * on the module's own thread. Connect must succeed before anything is sent, since m_send stays
 * null until it is bound.
 */
#include "ClientLink.h"

namespace standin {

namespace {

// How long a server that is still up may take to offer a pipe instance again.
const DWORD kListenWaitMs = 1000;

// GetProcAddress returns null for a missing export, so proc is left null; Connect then refuses the
// module unless all three entry points were found.
template <class Proc>
void Bind(HMODULE module, const char* name, Proc& proc) {
    proc = reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Packet 4001 carries the handle as an int field, so the handle is cut to int width here.
int WindowToInt(HWND window) { return static_cast<int>(reinterpret_cast<INT_PTR>(window)); }

}  // namespace

ClientLink::ClientLink(const std::string& programFolder, const ClientOptions& options)
    : m_recordFile(programFolder + "ipc_received.txt"),
      m_modulePath(programFolder + "Ipcorn.dll"),
      m_options(options) {}

ClientLink::~ClientLink() {
    Disconnect();
    if (m_module) FreeLibrary(m_module);
}

void ClientLink::Record(const std::string& line) {
    std::lock_guard<std::mutex> hold(m_recordLock);
    // The file is opened and closed for each line, and OPEN_ALWAYS creates it on first use. If it
    // cannot be opened, the line is dropped without any error.
    HANDLE out = CreateFileA(m_recordFile.c_str(), FILE_APPEND_DATA,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return;
    // One write per line, so that a reader never sees half of one.
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(out);
}

bool ClientLink::Connect(HWND window) {
    // LOAD_WITH_ALTERED_SEARCH_PATH makes the module's own dependencies resolve from the module's
    // folder first.
    m_module = LoadLibraryExA(m_modulePath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (m_module) {
        Bind(m_module, "IPC_C_Connect", m_connect);
        Bind(m_module, "IPC_C_Disconnect", m_disconnect);
        Bind(m_module, "IPC_SendData", m_send);
    }
    // This single check covers a missing module too, because the three pointers are only bound
    // when the load succeeded.
    if (!m_connect || !m_disconnect || !m_send) {
        Record("connect-failed\tno module");
        return false;
    }
    int connection = 0;
    // The module hands this pointer back as info->customData, which is how the static OnEvent
    // finds this object again.
    int result = m_connect(m_options.serverName.c_str(), &ClientLink::OnEvent, this, &connection);
    if (result != 0) {
        Record("connect-failed\t" + std::to_string(result));
        return false;
    }
    m_connection = connection;
    Record("connected\t" + m_options.serverName);
    // The report is sent only after m_connection is stored, because Send passes m_connection to
    // the module.
    ClientPacket report;
    report.functionId = 4001;
    report.AddInt("hwnd", WindowToInt(window));
    Send(report);
    return true;
}

void ClientLink::RecordServerGone() {
    // exchange returns the previous value, so only the first caller, whether the event thread or
    // NoteServerGone, writes the line.
    if (!m_serverGone.exchange(true)) Record("server-gone");
}

void ClientLink::NoteServerGone() {
    // Nothing is checked when the server is already recorded as gone, or when no name was given.
    if (m_serverGone.load() || m_options.serverName.empty()) return;
    // A running server always offers an instance of its pipe; a stopped one has closed them all.
    const std::string pipe = "\\\\.\\pipe\\" + m_options.serverName;
    if (!WaitNamedPipeA(pipe.c_str(), kListenWaitMs)) RecordServerGone();
}

void ClientLink::Disconnect() {
    // Swapping in 0 makes a second call do nothing, for example the destructor's call after an
    // explicit Disconnect.
    int connection = m_connection.exchange(0);
    if (connection && m_disconnect) m_disconnect(connection);
}

// A null info, or one without the link pointer, yields -1. Every other event returns 0.
int CALLBACK ClientLink::OnEvent(int, int event, IPC_EVENT_INFO* info) {
    ClientLink* link = info ? static_cast<ClientLink*>(info->customData) : nullptr;
    if (!link) return -1;
    try {
        // Exceptions are swallowed so that none escapes back into the module's callback caller.
        if (event == IPC_EVENT_DATA && info->data && info->size > 0)
            link->OnPacket(std::string(reinterpret_cast<const char*>(info->data), static_cast<size_t>(info->size)));
        else if (event == IPC_EVENT_CLIENT_DISCONNECTED)
            link->RecordServerGone();
    } catch (...) {
    }
    return 0;
}

void ClientLink::OnPacket(const std::string& bytes) {
    ClientPacket packet;
    if (!ReadPacket(bytes, packet)) {
        Record("unreadable\t" + std::to_string(bytes.size()));
        return;
    }
    Record(DescribePacket(packet));
    // Packets 1014 and 1005 are the login requests and are always answered. With loginAtStart set,
    // the first packet of any other id triggers one unasked answer, and the exchange keeps it to
    // once.
    if (packet.functionId == 1014 || packet.functionId == 1005) {
        Answer(packet);
    } else if (m_options.loginAtStart && !m_loggedInAtStart.exchange(true)) {
        // The request is empty, so a TradeLogin answer with loginType 0 finds no business_type and
        // uses 1.
        Answer(ClientPacket());
    }
}

void ClientLink::Answer(const ClientPacket& request) {
    ClientPacket answer;
    if (m_options.answer == LoginAnswer::Account) {
        answer.functionId = 1008;
        answer.AddText("account", m_options.account);
        answer.AddText("password", m_options.password);
    } else if (m_options.answer == LoginAnswer::TradeLogin) {
        // Example: with LoginType 0, a request holding business_type 4 gives type 4, and any other
        // value or a missing field gives 1.
        int loginType = m_options.loginType;
        if (!loginType) {
            auto asked = request.fields.find("business_type");
            int business = asked != request.fields.end() ? asked->second.intValue : 0;
            loginType = business == 4 ? 4 : 1;
        }
        answer.functionId = 1006;
        answer.AddBytes("hq_login", MakeTradeLoginBlock(loginType, m_options.account, m_options.extra,
                                                        m_options.password, m_options.clientId));
    } else {
        // With LoginAnswer::None nothing is sent; OnPacket has already recorded the request.
        return;
    }
    Send(answer);
}

int ClientLink::Send(const ClientPacket& packet) {
    const std::string bytes = WritePacket(packet);
    // The module's result is recorded as is, for example "sent\t1008\t0".
    int result = m_send(m_connection, bytes.data(), static_cast<int>(bytes.size()));
    Record("sent\t" + std::to_string(packet.functionId) + "\t" + std::to_string(result));
    return result;
}

}  // namespace standin
