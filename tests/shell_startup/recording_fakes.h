// Recording stand-ins for the parts that later modules supply (main window, login state, IPC
// adapter, tool object, global configuration). Every call that matters is written to the test
// host's record as "<part>.<call>", so one ordered list shows what happened across all of them.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "fw/String.h"
#include "fw/Thread.h"
#include "fw/Wnd.h"
#include "shell/IIPCInterface.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/IMIVLoginInterface.h"
#include "shell/IMainDlg.h"
#include "shell/IToolInterfaces.h"
#include <shellfakes/NullObjects.h>

namespace shelltest {

void Record(const std::string& call);

class FakeMainDlg : public shellfakes::NullMainDlg {
public:
    HWND window = nullptr;                // what GetHwnd answers
    std::function<void()> whileModal;     // what the modal run does (the real one starts the client)

    INT_PTR RunModal(CWinThread*) override {
        Record("main.RunModal");
        if (whileModal) whileModal();
        return 0;
    }
    void SelectTab(int tab) override { Record("main.SelectTab(" + std::to_string(tab) + ")"); }
    int GetCurrentTab() override { return MAINTAB_INDEX; }
    HWND GetHwnd() override { return window; }
    void SetLoginState(BOOL logged) override { Record("main.SetLoginState(" + std::to_string(logged) + ")"); }
    void SetLastLoginTime(CString text) override { Record(std::string("main.SetLastLoginTime(") + text.GetString() + ")"); }
    LRESULT SendMessage(UINT, WPARAM, LPARAM) override { return -1; }
    LRESULT PostMessage(UINT, WPARAM, LPARAM) override { return -1; }
    void ExitClient() override { Record("main.ExitClient"); }
    void RefreshMycode() override { Record("main.RefreshMycode"); }
    void SetSoftwareUpdateCount(int count) override { Record("main.SetSoftwareUpdateCount(" + std::to_string(count) + ")"); }
    void SetZixunNew(BOOL flag) override { Record("main.SetZixunNew(" + std::to_string(flag) + ")"); }
};

class FakeLogin : public shellfakes::NullLogin {
public:
    int hallLogged = 0;  // what IsLogged(1) answers

    ~FakeLogin() override { Record("login.~"); }
    int IsLogged(int type) override { return type == 1 ? hallLogged : 0; }
    void ProcessPending() override { Record("login.ProcessPending"); }
};

class FakeIPCAdapter : public shellfakes::NullIPC {
public:
    BOOL initResult = TRUE;

    ~FakeIPCAdapter() override { Record("ipc.~"); }
    BOOL InitIPCService() override { Record("ipc.InitIPCService"); return initResult; }
    void StopIPCService() override { Record("ipc.StopIPCService"); }
};

class FakeToolObject : public shellfakes::NullOtherOf<IMIVToolObject> {
public:
    int loadResult = 1;

    ~FakeToolObject() override { Record("tool.~"); }
    int LoadWebPageConfig() override { Record("tool.LoadWebPageConfig"); return loadResult; }
    // IDlgMgrInterface
    void CreateProcessHolder() override {}
    void SelectTab(int) override {}
    void Reserved2(int) override {}
    void Reserved3() override {}
    WebPageConfig* GetWebPageConfig(CString) override { return nullptr; }
    // IAutoPush
    void AddPushmsg(PushRecord*) override {}
    void UI_ProcessPushmsg() override { Record("push.UI_ProcessPushmsg"); }
    void UI_ShowPushmsgDetail() override { Record("push.UI_ShowPushmsgDetail"); }
    // IOtherInterface, where it answers otherwise than doing nothing
    int ReBuiltNet() override { return 1; }
    int Reserved10() override { return 1; }
    BOOL GetEnableExitConfirmation() override { return TRUE; }
    BOOL GetExitWithSoftwareManager() override { return TRUE; }
};

class FakeGlobalConfig : public shellfakes::NullGlobalConfig {
public:
    BOOL loadResult = TRUE;

    ~FakeGlobalConfig() override { Record("config.~"); }
    BOOL Load() override { return loadResult; }
    CString GetTitle() override { return "Title"; }
    CString Replace(const char* text) override { return CString("[") + text + "]"; }
};

// A splash "thread" that never runs: its main window is a plain hidden window of the test's
// thread, and its thread id is the test's, so thread messages to it reach the test's queue.
class FakeSplashThread : public CWinThread {
public:
    FakeSplashThread();
    ~FakeSplashThread() override;

    CWnd window;
};

}  // namespace shelltest
