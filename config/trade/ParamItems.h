// The typed item lists that some parameter getters hand out: markets, account types, password
// rules, fund risk questions and fee sets, each an item tree read through one getter per attribute.
#pragma once

#include "NodeData.h"
#include "corvane/ITradeParams.h"

// A list of items of class Item behind interface List.
template <class List, class Item, class ItemInterface>
class CTypedItemList : public CNodeTreeData, public virtual List {
public:
    CTypedItemList(TiXmlNode* element, CNodeDocument* document) : CNodeTreeData(element, document) {}
    // Narrows the base list's item to ItemInterface; FindItem does the same for a lookup by key.
    ItemInterface* GetItem(int index) override { return AsTyped<ItemInterface>(CNodeTreeData::GetItem(index)); }
    ItemInterface* FindItem(const CString& key) override {
        return AsTyped<ItemInterface>(CNodeTreeData::FindItem(key));
    }

protected:
    // Through this override, the items of this list become Item objects that share the list's
    // document.
    INodeData* NewItem(TiXmlNode* element) override { return new Item(element, m_document); }
};

class CTradeMarketItem : public CNodeData, public virtual ITradeMarketItem {
public:
    using CNodeData::CNodeData;
    // Unlike the other getters, GetName is const and reads through ReadAttribute, so it can be
    // called on a const item.
    CString& GetName(CString& out) const override { return ReadAttribute(out, "Name"); }
    CString& GetDisplayName(CString& out) override { return GetAttribute(out, "DisplayName"); }
    CString& GetAccountType(CString& out) override { return GetAttribute(out, "AccountType"); }
    int GetMoneyType() override { return Int("MoneyType"); }
};

class CTradeAccountTypeItem : public CNodeData, public virtual ITradeAccountTypeItem {
public:
    using CNodeData::CNodeData;
    CString& GetName(CString& out) const override { return ReadAttribute(out, "Name"); }
    CString& GetType(CString& out) override { return GetAttribute(out, "Type"); }
    CString& GetBackType(CString& out) override { return GetAttribute(out, "BackType"); }
    CString& GetShortName(CString& out) override { return GetAttribute(out, "ShortName"); }
    CString& GetMarketType(CString& out) override { return GetAttribute(out, "MarketType"); }
    CString& GetVisibleName(CString& out) override {
        // Falls back to Name when VisibleName is empty or missing. Both reads write into out, so
        // out ends up holding Name in that case.
        if (GetAttribute(out, "VisibleName").IsEmpty()) GetAttribute(out, "Name");
        return out;
    }
};

// The old and new passwords each carry a character-type rule and their own minimum and maximum
// lengths, read as integers.
class CModifyPassowrdTypeItem : public CNodeData, public virtual IModifyPassowrdTypeItem {
public:
    using CNodeData::CNodeData;
    CString& GetOldCharType(CString& out) override { return GetAttribute(out, "OldCharType"); }
    int GetOldMaxLen() override { return Int("OldMaxLen"); }
    int GetOldMinLen() override { return Int("OldMinLen"); }
    CString& GetNewCharType(CString& out) override { return GetAttribute(out, "NewCharType"); }
    int GetNewMaxLen() override { return Int("NewMaxLen"); }
    int GetNewMinLen() override { return Int("NewMinLen"); }
};

class CFundRiskQuestionItem : public CNodeData, public virtual IFundRiskQuestionItem {
public:
    using CNodeData::CNodeData;
    CString GetKeyName() override { return "code"; }
    CString& GetCode(CString& out) override { return GetAttribute(out, "code"); }
    CString& GetTitle(CString& out) override { return GetAttribute(out, "title"); }
    CString& GetChoice(CString& out) override { return GetAttribute(out, "choice"); }
    CString& GetChoiceText(CString& out) override { return GetAttribute(out, "choicetext"); }
    int GetChoiceScore() override { return Int("choicescore"); }
    CString& GetRemark(CString& out) override { return GetAttribute(out, "remark"); }
};

class CFareSetItem : public CNodeData, public virtual IFareSetItem {
public:
    using CNodeData::CNodeData;
    // The id is narrowed to a WORD, so values outside 0 to 65535 wrap: 70000 reads as 4464.
    WORD GetId() override { return static_cast<WORD>(Int("Id")); }
    CString& GetFareName(CString& out) override { return GetAttribute(out, "FareName"); }
    CString& GetExchangeType(CString& out) override { return GetAttribute(out, "ExchangeType"); }
    CString& GetEntrustBs(CString& out) override { return GetAttribute(out, "EntrustBs"); }
    // The ratios, minimums and fare limits below are each read as a double from the attribute of
    // the same name.
    double GetYJRatio() override { return Double("YJRatio"); }
    double GetYHRatio() override { return Double("YHRatio"); }
    double GetGHRatio() override { return Double("GHRatio"); }
    double GetQTRatio() override { return Double("QTRatio"); }
    double GetYJMin() override { return Double("YJMin"); }
    double GetYHMin() override { return Double("YHMin"); }
    double GetGHMin() override { return Double("GHMin"); }
    double GetQTMin() override { return Double("QTMin"); }
    CString& GetFareType(CString& out) override { return GetAttribute(out, "FareType"); }
    double GetBalanceRatio() override { return Double("BalanceRatio"); }
    double GetParRatio() override { return Double("ParRatio"); }
    double GetMaxFare() override { return Double("MaxFare"); }
    double GetMinFare() override { return Double("MinFare"); }
};

// Each list type binds an interface to its item class and item interface. The account type list
// needs extra methods, so it derives from the template rather than being a plain typedef.
typedef CTypedItemList<ITradeMarketList, CTradeMarketItem, ITradeMarketItem> CTradeMarketList;
typedef CTypedItemList<IModifyPassowrdTypeList, CModifyPassowrdTypeItem, IModifyPassowrdTypeItem>
    CModifyPassowrdTypeList;
typedef CTypedItemList<IFundRiskQuestionList, CFundRiskQuestionItem, IFundRiskQuestionItem> CFundRiskQuestionList;
typedef CTypedItemList<IFareSetList, CFareSetItem, IFareSetItem> CFareSetList;

// Adds the name-based lookups of back type and market type on top of the typed item list.
class CTradeAccountTypeList
    : public CTypedItemList<ITradeAccountTypeList, CTradeAccountTypeItem, ITradeAccountTypeItem> {
public:
    using CTypedItemList::CTypedItemList;
    CString& GetBackType(CString& out, const CString& name) override;
    CString& GetMarketType(CString& out, const CString& name) override;
};
