// Do-nothing implementations of the shell's named objects for tests: every operation does
// nothing and answers 0, NULL, FALSE or an empty text. A fake derives from one and overrides
// what its test records or answers.
#pragma once

#include <windows.h>

#include "shell/IIPCInterface.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/IMIVLoginInterface.h"
#include "shell/IMIVWinApp.h"
#include "shell/IMainDlg.h"
#include "shell/IToolInterfaces.h"

namespace shellfakes {

// Every send answers 0 without sending anything, and InitIPCService answers TRUE, so code that
// starts the IPC service goes on as if it had started.
class NullIPC : public IIPCAdapterObject {
public:
    BOOL InitIPCService() override { return TRUE; }
    void StopIPCService() override {}
    // GetServerName hands back an empty CString rather than any name.
    CString GetServerName() override { return CString(); }
    int SendToClientByIPC_1005(int, CString) override { return 0; }
    int SendToClientByIPC_1007() override { return 0; }
    int SendToClientByIPC_1014() override { return 0; }
    int SendToClientByIPC_1018() override { return 0; }
    int SendToClientByIPC_1015(int) override { return 0; }
    int SendToClientByIPC_1012(int, CString) override { return 0; }
    int SendToClientByIPC_1001() override { return 0; }
    int SendToClientByIPC_1017(int, CString, CString, int, CString, float) override { return 0; }
    int SendToClientByIPC_1011(int, CString, int, float, int) override { return 0; }
    // The window given to SetClientWindow is dropped, so GetClientWindow answers NULL even right
    // after a set.
    void SetClientWindow(HWND) override {}
    HWND GetClientWindow() override { return nullptr; }
    int SendToClientByIPC_Login(int, int, CString, int, CString) override { return 0; }
    int SendToClientByIPC_1020(const BYTE*, int) override { return 0; }
    int SendToClientByIPC_SelfCode(CString) override { return 0; }
    int SendToClientByIPC_1021(int, int) override { return 0; }
    // The byte buffers passed to the 1019 and 1020 sends are never read, so their length argument
    // is never checked.
    int SendToClientByIPC_1019(const BYTE*, int) override { return 0; }
    int SendToClientByIPC_4005(int, CString) override { return 0; }
    int SendToClientByIPC_1024(int, CString, int, CString, int, float, int) override { return 0; }
    int SendToClientByIPC_1026(CString) override { return 0; }
    int SendToClientByIPC_1017Double(int, CString, CString, int, CString, double) override { return 0; }
};

// This is a main dialog without a window: GetHwnd answers NULL, and every page, tab and login
// setter stores nothing.
class NullMainDlg : public IMainDlg {
public:
    // RunModal returns 0 at once instead of running a loop, so a caller waiting on the dialog goes
    // on straight away.
    INT_PTR RunModal(CWinThread*) override { return 0; }
    void CreateProcessHolder() override {}
    void SelectTab(int) override {}
    void ShowTabPage(int) override {}
    int GetCurrentTab() override { return 0; }
    void NotifyWebLogin(int) override {}
    void BringToFront() override {}
    void SetClientWindow(HWND) override {}
    void AttachProcessWindow(HWND) override {}
    HWND GetHwnd() override { return nullptr; }
    void ReflashAllPage() override {}
    void UnLoginAllPage() override {}
    void PostWebUnLogin() override {}
    void NavigateTab(int, CString) override {}
    void AttachClientWindow() override {}
    void SetLoginState(BOOL) override {}
    void SetLastLoginTime(CString) override {}
    void SetVersionText(CString) override {}
    void SetPageLoaded(int, char) override {}
    char IsPageLoaded(int) override { return 0; }
    // windows.h defines SendMessage and PostMessage as macros for their A or W forms, so these
    // member names are rewritten too; they override the interface's members only while both see
    // the same macros.
    LRESULT SendMessage(UINT, WPARAM, LPARAM) override { return 0; }
    LRESULT PostMessage(UINT, WPARAM, LPARAM) override { return 0; }
    void ReloadTabPage(int) override {}
    // IsClosing always answers FALSE, so the dialog never looks like it is shutting down.
    BOOL IsClosing() override { return FALSE; }
    void ExitClient() override {}
    void RefreshMycode() override {}
    void SetSoftwareUpdateCount(int) override {}
    void SetZixunNew(BOOL) override {}
};

// Records handed to it (SetRecord, SetPending) are deleted, as the login state owns them.
class NullLogin : public IMIVLoginInterface {
public:
    // IsLogged answers 0 and every lookup answers a null record, so the login state looks empty to
    // the code under test.
    int IsLogged(int) override { return 0; }
    void OnLogin(int, CString, CString, CString, CString) override {}
    void OnLoginResult(int, CString, CString, CString, CString) override {}
    LoginRecord* FindByAccount(CString) override { return nullptr; }
    LoginRecord* GetRecord(int) override { return nullptr; }
    LoginRecord* GetCurrentRecord() override { return nullptr; }
    void SetCurrentType(int) override {}
    int GetCurrentType() override { return 0; }
    int HasRecord(int, CString) override { return 0; }
    // SetRecord and SetPending take ownership: the object is deleted at once, so a caller must not
    // use it afterwards; a null pointer is harmless, because deleting null does nothing.
    void SetRecord(LoginRecord* record) override { delete record; }
    void SetRecordFields(int, int, CString, CString, CString) override {}
    void GetFundAccount(CString&) override {}
    void OnLoginEx(int, CString, CString, CString, CString) override {}
    void Logout() override {}
    void OnHallAccountInfo(CString) override {}
    void GetAccountsJson(CString&) override {}
    void SetPending(PendingFundOrder* order) override { delete order; }
    void ProcessPending() override {}
    void ClearAll() override {}
    void SendLoginRequestByIPC() override {}
};

// The operations of IOtherInterface doing nothing, over any interface that carries them (the
// tool object's as well as IOtherInterface itself).
template <class Interface>
class NullOtherOf : public Interface {
public:
    // Each member overrides one that Interface declares, so instantiating with an interface that
    // lacks any of them fails to compile.
    void Reserved0(int, CString, CString) override {}
    // GetVersion writes nothing, so the caller's buffer keeps whatever it held before the call.
    void GetVersion(char*, int) override {}
    void SaveMycode(CString, BOOL) override {}
    void FetchMycode(CString&) override {}
    void OnWebMessage(int, const char*) override {}
    // GetProxy answers 0 and leaves the ProxyConfig unfilled; SetProxy ignores the one passed.
    int GetProxy(ProxyConfig*) override { return 0; }
    int SetProxy(const ProxyConfig*) override { return 0; }
    void SetVersionCheckState(int) override {}
    int GetVersionCheckState() override { return 0; }
    int ReBuiltNet() override { return 0; }
    int Reserved10() override { return 0; }
    BOOL GetEnableExitConfirmation() override { return FALSE; }
    void SetEnableExitConfirmation(BOOL) override {}
    // The setters store nothing, so a get after a set still answers FALSE or 0.
    BOOL GetExitWithSoftwareManager() override { return FALSE; }
    void SetExitWithSoftwareManager(BOOL) override {}
    int GetClientExitOptional() override { return 0; }
    void SetClientExitOptional(int) override {}
};

// This is the plain IOtherInterface form; its virtual destructor lets fakes derived from it be
// deleted through a NullOther pointer.
class NullOther : public NullOtherOf<IOtherInterface> {
public:
    virtual ~NullOther() {}
};

// Replace hands the text back unchanged.
class NullGlobalConfig : public IMIVGlobalConfigObject {
public:
    // Load succeeds without reading anything, and each text getter answers an empty CString.
    BOOL Load() override { return TRUE; }
    CString GetTitle() override { return CString(); }
    CString Replace(const char* text) override { return CString(text); }
    int GetDefaultIndex() override { return 0; }
    CString GetToolbarType() override { return CString(); }
    BOOL GetSplashWait() override { return FALSE; }
    CString GetRegeditKey() override { return CString(); }
    CString GetHomepage() override { return CString(); }
};

// Deriving from both interfaces lets one object be handed out wherever either IMIVWinApp or
// IMIVMessageSync is asked for.
class NullWinApp : public IMIVWinApp, public IMIVMessageSync {
public:
    // Each start-up call answers 0 without starting any process.
    int StartupMIVClient() override { return 0; }
    int StartupTavlenApplication(BOOL) override { return 0; }
    int StartupSoftwareManager(int) override { return 0; }
    int StartupIMApplication(CString) override { return 0; }
    int ActivateMainWindow() override { return 0; }
    int CloseMainWindow() override { return 0; }
    HICON GetAppIcon() override { return nullptr; }
    void ResetSplashThread() override {}
    // Neither sync call delivers anything; both answer 0.
    LRESULT SendSyncMessage(UINT, WPARAM, LPARAM) override { return 0; }
    int PostSyncMessage(UINT, WPARAM, LPARAM) override { return 0; }
};

}  // namespace shellfakes
