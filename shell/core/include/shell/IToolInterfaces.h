// The tool object's three faces: "IDlgMgrInterface" (pages and the web-page address table),
// "IAUTOPUSH" (server-push notices) and "IOTHERINTERFACE" (version, code list, proxy, exit options).
#pragma once

#include <windows.h>

#include <vector>

#include "fw/String.h"
#include "shell/ProxyConfig.h"

struct PushRecord;

struct WebPageConfig {
    CString pageurl;
    CString visitorpage;
    CString gotopage;
    std::vector<CString> tabkeys;
};

class IDlgMgrInterface {
public:
    virtual void CreateProcessHolder() = 0;
    virtual void SelectTab(int tab) = 0;
    virtual void Reserved2(int) = 0;
    virtual void Reserved3() = 0;
    // NULL when the table has no record under key.
    virtual WebPageConfig* GetWebPageConfig(CString key) = 0;
    virtual ~IDlgMgrInterface() {}
};

class IAutoPush {
public:
    virtual void AddPushmsg(PushRecord* record) = 0;
    virtual void UI_ProcessPushmsg() = 0;
    virtual void UI_ShowPushmsgDetail() = 0;

protected:
    ~IAutoPush() {}
};

class IOtherInterface {
public:
    virtual void Reserved0(int, CString, CString) = 0;
    virtual void GetVersion(char* buffer, int size) = 0;
    virtual void SaveMycode(CString json, BOOL fromClient) = 0;
    virtual void FetchMycode(CString& out) = 0;
    virtual void OnWebMessage(int nFunctionID, const char* strJson) = 0;
    virtual int GetProxy(ProxyConfig* proxy) = 0;
    virtual int SetProxy(const ProxyConfig* proxy) = 0;
    virtual void SetVersionCheckState(int state) = 0;
    virtual int GetVersionCheckState() = 0;
    virtual int ReBuiltNet() = 0;
    virtual int Reserved10() = 0;
    virtual BOOL GetEnableExitConfirmation() = 0;
    virtual void SetEnableExitConfirmation(BOOL enable) = 0;
    virtual BOOL GetExitWithSoftwareManager() = 0;
    virtual void SetExitWithSoftwareManager(BOOL exitToo) = 0;
    virtual int GetClientExitOptional() = 0;
    virtual void SetClientExitOptional(int option) = 0;

protected:
    ~IOtherInterface() {}
};

// What the application, which creates and deletes the tool object, calls on it. The three
// interfaces stay first, in this order, so the object hands out each of them unchanged.
class IMIVToolObject : public IDlgMgrInterface, public IAutoPush, public IOtherInterface {
public:
    // Loads config\WebPagecfg.xml; 0 when it cannot be loaded.
    virtual int LoadWebPageConfig() = 0;
};
