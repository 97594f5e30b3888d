// Stand-ins for the objects the IPC adapter looks up by name ("MainDlgObj", "ILoginInterface",
// "IOTHERINTERFACE", "MIVMessageSync"). Each writes what it was asked into one call record, from
// any thread, as "<object>.<call>(<arguments>)".
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "shell/IMIVLoginInterface.h"
#include "shell/IMIVWinApp.h"
#include "shell/IMainDlg.h"
#include "shell/IToolInterfaces.h"
#include <shellfakes/NullObjects.h>

namespace linktest {

class CallRecord {
public:
    void Add(const std::string& call);
    std::vector<std::string> Calls();
    void Clear();
    // The calls that start with prefix.
    std::vector<std::string> Starting(const std::string& prefix);
    bool Has(const std::string& call) { return !Starting(call).empty(); }
    // Waits until a call starting with prefix is recorded.
    bool WaitFor(const std::string& prefix, DWORD timeoutMs = 15000);

private:
    std::mutex m_lock;
    std::vector<std::string> m_calls;
};

CallRecord& Calls();

std::string WindowText(HWND window);  // the handle as the decimal the wire carries

class FakeMainDlg : public shellfakes::NullMainDlg {
public:
    HWND window = nullptr;  // what GetHwnd answers

    void ShowTabPage(int tab) override;
    void SetClientWindow(HWND window) override;
    void AttachProcessWindow(HWND window) override;
    HWND GetHwnd() override { return window; }
    LRESULT SendMessage(UINT, WPARAM, LPARAM) override { return -1; }
    LRESULT PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

class FakeLogin : public shellfakes::NullLogin {
public:
    void SetCurrentType(int type) override;
    void OnLoginEx(int type, CString account, CString extra, CString password, CString clientId) override;
    void Logout() override;
    void OnHallAccountInfo(CString accountText) override;
};

class FakeOther : public IOtherInterface {
public:
    void Reserved0(int, CString, CString) override {}
    void GetVersion(char*, int) override {}
    void SaveMycode(CString json, BOOL fromClient) override;
    void FetchMycode(CString&) override {}
    void OnWebMessage(int, const char*) override {}
    int GetProxy(ProxyConfig*) override { return 0; }
    int SetProxy(const ProxyConfig*) override { return 0; }
    void SetVersionCheckState(int) override {}
    int GetVersionCheckState() override { return 0; }
    int ReBuiltNet() override { return 0; }
    int Reserved10() override { return 0; }
    BOOL GetEnableExitConfirmation() override { return FALSE; }
    void SetEnableExitConfirmation(BOOL) override {}
    BOOL GetExitWithSoftwareManager() override { return FALSE; }
    void SetExitWithSoftwareManager(BOOL) override {}
    int GetClientExitOptional() override { return 0; }
    void SetClientExitOptional(int) override {}
};

class FakeMessageSync : public IMIVMessageSync {
public:
    LRESULT SendSyncMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int PostSyncMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace linktest
