// Where and how the quote and trade client connects (IQVInterfaceMng::GetCommunication): server
// sites per kind, defaults, heart-beats, switches, proxy, Level-2 account and saved accounts,
// over config\Server.xml and config\ServerUser.xml. Slot order fixed.
#pragma once

#include <windows.h>

#include <cstdint>

#include "corvane/ICfgBase.h"
#include "fw/Collections.h"
#include "fw/String.h"
#include "shell/ProxyConfig.h"

// Server kinds; any other code is an unlisted kind.
enum {
    SERVER_KIND_QUOTE = 1,
    SERVER_KIND_LEVEL2 = 2,
    SERVER_KIND_TRADE = 3,   // per trade cell
    SERVER_KIND_INFO = 4,
    SERVER_KIND_CENTER = 5,
    SERVER_KIND_FUTURES = 6,
    SERVER_KIND_HK = 7,
    SERVER_KIND_WP = 8,
};

#pragma pack(push, 1)
// One server site.
struct CommInfo {
    int32_t kind;
    uint8_t selected;  // 1: chosen as the default by SetDefaultSite
    char name[128];    // terminated
    char ip[128];      // terminated
    uint16_t port;
};
#pragma pack(pop)
static_assert(sizeof(CommInfo) == 263, "CommInfo is packed");

typedef CArray<CommInfo*> CommInfoArray;

// kind: a server kind; cellId: the trade cell (kind 3 only). Lists handed out are the object's
// caches: callers never free the records.
class IQvCommunication : public INotify, public ICfgBase {
public:
    // 0 Save (ICfgBase): writes config\ServerUser.xml when modified.
    virtual int GetSiteList(int kind, CommInfoArray* out, int cellId) = 0;             // 1: -1 unlisted kind
    virtual int GetUserSiteList(int kind, CommInfoArray* out, int cellId) = 0;         // 2
    virtual int GetAllSiteLists(CommInfoArray* out, int cellId) = 0;                   // 3
    virtual int GetAllUserSiteLists(CommInfoArray* out, int cellId) = 0;               // 4
    virtual void SetUserSiteList(int kind, const CommInfoArray* sites, int cellId) = 0;  // 5
    virtual void SetAllUserSiteLists(const CommInfoArray* sites, int cellId) = 0;        // 6
    virtual BOOL GetProxy(ProxyConfig* out) = 0;                                        // 7
    virtual BOOL SetProxy(const ProxyConfig* in) = 0;                                   // 8
    virtual void DeleteProxy() = 0;                                                     // 9
    virtual int GetAutoChooseBest() = 0;                                                // 10
    virtual BOOL SetAutoChooseBest(int value) = 0;                                      // 11
    virtual int GetHeartBeat(int kind) = 0;                                             // 12: ms, >= 10000
    virtual int GetConnectTimeOut() = 0;                                                // 13
    virtual int GetSwitch(int kind) = 0;                                                // 14
    virtual void GetSwitches(CMap<int, int, int, int>* out) = 0;                        // 15
    virtual CString GetDefaultSite(int kind, int cellId) = 0;                           // 16
    virtual void GetDefaultSites(CMap<int, int, CString, LPCTSTR>* out, int cellId) = 0;  // 17
    virtual void SetDefaultSite(int kind, const CommInfoArray* firstSites, const CommInfoArray* secondSites,
                                int cellId) = 0;                                        // 18
    virtual void SetDefaultSites(const CommInfoArray* firstSites, const CommInfoArray* secondSites,
                                 int cellId) = 0;                                       // 19
    virtual void DropSiteListCache(int kind, int cellId) = 0;                           // 20
    virtual void DropUserSiteListCache(int kind, int cellId) = 0;                       // 21
    virtual int GetSaveAccount() = 0;                                                   // 22
    virtual BOOL SetSaveAccount(int value) = 0;                                         // 23
    virtual int GetHideAccount() = 0;                                                   // 24
    virtual BOOL SetHideAccount(int value) = 0;                                         // 25
    virtual void SetLevel2Account(const CString& name, const CString& pwd) = 0;         // 26
    virtual BOOL GetLevel2Account(CString& name, CString& pwd) = 0;                     // 27
    // 28: name, type, cell per saved account whose cell matches (every one for ""); accounts added.
    virtual int GetAccountList(CStringArray* out, const CString& cell) = 0;
    virtual BOOL SetAccountList(const CStringArray* accounts, int count) = 0;           // 29: triples
    virtual BOOL ClearAccountList() = 0;                                                // 30
    virtual BOOL GetFirstAccount(CString& name, CString& type, CString& cell) = 0;      // 31

protected:
    ~IQvCommunication() {}
};
