// The trade configuration service ("Corvane.TradeConfigObj"): cell and account parameters,
// function trees, the quick-trade switch, the trade tables and the arbitrage settings.
// Slot order fixed for the outside trade modules.
#pragma once

#include <windows.h>

#include "corvane/INodeData.h"
#include "corvane/ITradeArbitrage.h"
#include "corvane/ITradeParams.h"
#include "corvane/ITradeTables.h"

class TiXmlElement;

class ISwitchConfig {
public:
    // "value" of Switch/QuickTrade in config\TradeConfig.xml; "" when missing.
    virtual CString& GetQuickTrade(CString& out) = 0;

protected:
    ~ISwitchConfig() {}
};

class ITradeConfigObj {
public:
    // Does nothing: the object lives as long as the module.
    virtual void Release() = 0;
    // New objects the caller releases:
    virtual ICellList* GetCellConfig() = 0;
    virtual ITradeTable* GetTable(int id) = 0;
    virtual ITradeDict* GetDataDict(const CString& name) = 0;
    virtual ITradeColor* GetColor(const CString& name) = 0;
    virtual INodeTreeData* GetReqParam(int id) = 0;
    // Belongs to the cell document; the second argument is not read.
    virtual TiXmlElement* GetCellFunctionTree(const CString& cellId, const CString& unused) = 0;
    // The account's parameters, falling back to the cell's, then to the defaults; releasing it
    // releases the chain.
    virtual ICCommParamList* GetAccountConfig(const CString& cellId, const CString& account) = 0;
    // Owned by this object:
    virtual ITradeArbitrage* GetArbitrage() = 0;
    virtual ISwitchConfig* GetSwitchConfig() = 0;

protected:
    ~ITradeConfigObj() {}
};
