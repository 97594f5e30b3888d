// Stand-ins for the objects the middleware side looks up by name ("IIPCInterface",
// "MainDlgObj", "MIVMessageSync", "IOTHERINTERFACE", "MIVWinApp", "ILoginInterface",
// "MIVDebugConfig"). Each writes what it was asked into one call record, from any thread.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "shell/IIPCInterface.h"
#include "shell/IMIVLoginInterface.h"
#include "shell/IMIVWinApp.h"
#include "shell/IMainDlg.h"
#include "shell/IToolInterfaces.h"
#include <shellfakes/CallRecord.h>
#include <shellfakes/NullObjects.h>

namespace mwtest {

// Calls in the order they came, shared by every fake.
using shellfakes::CallRecord;
using shellfakes::Calls;

// Upper-case hexadecimal of bytes.
std::string Hex(const BYTE* bytes, int count);

class FakeIPC : public shellfakes::NullIPC {
public:
    // "ipc.1017(...)" with the balance to two places, the whole double kept in lastBalance; the
    // float slot, which the login state never takes, records "ipc.1017f(...)".
    int SendToClientByIPC_1017(int businessType, CString account, CString code, int direct, CString transcode,
                               float balance) override;
    int SendToClientByIPC_1017Double(int businessType, CString account, CString code, int direct,
                                     CString transcode, double balance) override;
    double lastBalance = 0;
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

class FakeOther : public shellfakes::NullOther {
public:
    ProxyConfig proxy{};       // what GetProxy answers
    int proxyAnswer = 0;
    std::string version;       // what GetVersion writes; empty: the buffer stays as it is
    volatile int versionCheckState = 0;

    void GetVersion(char* buffer, int size) override;
    int GetProxy(ProxyConfig* out) override;
    void SetVersionCheckState(int state) override;
    int GetVersionCheckState() override { return versionCheckState; }
};

class FakeWinApp : public shellfakes::NullWinApp {
public:
    int StartupSoftwareManager(int mode) override;
};

// Records the two calls the middleware makes on the login state.
class FakeLogin : public shellfakes::NullLogin {
public:
    // "login.OnLoginResult(ok,json,last,account,message)"
    void OnLoginResult(int ok, CString accountsJson, CString lastLogin, CString accountText, CString message) override;
    void ClearAll() override;
};

}  // namespace mwtest
