// Docking windows and the user's dock groups over config\DockManager.xml.
#pragma once

#include "corvane/IQvDockMng.h"

class CConfigBase;
class TiXmlElement;
class TiXmlNode;

class CQVDockMngCfg final : public IQvDockMng {
public:
    CQVDockMngCfg() : m_config(nullptr), m_loaded(FALSE) {}
    // Closes the document with a save; frees the cached groups.
    ~CQVDockMngCfg();
    CQVDockMngCfg(const CQVDockMngCfg&) = delete;
    CQVDockMngCfg& operator=(const CQVDockMngCfg&) = delete;

    BOOL IsLoaded() const { return m_loaded; }
    void Load(CConfigBase* config);

    int GetQuoteDockWnds(CStringArray* names, CStringArray* panelNames) override;
    int GetTradeDockWnds(CStringArray* names, CStringArray* panelNames) override;
    int GetDockGroupNames(CStringArray* out) override;
    CString GetDefaultGroup() override;
    BOOL SetDefaultGroup(CString name) override;
    int GetGroupWindows(const CString& group, CArray<DockWndInfo*>* out) override;
    BOOL SetGroupWindows(const CString& group, const CArray<DockWndInfo*>* windows) override;
    int GetActiveGroup(const int* id, CString group) override;
    BOOL SetActiveGroup(const int* id, const int* value, CString group) override;
    CString GetAccountKey(const int* id, CString group) override;
    BOOL SetAccountKey(const int* id, CString key, CString group) override;

private:
    typedef CArray<DockWndInfo*> DockWindows;
    int Catalogue(const char* path, CStringArray* names, CStringArray* panelNames);
    // The cached windows of group (read on first use); NULL when no layer has the group.
    DockWindows* Windows(const CString& group);
    DockWndInfo* Window(const int* id, const CString& group);
    CString GroupOrDefault(const CString& group);
    // The window element id of the user layer's group, the group copied in whole from a lower
    // layer when the user layer lacks it (a change kept only in the record would be gone after a
    // restart); NULL when none.
    TiXmlElement* UserWindowElement(const CString& group, int id);

    CConfigBase* m_config;
    CMapStringToPtr m_groups;  // group name -> DockWindows*, owned
    BOOL m_loaded;
};
