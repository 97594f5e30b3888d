// A client that stops reading what the shell sends it: the window and other peers are still
// answered, the client is cut off once it leaves too much or too old a packet unread and is then
// taken as gone, and a client that only reads late loses nothing.
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "LinkFixture.h"
#include "IPCPacket.h"
#include "shell/MainDlgMessages.h"
#include "testsupport/Files.h"

namespace linktest {
namespace {

using testsupport::WaitUntil;

const DWORD kGenerousMs = 15000;
const char kCutOffLog[] = "未读取发给它的数据，不再向它发送";

// A peer on the raw pipe, so that it can leave the server's packets unread.
class RawPeer {
public:
    ~RawPeer() {
        if (m_pipe != INVALID_HANDLE_VALUE) CloseHandle(m_pipe);
        if (m_readEvent) CloseHandle(m_readEvent);
    }
    bool Connect(const CString& serverName) {
        const std::string path = std::string("\\\\.\\pipe\\") + serverName.GetString();
        // The server offers its next instance right after a connect: a busy pipe is waited for.
        WaitUntil([&] {
            m_pipe = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OVERLAPPED, nullptr);
            return m_pipe != INVALID_HANDLE_VALUE || GetLastError() != ERROR_PIPE_BUSY;
        }, kGenerousMs);
        DWORD mode = PIPE_READMODE_MESSAGE;
        m_readEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        return m_pipe != INVALID_HANDLE_VALUE && SetNamedPipeHandleState(m_pipe, &mode, nullptr, nullptr);
    }
    bool Send(WORD functionId, const CIPCFieldMap& fields) {
        CIPCPacket packet;
        packet.SetFunctionId(functionId);
        packet.Build(fields);
        OVERLAPPED overlapped = {};
        overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        DWORD written = 0;
        BOOL done = WriteFile(m_pipe, packet.GetBuffer(), static_cast<DWORD>(packet.GetLength()), nullptr, &overlapped);
        if (!done && GetLastError() == ERROR_IO_PENDING) done = TRUE;
        done = done && GetOverlappedResult(m_pipe, &overlapped, &written, TRUE);
        CloseHandle(overlapped.hEvent);
        return done && written == static_cast<DWORD>(packet.GetLength());
    }
    // The next message, waiting up to timeoutMs; false when none came.
    bool Read(std::string& message, DWORD timeoutMs) {
        std::vector<char> buffer(64 * 1024);
        OVERLAPPED overlapped = {};
        overlapped.hEvent = m_readEvent;
        ResetEvent(m_readEvent);
        DWORD got = 0;
        if (!ReadFile(m_pipe, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr, &overlapped) &&
            GetLastError() != ERROR_IO_PENDING)
            return false;
        if (WaitForSingleObject(m_readEvent, timeoutMs) != WAIT_OBJECT_0) {
            CancelIo(m_pipe);
            GetOverlappedResult(m_pipe, &overlapped, &got, TRUE);
            return false;
        }
        if (!GetOverlappedResult(m_pipe, &overlapped, &got, FALSE)) return false;
        message.assign(buffer.data(), got);
        return true;
    }

private:
    HANDLE m_pipe = INVALID_HANDLE_VALUE;
    HANDLE m_readEvent = nullptr;
};

// A thread with a window of its own, playing the main window: WM_APP runs the action there, as a
// button of the window would, and is answered once it returns.
class WindowThread {
public:
    explicit WindowThread(std::function<void()> action) : m_action(std::move(action)) {
        m_thread = std::thread([this] { Run(); });
        WaitUntil([this] { return m_window.load() != nullptr; }, kGenerousMs);
    }
    ~WindowThread() {
        if (m_window) PostMessageA(m_window, WM_CLOSE, 0, 0);
        m_thread.join();
    }
    HWND Window() const { return m_window; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        WindowThread* self = reinterpret_cast<WindowThread*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (message == WM_APP && self) self->m_action();
        if (message == WM_CLOSE) {
            DestroyWindow(window);
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
    void Run() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "StalledPeerTestMain";
        RegisterClassA(&windowClass);
        HWND window = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_window = window;
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    }

    std::function<void()> m_action;
    std::atomic<HWND> m_window{nullptr};
    std::thread m_thread;
};

class StalledPeerTest : public LinkTest {
protected:
    // Connects a raw peer and has it prove itself the client with window.
    void ConnectRawClient(RawPeer& peer, HWND window) {
        ASSERT_TRUE(peer.Connect(adapter->GetServerName()));
        CIPCFieldMap report;
        report.AddInt("hwnd", static_cast<int>(reinterpret_cast<INT_PTR>(window)));
        ASSERT_TRUE(peer.Send(4001, report));
        ASSERT_TRUE(Calls().WaitFor("main.AttachProcessWindow(" + WindowText(window) + ")"));
    }
    // The client asks for its configuration count times and reads none of the answers.
    void Flood(RawPeer& peer, int count) {
        CIPCFieldMap ask;
        ask.AddString("app_file", "Tavlen.exe");
        for (int i = 0; i < count; ++i) ASSERT_TRUE(peer.Send(1004, ask)) << i;
    }
    size_t HandledRequests() { return testsupport::CountOf(NewLog(), "FunctionID[1004]"); }
    // The calls that make up a client's departure, in order.
    static std::vector<std::string> DepartureRoad() {
        std::vector<std::string> road;
        for (const std::string& call : Calls().Calls())
            if (call == "login.Logout" || call.find("main.PostMessage(") == 0) road.push_back(call);
        return road;
    }

