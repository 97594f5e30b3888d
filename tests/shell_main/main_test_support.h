// What the main window tests share: recording stand-ins for the registry objects the window looks
// up, recorders for message boxes, menus and the tray, pages that record what the window asks of
// them, the skin stand-in's record, and a driver that runs the window modally with a test's
// action from inside its loop.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "BlankTabPage.h"
#include "MainDlg.h"
#include "MainDlgInterfaceImpl.h"
#include "fw/Menu.h"
#include "fw/MessageBox.h"
#include "fw/TrayIcon.h"
#include "shell/IIPCInterface.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/IMIVLoginInterface.h"
#include "shell/IMIVWinApp.h"
#include "shell/IToolInterfaces.h"
#include <shellfakes/CallRecord.h>
#include <shellfakes/HostObjects.h>
#include <shellfakes/HostWindows.h>
#include <shellfakes/NullObjects.h>

namespace maintest {

// A thread-safe list of calls, "<object>.<call>(<args>)".
using CallLog = shellfakes::CallRecord;

using shellfakes::Click;
using shellfakes::MessageBoxRecorder;
using shellfakes::PumpUntil;
using shellfakes::SkinDump;
using shellfakes::SkinItemOf;
using shellfakes::TextOf;

class FakeApp : public shellfakes::NullWinApp {
public:
    explicit FakeApp(CallLog& log) : m_log(log) {}
    std::atomic<int> startupResult{0};

    int StartupMIVClient() override;
    int StartupTavlenApplication(BOOL killFirst) override;
    int StartupSoftwareManager(int mode) override;
    int StartupIMApplication(CString text) override;
    HICON GetAppIcon() override { return ::LoadIconA(nullptr, IDI_APPLICATION); }

private:
    CallLog& m_log;
};

// The IPC link: like the real one it takes as the client's window only a window of the client's
// process, and then has "MainDlgObj" adopt it.
class FakeIPC : public shellfakes::NullIPC {
public:
    explicit FakeIPC(CallLog& log) : m_log(log) {}
    std::atomic<DWORD> clientProcess{0};

    int SendToClientByIPC_1005(int businessType, CString account) override;
    int SendToClientByIPC_1014() override;
    int SendToClientByIPC_1015(int mode) override;
    void SetClientWindow(HWND window) override;
    HWND GetClientWindow() override;
    int SendToClientByIPC_1021(int window, int type) override;

    // Takes the window as checked without asking (a link that already knows it).
    void SetCheckedWindow(HWND window) { m_clientWindow = window; }

private:
    CallLog& m_log;
    std::atomic<HWND> m_clientWindow{nullptr};
};

class FakeLogin : public shellfakes::NullLogin {
public:
    explicit FakeLogin(CallLog& log) : m_log(log) {}
    std::set<int> logged;        // business types logged in
    bool hasCurrent = false;     // GetCurrentRecord answers current
    LoginRecord current;
    CString fundAccount;

    int IsLogged(int type) override { return logged.count(type) ? 1 : 0; }
    LoginRecord* GetCurrentRecord() override { return hasCurrent ? &current : nullptr; }
    void SetCurrentType(int type) override;
    void GetFundAccount(CString& out) override { out = fundAccount; }
    void Logout() override;

private:
    CallLog& m_log;
};

// "IDlgMgrInterface": the page table.
class FakePages : public IDlgMgrInterface {
public:
    std::map<CString, WebPageConfig> table;

    void CreateProcessHolder() override {}
    void SelectTab(int) override {}
    void Reserved2(int) override {}
    void Reserved3() override {}
    WebPageConfig* GetWebPageConfig(CString key) override;
};

// "IOTHERINTERFACE": the exit options and the installed version.
class FakeOther : public shellfakes::NullOther {
public:
    std::atomic<int> exitType{0};
    std::atomic<BOOL> exitConfirmation{FALSE};
    std::atomic<BOOL> withSoftwareManager{FALSE};
    std::string version = "6.1.0.8";

    void GetVersion(char* buffer, int size) override;
    BOOL GetEnableExitConfirmation() override { return exitConfirmation; }
    void SetEnableExitConfirmation(BOOL enable) override { exitConfirmation = enable; }
    BOOL GetExitWithSoftwareManager() override { return withSoftwareManager; }
    void SetExitWithSoftwareManager(BOOL exitToo) override { withSoftwareManager = exitToo; }
    int GetClientExitOptional() override { return exitType; }
    void SetClientExitOptional(int option) override { exitType = option; }
};

// "MIVGlobalConfig": its replacement table turns "Lumora" into "Tavlen".
class FakeGlobalConfig : public shellfakes::NullGlobalConfig {
public:
    int defaultIndex = 0;
    CString toolbarType;
    CString homepage;

