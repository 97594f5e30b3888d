// Report columns (config\ReportColumn.xml) and the user's display groups (config\DispColumn.xml).
#pragma once

#include "corvane/IQvReportColProp.h"

class CConfigBase;
class TiXmlElement;
class TiXmlNode;
class IQVInterfaceMng;

class CQvColumnProperty final : public IQvReportColProp {
public:
    // manager supplies the colour and font tables for the highlight style.
    explicit CQvColumnProperty(IQVInterfaceMng& manager);
    ~CQvColumnProperty();
    CQvColumnProperty(const CQvColumnProperty&) = delete;
    CQvColumnProperty& operator=(const CQvColumnProperty&) = delete;

    BOOL IsLoaded() const { return m_loaded; }
    // Both documents are needed; without either the object stays unloaded.
    void Load(CConfigBase* columnConfig, CConfigBase* dispConfig);

    BOOL Save() override;
    TableColProperty* GetColumn(int id) override;
    CString GetDefaultDispGroup() override;
    CString GetDefaultColumnGroup() override;
    int GetColumnGroupNames(CStringArray* out) override;
    CArray<TableColProperty*>* GetColumnGroup(const CString& name) override;
    BOOL GetColumnGroupMap(CMapWordToPtr* out, const CString& name) override;
    CString GetFinanceGroupName() override;
    int GetDispGroupNames(CStringArray* out) override;
    int GetShippedDispGroupNames(CStringArray* out) override;
    ReportHighlightStyle* GetHighlightStyle() override;
    CString GetColumnName(int id) override;
    int GetColumnCellMask(int id) override;
    int GetColumnWidth(int id) override;
    void SetDefaultDispGroup(const CString& name) override;
    int GetDispGroupColumns(const CString& name, CUIntArray** out) override;
    BOOL SetDispGroupColumns(const CString& name, CUIntArray* values) override;
    BOOL AddDispGroup(const CString& name, CUIntArray* values) override;
    BOOL DeleteDispGroup(const CString& name) override;

private:
    TableColProperty* ColumnFromItem(TiXmlNode* item);
    // The first child of listPath named name: user layer first, then system, then built-in.
    TiXmlElement* FindGroup(CConfigBase* config, const char* listPath, const CString& name);
    // The group of that name among the children of listPath in one layer only.
    static TiXmlElement* FindGroupIn(CConfigBase* config, const char* listPath, const CString& name, int layer);
    int GroupNames(CConfigBase* config, const char* listPath, CStringArray* out, bool withUser);
    BOOL DropDispGroup(const CString& name);

    IQVInterfaceMng& m_manager;
    CConfigBase* m_columnConfig;
    CConfigBase* m_dispConfig;
    BOOL m_loaded;
    CMap<int, int, TableColProperty*, TableColProperty*> m_columns;  // owned
    CMapStringToPtr m_groups;      // name -> CArray<TableColProperty*>*, array owned
    CMapStringToPtr m_dispGroups;  // name -> CUIntArray*, owned
    ReportHighlightStyle m_highlight;
};
