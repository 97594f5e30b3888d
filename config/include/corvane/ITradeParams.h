// Trade parameter lists: the default parameters, the cells and the accounts, each answering one
// getter per parameter element from its own element, a shared configuration block, or its
// fallback list. Slot order fixed for the outside trade modules.
#pragma once

#include <windows.h>

#include "corvane/INodeData.h"

class TiXmlElement;

// ---- Typed items of the parameter elements (text getters fill out and return it).

// GetName of the typed items has a slot of its own after the node's operations, where the
// outside callers count it; being const keeps it from overriding INodeData::GetName (which reads
// the same attribute) and so from sharing that slot.
class ITradeMarketItem : public virtual INodeData {
public:
    virtual CString& GetName(CString& out) const = 0;
    virtual CString& GetDisplayName(CString& out) = 0;
    virtual CString& GetAccountType(CString& out) = 0;
    virtual int GetMoneyType() = 0;

protected:
    ~ITradeMarketItem() {}
};

class ITradeAccountTypeItem : public virtual INodeData {
public:
    virtual CString& GetName(CString& out) const = 0;
    virtual CString& GetType(CString& out) = 0;
    virtual CString& GetBackType(CString& out) = 0;
    virtual CString& GetShortName(CString& out) = 0;
    virtual CString& GetMarketType(CString& out) = 0;
    // "VisibleName", else "Name".
    virtual CString& GetVisibleName(CString& out) = 0;

protected:
    ~ITradeAccountTypeItem() {}
};

class IModifyPassowrdTypeItem : public virtual INodeData {
public:
    virtual CString& GetOldCharType(CString& out) = 0;
    virtual int GetOldMaxLen() = 0;
    virtual int GetOldMinLen() = 0;
    virtual CString& GetNewCharType(CString& out) = 0;
    virtual int GetNewMaxLen() = 0;
    virtual int GetNewMinLen() = 0;

protected:
    ~IModifyPassowrdTypeItem() {}
};

class IFundRiskQuestionItem : public virtual INodeData {
public:
    virtual CString& GetCode(CString& out) = 0;
    virtual CString& GetTitle(CString& out) = 0;
    virtual CString& GetChoice(CString& out) = 0;
    virtual CString& GetChoiceText(CString& out) = 0;
    virtual int GetChoiceScore() = 0;
    virtual CString& GetRemark(CString& out) = 0;

protected:
    ~IFundRiskQuestionItem() {}
};

class IFareSetItem : public virtual INodeData {
public:
    virtual WORD GetId() = 0;  // low 16 bits of the number
    virtual CString& GetFareName(CString& out) = 0;
    virtual CString& GetExchangeType(CString& out) = 0;
    virtual CString& GetEntrustBs(CString& out) = 0;
    virtual double GetYJRatio() = 0;
    virtual double GetYHRatio() = 0;
    virtual double GetGHRatio() = 0;
    virtual double GetQTRatio() = 0;
    virtual double GetYJMin() = 0;
    virtual double GetYHMin() = 0;
    virtual double GetGHMin() = 0;
    virtual double GetQTMin() = 0;
    virtual CString& GetFareType(CString& out) = 0;
    virtual double GetBalanceRatio() = 0;
    virtual double GetParRatio() = 0;
    virtual double GetMaxFare() = 0;
    virtual double GetMinFare() = 0;

protected:
    ~IFareSetItem() {}
};

// ---- Typed lists: the item operations of INodeTreeData with typed results.

class ITradeMarketList : public virtual INodeTreeData {
public:
    ITradeMarketItem* GetItem(int index) override = 0;
    ITradeMarketItem* FindItem(const CString& key) override = 0;

protected:
    ~ITradeMarketList() {}
};

class ITradeAccountTypeList : public virtual INodeTreeData {
public:
    // BackType of the first item named name; "1" when none is.
    virtual CString& GetBackType(CString& out, const CString& name) = 0;
    // MarketType of the item named name; "0" when none is.
    virtual CString& GetMarketType(CString& out, const CString& name) = 0;
    ITradeAccountTypeItem* GetItem(int index) override = 0;
    ITradeAccountTypeItem* FindItem(const CString& key) override = 0;

protected:
    ~ITradeAccountTypeList() {}
};

