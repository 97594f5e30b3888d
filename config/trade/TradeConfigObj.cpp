/*
 * Implements the trade configuration service: each public getter first makes sure the documents it
 * needs are loaded through LoadOnce, then asks them for new interface objects. LoadConfigs loads
 * defaults, cells and accounts in that order, and tables and arbitrage load separately on their
 * own first use. The account lookup chains three lists, so an account setting falls back to its
 * cell and the cell to the defaults. Documents are released only in the destructor; Release does
 * nothing.
 */
#include "TradeConfigObj.h"

#include <new>

#include "TradeArbitrage.h"
#include "shell/common/AppFolders.h"

CTradeConfigObj::CTradeConfigObj() : CTradeConfigObj(GetAppFolder()) {}

CTradeConfigObj::CTradeConfigObj(const CString& folder)
    : m_folder(folder), m_tables(nullptr), m_default(nullptr), m_cell(nullptr), m_account(nullptr),
      m_arbitrage(nullptr) {}

// A field is non-NULL only after its Load succeeded, so exactly the documents that loaded are
// released here.
CTradeConfigObj::~CTradeConfigObj() {
    if (m_tables) m_tables->Release();
    if (m_default) m_default->Release();
    if (m_cell) m_cell->Release();
    if (m_account) m_account->Release();
    if (m_arbitrage) m_arbitrage->Release();
}

// Empty on purpose of the code shown: a caller's Release through the interface does not end the
// object, and its documents stay until destruction.
void CTradeConfigObj::Release() {}

// && stops at the first failure, so if the defaults fail, cells and accounts are not tried; a
// later call retries from the first field still NULL.
BOOL CTradeConfigObj::LoadConfigs() {
    return LoadOnce(m_default, [] { return new (std::nothrow) CTradeConfigDef; }) &&
           LoadOnce(m_cell, [this] { return new (std::nothrow) CTradeConfigCell(m_folder); }) &&
           LoadOnce(m_account, [this] { return new (std::nothrow) CTradeConfigAccount(m_folder); });
}

BOOL CTradeConfigObj::LoadTables() {
    // The tables get this object as their dictionary source, so their columns reach dictionaries
    // and colours back through DictionaryTables.
    return LoadOnce(m_tables,
                    [this] { return new (std::nothrow) CTradeTables(m_folder + "config\\Tables.xml", this); });
}

BOOL CTradeConfigObj::LoadArbitrage() {
    return LoadOnce(m_arbitrage, [this] { return new (std::nothrow) CTradeArbitrage(m_folder); });
}

ITradeTables* CTradeConfigObj::DictionaryTables() { return LoadTables() ? m_tables : nullptr; }

ICellList* CTradeConfigObj::GetCellConfig() {
    if (!LoadConfigs()) return nullptr;
    ICellList* cells = m_cell->GetCellConfig();
    if (cells) cells->SetDefaultList(m_default->GetDefaultConfig());
    return cells;
}

ITradeTable* CTradeConfigObj::GetTable(int id) {
    if (!LoadTables()) return nullptr;
    CString name;
    // Tables are keyed by their id as decimal text, e.g. id 12 looks up the key "12".
    name.Format("%d", id);
    return m_tables->FindItem(name);
}

ITradeDict* CTradeConfigObj::GetDataDict(const CString& name) {
    return LoadTables() ? m_tables->GetDataDict(name) : nullptr;
}

ITradeColor* CTradeConfigObj::GetColor(const CString& name) {
    return LoadTables() ? m_tables->GetColor(name) : nullptr;
}

INodeTreeData* CTradeConfigObj::GetReqParam(int id) { return LoadTables() ? m_tables->GetReqParam(id) : nullptr; }

// A cell list is made only for this lookup; both wrappers are released before return, and only the
// element pointer is handed back.
TiXmlElement* CTradeConfigObj::GetCellFunctionTree(const CString& cellId, const CString&) {
    if (!LoadConfigs()) return nullptr;
    ICellList* cells = m_cell->GetCellConfig();
    if (!cells) return nullptr;
    TiXmlElement* tree = nullptr;
    if (ICellItem* cell = cells->FindItem(cellId)) {
        tree = cell->GetFunctionTree();
        cell->Release();
    }
    cells->Release();
    return tree;
}

ICCommParamList* CTradeConfigObj::GetAccountConfig(const CString& cellId, const CString& account) {
    if (!LoadConfigs()) return nullptr;
    IAccountConfigList* accounts = m_account->GetAccountConfig();
    if (!accounts) return nullptr;
    // The chain built below: the account list keyed by cell and account, falling back to the cell
    // list keyed by cell alone, which falls back to the defaults; the caller receives only the
    // head.
    accounts->SetKey(cellId, account);
    ICellList* cells = m_cell->GetCellConfig();
    ICCommParamList* defaults = m_default->GetDefaultConfig();
    if (cells) {
        cells->SetKey(cellId, CString());
        cells->SetDefaultList(defaults);
        accounts->SetDefaultList(cells);
    } else {
        // Without cells the account falls straight back to the defaults.
        accounts->SetDefaultList(defaults);
    }
    return accounts;
}

ITradeArbitrage* CTradeConfigObj::GetArbitrage() { return LoadArbitrage() ? m_arbitrage : nullptr; }

ISwitchConfig* CTradeConfigObj::GetSwitchConfig() { return LoadConfigs() ? m_cell->GetSwitchConfig() : nullptr; }
