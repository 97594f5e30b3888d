// Stand-ins for the objects the tool object looks up by name ("MainDlgObj", "IIPCInterface",
// "MIVGlobalConfig", "MIVDebugConfig"), each recording what it was asked.
#pragma once

#include <string>
#include <vector>

#include "shell/IIPCInterface.h"
#include "shell/IMIVDebugConfig.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/IMainDlg.h"

namespace tooltest {

class FakeMainDlg : public IMainDlg {
public:
    std::vector<std::string> calls;

    INT_PTR RunModal(CWinThread*) override { return 0; }
    void CreateProcessHolder() override { calls.push_back("CreateProcessHolder"); }
    void SelectTab(int tab) override { calls.push_back("SelectTab(" + std::to_string(tab) + ")"); }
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
    LRESULT SendMessage(UINT, WPARAM, LPARAM) override { return -1; }
    LRESULT PostMessage(UINT, WPARAM, LPARAM) override { return -1; }
    void ReloadTabPage(int) override {}
    BOOL IsClosing() override { return FALSE; }
    void ExitClient() override {}
    void RefreshMycode() override {}
    void SetSoftwareUpdateCount(int) override {}
    void SetZixunNew(BOOL) override {}
};

class FakeIPC : public IIPCInterface {
public:
    std::vector<std::string> calls;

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
    void SetClientWindow(HWND) override {}
    HWND GetClientWindow() override { return nullptr; }
    int SendToClientByIPC_Login(int, int, CString, int, CString) override { return 0; }
    int SendToClientByIPC_1020(const BYTE*, int) override { return 0; }
    int SendToClientByIPC_SelfCode(CString) override { return 0; }
    int SendToClientByIPC_1021(int, int) override { return 0; }
    int SendToClientByIPC_1019(const BYTE*, int) override { return 0; }
    int SendToClientByIPC_4005(int market, CString code) override {
        calls.push_back("4005(" + std::to_string(market) + "," + code.GetString() + ")");
        return 0;
    }
    int SendToClientByIPC_1024(int, CString, int, CString, int, float, int) override { return 0; }
    int SendToClientByIPC_1026(CString) override { return 0; }
};

class FakeGlobalConfig : public IMIVGLobalConfig {
public:
    CString regeditKey;

    CString GetTitle() override { return CString(); }
    CString Replace(const char* text) override { return CString(text); }
    int GetDefaultIndex() override { return 0; }
    CString GetToolbarType() override { return CString(); }
    BOOL GetSplashWait() override { return FALSE; }
    CString GetRegeditKey() override { return regeditKey; }
    CString GetHomepage() override { return CString(); }
};

// The configuration files of these tests are plain XML.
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

}  // namespace tooltest
