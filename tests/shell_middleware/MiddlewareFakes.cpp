/*
 * Implements the fakes declared in MiddlewareFakes.h. Each one turns the arguments of a call into
 * a single text, such as "ipc.1009(1,,0,)", and appends it to the shared call record through
 * Calls(). The tests then compare those texts as lists in the order the calls came. Byte blocks
 * become upper-case hex through Hex, and the 1017 balance is printed to two places while the whole
 * value is kept in lastBalance. For sync codes whose parameter points at text, that text is read
 * during the call. FakeOther also holds the version, proxy and version-check state that the tests
 * set before a centre is built and read afterwards.
 */
#include "MiddlewareFakes.h"

#include <cstdio>
#include <cstring>

#include "shell/SyncMessages.h"

namespace mwtest {

// Gives two digits per byte, so four bytes become eight characters. A null pointer or a count of
// zero or less gives an empty string. The digits buffer holds two digits and the terminator.
std::string Hex(const BYTE* bytes, int count) {
    std::string text;
    char digits[4];
    for (int i = 0; bytes && i < count; ++i) {
        sprintf(digits, "%02X", bytes[i]);
        text += digits;
    }
    return text;
}

namespace {

void Record1017(const char* name, int businessType, CString account, CString code, int direct, CString transcode,
                double balance) {
    // The balance goes through %.2f, so 1000.5 is recorded as "1000.50". Exact checks use
    // lastBalance rather than this text.
    char text[256];
    sprintf(text, "%s(%d,%s,%s,%d,%s,%.2f)", name, businessType, account.GetString(), code.GetString(), direct,
            transcode.GetString(), balance);
    Calls().Add(text);
}

}  // namespace

// Recorded under "ipc.1017f" so that a test can tell which slot was used. An expectation of
// "ipc.1017(" only matches the double slot. lastBalance here holds the float widened to double.
int FakeIPC::SendToClientByIPC_1017(int businessType, CString account, CString code, int direct, CString transcode,
                                   float balance) {
    Record1017("ipc.1017f", businessType, account, code, direct, transcode, balance);
    lastBalance = balance;
    return 0;
}

int FakeIPC::SendToClientByIPC_1017Double(int businessType, CString account, CString code, int direct,
                                          CString transcode, double balance) {
    Record1017("ipc.1017", businessType, account, code, direct, transcode, balance);
    lastBalance = balance;
    return 0;
}

int FakeIPC::SendToClientByIPC_Login(int functionId, int success, CString message, int businessType,
                                     CString account) {
    Calls().Add("ipc." + std::to_string(functionId) + "(" + std::to_string(success) + "," + message.GetString() + "," +
                std::to_string(businessType) + "," + account.GetString() + ")");
    return 0;
}

int FakeIPC::SendToClientByIPC_1020(const BYTE* bytes, int count) {
    Calls().Add("ipc.1020(" + Hex(bytes, count) + ")");
    return 0;
}

int FakeIPC::SendToClientByIPC_1019(const BYTE* bytes, int count) {
    Calls().Add("ipc.1019(" + Hex(bytes, count) + ")");
    return 0;
}

void FakeMainDlg::ShowTabPage(int tab) { Calls().Add("main.ShowTabPage(" + std::to_string(tab) + ")"); }

void FakeMainDlg::NotifyWebLogin(int flag) { Calls().Add("main.NotifyWebLogin(" + std::to_string(flag) + ")"); }

void FakeMainDlg::PostWebUnLogin() { Calls().Add("main.PostWebUnLogin"); }

// The layout depends on the code. WMU_SYNC_LOGIN_STATE records wParam as a number, then lParam as
// text. The pop-up and no-fund codes record wParam as text, then lParam as a number. Every other
// code records both as numbers. The text is copied before returning, so the sender may free it
// afterwards.
int FakeMessageSync::PostSyncMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    std::string call = "sync." + std::to_string(msg) + "(";
    if (msg == WMU_SYNC_LOGIN_STATE)
        call += std::to_string(wParam) + "," + reinterpret_cast<const char*>(lParam);
    else if (msg == WMU_SYNC_POPUP_PAGE || msg == WMU_SYNC_NO_FUND_ACCOUNT)
        call += std::string(reinterpret_cast<const char*>(wParam)) + "," + std::to_string(lParam);
    else
        call += std::to_string(wParam) + "," + std::to_string(lParam);
    Calls().Add(call + ")");
    return TRUE;
}

// An empty version or a size of zero or less leaves the buffer untouched. Otherwise lstrcpynA
// copies at most size-1 characters and terminates the copy.
void FakeOther::GetVersion(char* buffer, int size) {
    if (version.empty() || size <= 0) return;
    lstrcpynA(buffer, version.c_str(), size);
}

// Copies the whole configured proxy and answers with proxyAnswer, which the proxy test sets to 1.
int FakeOther::GetProxy(ProxyConfig* out) {
    *out = proxy;
    return proxyAnswer;
}

void FakeOther::SetVersionCheckState(int state) {
    versionCheckState = state;
    Calls().Add("other.SetVersionCheckState(" + std::to_string(state) + ")");
}

int FakeWinApp::StartupSoftwareManager(int mode) {
    Calls().Add("app.StartupSoftwareManager(" + std::to_string(mode) + ")");
    return 0;
}

void FakeLogin::OnLoginResult(int ok, CString accountsJson, CString lastLogin, CString accountText, CString message) {
    Calls().Add("login.OnLoginResult(" + std::to_string(ok) + "," + accountsJson.GetString() + "," +
                lastLogin.GetString() + "," + accountText.GetString() + "," + message.GetString() + ")");
}

void FakeLogin::ClearAll() { Calls().Add("login.ClearAll"); }

}  // namespace mwtest
