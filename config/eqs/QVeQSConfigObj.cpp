/*
 * Serves the strategy-trading configuration. The trade tables are loaded from file on the first
 * table, dictionary or colour request and released in the destructor. The fee and module-registry
 * wrappers are bound to their documents on first request and returned by address.
 */
#include "QVeQSConfigObj.h"

#include <new>

#include "TradeConfigObj.h"

CQVeQSConfigObj::CQVeQSConfigObj(CConfigDocuments& documents, ITradeDictSource* dictionaries, const CString& folder)
    : m_tables(nullptr), m_documents(documents), m_dictionaries(dictionaries), m_folder(folder) {}

CQVeQSConfigObj::~CQVeQSConfigObj() {
    if (m_tables) m_tables->Release();
}

BOOL CQVeQSConfigObj::LoadTables() {
    return LoadOnce(m_tables, [this] {
        return new (std::nothrow) CTradeTables(m_folder + "config\\eQSTables.xml", m_dictionaries);
    });
}

// Tables are found by the id as decimal text, so 12 is looked up as "12". When LoadTables fails,
// this returns null.
ITradeTable* CQVeQSConfigObj::GetTable(int id) {
    if (!LoadTables()) return nullptr;
    CString name;
    name.Format("%d", id);
    return m_tables->FindItem(name);
}

ITradeDict* CQVeQSConfigObj::GetDataDict(const CString& name) {
    return LoadTables() ? m_tables->GetDataDict(name) : nullptr;
}

ITradeColor* CQVeQSConfigObj::GetColor(const CString& name) { return LoadTables() ? m_tables->GetColor(name) : nullptr; }

IeQSTradeFeeCfg* CQVeQSConfigObj::GetTradeFeeCfg() {
    if (!m_fees.IsBound()) m_fees.Bind(m_documents.Get(CFG_DOC_EQS_STRATEGY_FEE));
    return &m_fees;
}

IStrategyDLLInfo* CQVeQSConfigObj::GetStrategyDLLInfo() {
    if (!m_registry.IsBound()) m_registry.Bind(m_documents.Get(CFG_DOC_EQS_STRATEGY_DLL));
    return &m_registry;
}
