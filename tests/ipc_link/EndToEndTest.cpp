// The link with the stand-in quote and trade client program started by the shell's launcher, as
// the shell runs it: the client reports its window, answers login requests with its login
// dialog's results, and leaves on "CustomNotify" at shut-down; a program that merely knows the
// server's name is not heard.
#include "ChildPrograms.h"
#include "LinkFixture.h"
#include "ProcessPluginManager.h"
#include "shell/SyncMessages.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchFolder.h"

namespace linktest {
namespace {

using testsupport::WaitUntil;

// Child programs get up to 30 seconds for each step.
const DWORD kProgramWaitMs = 30000;

class EndToEndTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        if (HasFatalFailure()) return;
        adapter->SetClientProcessId(0);  // the launcher tells it
        // A scratch copy of the built client gives each test its own scenario and received-data
        // files.
        quoteFolder = PrepareFolder("SoftwareCenter\\kvrn\\");
    }
    void TearDown() override {
        launcher.reset();  // ends the clients it started
        // Closes the handle StartClient opened for waiting on the client's exit.
        if (clientProcess) CloseHandle(clientProcess);
        LinkTest::TearDown();
    }

    // Copies Tavlen.exe and Ipcorn.dll from the build folder; EXPECT lets the test go on and
    // report its own failure.
    std::string PrepareFolder(const std::string& relative) {
        const std::string folder = scratch.MakeFolder(relative);
        const std::string built = testsupport::ProgramFolder() + "SoftwareCenter\\kvrn\\";
        EXPECT_TRUE(scratch.CopyIn(built, "Tavlen.exe", folder));
        EXPECT_TRUE(scratch.CopyIn(built, "Ipcorn.dll", folder));
        return folder;
    }

    // Starts the quote client as the shell does and tells the adapter its process.
    void StartClient(const std::string& scenario) {
        // The scenario file is written into the client's folder before launch.
        testsupport::WriteWholeFile(quoteFolder + "QuoteClientScenario.ini", scenario);
        HANDLE process = nullptr;
        ASSERT_EQ(0, launcher->RunProcess((quoteFolder + "Tavlen.exe").c_str(),
                                          QuoteClientCommandLine(adapter->GetServerName()), &process, &clientId, TRUE));
        // The adapter learns the client's process id only now; SetUp cleared it.
        adapter->SetClientProcessId(clientId);
        clientProcess = OpenProcess(SYNCHRONIZE, FALSE, clientId);
        ASSERT_NE(nullptr, clientProcess);
    }

    // Waits until the adapter holds a window of the started client.
    void WaitForClientWindow() {
        // On timeout the failure shows what the client had received so far.
        ASSERT_TRUE(WaitUntil([&] { return adapter->GetClientWindow() != nullptr; }, kProgramWaitMs))
            << Received(quoteFolder);
        DWORD owner = 0;
        // The window must belong to the started client's process, and the main dialog must have
        // attached it.
        GetWindowThreadProcessId(adapter->GetClientWindow(), &owner);
        EXPECT_EQ(clientId, owner);
        EXPECT_TRUE(Calls().Has("main.AttachProcessWindow(" + WindowText(adapter->GetClientWindow()) + ")"));
    }

    static std::string Received(const std::string& folder) {
        return testsupport::ReadWholeFile(folder + "ipc_received.txt");
    }
    bool WaitForReceived(const std::string& folder, const std::string& text) {
        return testsupport::WaitForFileText(folder + "ipc_received.txt", text, kProgramWaitMs);
    }

    testsupport::ScratchFolder scratch{"ipclink"};
    std::unique_ptr<CProcessPluginManager> launcher{new CProcessPluginManager};
    std::string quoteFolder;
    DWORD clientId = 0;
    HANDLE clientProcess = nullptr;
};

TEST_F(EndToEndTest, AccountLoginGoesRoundTheStartedClientAndShutDownSendsItAway) {
    StartClient("[Client]\r\nAnswer=1008\r\nAccount=13900001111\r\nPassword=pw-e2e\r\n");
    WaitForClientWindow();

    EXPECT_EQ(0, adapter->SendToClientByIPC_1014());
    // Type 1 login with empty extra and client id, as answered by the client.
    EXPECT_TRUE(Calls().WaitFor("login.OnLoginEx(1,13900001111,,pw-e2e,)", kProgramWaitMs));
    // The client recorded a 1014 whose hwnd field holds the main window's handle value.
    EXPECT_NE(std::string::npos, Received(quoteFolder).find("1014\thwnd=i:" + WindowText(mainWindow) + "\n"));
    EXPECT_EQ(0, adapter->SendToClientByIPC_Login(1009, 1, "", 0, ""));
    EXPECT_TRUE(WaitForReceived(quoteFolder, "1009\terror_code=i:0\terror_message=s:\n"));

    // Stopping before reset; the client's record must show the server going before it got
    // CustomNotify.
    adapter->StopIPCService();
    adapter.reset();
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(clientProcess, kProgramWaitMs)) << "the client leaves";
    const std::string received = Received(quoteFolder);
    const size_t gone = received.find("server-gone\n");
    const size_t notified = received.find("CustomNotify\t1\t0\n");
    EXPECT_NE(std::string::npos, gone) << received;
    EXPECT_NE(std::string::npos, notified) << received;
    EXPECT_LT(gone, notified) << "the server is stopped before the client is told";
}

