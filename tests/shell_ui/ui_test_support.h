// What the splash and prompt tests share: recording stand-ins for the registry objects they look
// up, a face folder in the test host's program folder, a message pump, a message box recorder,
// a driver that answers a modal dialog from inside its loop, and the skin stand-in's record.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "fw/Dialog.h"
#include "fw/MessageBox.h"
#include "shell/IIPCInterface.h"
#include "shell/IMIVDebugConfig.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/IMIVWinApp.h"
#include "shell/IMainDlg.h"
#include "shell/IToolInterfaces.h"
#include <shellfakes/NullObjects.h>

namespace uitest {

// A thread-safe list of the calls the stand-ins saw, "<object>.<call>(<args>)".
class CallLog {
public:
    void Add(const std::string& call);
    std::vector<std::string> Calls() const;
    bool Has(const std::string& call) const;
    int Count(const std::string& call) const;

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_calls;
};

class FakeApp : public IMIVWinApp, public IMIVMessageSync {
public:
    explicit FakeApp(CallLog& log) : m_log(log) {}
    int StartupMIVClient() override { return 0; }
    int StartupTavlenApplication(BOOL) override { return 0; }
    int StartupSoftwareManager(int) override { return 0; }
    int StartupIMApplication(CString) override { return 0; }
    int ActivateMainWindow() override { return 0; }
    int CloseMainWindow() override;
    HICON GetAppIcon() override { return ::LoadIconA(nullptr, IDI_APPLICATION); }
    void ResetSplashThread() override;
    LRESULT SendSyncMessage(UINT, WPARAM, LPARAM) override { return 0; }
    int PostSyncMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    CallLog& m_log;
};

class FakeMainDlg : public shellfakes::NullMainDlg {
public:
    explicit FakeMainDlg(CallLog& log) : m_log(log) {}
    HWND window = nullptr;   // GetHwnd

    int GetCurrentTab() override { return MAINTAB_INDEX; }
    HWND GetHwnd() override { return window; }
    LRESULT SendMessage(UINT, WPARAM, LPARAM) override { return -1; }
    LRESULT PostMessage(UINT, WPARAM, LPARAM) override { return -1; }
    void ExitClient() override { m_log.Add("main.ExitClient"); }

private:
    CallLog& m_log;
};

class FakeIPC : public shellfakes::NullIPC {
public:
    std::atomic<HWND> clientWindow{nullptr};

    void SetClientWindow(HWND window) override { clientWindow = window; }
    HWND GetClientWindow() override { return clientWindow; }
};

// "IOTHERINTERFACE": the version-check state and the exit options, each write logged.
class FakeOther : public IOtherInterface {
public:
    explicit FakeOther(CallLog& log) : m_log(log) {}
    std::atomic<int> versionState{0};
    std::atomic<int> stateQueries{0};
    std::atomic<int> exitType{0};
    std::atomic<int> exitConfirmation{1};

    void Reserved0(int, CString, CString) override {}
    void GetVersion(char*, int) override {}
    void SaveMycode(CString, BOOL) override {}
    void FetchMycode(CString&) override {}
    void OnWebMessage(int, const char*) override {}
    int GetProxy(ProxyConfig*) override { return 0; }
    int SetProxy(const ProxyConfig*) override { return 0; }
    void SetVersionCheckState(int state) override { versionState = state; }
    int GetVersionCheckState() override {
        ++stateQueries;
        return versionState;
    }
    int ReBuiltNet() override { return 0; }
    int Reserved10() override { return 0; }
    BOOL GetEnableExitConfirmation() override { return exitConfirmation; }
    void SetEnableExitConfirmation(BOOL enable) override;
    BOOL GetExitWithSoftwareManager() override { return FALSE; }
    void SetExitWithSoftwareManager(BOOL) override {}
    int GetClientExitOptional() override { return exitType; }
    void SetClientExitOptional(int option) override;

    virtual ~FakeOther() {}

private:
    CallLog& m_log;
};

class FakeGlobalConfig : public IMIVGLobalConfig {
public:
    std::atomic<BOOL> splashWait{FALSE};

