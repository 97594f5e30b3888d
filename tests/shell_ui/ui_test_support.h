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
#include "shell/IMIVGlobalConfig.h"
#include "shell/IMIVWinApp.h"
#include "shell/IMainDlg.h"
#include "shell/IToolInterfaces.h"
#include <shellfakes/CallRecord.h>
#include <shellfakes/HostObjects.h>
#include <shellfakes/HostWindows.h>
#include <shellfakes/NullObjects.h>
#include <shellfakes/PlainFilesDebugConfig.h>

namespace uitest {

// A thread-safe list of the calls the stand-ins saw, "<object>.<call>(<args>)".
using CallLog = shellfakes::CallRecord;

using shellfakes::Click;
using shellfakes::MessageBoxRecorder;
using shellfakes::PumpUntil;
using shellfakes::SkinItemOf;
using shellfakes::TextOf;

class FakeApp : public shellfakes::NullWinApp {
public:
    explicit FakeApp(CallLog& log) : m_log(log) {}
    int StartupSoftwareManager(int mode) override;
    int CloseMainWindow() override;
    HICON GetAppIcon() override { return ::LoadIconA(nullptr, IDI_APPLICATION); }
    void ResetSplashThread() override;
    int PostSyncMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Where posted sync codes go after they are recorded (a real sync window); set while no
    // other thread posts.
    std::function<void(UINT msg, WPARAM wParam, LPARAM lParam)> deliverSync;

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
class FakeOther : public shellfakes::NullOther {
public:
    explicit FakeOther(CallLog& log) : m_log(log) {}
    std::atomic<int> versionState{0};
    std::atomic<int> stateQueries{0};
    std::atomic<int> exitType{0};
    std::atomic<int> exitConfirmation{1};

    void SetVersionCheckState(int state) override { versionState = state; }
    int GetVersionCheckState() override {
        ++stateQueries;
        return versionState;
    }
    BOOL GetEnableExitConfirmation() override { return exitConfirmation; }
    void SetEnableExitConfirmation(BOOL enable) override;
    int GetClientExitOptional() override { return exitType; }
    void SetClientExitOptional(int option) override;

private:
    CallLog& m_log;
};

class FakeGlobalConfig : public shellfakes::NullGlobalConfig {
public:
    std::atomic<BOOL> splashWait{FALSE};

    CString GetTitle() override { return "Lumora测试"; }
    BOOL GetSplashWait() override { return splashWait; }
};

// Plain configuration files: the tests write the XML itself.
using PlainDebugConfig = shellfakes::PlainFilesDebugConfig;

// Every stand-in above, in the test host's registry under its name while this lives.
class RegisteredObjects {
public:
    RegisteredObjects();

    // Takes a name out of the registry (the object stays).
    void Unregister(const char* name) { m_registered.Unregister(name); }

    CallLog log;
    FakeApp app{log};
    FakeMainDlg main{log};
    FakeIPC ipc;
    FakeOther other{log};
    FakeGlobalConfig config;
    PlainDebugConfig debug;

private:
    shellfakes::HostObjects m_registered;  // goes first: no name outlives its object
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

std::string ItemText(HWND dialog, int id);
bool IsChecked(HWND dialog, int id);

}  // namespace uitest