    static std::string MainCommand(int command) {
        return "main.PostMessage(" + std::to_string(WMU_MAINDLG_CMD) + "," + std::to_string(command) + ",0)";
    }
};

TEST_F(StalledPeerTest, TheWindowAndAnotherPeerAreAnsweredWhileTheClientReadsNothing) {
    RawPeer stalled;
    ConnectRawClient(stalled, clientWindow);
    Flood(stalled, 3000);
    // Every request is taken, though the pipe holds only a few hundred answers.
    ASSERT_TRUE(WaitUntil([&] { return HandledRequests() >= 3000; }, kGenerousMs)) << HandledRequests();

    // The login button asks the client for its login dialog from the window's thread.
    std::atomic<int> asked{0};
    WindowThread ui([&] {
        adapter->SendToClientByIPC_1014();
        ++asked;
    });
    ASSERT_NE(nullptr, ui.Window());
    DWORD_PTR answer = 0;
    EXPECT_NE(0, SendMessageTimeoutA(ui.Window(), WM_APP, 0, 0, SMTO_NORMAL, kGenerousMs, &answer))
        << "the window does not answer";
    EXPECT_EQ(1, asked.load());

    // A new connection of the client process is heard and answered.
    HWND secondWindow = CreateTestWindow("second");
    TestClient second(module);
    ConnectAsClient(second, secondWindow);
    CIPCFieldMap ask;
    ask.AddString("app_file", "Tavlen.exe");
    ASSERT_EQ(0, second.Send(1004, ask));
    ASSERT_TRUE(second.WaitForPackets(1));
    CIPCFieldMap fields;
    EXPECT_EQ(1004, ReadPacket(second.Packets()[0], fields));
    int window = 0;
    EXPECT_EQ(0, fields.GetInt("hwnd", window));
    EXPECT_EQ(WindowText(mainWindow), std::to_string(window));
    DestroyWindow(secondWindow);
}

TEST_F(StalledPeerTest, AClientThatLeavesTooMuchUnreadIsCutOffAndTakenAsGone) {
    struct Case {
        const char* name;
        CPeerOutbox::Bounds bounds;
    } cases[] = {
        {"too many unsent bytes", {16 * 1024, 600000}},
        {"an unsent packet too old", {64u << 20, 500}},
    };
    size_t cutOffs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        adapter->SetSendBounds(c.bounds);
        Calls().Clear();
        RawPeer stalled;
        ConnectRawClient(stalled, clientWindow);
        Flood(stalled, 3000);

        ASSERT_TRUE(Calls().WaitFor(MainCommand(MDC_LOGGED_OUT), kGenerousMs));
        EXPECT_EQ((std::vector<std::string>{"login.Logout", MainCommand(MDC_CLIENT_CLOSED), MainCommand(MDC_LOGGED_OUT)}),
                  DepartureRoad());
        EXPECT_EQ(++cutOffs, testsupport::CountOf(NewLog(), kCutOffLog));
        // Nothing goes to it any more; a later peer of the client process is heard again.
        adapter->SetSendBounds(CPeerOutbox::DefaultBounds());
        EXPECT_LT(adapter->SendToClientByIPC_1014(), 0);
        Calls().Clear();
        TestClient probe(module);
        ConnectAsClient(probe);
        EXPECT_EQ(0, adapter->SendToClientByIPC_1015(1));
        ASSERT_TRUE(probe.WaitForPackets(1));
        probe.Disconnect();
        ASSERT_TRUE(Calls().WaitFor(MainCommand(MDC_CLIENT_CLOSED)));
    }
}

TEST_F(StalledPeerTest, AClientThatReadsLateLosesNothingAndGetsEveryPacketInOrder) {
    RawPeer late;
    ConnectRawClient(late, clientWindow);
    const int count = 5000;  // several pipes full
    HANDLE handedOver = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> readBeforeHandOver{false};
    std::vector<int> modes;
    std::thread reader([&] {
        // The client starts reading only once the shell has handed over everything.
        if (WaitForSingleObject(handedOver, 30000) != WAIT_OBJECT_0) readBeforeHandOver = true;
        std::string message;
        while (static_cast<int>(modes.size()) < count && late.Read(message, kGenerousMs)) {
            CIPCFieldMap fields;
            int mode = -1;
            if (ReadPacket(message, fields) == 1015) fields.GetInt("mode", mode);
            modes.push_back(mode);
        }
    });
    for (int i = 0; i < count; ++i) EXPECT_EQ(0, adapter->SendToClientByIPC_1015(i)) << i;
    SetEvent(handedOver);
    reader.join();
    CloseHandle(handedOver);

    EXPECT_FALSE(readBeforeHandOver) << "the sender waited for the client to read";
    ASSERT_EQ(static_cast<size_t>(count), modes.size());
    for (int i = 0; i < count; ++i) ASSERT_EQ(i, modes[i]) << "packet " << i;
    EXPECT_EQ(std::string::npos, NewLog().find(kCutOffLog));
    EXPECT_FALSE(Calls().Has("login.Logout"));
}

}  // namespace
}  // namespace linktest
