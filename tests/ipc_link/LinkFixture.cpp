#include "LinkFixture.h"

#include <cstdio>

#include "IPCPacket.h"
#include "IPCPacketReader.h"
#include "TestHost.h"
#include "shell/SyncMessages.h"
#include "testsupport/Files.h"

namespace linktest {

namespace {

const char kWindowClass[] = "IpcLinkTestWindow";

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only the custom notify message is recorded, with both parameters as decimals; every other
    // message goes to the default procedure, so creating and destroying the window work as usual.
    if (message == CustomNotifyMessage()) {
        Calls().Add("window.CustomNotify(" + std::to_string(wParam) + "," + std::to_string(lParam) + ")");
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

bool TestClient::Connect(const CString& serverName) {
    // The module returns 0 on success; this is passed as custom data so the static OnEvent can
    // find its client, and the connection handle lands in m_connection.
    return m_module.Connect(serverName.GetString(), &TestClient::OnEvent, this, &m_connection) == 0;
}

void TestClient::Disconnect() {
    // Zeroing the handle makes a second Disconnect do nothing, as when the destructor runs after a
    // test has already disconnected.
    if (m_connection) m_module.Disconnect(m_connection);
    m_connection = 0;
}

int TestClient::Send(WORD functionId, const CIPCFieldMap& fields) {
    // The packet is framed with its function id, then its bytes are copied out at the packet's
    // length; the tests expect 0 back from the module on success.
    CIPCPacket packet;
    packet.SetFunctionId(functionId);
    packet.Build(fields);
    return m_module.Send(m_connection, std::string(reinterpret_cast<const char*>(packet.GetBuffer()),
                                                   static_cast<size_t>(packet.GetLength())));
}

std::vector<std::string> TestClient::Packets() {
    // A copy is returned under the lock, so a caller can iterate it while OnEvent appends on the
    // module's thread.
    std::lock_guard<std::mutex> hold(m_lock);
    return m_packets;
}

bool TestClient::WaitForPackets(size_t count) {
    // False when WaitUntil gives up before count packets have arrived.
    return testsupport::WaitUntil([&] { return Packets().size() >= count; });
}

int CALLBACK TestClient::OnEvent(int, int event, IPC_EVENT_INFO* info) {
    // customData is the pointer Connect passed; only data events that carry a buffer are kept, so
    // connect and disconnect events leave m_packets unchanged.
    TestClient* client = static_cast<TestClient*>(info->customData);
    if (event == IPC_EVENT_DATA && info->data) {
        std::lock_guard<std::mutex> hold(client->m_lock);
        client->m_packets.emplace_back(reinterpret_cast<const char*>(info->data), static_cast<size_t>(info->size));
    }
    return 0;
}

HWND CreateTestWindow(const char* title) {
    // A function-local static registers the class once per process on the first call; later calls
    // reuse it.
    static ATOM registered = [] {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kWindowClass;
        return RegisterClassA(&windowClass);
    }();
    (void)registered;
    // The window is never shown and belongs to the calling thread, so messages posted to it queue
    // on the test's thread.
    return CreateWindowExA(0, kWindowClass, title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

int ReadPacket(const std::string& bytes, CIPCFieldMap& fields) {
    // Cleared first so a reused map holds only this packet's fields; a failed parse gives -1,
    // otherwise the reader's function id.
    fields.Clear();
    CIPCPacketReader reader;
    if (reader.Parse(bytes.data(), static_cast<UINT>(bytes.size()), fields) != 0) return -1;
    return reader.GetFunctionId();
}

std::string Hex(const std::string& bytes) {
    std::string text;
    char digits[4];
    for (unsigned char byte : bytes) {
        // Two lowercase hex digits per byte, so a byte of 14 gives "0e"; digits holds the two
        // characters and the NUL.
        snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

void AdapterTest::SetUp() {
    ASSERT_TRUE(module.Ready()) << "Ipcorn.dll beside the test program";
    // Resets the module's failure setting so a setting left by an earlier test does not carry
    // over.
    module.SetFailure(nullptr);
    Calls().Clear();
    m_logFile = testhost::Folder() + "log\\IpcLinkTest.log";
    m_log.reset(new CLogClient("IpcLinkTest"));
    m_previousLog = GetMainLogClient();
    SetMainLogClient(m_log.get());
    // The log's size before the test; NewLog returns only what is appended after this offset.
    m_logStart = testsupport::ReadWholeFile(m_logFile).size();

    mainWindow = CreateTestWindow("main");
    clientWindow = CreateTestWindow("client");
    ASSERT_TRUE(mainWindow && clientWindow);
    mainDlg.window = mainWindow;
    // Each fake is cast to the interface the adapter expects under that name.
    objects.Register("MainDlgObj", static_cast<IMainDlg*>(&mainDlg));
    objects.Register("ILoginInterface", static_cast<IMIVLoginInterface*>(&login));
    objects.Register("IOTHERINTERFACE", static_cast<IOtherInterface*>(&other));
    objects.Register("MIVMessageSync", static_cast<IMIVMessageSync*>(&sync));
}

void AdapterTest::TearDown() {
    // The adapter goes first, so its shutdown runs while the fakes, the windows and the log client
    // still exist.
    adapter.reset();
    objects.Unregister("IIPCInterface");
    module.SetFailure(nullptr);
    if (mainWindow) DestroyWindow(mainWindow);
    if (clientWindow) DestroyWindow(clientWindow);
    // The earlier log client is restored before this one is freed, so the main log client never
    // points at a freed object.
    SetMainLogClient(m_previousLog);
    m_log.reset();
}

std::string AdapterTest::NewLog() const {
    std::string text = testsupport::ReadWholeFile(m_logFile);
    // Empty when the file has not grown past the starting size.
    return text.size() > m_logStart ? text.substr(m_logStart) : std::string();
}

std::string AdapterTest::LogLineWith(const std::string& text) const {
    const std::string log = NewLog();
    size_t at = log.find(text);
    if (at == std::string::npos) return std::string();
    // The line around the first match runs from just after the preceding newline (or the start) to
    // the next newline; with no newline after it, npos makes substr take the rest.
    size_t start = log.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    return log.substr(start, log.find('\n', at) - start);
}

std::unique_ptr<CDatingIPCAdapter> AdapterTest::MakeAdapter(const std::string& folder) {
    std::unique_ptr<CDatingIPCAdapter> made(new CDatingIPCAdapter(folder.c_str()));
    // The name IIPCInterface is removed again in TearDown.
    objects.Register("IIPCInterface", static_cast<IIPCInterface*>(made.get()));
    return made;
}

void LinkTest::SetUp() {
    AdapterTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so this check keeps the
    // adapter from being built on a broken setup.
    if (HasFatalFailure()) return;
    adapter = MakeAdapter(testhost::Folder());
    ASSERT_TRUE(adapter->InitIPCService());
    // This process is taken as the client's, so windows of this thread count as client windows.
    adapter->SetClientProcessId(GetCurrentProcessId());
}

void LinkTest::ConnectAsClient(TestClient& client, HWND window) {
    if (!window) window = clientWindow;
    ASSERT_TRUE(client.Connect(adapter->GetServerName()));
    CIPCFieldMap report;
    // The handle is narrowed to int, as the wire carries it; the wait is needed because 4001 is
    // handled on the module's thread.
    report.AddInt("hwnd", static_cast<int>(reinterpret_cast<INT_PTR>(window)));
    ASSERT_EQ(0, client.Send(4001, report));
    ASSERT_TRUE(Calls().WaitFor("main.AttachProcessWindow(" + WindowText(window) + ")"));
}

void LinkTest::Settle(TestClient& client) {
    // Each Settle gets its own numbered marker, so a SaveMycode left from an earlier Settle cannot
    // satisfy this wait.
    const std::string marker = "marker" + std::to_string(++m_markers);
    // The marker's handling logs its line after the call is recorded: both are waited for.
    const std::string handled = "CDatingIPCAdapter::OnIPCDataReceive 收到行情客户端发起自选股同步操作。";
    // Counting first lets the wait below see a new log line rather than an old one.
    const size_t before = testsupport::CountOf(NewLog(), handled);
    CIPCFieldMap fields;
    fields.AddString("self_block", marker.c_str());
    ASSERT_EQ(0, client.Send(1022, fields));
    ASSERT_TRUE(Calls().WaitFor("other.SaveMycode(" + marker + ",1)"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return testsupport::CountOf(NewLog(), handled) > before; }));
}

bool LinkTest::WaitForDisconnects(size_t count) {
    // Counts disconnect lines over the whole test's log, so count is a running total, not a number
    // of new ones.
    return testsupport::WaitUntil([&] { return testsupport::CountOf(NewLog(), "断开与服务端的连接") >= count; });
}

int LinkTest::ConnectedPeer() {
    const std::string tail = "] 与本服务器进行连接";
    int peer = 0;
    testsupport::WaitUntil([&] {
        const std::string log = NewLog();
        // The last connect line is taken; the peer number is the digits after the '[' before it,
        // and peer stays 0 when WaitUntil gives up.
        size_t end = log.rfind(tail);
        if (end == std::string::npos) return false;
        size_t start = log.rfind('[', end);
        peer = atoi(log.c_str() + start + 1);
        return true;
    });
    return peer;
}

int LinkTest::ConnectNewPeer(TestClient& client) {
    const std::string connected = "] 与本服务器进行连接";
    // Counted before connecting so an earlier peer's line is not mistaken for this one.
    const size_t before = testsupport::CountOf(NewLog(), connected);
    if (!client.Connect(adapter->GetServerName())) return 0;
    // The connect event comes on the module's thread, after Connect returns.
    if (!testsupport::WaitUntil([&] { return testsupport::CountOf(NewLog(), connected) > before; })) return 0;
    return ConnectedPeer();
}

void LinkTest::Deliver(int peer, WORD functionId, const CIPCFieldMap& fields) {
    CIPCPacket packet;
    packet.SetFunctionId(functionId);
    packet.Build(fields);
    // The event is built as the module would build it, with the adapter as custom data; the call
    // runs on this thread, so its effects are visible when Deliver returns, without waiting.
    IPC_EVENT_INFO info = {0, peer, packet.GetBuffer(), packet.GetLength(), adapter.get()};
    adapter->OnIPCDataReceive(&info);
}

}  // namespace linktest
