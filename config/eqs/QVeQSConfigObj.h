// The strategy-trading configuration service: its own trade tables (config\eQSTables.xml), the
// fee configuration and the strategy module registry, both over the one document of
// config\eQSStrategy.xml.
#pragma once

#include "ConfigDocuments.h"
#include "StrategyDLLInfo.h"
#include "TradeTables.h"
#include "eQSTradeFeeCfg.h"

class CQVeQSConfigObj final : public IQVeQSConfigObj {
public:
    // Files are taken from folder (with a trailing backslash); dictionaries and colour rules of
    // columns come from the trade tables of the trade configuration.
    CQVeQSConfigObj(CConfigDocuments& documents, ITradeDictSource* dictionaries, const CString& folder);
    ~CQVeQSConfigObj();
    CQVeQSConfigObj(const CQVeQSConfigObj&) = delete;
    CQVeQSConfigObj& operator=(const CQVeQSConfigObj&) = delete;

    void Release() override {}
    ITradeTable* GetTable(int id) override;
    ITradeDict* GetDataDict(const CString& name) override;
    ITradeColor* GetColor(const CString& name) override;
    IeQSTradeFeeCfg* GetTradeFeeCfg() override;
    IStrategyDLLInfo* GetStrategyDLLInfo() override;

private:
    BOOL LoadTables();

    CTradeTables* m_tables;
    CQVeQSTradeFeeCfg m_fees;
    CStrategyDLLInfo m_registry;
    CConfigDocuments& m_documents;
    ITradeDictSource* m_dictionaries;
    CString m_folder;
};