    CString GetTitle() override { return "Tavlen测试"; }
    CString Replace(const char* text) override;
    int GetDefaultIndex() override { return defaultIndex; }
    CString GetToolbarType() override { return toolbarType; }
    CString GetHomepage() override { return homepage; }
};

// Every stand-in above, in the test host's registry under its name while this lives.
class RegisteredObjects {
public:
    RegisteredObjects();

    void Register(const char* name, void* object) { m_registered.Register(name, object); }
    void Unregister(const char* name) { m_registered.Unregister(name); }

    CallLog log;
    FakeApp app{log};
    FakeIPC ipc{log};
    FakeLogin login{log};
    FakePages pages;
    FakeOther other;
    FakeGlobalConfig config;

private:
    shellfakes::HostObjects m_registered;  // goes first: no name outlives its object
};

// A page that shows nothing and records what the main window asks of it, as
// "page<id>.<call>(<args>)" in the log.
class RecordingPage : public CBlankTabPage {
public:
    static RecordingPage* Make(CallLog& log, CWnd* parent, UINT id, const RECT& rect);

    void NavigatePage(const CString& url) override;
    void ReflashPage() override;
    void UpdateForLoginState(const CString& url) override;
    void SendAccountsToPage() override;
    void SendLoginRecordToPage(int businessType) override;
    void CallWebUnLogin() override;
    void SendMycodeToPage() override;

private:
    explicit RecordingPage(CallLog& log) : m_log(log) {}
    void Record(const std::string& call);
    CallLog& m_log;
};

// Hooks of the main window that record into the log ("hooks.KillQuoteClient",
// "hooks.EndProcess(<code>)") and make recording pages.
MainDlgHooks RecordingHooks(CallLog& log);

// Records every tracked menu and answers it with a command (0: none).
class MenuRecorder {
public:
    struct Item {
        UINT id;
        std::string text;
        bool separator;
    };
    struct Menu {
        std::vector<Item> items;
        UINT flags;
        int x, y;
        HWND owner;
        std::string skinCallsBefore;   // the skin stand-in's menu state when the menu was up
    };
    MenuRecorder();
    ~MenuRecorder();
    std::vector<Menu> Menus() const;
    void Answer(UINT command) { m_answer = command; }

private:
    mutable std::mutex m_lock;
    std::vector<Menu> m_menus;
    std::atomic<UINT> m_answer{0};
    FwTrackMenuHook m_previous;
};

// Records the tray icon calls and answers TRUE.
class TrayRecorder {
public:
    struct Call {
        DWORD message;
        HWND window;
        UINT id;
        UINT flags;
        UINT callbackMessage;
        std::string tip;
    };
    TrayRecorder();
    ~TrayRecorder();
    std::vector<Call> Calls() const;
    void Clear();

private:
    mutable std::mutex m_lock;
    std::vector<Call> m_calls;
    FwNotifyIconHook m_previous;
};

// Runs main modally (RunModal without an application) and calls action with its window from
// inside the modal loop. When the action leaves the window running and no quit is waiting, the
// window is ended with kEndedByTest. A quit message left for the loop further out is taken from
// the queue; *quitLeft tells whether there was one.
const INT_PTR kEndedByTest = 77;
INT_PTR RunModally(CMainDlgInterfaceImpl& main, const std::function<void(CMainDlg&)>& action,
                   bool* quitLeft = nullptr);

// Answers the exit prompt ("提示关闭") of this thread from a timer, once, with action.
class PromptAnswerer {
public:
    explicit PromptAnswerer(std::function<void(HWND)> action);
    ~PromptAnswerer();
    bool Answered() const { return m_answered; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    std::function<void(HWND)> m_action;
    bool m_answered = false;
    UINT_PTR m_timer;
};

void PumpFor(DWORD ms);
// Takes a waiting quit message from the queue; true when there was one.
bool TakeQuit();

// "<flag>\t<text>" of a window's sub-item, "" when never set.
std::string SubItemOf(HWND window, const std::string& name);
// The "call" lines of the record, in order.
std::vector<std::string> SkinCalls();

// The test host's program folder with its trailing backslash.
std::string Folder();

}  // namespace maintest
