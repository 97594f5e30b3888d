// The typed lists and items of the arbitrage settings. Unlike the other trade-side wrappers,
// these belong to their owner: a list keeps every item it handed out and deletes them with
// itself, and Release of a list or an item does nothing.
#pragma once

#include <map>
#include <string>

#include "NodeData.h"
#include "corvane/ITradeArbitrage.h"

// Attribute writes of the arbitrage items: in memory only, nothing without an element.
void WriteDouble(TiXmlNode* element, const char* name, double value);
// Widens to long and goes through WriteLong, so 1 is written as the text "1".
void WriteInt(TiXmlNode* element, const char* name, int value);
void WriteLong(TiXmlNode* element, const char* name, long value);
// A flag is set only when its text converts to exactly 1.
BOOL IsFlagOne(const CString& text);

// An item wrapping one element of its list's document. Release is empty because the list that made
// the item deletes it.
template <class Interface>
class COwnedItem : public CNodeData, public virtual Interface {
public:
    using CNodeData::CNodeData;
    void Release() override {}

protected:
    // Goes through WriteDouble and its "%f" format, so 0.1234567 is stored as "0.123457". An item
    // with no element takes no change.
    void SetDouble(const char* name, double value) { WriteDouble(m_element, name, value); }
};

// A list over one node. Its items come from NewItem, are turned into Item by AsTyped, and are kept
// in two maps, by position and by key, until the list is destroyed.
template <class List, class Item, class ItemInterface>
class COwnedItemList : public CNodeTreeData, public virtual List {
public:
    using CNodeTreeData::CNodeTreeData;
    // Deletes every cached item, so a pointer returned by GetItem or FindItem must not outlive the
    // list.
    ~COwnedItemList() override {
        for (auto& entry : m_byIndex) delete entry.second;
        for (auto& entry : m_byKey) delete entry.second;
    }
    void Release() override {}
    // Cached by the whole index: two indexes never share an item.
    ItemInterface* GetItem(int index) override {
        auto cached = m_byIndex.find(index);
        if (cached != m_byIndex.end()) return cached->second;
        // A null result is not cached, so a later call for the same index asks the tree again.
        Item* item = AsTyped<Item>(CNodeTreeData::GetItem(index));
        if (item) m_byIndex[index] = item;
        return item;
    }
    ItemInterface* FindItem(const CString& key) override {
        // Keys compare as exact std::string text, so "A" and "a" are looked up and cached
        // separately.
        auto cached = m_byKey.find(key.GetString());
        if (cached != m_byKey.end()) return cached->second;
        Item* item = AsTyped<Item>(CNodeTreeData::FindItem(key));
        if (item) m_byKey[key.GetString()] = item;
        return item;
    }

protected:
    // Each new item is built over the element found and the list's document.
    INodeData* NewItem(TiXmlNode* element) override { return new Item(element, m_document); }

private:
    // Items by the index they were asked for, each deleted in the destructor.
    std::map<int, Item*> m_byIndex;
    std::map<std::string, Item*> m_byKey;
};

class CVoiceItem : public COwnedItem<IVoiceItem> {
public:
    using COwnedItem::COwnedItem;
    int GetID() override { return Int("id"); }
    CString& GetPath(CString& out) override { return GetAttribute(out, "path"); }
    // The colour is parsed with atol, so missing or non-numeric text reads as 0.
    long GetColor() override { return atol(Text("color").GetString()); }
    BOOL IsOpen() override { return IsFlagOne(Text("isopen")); }
    void SetPath(const CString& path) override { SetAttribute("path", path); }
    // Stored as decimal text, so the atol in GetColor reads it back unchanged.
    void SetColor(long color) override { WriteLong(m_element, "color", color); }
    // Any int is written, but IsOpen reports TRUE only for text converting to 1, so SetOpen(2)
    // reads back as FALSE.
    void SetOpen(int open) override { WriteInt(m_element, "isopen", open); }
};

class CBasisItem : public COwnedItem<IBasisItem> {
public:
    using COwnedItem::COwnedItem;
    int GetID() override { return Int("id"); }
    double GetOpenBasis() override { return Double("openbasis"); }
    double GetCloseBasis() override { return Double("closebasis"); }
    void SetOpenBasis(double value) override { SetDouble("openbasis", value); }
    void SetCloseBasis(double value) override { SetDouble("closebasis", value); }
};

class CEntrustItem : public COwnedItem<IEntrustItem> {
public:
    using COwnedItem::COwnedItem;
    // The cast cuts the id to 16 bits, so an id of 65537 reads as 1.
    WORD GetID() override { return static_cast<WORD>(Int("id")); }
    CString& GetBuy(CString& out) override { return GetAttribute(out, "buy"); }
    CString& GetSell(CString& out) override { return GetAttribute(out, "sell"); }
    void SetBuy(const CString& value) override { SetAttribute("buy", value); }
    void SetSell(const CString& value) override { SetAttribute("sell", value); }
};

class CCostItem : public COwnedItem<ICostItem> {
public:
    using COwnedItem::COwnedItem;
    // The id is cut to 16 bits here too, as in CEntrustItem.
    WORD GetID() override { return static_cast<WORD>(Int("id")); }
    CString& GetType(CString& out) override { return GetAttribute(out, "type"); }
    CString& GetMarket(CString& out) override { return GetAttribute(out, "market"); }
    double GetCommissionRate() override { return Double("commissionrate"); }
    double GetStampDutyRate() override { return Double("stampdutyrate"); }
    double GetTransferFeeRate() override { return Double("transferfeerate"); }
    double GetOtherFeeRate() override { return Double("otherfeerate"); }
    double GetMinCommission() override { return Double("mincommission"); }
    double GetMinStampDuty() override { return Double("minstampduty"); }
    double GetMinTransferFee() override { return Double("mintransferfee"); }
    double GetMinOtherFee() override { return Double("minotherfee"); }
    double GetAmountRate() override { return Double("amountrate"); }
    double GetNominalValueRate() override { return Double("nominalvaluerate"); }
    double GetMinValue() override { return Double("minvalue"); }
    double GetMaxValue() override { return Double("maxvalue"); }
    void SetCommissionRate(double value) override { SetDouble("commissionrate", value); }
    void SetStampDutyRate(double value) override { SetDouble("stampdutyrate", value); }
    void SetTransferFeeRate(double value) override { SetDouble("transferfeerate", value); }
    void SetOtherFeeRate(double value) override { SetDouble("otherfeerate", value); }
    void SetMinCommission(double value) override { SetDouble("mincommission", value); }
    void SetMinStampDuty(double value) override { SetDouble("minstampduty", value); }
    void SetMinTransferFee(double value) override { SetDouble("mintransferfee", value); }
    void SetMinOtherFee(double value) override { SetDouble("minotherfee", value); }
    void SetAmountRate(double value) override { SetDouble("amountrate", value); }
    void SetNominalValueRate(double value) override { SetDouble("nominalvaluerate", value); }
    void SetMinValue(double value) override { SetDouble("minvalue", value); }
    void SetMaxValue(double value) override { SetDouble("maxvalue", value); }
};

// The four concrete lists, each pairing an interface with its item type. CBasisList serves the
// basis alarm items, and CCostList serves a stock or futures cost table.
typedef COwnedItemList<IVoiceList, CVoiceItem, IVoiceItem> CVoiceList;
typedef COwnedItemList<IBasisList, CBasisItem, IBasisItem> CBasisList;
typedef COwnedItemList<IEntrustConfigList, CEntrustItem, IEntrustItem> CEntrustConfigList;
typedef COwnedItemList<ICostList, CCostItem, ICostItem> CCostList;
