// CMIVToolInterfaceImpl: the tool object behind "IDlgMgrInterface", "IAUTOPUSH" and
// "IOTHERINTERFACE", over the configuration files of one program folder.
#pragma once

#include <atomic>
#include <memory>

#include "ExitOptions.h"
#include "MIVToolObject.h"
#include "MycodeList.h"
#include "WebPageTable.h"

class CMIVToolInterfaceImpl : public IMIVToolObject {
public:
    // appFolder ends with a backslash; every file is appFolder + "config\...".
    CMIVToolInterfaceImpl(const CString& appFolder, const ToolObjectHooks& hooks);
    ~CMIVToolInterfaceImpl() override;

    int LoadWebPageConfig() override;

    // IDlgMgrInterface
    void CreateProcessHolder() override;
    void SelectTab(int tab) override;
    void Reserved2(int) override {}
    void Reserved3() override {}
    WebPageConfig* GetWebPageConfig(CString key) override;

    // IAutoPush
    void AddPushmsg(PushRecord* record) override;
    void UI_ProcessPushmsg() override;
    void UI_ShowPushmsgDetail() override;

    // IOtherInterface
    void Reserved0(int, CString, CString) override {}
    void GetVersion(char* buffer, int size) override;
    void SaveMycode(CString json, BOOL fromClient) override;
    void FetchMycode(CString& out) override;
    void OnWebMessage(int nFunctionID, const char* strJson) override;
    int GetProxy(ProxyConfig* proxy) override;
    int SetProxy(const ProxyConfig* proxy) override;
    void SetVersionCheckState(int state) override;
    int GetVersionCheckState() override { return m_versionCheckState; }
    int ReBuiltNet() override;
    int Reserved10() override { return 1; }
    BOOL GetEnableExitConfirmation() override;
    void SetEnableExitConfirmation(BOOL enable) override;
    BOOL GetExitWithSoftwareManager() override;
    void SetExitWithSoftwareManager(BOOL exitToo) override;
    int GetClientExitOptional() override;
    void SetClientExitOptional(int option) override;

private:
    CString ConfigFile(const char* name) const;

    CString m_appFolder;
    ToolObjectHooks m_hooks;
    WebPageMap m_pages;
    CExitOptions m_exitOptions;
    // Written by the middleware's callback thread, polled by the splash window.
    std::atomic<int> m_versionCheckState{0};
    CMycodeList m_codes;
};
