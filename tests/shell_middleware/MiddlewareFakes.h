// Stand-ins for the objects the middleware side looks up by name ("IIPCInterface",
// "MainDlgObj", "MIVMessageSync", "IOTHERINTERFACE", "MIVWinApp", "ILoginInterface",
// "MIVDebugConfig"). Each writes what it was asked into one call record, from any thread.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "shell/IIPCInterface.h"
#include "shell/IMIVDebugConfig.h"
#include "shell/IMIVLoginInterface.h"
#include "shell/IMIVWinApp.h"
#include "shell/IMainDlg.h"
#include "shell/IToolInterfaces.h"
#include <shellfakes/NullObjects.h>

namespace mwtest {

// Calls in the order they came, shared by every fake.
class CallRecord {
public:
    void Add(const std::string& call);
    std::vector<std::string> Calls();
    // Empties the record.
    void Clear();
    // The calls that start with prefix.
    std::vector<std::string> Starting(const std::string& prefix);
    // Waits until a call starting with prefix is recorded (up to timeoutMs).
    bool WaitFor(const std::string& prefix, DWORD timeoutMs = 20000);

private:
    std::mutex m_lock;
    std::vector<std::string> m_calls;
};

CallRecord& Calls();

// Upper-case hexadecimal of bytes.
std::string Hex(const BYTE* bytes, int count);

class FakeIPC : public shellfakes::NullIPC {
public:
    int SendToClientByIPC_1017(int businessType, CString account, CString code, int direct, CString transcode,
                               float balance) override;
    // "ipc.<id>(success,message,type,account)"
    int SendToClientByIPC_Login(int functionId, int success, CString message, int businessType,
                                CString account) override;
    int SendToClientByIPC_1020(const BYTE* bytes, int count) override;
    int SendToClientByIPC_1019(const BYTE* bytes, int count) override;
};

class FakeMainDlg : public shellfakes::NullMainDlg {
public:
    void ShowTabPage(int tab) override;
    void NotifyWebLogin(int flag) override;
    void PostWebUnLogin() override;
    LRESULT SendMessage(UINT, WPARAM, LPARAM) override { return -1; }
    LRESULT PostMessage(UINT, WPARAM, LPARAM) override { return -1; }
};

// Codes 4007, 4008 and 4010 are recorded with the text their pointer names, read during the call.
class FakeMessageSync : public IMIVMessageSync {
public:
    LRESULT SendSyncMessage(UINT, WPARAM, LPARAM) override { return -1; }
    int PostSyncMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

class FakeOther : public IOtherInterface {
public:
    ProxyConfig proxy{};       // what GetProxy answers
    int proxyAnswer = 0;
    std::string version;       // what GetVersion writes; empty: the buffer stays as it is
    volatile int versionCheckState = 0;

    void Reserved0(int, CString, CString) override {}
    void GetVersion(char* buffer, int size) override;
    void SaveMycode(CString, BOOL) override {}
    void FetchMycode(CString&) override {}
    void OnWebMessage(int, const char*) override {}
    int GetProxy(ProxyConfig* out) override;
    int SetProxy(const ProxyConfig*) override { return 0; }
    void SetVersionCheckState(int state) override;
    int GetVersionCheckState() override { return versionCheckState; }
    int ReBuiltNet() override { return 0; }
    int Reserved10() override { return 1; }
    BOOL GetEnableExitConfirmation() override { return TRUE; }
    void SetEnableExitConfirmation(BOOL) override {}
    BOOL GetExitWithSoftwareManager() override { return TRUE; }
    void SetExitWithSoftwareManager(BOOL) override {}
    int GetClientExitOptional() override { return 0; }
    void SetClientExitOptional(int) override {}
};

class FakeWinApp : public IMIVWinApp {
public:
    int StartupMIVClient() override { return 0; }
    int StartupTavlenApplication(BOOL) override { return 0; }
    int StartupSoftwareManager(int mode) override;
    int StartupIMApplication(CString) override { return 0; }
    int ActivateMainWindow() override { return 0; }
    int CloseMainWindow() override { return 0; }
    HICON GetAppIcon() override { return nullptr; }
    void ResetSplashThread() override {}
};

// Records the two calls the middleware makes on the login state.
class FakeLogin : public shellfakes::NullLogin {
public:
    // "login.OnLoginResult(ok,json,last,account,message)"
    void OnLoginResult(int ok, CString accountsJson, CString lastLogin, CString accountText, CString message) override;
    void ClearAll() override;
};

// Configuration files are read as plain files.
class PlainFilesDebugConfig : public IMIVDebugConfig {
public:
    BOOL GetEnableBrowserShowMessage() override { return FALSE; }
    BOOL GetEnableBrowserF1() override { return FALSE; }
    BOOL GetEnableBrowserF5() override { return FALSE; }
    BOOL GetEnableBrowserContextMenu() override { return FALSE; }
    BOOL GetEnableBrowserJSErrorCatcher() override { return TRUE; }
    BOOL GetDisableCrushCatch() override { return FALSE; }
    BOOL GetEnableConfigSecrity() override { return FALSE; }
};

}  // namespace mwtest
