// Indicator tabs, templates and the multi-day line setting of config\TechKLine.xml.
#pragma once

#include "corvane/IQvKLine.h"

class CConfigBase;
class TiXmlElement;
class TiXmlNode;

class CQvKLineTab final : public IQvKLineTab {
public:
    CQvKLineTab() : m_config(nullptr), m_multiDayType(-1) {}
    // Closes the document without a save (every write saved already); frees the cached groups.
    ~CQvKLineTab();
    CQvKLineTab(const CQvKLineTab&) = delete;
    CQvKLineTab& operator=(const CQvKLineTab&) = delete;

    BOOL IsBound() const { return m_config != nullptr; }
    void Bind(CConfigBase* config) { m_config = config; }

    CString GetDefaultGroup() override;
    int GetIndexGroupCount() override;
    CString GetIndexGroupName(int value) override;
    int GetIndexGroup(int value, CArray<TechIndex*>* out) override;
    int GetTemplateGroupCount() override;
    CString GetTemplateGroupName(int value) override;
    int GetTemplateGroup(int value, CArray<TechTemplete*>* out) override;
    void GetMultiDayLine(int* type, int* value) override;
    BOOL GetMultiDayLineParam(const short* type, int* value, int* maxValue) override;
    void SetMultiDayLine(const int* type, const int* value) override;

private:
    // The child of listPath whose "value" is value, in the first layer holding listPath.
    TiXmlElement* FindGroup(const char* listPath, int value);
    void LoadMultiDayLine();

    CConfigBase* m_config;
    CMapStringToPtr m_indexGroups;     // value text -> CArray<TechIndex*>*, owned
    CMapStringToPtr m_templateGroups;  // value text -> CArray<TechTemplete*>*, owned
    CMap<int, int, MultiDayLineParam, const MultiDayLineParam&> m_multiDayParams;  // by 16-bit type
    int m_multiDayType;
};