class IModifyPassowrdTypeList : public virtual INodeTreeData {
public:
    IModifyPassowrdTypeItem* GetItem(int index) override = 0;
    IModifyPassowrdTypeItem* FindItem(const CString& key) override = 0;

protected:
    ~IModifyPassowrdTypeList() {}
};

class IFundRiskQuestionList : public virtual INodeTreeData {
public:
    IFundRiskQuestionItem* GetItem(int index) override = 0;
    IFundRiskQuestionItem* FindItem(const CString& key) override = 0;

protected:
    ~IFundRiskQuestionList() {}
};

class IFareSetList : public virtual INodeTreeData {
public:
    IFareSetItem* GetItem(int index) override = 0;
    IFareSetItem* FindItem(const CString& key) override = 0;

protected:
    ~IFareSetList() {}
};

// ---- Parameter lists.

class ICCommParamList : public virtual INodeTreeData {
public:
    // The fallback asked when a parameter is not found here; the list owns it from now on.
    virtual void SetDefaultList(ICCommParamList* fallback) = 0;
    // Key of the getters: cellId, or cellId-account when account is not empty.
    virtual void SetKey(const CString& cellId, const CString& account) = 0;
    virtual INodeTreeData* GetDefaultReqData(const CString& key) = 0;
    virtual ITradeAccountTypeList* GetAccountTypeList(const CString& key) = 0;
    // The parameter element named name (compared as a tag, never evaluated).
    virtual INodeTreeData* GetParam(const CString& name, const CString& key) = 0;
    virtual IModifyPassowrdTypeList* GetModifyPasswordTypeList() = 0;
    virtual ITradeMarketList* GetMarketTypeList() = 0;
    virtual INodeTreeData* GetSHSJWTType() = 0;
    virtual INodeTreeData* GetSZSJWTType() = 0;
    virtual INodeTreeData* GetExceedFlag() = 0;
    virtual INodeTreeData* GetChargeType() = 0;
    virtual INodeTreeData* GetDividendMethod() = 0;
    virtual INodeTreeData* GetMoneyType() = 0;
    virtual INodeTreeData* GetStockEntrustType() = 0;
    virtual INodeTreeData* GetIDKind() = 0;
    virtual INodeTreeData* GetEntrustStatus() = 0;
    virtual IFundRiskQuestionList* GetQuestionParam() = 0;
    virtual INodeTreeData* GetFundAccRiskTypes() = 0;
    virtual INodeTreeData* GetQXPriceSelect() = 0;
    virtual IFareSetList* GetStockFareSet() = 0;
    virtual IFareSetList* GetFutureFareSet() = 0;

protected:
    ~ICCommParamList() {}
};

class ICellItem : public virtual INodeData {
public:
    virtual CString& GetId(CString& out) = 0;
    virtual CString& GetCaption(CString& out) = 0;
    virtual CString& GetType(CString& out) = 0;
    virtual CString& GetTypeName(CString& out) = 0;
    virtual int GetServerId() = 0;  // "serverid", else "id"
    virtual CString& GetBranchNo(CString& out) = 0;
    virtual int GetCellType() = 0;
    // FunctionTree of the block the cell's "config" names; belongs to the document.
    virtual TiXmlElement* GetFunctionTree() = 0;

protected:
    ~ICellItem() {}
};

class ICellList : public virtual ICCommParamList {
public:
    ICellItem* GetItem(int index) override = 0;
    ICellItem* FindItem(const CString& key) override = 0;

protected:
    ~ICellList() {}
};

class IAccountConfigItem : public virtual INodeData {
public:
    virtual CString& GetId(CString& out) = 0;

protected:
    ~IAccountConfigItem() {}
};

class IAccountConfigList : public virtual ICCommParamList {
public:
    IAccountConfigItem* GetItem(int index) override = 0;
    IAccountConfigItem* FindItem(const CString& key) override = 0;

protected:
    ~IAccountConfigList() {}
};
