// Servers, switches, proxy and saved accounts over config\Server.xml and config\ServerUser.xml.
// The user file's Proxy element is also read by the update client, so its layout is fixed.
#pragma once

#include <vector>

#include "corvane/IQvCommunication.h"

class CConfigBase;
class TiXmlElement;
class TiXmlNode;

class CQvCommunication final : public IQvCommunication {
public:
    CQvCommunication() : m_loaded(FALSE), m_config(nullptr) {}
    // Closes the document with a save and frees the cached lists.
    ~CQvCommunication();
    CQvCommunication(const CQvCommunication&) = delete;
    CQvCommunication& operator=(const CQvCommunication&) = delete;

    BOOL IsLoaded() const { return m_loaded; }
    // Binds the document; a password the user file holds in plain text is turned into the
    // protected form there, so the next save stores it protected.
    void Bind(CConfigBase* config);

    BOOL Save() override;
    int GetSiteList(int kind, CommInfoArray* out, int cellId) override;
    int GetUserSiteList(int kind, CommInfoArray* out, int cellId) override;
    int GetAllSiteLists(CommInfoArray* out, int cellId) override;
    int GetAllUserSiteLists(CommInfoArray* out, int cellId) override;
    void SetUserSiteList(int kind, const CommInfoArray* sites, int cellId) override;
    void SetAllUserSiteLists(const CommInfoArray* sites, int cellId) override;
    BOOL GetProxy(ProxyConfig* out) override;
    BOOL SetProxy(const ProxyConfig* in) override;
    void DeleteProxy() override;
    int GetAutoChooseBest() override;
    BOOL SetAutoChooseBest(int value) override;
    int GetHeartBeat(int kind) override;
    int GetConnectTimeOut() override;
    int GetSwitch(int kind) override;
    void GetSwitches(CMap<int, int, int, int>* out) override;
    CString GetDefaultSite(int kind, int cellId) override;
    void GetDefaultSites(CMap<int, int, CString, LPCTSTR>* out, int cellId) override;
    void SetDefaultSite(int kind, const CommInfoArray* firstSites, const CommInfoArray* secondSites,
                        int cellId) override;
    void SetDefaultSites(const CommInfoArray* firstSites, const CommInfoArray* secondSites, int cellId) override;
    void DropSiteListCache(int kind, int cellId) override;
    void DropUserSiteListCache(int kind, int cellId) override;
    int GetSaveAccount() override;
    BOOL SetSaveAccount(int value) override;
    int GetHideAccount() override;
    BOOL SetHideAccount(int value) override;
    void SetLevel2Account(const CString& name, const CString& pwd) override;
    BOOL GetLevel2Account(CString& name, CString& pwd) override;
    int GetAccountList(CStringArray* out, const CString& cell) override;
    BOOL SetAccountList(const CStringArray* accounts, int count) override;
    BOOL ClearAccountList() override;
    BOOL GetFirstAccount(CString& name, CString& type, CString& cell) override;

private:
    int ReadList(CMapStringToPtr& cache, const CString& key, TiXmlNode* element, int kind, CommInfoArray* out);
    void DropList(CMapStringToPtr& cache, int kind, int cellId);
    // Replaces the user-layer sites of kind with the records of that kind among sites.
    void WriteUserSites(int kind, const std::vector<CommInfo>& sites, int cellId);
    // The user layer's Account element, copied up from a lower layer when missing.
    TiXmlNode* UserAccount();
    // Rewrites a plain password attribute of the user layer in the protected form.
    void ProtectStoredPassword(const char* path, const char* attribute);
    BOOL SetIntWhenChanged(const char* path, const char* attribute, int current, int value);

    BOOL m_loaded;
    CConfigBase* m_config;
    CMapStringToPtr m_systemLists;  // list key -> CommInfoArray*, owned with its records
    CMapStringToPtr m_userLists;
    CMap<int, int, int, int> m_heartBeats;
};

// "Quote" for 1 ... "WP" for 8; empty for an unlisted kind.
const char* ServerKindName(int kind);
// The kind of an element name; 0 for any other name.
int ServerKindOf(const char* name);
