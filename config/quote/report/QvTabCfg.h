// The report's row of tabs from config\ReportTab.xml; the block nodes are filled from the block
// manager and the futures and Hong Kong nodes follow the quote system's switches.
#pragma once

#include "corvane/IQvReportTab.h"

class CConfigBase;
class TiXmlElement;
class TiXmlNode;
class IQVInterfaceMng;

class CQvTabCfg final : public IQvReportTab {
public:
    explicit CQvTabCfg(IQVInterfaceMng& manager);
    // Closes the document with a save and frees both tab trees.
    ~CQvTabCfg();
    CQvTabCfg(const CQvTabCfg&) = delete;
    CQvTabCfg& operator=(const CQvTabCfg&) = delete;

    BOOL IsBound() const { return m_config != nullptr; }
    void Bind(CConfigBase* config) { m_config = config; }

    BOOL Save() override;
    int GetTabs(TabTree* out, CUIntArray* defaults) override;
    int GetUserTabs(TabTree* out, CUIntArray* defaults) override;

private:
    // Items of one tab node appended to items; -1 when the node is switched off.
    int FillFromNode(TiXmlElement* node, TabItemArray* items);
    // Reads node and its following siblings (only those named Node unless anyName) into a tree.
    void BuildTree(TiXmlNode* first, bool anyName, TabTree* tree, CUIntArray* defaults);

    IQVInterfaceMng& m_manager;
    CConfigBase* m_config;
    TabTree* m_tabs;
    CUIntArray* m_tabDefaults;
    TabTree* m_userTabs;
    CUIntArray* m_userTabDefaults;
};
