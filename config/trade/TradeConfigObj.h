// The trade configuration service: the single entry to the trade-side configuration. Its
// documents are loaded on first need and kept until the module unloads.
#pragma once

#include "TradeConfigDocuments.h"
#include "TradeTables.h"
#include "corvane/ITradeConfigObj.h"

class CTradeArbitrage;

class CTradeConfigObj : public ITradeConfigObj, public ITradeDictSource {
public:
    // Files are taken from folder (with a trailing backslash); the program folder by default.
    CTradeConfigObj();
    explicit CTradeConfigObj(const CString& folder);
    ~CTradeConfigObj();
    CTradeConfigObj(const CTradeConfigObj&) = delete;
    CTradeConfigObj& operator=(const CTradeConfigObj&) = delete;

    void Release() override;
    ICellList* GetCellConfig() override;
    ITradeTable* GetTable(int id) override;
    ITradeDict* GetDataDict(const CString& name) override;
    ITradeColor* GetColor(const CString& name) override;
    INodeTreeData* GetReqParam(int id) override;
    TiXmlElement* GetCellFunctionTree(const CString& cellId, const CString& unused) override;
    ICCommParamList* GetAccountConfig(const CString& cellId, const CString& account) override;
    ITradeArbitrage* GetArbitrage() override;
    ISwitchConfig* GetSwitchConfig() override;

    ITradeTables* DictionaryTables() override;

    BOOL LoadConfigs();
    BOOL LoadTables();
    BOOL LoadArbitrage();

private:
    CString m_folder;
    CTradeTables* m_tables;
    CTradeConfigDef* m_default;
    CTradeConfigCell* m_cell;
    CTradeConfigAccount* m_account;
    CTradeArbitrage* m_arbitrage;
};

// Creates the list into field and loads it; a list that does not load is released at once and
// the field stays NULL, so the next request tries again.
template <class List, class Make>
BOOL LoadOnce(List*& field, Make make) {
    if (field) return TRUE;
    List* list = make();
    if (!list) return FALSE;
    if (!list->Load()) {
        list->Release();
        return FALSE;
    }
    field = list;
    return TRUE;
}