    CString GetTitle() override { return "Lumora测试"; }
    CString Replace(const char* text) override { return text; }
    int GetDefaultIndex() override { return 0; }
    CString GetToolbarType() override { return CString(); }
    BOOL GetSplashWait() override { return splashWait; }
    CString GetRegeditKey() override { return CString(); }
    CString GetHomepage() override { return CString(); }
    virtual ~FakeGlobalConfig() {}
};

// Plain configuration files: the tests write the XML itself.
class PlainDebugConfig : public IMIVDebugConfig {
public:
    BOOL GetEnableBrowserShowMessage() override { return FALSE; }
    BOOL GetEnableBrowserF1() override { return FALSE; }
    BOOL GetEnableBrowserF5() override { return FALSE; }
    BOOL GetEnableBrowserContextMenu() override { return FALSE; }
    BOOL GetEnableBrowserJSErrorCatcher() override { return TRUE; }
    BOOL GetDisableCrushCatch() override { return FALSE; }
    BOOL GetEnableConfigSecrity() override { return FALSE; }
};

// Every stand-in above, in the test host's registry under its name while this lives.
class RegisteredObjects {
public:
    RegisteredObjects();
    ~RegisteredObjects();
    RegisteredObjects(const RegisteredObjects&) = delete;
    RegisteredObjects& operator=(const RegisteredObjects&) = delete;

    // Takes a name out of the registry (the object stays).
    void Unregister(const char* name);

    CallLog log;
    FakeApp app{log};
    FakeMainDlg main{log};
    FakeIPC ipc;
    FakeOther other{log};
    FakeGlobalConfig config;
    PlainDebugConfig debug;

private:
    std::vector<std::string> m_names;
};

// Files under the test host's face\ folder (the program's), removed when this goes.
class FaceFolder {
public:
    FaceFolder();
    ~FaceFolder();
    FaceFolder(const FaceFolder&) = delete;
    FaceFolder& operator=(const FaceFolder&) = delete;

    std::string Path() const;   // "<program folder>face\"
    // Writes face\<relative> as given (literals here are GBK already).
    std::string Write(const std::string& relative, const std::string& content);
    // Copies a shipped sample (sample\<relative> beside the test program) to face\<relative>.
    bool CopySample(const std::string& relative);
    // Every shipped splash picture and its config.xml.
    void CopySplashSamples();
};

// The shipped sample file beside the test program: "<program folder>sample\<relative>".
std::string SamplePath(const std::string& relative);

// Dispatches this thread's messages until done() holds; false after ten seconds.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);

// Records every message box and answers it; the hook runs on the thread of the box.
class MessageBoxRecorder {
public:
    struct Box {
        HWND owner;
        std::string text;
        std::string caption;
        UINT type;
    };
    explicit MessageBoxRecorder(int answer = IDOK);
    ~MessageBoxRecorder();
    std::vector<Box> Boxes() const;

private:
    mutable std::mutex m_lock;
    std::vector<Box> m_boxes;
    FwMessageBoxHook m_previous;
};

// Runs action on the dialog's window from inside its modal loop (a timer of this thread), so that
// DoModal returns what the action chose. A dialog the action leaves open is cancelled with -2
// after ten seconds, so that a test never hangs.
class ModalDriver {
public:
    ModalDriver(CDialog& dialog, std::function<void(HWND)> action);
    ~ModalDriver();

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);

    CDialog& m_dialog;
    std::function<void(HWND)> m_action;
    bool m_done = false;
    DWORD m_start;
    UINT_PTR m_timer;
};

// Clicks a control of a dialog as the mouse would (BM_CLICK).
void Click(HWND dialog, int id);
std::string TextOf(HWND window);
std::string ItemText(HWND dialog, int id);
bool IsChecked(HWND dialog, int id);

// The skin item the skin stand-in holds for the window ("" when none).
std::string SkinItemOf(HWND window);

}  // namespace uitest
