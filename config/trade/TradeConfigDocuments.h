// The three parameter documents of the trade configuration: the defaults (resource 4009 of the
// trade-side text module), the cells with their switches (config\TradeConfig.xml) and the
// per-account overrides (config\TradeConfigUser.xml).
#pragma once

#include "CommParamList.h"
#include "NodeData.h"
#include "corvane/ITradeConfigObj.h"

class CTradeConfigDef : public CNodeDataList {
public:
    UINT GetResourceId() override { return 4009; }
    // A new list over DefaultConfig, or NULL.
    ICCommParamList* GetDefaultConfig();
};

class CTradeSwitchConfig final : public ISwitchConfig {
public:
    CTradeSwitchConfig(TiXmlElement* root, CNodeDocument* document) : m_root(root), m_document(document) {}
    CString& GetQuickTrade(CString& out) override;

private:
    TiXmlElement* m_root;
    CNodeDocument* m_document;
};

class CTradeConfigCell : public CNodeDataList {
public:
    explicit CTradeConfigCell(const CString& folder) : m_path(folder + "config\\TradeConfig.xml"), m_switch(nullptr) {}
    ~CTradeConfigCell() override { delete m_switch; }
    CString GetFilePath() override { return m_path; }
    // A new list over CellConfig, or NULL.
    ICellList* GetCellConfig();
    // Made on the first call and kept with this document.
    ISwitchConfig* GetSwitchConfig();

private:
    CString m_path;
    CTradeSwitchConfig* m_switch;
};

class CTradeConfigAccount : public CNodeDataList {
public:
    explicit CTradeConfigAccount(const CString& folder) : m_path(folder + "config\\TradeConfigUser.xml") {}
    CString GetFilePath() override { return m_path; }
    // A new list over AccountConfig, which is added to the file (and written) when missing.
    IAccountConfigList* GetAccountConfig();

private:
    CString m_path;
};