TEST_F(EndToEndTest, TradeLoginsOfBothKindsComeBackFromTheClient) {
    StartClient("[Client]\r\nAnswer=1006\r\nAccount=F8\r\nPassword=tp\r\nExtra=ex\r\nClientId=cid\r\n");
    WaitForClientWindow();

    EXPECT_EQ(0, adapter->SendToClientByIPC_1005(2, "F8"));
    EXPECT_TRUE(Calls().WaitFor("login.OnLoginEx(2,F8,ex,tp,cid)", kProgramWaitMs));
    EXPECT_TRUE(Calls().WaitFor("sync.PostSyncMessage(" + std::to_string(WMU_SYNC_PROCESS_PENDING_LOGIN) + ",0,0)"));
    EXPECT_EQ(0, adapter->SendToClientByIPC_1005(3, "F8"));
    EXPECT_TRUE(Calls().WaitFor("login.OnLoginEx(3,F8,ex,tp,cid)", kProgramWaitMs));
    EXPECT_EQ(1u, Calls().Starting("sync.PostSyncMessage").size()) << "only the first kind posts";
    const std::string received = Received(quoteFolder);
    const std::string main = WindowText(mainWindow);
    // Both wire business types, 1 and 4, must have reached the client with the account and the
    // main window.
    for (const char* wireType : {"1", "4"})
        EXPECT_NE(std::string::npos,
                  received.find(std::string("1005\tbusiness_type=i:") + wireType + "\tfunc_account=s:F8\thwnd=i:" + main))
            << received;
}

TEST_F(EndToEndTest, OnlyTheStartedClientIsHeard) {
    // Another program reads the server's name and connects first, showing its own window.
    const std::string rogueFolder = PrepareFolder("rogue\\");
    testsupport::ChildProcess rogue(rogueFolder + "Tavlen.exe", "ServerName=" + std::string(adapter->GetServerName()) +
                                                                    " Answer=1008 Account=rogue Password=x");
    ASSERT_TRUE(rogue.Started());
    // The rogue has connected and sent its 4001, and the shell's log shows the connection line.
    ASSERT_TRUE(WaitForReceived(rogueFolder, "sent\t4001\t0\n")) << Received(rogueFolder);
    ASSERT_TRUE(WaitUntil([&] { return NewLog().find("与本服务器进行连接") != std::string::npos; }));
    EXPECT_LT(adapter->SendToClientByIPC_1014(), 0) << "no client yet";

    StartClient("[Client]\r\nAnswer=1008\r\nAccount=real\r\nPassword=y\r\n");
    WaitForClientWindow();
    EXPECT_EQ(0, adapter->SendToClientByIPC_1014());
    EXPECT_TRUE(Calls().WaitFor("login.OnLoginEx(1,real,,y,)", kProgramWaitMs));
    // Only the started client's login arrives; the rogue's never does.
    EXPECT_FALSE(Calls().HasStarting("login.OnLoginEx(1,rogue"));

    // The other program's leaving changes nothing; the client is still heard and served.
    Calls().Clear();
    rogue.Kill();
    ASSERT_TRUE(WaitForDisconnects(1));
    EXPECT_TRUE(Calls().Calls().empty());
    EXPECT_EQ(0, adapter->SendToClientByIPC_1015(1));
    EXPECT_TRUE(WaitForReceived(quoteFolder, "1015\tmode=i:1\n"));
    // The rogue never received the requests meant for the client.
    EXPECT_EQ(std::string::npos, Received(rogueFolder).find("1014")) << Received(rogueFolder);
    EXPECT_EQ(std::string::npos, Received(rogueFolder).find("1015"));
}

TEST_F(EndToEndTest, HungClientDoesNotHoldUpShutDown) {
    StartClient("[Client]\r\nHangOnNotify=1\r\n");
    WaitForClientWindow();
    adapter->StopIPCService();
    adapter.reset();  // returns although the client never answers
    EXPECT_TRUE(WaitForReceived(quoteFolder, "CustomNotify\t1\t0\n"));
    // The client is still running, so reset did not wait for it to exit.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(clientProcess, 0));
}

}  // namespace
}  // namespace linktest
