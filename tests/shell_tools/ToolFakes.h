// Stand-ins for the objects the tool object looks up by name ("MainDlgObj", "IIPCInterface",
// "MIVGlobalConfig", "MIVDebugConfig"), each recording what it was asked.
#pragma once

#include <string>
#include <vector>

#include "shell/IIPCInterface.h"
#include "shell/IMIVDebugConfig.h"
#include "shell/IMIVGlobalConfig.h"
#include "shell/IMainDlg.h"
#include <shellfakes/NullObjects.h>

namespace tooltest {

class FakeMainDlg : public shellfakes::NullMainDlg {
public:
    std::vector<std::string> calls;

    void CreateProcessHolder() override { calls.push_back("CreateProcessHolder"); }
    void SelectTab(int tab) override { calls.push_back("SelectTab(" + std::to_string(tab) + ")"); }
    LRESULT SendMessage(UINT, WPARAM, LPARAM) override { return -1; }
    LRESULT PostMessage(UINT, WPARAM, LPARAM) override { return -1; }
};

class FakeIPC : public shellfakes::NullIPC {
public:
    std::vector<std::string> calls;

    int SendToClientByIPC_4005(int market, CString code) override {
        calls.push_back("4005(" + std::to_string(market) + "," + code.GetString() + ")");
        return 0;
    }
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
